#include "firebird/AnswerWatch.h"

#include "firebird/FbApi.h"

namespace brovik::firebird {

AnswerWatch::~AnswerWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AnswerWatch::arm(Firebird::IAttachment* attachment, bool embedded, Call call) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        attachment_ = attachment;
        embedded_ = embedded;
        armed_ = true;
        interruptible_ = call == Call::Interruptible;
        verdict_ = Verdict::Answered;
        deadline_ = std::chrono::steady_clock::now() + bound_;
        // Started with the first call: most connections of the data module never make one.
        if (!thread_.joinable()) thread_ = std::thread(&AnswerWatch::watch, this);
        // A watch that waits on an earlier deadline finds the later one when it wakes: a
        // fetch per row need not wake it.
        wake = idle_;
    }
    if (wake) wake_.notify_all();
}

AnswerWatch::Verdict AnswerWatch::disarm() {
    const std::lock_guard lock(mutex_);
    armed_ = false;
    attachment_ = nullptr;
    return verdict_;
}

void AnswerWatch::interrupt() {
    {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

void AnswerWatch::clearInterrupt() {
    const std::lock_guard lock(mutex_);
    interrupted_ = false;
}

bool AnswerWatch::interrupted() const {
    const std::lock_guard lock(mutex_);
    return interrupted_;
}

void AnswerWatch::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const bool pending = armed_ && verdict_ == Verdict::Answered;
        if (!pending) {
            idle_ = true;
            wake_.wait(lock);
            idle_ = false;
            continue;
        }
        if (interrupted_ && interruptible_) {
            cancel(lock, Verdict::Interrupted);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline_) {
            cancel(lock, Verdict::TimedOut);
            continue;
        }
        wake_.wait_until(lock, deadline_);
    }
}

// Under the lock, so the caller cannot release the attachment meanwhile; both kinds of
// cancel return at once.
void AnswerWatch::cancel(std::unique_lock<std::mutex>&, Verdict why) {
    verdict_ = why;
    if (!attachment_) return;
    const int kind = embedded_ ? fb_cancel_raise : fb_cancel_abort;
    try {
        fb::call([&](Firebird::ThrowStatusWrapper* st) { attachment_->cancelOperation(st, kind); });
    } catch (const IBError&) {
        // Nothing in progress, or the connection already gone: the call ends either way.
    }
}

}  // namespace brovik::firebird
