#include "tickets/EndSignals.h"

#include "reports/Interruption.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <time.h>

namespace brovik::tickets::end_signals {
namespace {

// How long a window may take to close as asked before the program ends without it.
constexpr std::chrono::seconds kWindowGrace{3};

std::atomic<int> arrived{0};

// Named so that a look at the process's threads tells it from the others.
constexpr const char* kThreadName = "end-signals";

struct Action {
    std::mutex mutex;
    std::function<void(int)> action;
};

Action& current() {
    static auto* a = new Action;  // never destroyed: the waiting thread outlives main
    return *a;
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    return set;
}

[[noreturn]] void waitForSignals(sigset_t set) {
    pthread_setname_np(pthread_self(), kThreadName);
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    arrived = signal;
    {
        Action& a = current();
        std::lock_guard lock(a.mutex);
        if (!a.action) reports::endInterrupted(signal);
        a.action(signal);
    }
    // A second signal does not wait for the window.
    const timespec grace{kWindowGrace.count(), 0};
    sigtimedwait(&set, nullptr, &grace);
    reports::endInterrupted(signal);
}

}  // namespace

void block() {
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(waitForSignals, set).detach();
}

void onSignal(std::function<void(int)> action) {
    Action& a = current();
    std::lock_guard lock(a.mutex);
    a.action = std::move(action);
}

int received() { return arrived; }

}  // namespace brovik::tickets::end_signals
