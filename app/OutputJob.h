#pragma once

#include "reports/PdfExport.h"
#include "tickets/DocumentPrinting.h"

#include <functional>
#include <memory>
#include <vector>

namespace brovik::app {

// Writes pages (for a printer or a PDF file) on a thread of its own, so that the window it
// came from, and every other, goes on answering meanwhile. The window asks how far it got
// and whether it has ended; cancelling stops it at the next page, before anything is sent
// or any file appears.
class OutputJob {
public:
    using Work = std::function<tickets::PrintOutcome(reports::PdfProgress& progress)>;

    // `document` is kept alive for as long as the work may read it.
    OutputJob(std::shared_ptr<const reports::Document> document, Work work);
    // Cancels a job still running; it ends on its own, and is cleaned up from this thread.
    ~OutputJob();
    OutputJob(const OutputJob&) = delete;
    OutputJob& operator=(const OutputJob&) = delete;

    void cancel();
    int pagesWritten() const;
    int pagesToWrite() const;  // 0 until the first page is written
    bool ended() const;
    // Once ended.
    const tickets::PrintOutcome& outcome() const;

    // Waits up to `ms` for the jobs of windows already closed; true when none is left.
    static bool settleClosed(int ms);

private:
    struct State;
    static std::vector<std::shared_ptr<State>>& closedJobs();
    static void reapClosed();

    std::shared_ptr<State> state_;
};

}  // namespace brovik::app
