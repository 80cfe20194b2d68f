#include "reports/Interruption.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace brovik::reports {
namespace {

// What an undo may take before the process ends without it.
constexpr std::chrono::milliseconds kUndoBound{600};

struct Registry {
    std::recursive_mutex mutex;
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
    std::lock_guard lock(r.mutex);
    id_ = ++r.next;
    r.undos.emplace(id_, std::move(undo));
}

InterruptUndo::~InterruptUndo() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.undos.erase(id_);
}

bool unlessInterrupted(const std::function<bool()>& step) {
    std::lock_guard lock(registry().mutex);
    return step();
}

void endInterrupted(int signal) {
    const int status = 128 + signal;
    std::thread([status] {
        std::this_thread::sleep_for(kUndoBound);
        _exit(status);
    }).detach();
    Registry& r = registry();
    // Held to the end: no commit and no new work may slip in after the undoing.
    r.mutex.lock();
    for (auto& [id, undo] : r.undos) undo();
    _exit(status);
}

}  // namespace brovik::reports
