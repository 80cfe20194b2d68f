/*
 * Runs the ticket run's execute on a std::async thread while this thread polls it every 20 ms
 * through a ReadProgress. That dialog's Cancelar becomes an interrupt of the database connection,
 * and a cancelled read ends by throwing the connection's interrupted error instead of returning
 * its result.
 */
#include "app/BackgroundRead.h"

#include "app/ReadProgress.h"
#include "tickets/TicketSession.h"

#include <chrono>
#include <future>

namespace brovik::app {
namespace {

constexpr std::chrono::milliseconds kPoll{20};

}  // namespace

tickets::TicketRunResult BackgroundRead::run(QWidget* dialogParent, const tickets::TicketOptions& options,
                                             const QElapsedTimer& clicked) {
    firebird::Connection& ib = session_.dm.IB;
    ib.clearInterrupt();
    interrupted_ = false;
    running_ = true;
    // The guard resets running_ on every exit, an exception from get() included.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    // The future's destructor waits for the thread, whatever leaves this scope.
    std::future<tickets::TicketRunResult> read =
        std::async(std::launch::async, [this, options] { return session_.run.execute(options); });
    {
        ReadProgress progress(dialogParent, QStringLiteral("Lendo a remessa (%1 s)..."), clicked);
        while (read.wait_for(kPoll) != std::future_status::ready)
            if (!progress.keepGoing() && !interrupted_) interrupt();
    }
    tickets::TicketRunResult result = read.get();
    // Reached only when execute returned, so a read that still finished after Cancelar counts as
    // cancelled.
    if (interrupted_) throw ib.interruptedError();
    return result;
}

void BackgroundRead::interrupt() {
    interrupted_ = true;
    session_.dm.IB.interrupt();
}

}  // namespace brovik::app
