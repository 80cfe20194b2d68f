#pragma once

#include "tickets/TicketRun.h"

#include <QElapsedTimer>
#include <atomic>

class QWidget;

namespace brovik::tickets {
struct TicketSession;
}

namespace brovik::app {

// The ticket run's read on a thread of its own, while the window goes on: half a second
// after the click the progress dialog shows, and its Cancelar (or interrupt(), when the
// window closes) ends the wait for the database at once. The session is the run's alone
// until run() returns.
class BackgroundRead {
public:
    explicit BackgroundRead(tickets::TicketSession& session) : session_(session) {}

    // What the run returns, or what it throws; firebird::WaitInterrupted once cancelled.
    tickets::TicketRunResult run(QWidget* dialogParent, const tickets::TicketOptions& options,
                                 const QElapsedTimer& clicked);
    bool running() const { return running_; }
    void interrupt();

private:
    tickets::TicketSession& session_;
    bool running_ = false;
    std::atomic<bool> interrupted_{false};
};

}  // namespace brovik::app
