#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Firebird {
class IAttachment;
}

namespace brovik::firebird {

// How long a connection waits for one answer of the database unless its settings say
// otherwise: far beyond any statement of a healthy server.
inline constexpr std::chrono::seconds kDefaultAnswerBound{60};

// Watches one call into the client library at a time. When the call has not returned
// within the bound, or interrupt() comes meanwhile, the attachment is cancelled from the
// watch's own thread: a server connection is aborted (its client side closed, so a receive
// blocked on a stalled server returns), an embedded one is asked to raise a cancel. Firebird
// 3 has no statement timeout of its own.
class AnswerWatch {
public:
    enum class Verdict { Answered, TimedOut, Interrupted };
    // A rollback or detach that ends a connection still runs after an interrupt: only the
    // bound applies to it.
    enum class Call { Interruptible, Ending };

    explicit AnswerWatch(std::chrono::milliseconds bound) : bound_(bound) {}
    ~AnswerWatch();
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

    std::chrono::milliseconds bound() const { return bound_; }

    // Around one call on `attachment` (null for an attach, which only interrupt() notes).
    void arm(Firebird::IAttachment* attachment, bool embedded, Call call = Call::Interruptible);
    Verdict disarm();

    // From any thread: ends the call in progress, and makes every later call fail at once
    // until clearInterrupt().
    void interrupt();
    void clearInterrupt();
    bool interrupted() const;

private:
    void watch();
    void cancel(std::unique_lock<std::mutex>& lock, Verdict why);

    const std::chrono::milliseconds bound_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    bool idle_ = false;  // waiting for a call, with no deadline
    bool interrupted_ = false;
    Firebird::IAttachment* attachment_ = nullptr;
    bool embedded_ = false;
    bool armed_ = false;
    bool interruptible_ = true;
    std::chrono::steady_clock::time_point deadline_;
    Verdict verdict_ = Verdict::Answered;
};

}  // namespace brovik::firebird
