#pragma once

#include "firebird/Connection.h"
#include "firebird/FbApi.h"

namespace brovik::firebird::fb {

// fb::call for a call that waits on `connection`'s database through `attachment`: bounded
// by the connection's answer watch, refused at once after an interrupt, and failing with
// NoAnswerError or WaitInterrupted when the watch is what ended it. An Ending call (a
// rollback, a detach) runs after an interrupt too.
template <class F>
auto watched(Connection& connection, Firebird::IAttachment* attachment, F&& f,
             AnswerWatch::Call kind = AnswerWatch::Call::Interruptible) {
    AnswerWatch& watch = connection.answerWatch();
    if (kind == AnswerWatch::Call::Interruptible && watch.interrupted()) throw connection.interruptedError();
    struct Armed {
        AnswerWatch& watch;
        ~Armed() { watch.disarm(); }
    } armed{watch};
    watch.arm(attachment, connection.embedded(), kind);
    try {
        return call(std::forward<F>(f));
    } catch (const IBError& e) {
        switch (watch.disarm()) {
        case AnswerWatch::Verdict::TimedOut: throw connection.noAnswerError(e);
        case AnswerWatch::Verdict::Interrupted: throw connection.interruptedError();
        case AnswerWatch::Verdict::Answered: break;
        }
        throw;
    }
}

}  // namespace brovik::firebird::fb
