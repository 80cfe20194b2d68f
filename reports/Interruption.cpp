#include "reports/Interruption.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace brovik::reports {
namespace {

// The ending waits this long for a step to finish (a rename, a print server's answer)...
constexpr std::chrono::milliseconds kStepBound{300};
// ...and the undoing may take this long before the process ends without it.
constexpr std::chrono::milliseconds kEndBound{800};

struct Registry {
    std::timed_mutex steps;
    std::mutex undosMutex;
    std::uint64_t next = 0;
    std::map<std::uint64_t, std::function<void()>> undos;
};

// Never destroyed: a signal may end the process while static destructors run.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

}  // namespace

InterruptUndo::InterruptUndo(std::function<void()> undo) {
    Registry& r = registry();
    std::lock_guard lock(r.undosMutex);
    id_ = ++r.next;
    r.undos.emplace(id_, std::move(undo));
}

InterruptUndo::~InterruptUndo() {
    Registry& r = registry();
    std::lock_guard lock(r.undosMutex);
    r.undos.erase(id_);
}

bool unlessInterrupted(const std::function<bool()>& step) {
    std::lock_guard lock(registry().steps);
    return step();
}

void endInterrupted(int signal) {
    const int status = 128 + signal;
    std::thread([status] {
        std::this_thread::sleep_for(kEndBound);
        _exit(status);
    }).detach();
    Registry& r = registry();
    // Kept to the end, so no step begins after the undoing; a step that hangs does not
    // keep the rest from being undone.
    (void)r.steps.try_lock_for(kStepBound);
    std::lock_guard lock(r.undosMutex);
    for (auto& [id, undo] : r.undos) undo();
    _exit(status);
}

}  // namespace brovik::reports
