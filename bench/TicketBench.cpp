/*
 * Runs each of the three layouts over the batch in one session and hands each layout's figures to
 * a callback while its pages are still in memory. For every layout it first times cancellation on
 * the report the previous run left. It then releases freed heap and resets the peak. Finally it
 * times the run and the page generation with one stopwatch, so the first page's time includes the
 * run.
 */
#include "TicketBench.h"

#include "LargeBatch.h"

#include "layouts/TicketReports.h"
#include "tickets/TicketSession.h"

#include <malloc.h>

namespace brovik::bench {

// The same order as runs, so names[i] labels runs[i].
QStringList layoutNames() {
    return {QStringLiteral("flow (Qr5)"), QStringLiteral("centred (Qr3)"), QStringLiteral("columns (Qr6)")};
}

void benchLayouts(const QString& database, int passes, const std::function<void(const QString&, TicketFigures&)>& each,
                  HeldPages held) {
    config::AliasSettings settings;
    settings.mv = database;
    tickets::TicketSession session(settings);
    layouts::FixedBarcodePanel panel;
    // The reports read the session's RxTalao and CdsRemessa, so the session must outlive them.
    layouts::TicketReports layouts({session.tables.RxTalao, session.queries.CdsRemessa}, panel);
    tickets::TicketOptions options;
    options.batchText = QString::number(LargeBatch::kBatch);
    // The first click attaches and fills the database's page cache.
    layouts.flow.setFlows(session.run.execute(options).flows);

    const struct {
        tickets::Layout layout;
        reports::TReport& report;
    } runs[] = {{tickets::Layout::Flow, layouts.flow.Qr5},
                {tickets::Layout::Centred, layouts.centred.Qr3},
                {tickets::Layout::Columns, layouts.columns.Qr6}};
    const QStringList names = layoutNames();
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        TicketFigures f;
        // On the previous run's tickets, before the clock starts.
        f.cancelLatency = timeCancel(runs[i].report, 3);
        // The previous layout's pages are gone: hand their memory back before measuring.
        malloc_trim(0);
        // Reset after the trim, so peakMb reflects this layout only.
        resetPeakMemory();
        options.layout = runs[i].layout;
        Stopwatch clock;
        const tickets::TicketRunResult result = session.run.execute(options);
        f.run = clock.elapsed();
        // Caption and flows must be in the flow layout before its generation.
        layouts.flow.Obs3().caption = result.obs3Caption;
        layouts.flow.setFlows(result.flows);
        f.stubs = session.tables.RxTalao.recordCount();
        // Taken after the run and before generation.
        f.runMb = currentMemoryMb();
        // The run's clock is passed on, so firstPage counts from the start of the run.
        f.pages = timeGeneration(runs[i].report, clock, passes, held);
        f.peakMb = f.pages.peakMb;
        f.residentMb = currentMemoryMb();
        each(names[int(i)], f);
    }
}

}  // namespace brovik::bench
