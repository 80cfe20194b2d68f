#pragma once

#include <functional>

namespace brovik::tickets {

// SIGTERM, SIGINT and SIGHUP end the program, whatever it is doing. They are blocked in
// every thread and taken by one thread that waits for them, so no library's own handler
// (the database client installs some that only shut its connections) ever sees them.
namespace end_signals {

// Blocks them and starts the waiting thread. First thing in main, before any other
// thread exists: threads inherit the mask.
void block();

// What a signal does from now on, on the waiting thread: a window asks itself to close.
// Without one (and when `action` is empty) the program ends as reports::endInterrupted
// says. Either way it ends within a short grace after the signal.
void onSignal(std::function<void(int signal)> action);

// The signal that arrived; 0 while none did.
int received();

}  // namespace end_signals
}  // namespace brovik::tickets
