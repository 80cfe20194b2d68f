#pragma once

#include <cstdint>
#include <functional>

namespace brovik::reports {

// Work that must not outlive a program ended by a signal (a temporary file, a print job
// being sent) registers how to undo it for as long as it is unfinished.
class InterruptUndo {
public:
    explicit InterruptUndo(std::function<void()> undo);
    ~InterruptUndo();
    InterruptUndo(const InterruptUndo&) = delete;
    InterruptUndo& operator=(const InterruptUndo&) = delete;

private:
    std::uint64_t id_;
};

// Runs `step` unless the program is being ended: once `endInterrupted` has begun no step
// starts (the caller waits for the end), and it lets a running step finish first unless
// that hangs. Creating work together with its undo, or a rename that makes a file visible
// together with dropping the undo, is one step, so a target holds either its old contents
// or the whole new ones and nothing is left over.
bool unlessInterrupted(const std::function<bool()>& step);

// Undoes every registered piece of work and ends the process with status 128 + signal,
// within a second even when an undo hangs (a print server that does not answer).
[[noreturn]] void endInterrupted(int signal);

}  // namespace brovik::reports
