// The large-batch benchmark: every figure next to its floor or target, measured in one run.
//   scripts/bench.sh [export] [embedded] [server] [latency] [compression] [pages] [remarks] [memory]
//   (all sections when none is named)
#include "BenchClock.h"
#include "ExportBench.h"
#include "LargeBatch.h"
#include "PageBench.h"
#include "PdfBench.h"
#include "RemarkBench.h"
#include "RunBench.h"
#include "TicketBench.h"

#ifdef BENCH_HAS_TEST_SERVER
#include "LatencyBench.h"
#include "support/TestServer.h"
#endif

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

using namespace brovik::bench;

namespace {

// The batch of most sections: 20 orders of 100 tickets each, 2000 tickets in all. It is the batch
// the export, run, server, link and page sections measure, and the batch whose figures size
// benchRun's statement count.
constexpr LargeBatch kFlowBatch{.orders = 20, .ticketsPerOrder = 100, .sectors = 8, .flowSteps = 10};
// Only the memory section builds this batch: 50 orders of 200 tickets, 10000 tickets in all. It is
// five times the flow batch, so resident memory is measured on more pages than the timing sections
// lay out.
constexpr LargeBatch kWideBatch{.orders = 50, .ticketsPerOrder = 200, .sectors = 8, .flowSteps = 10};
// The remarks section's batch: a single order with a single ticket.
constexpr LargeBatch kOneTicket{.orders = 1, .ticketsPerOrder = 1, .sectors = 8, .flowSteps = 10};
constexpr int kRepeats = 3;  // the best of three: the machine is shared

// Runs measure kRepeats times and keeps the RunFigures of the run with the least wall time. Its
// rows and CPU figures come from that same run, never mixed across runs. On a tie the earlier run
// stays. With kRepeats at 3, measure runs three times.
template <class F>
RunFigures best(F measure) {
    RunFigures b = measure();
    for (int i = 1; i < kRepeats; ++i) {
        const RunFigures r = measure();
        if (r.time.wall < b.time.wall) b = r;
    }
    return b;
}

// Times three things against the same database: the join floor, the ticket run and bare round
// trips, each the best of kRepeats. The run is then printed as a ratio over the floor against
// target, which is 2.0 when embedded and 3.0 through the loopback server.
void benchRun(const QString& where, const QString& how, double target) {
    const RunFigures floor = best([&] { return timeJoinFloor(where); });
    const RunFigures run = best([&] { return timeTicketRun(where); });
    // What the per-ticket reads would cost in round trips alone: every ticket of this batch
    // would re-query its route and, its colour differing from the previous ticket's, its
    // product codes.
    const int executions = 2 * kFlowBatch.orders * kFlowBatch.ticketsPerOrder;
    // For kFlowBatch this comes to 2 × 20 × 100 = 4000 one-row statements.
    const RunFigures trips = best([&] { return timeRoundTrips(where, executions); });
    printSeconds(QStringLiteral("join floor, %1 (%2 rows)").arg(how).arg(floor.rows), floor.time);
    printRatio(QStringLiteral("ticket run, %1 (%2 stubs)").arg(how).arg(run.rows), run.time, floor.time, target);
    printSeconds(QStringLiteral("%1 one-row statements alone, %2").arg(executions).arg(how), trips.time);
}

// Runs benchRun through a loopback server on a copy of the database, then removes the copy. It
// prints a skip line when the copy fails, when the server is unavailable, or when the build lacks
// the test fixtures.
void benchServer(const QString& database) {
#ifdef BENCH_HAS_TEST_SERVER
    // A copy: the embedded engine of this process may still hold the original.
    const QString copy = database + QStringLiteral(".server.fdb");
    // QFile::copy does not overwrite, so a copy left by an earlier run must go first.
    QFile::remove(copy);
    if (!QFile::copy(database, copy)) {
        printLine(QStringLiteral("loopback server: cannot copy %1").arg(database));
        return;
    }
    {
        // The braces end the server's lifetime before the copy is removed below.
        brovik::test::TestServer server;
        if (server.available()) benchRun(server.connectionString(copy), QStringLiteral("loopback server"), 3.0);
        else printLine(QStringLiteral("loopback server: skipped (%1)").arg(server.whyUnavailable()));
    }
    QFile::remove(copy);
#else
    // Without the fixtures the parameter has no use, and this keeps the build free of an
    // unused-parameter warning.
    Q_UNUSED(database);
    printLine(QStringLiteral("loopback server: skipped (built without the test fixtures)"));
#endif
}

// Called whatever sections were chosen. It acts only on the latency and compression flags, and
// prints its single skip line only when one of them was asked for.
void benchLinks(const QString& database, bool latency, bool compression) {
#ifdef BENCH_HAS_TEST_SERVER
    if (latency) {
        printLine(QStringLiteral("== Through a delay proxy, %1").arg(kFlowBatch.describe()));
        benchLatency(database);
    }
    if (compression) {
        printLine(QStringLiteral("== Wire compression, %1").arg(kFlowBatch.describe()));
        benchCompression(database);
    }
#else
    Q_UNUSED(database);
    if (latency || compression) printLine(QStringLiteral("delay proxy: skipped (built without the test fixtures)"));
#endif
}

void printPages(const QString& layout, TicketFigures& f) {
    const PageFigures& p = f.pages;
    const QString pdfName = QStringLiteral(BENCH_BINARY_DIR "/bench-data/bench.pdf");
    const Seconds pdf = timePdf(p.document, pdfName, kRepeats);
    const double toDocument = f.run.wall + p.generate.wall;
    printSeconds(QStringLiteral("%1: ticket run (%2 stubs)").arg(layout).arg(f.stubs), f.run);
    printSeconds(QStringLiteral("%1: painting %2 pages straight (floor)").arg(layout).arg(p.document.pages.size()),
                 p.paint);
    // Wall and CPU times are summed separately, then compared with painting alone against a target
    // of 1.5.
    printRatio(QStringLiteral("%1: generating and painting them").arg(layout),
               {p.generate.wall + p.paint.wall, p.generate.cpu + p.paint.cpu}, p.paint, 1.5);
    printSeconds(QStringLiteral("%1: writing the PDF").arg(layout), pdf);
    printLimit(QStringLiteral("%1: writing the PDF, CPU").arg(layout), pdf.cpu, 1.0);
    const PdfWriterFigures writers =
        comparePdfWriters(p.document, QStringLiteral(BENCH_BINARY_DIR "/bench-data"), kRepeats);
    printSeconds(QStringLiteral("%1: the PDF through Qt's engine (%2 KB)").arg(layout).arg(writers.qtBytes / 1024),
                 writers.qt);
    printRatio(QStringLiteral("%1: the PDF through our writer (%2 KB)").arg(layout).arg(writers.ownBytes / 1024),
               writers.own, writers.qt, 0);
    // A firstPage of 1.2 s after a 0.9 s run leaves 0.3 s, checked against the 0.5 s limit.
    printLimit(QStringLiteral("%1: run's end to the first page complete").arg(layout), p.firstPage - f.run.wall, 0.5);
    printSeconds(QStringLiteral("%1: run start to every page generated").arg(layout), toDocument);
    printLimit(QStringLiteral("%1: run start to finished PDF").arg(layout), toDocument + pdf.wall, 2.5);
    printLimit(QStringLiteral("%1: run without progress reports").arg(layout), f.run.wall, 0.5);
    printLimit(QStringLiteral("%1: longest gap between progress reports").arg(layout), p.longestGap, 0.5);
    printLimit(QStringLiteral("%1: Cancel to the generation's end").arg(layout), f.cancelLatency, 0.5);
    printMegabytes(QStringLiteral("%1: peak resident memory").arg(layout), f.peakMb);
}

// The whole `brovik --export` process per layout, with the size its file must stay within.
void benchExports(const QString& database) {
    // Each layout word with the size, in megabytes, its exported PDF must stay within.
    const struct {
        const char* word;
        double megabytes;
    } kExports[] = {{"fluxo", 17.6}, {"centralizado", 10.4}, {"colunado", 9.0}};
    // Paired with kExports by index, so layoutNames() must list the layouts in the table's order
    // and hold at least three names.
    const QStringList names = layoutNames();
    for (std::size_t i = 0; i < std::size(kExports); ++i) {
        const QString word = QLatin1String(kExports[i].word);
        const QString pdf = QStringLiteral(BENCH_BINARY_DIR "/bench-data/export-%1.pdf").arg(word);
        // The same best-of-kRepeats as best(), written out because timeExport returns
        // ExportFigures; each pass writes to the same file.
        ExportFigures best = timeExport(database, word, pdf);
        for (int pass = 1; pass < kRepeats; ++pass) {
            const ExportFigures again = timeExport(database, word, pdf);
            if (again.time.wall < best.time.wall) best = again;
        }
        printSeconds(QStringLiteral("%1: brovik --export").arg(names[int(i)]), best.time);
        printLimit(QStringLiteral("%1: brovik --export, database to finished PDF").arg(names[int(i)]), best.time.wall,
                   2.5);
        // Bytes over 1024 × 1024, so a 18454938-byte file reads as 17.6 MB, exactly the fluxo
        // limit.
        printMegabytes(QStringLiteral("%1: its PDF").arg(names[int(i)]), double(best.bytes) / (1024 * 1024),
                       kExports[i].megabytes);
    }
}

// The per-layout callback of the memory section, run once per layout on the wide batch. Only the
// peak resident figure is held to a limit, of 600 MB.
void printMemory(const QString& layout, TicketFigures& f) {
    printMegabytes(QStringLiteral("%1: resident after the run (%2 stubs)").arg(layout).arg(f.stubs), f.runMb);
    printMegabytes(QStringLiteral("%1: %2 pages held, peak resident").arg(layout).arg(f.pages.document.pages.size()),
                   f.peakMb, 600);
    printMegabytes(QStringLiteral("%1: %2 pages held, resident now").arg(layout).arg(f.pages.document.pages.size()),
                   f.residentMb);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The program name is dropped; what remains are section names.
    const QStringList sections = app.arguments().mid(1);
    // With no names every section runs. Names must match exactly, so an unknown name selects
    // nothing.
    const auto wanted = [&](const char* section) {
        return sections.isEmpty() || sections.contains(QLatin1String(section));
    };
    try {
        // Built before any section runs, even when only remarks or memory are asked for.
        const QString flowDb = largeDatabase(kFlowBatch);
        // First: a process of its own needs the database file before this one attaches.
        if (wanted("export")) {
            printLine(QStringLiteral("== The headless export, %1, embedded").arg(kFlowBatch.describe()));
            benchExports(flowDb);
        }
        // One heading serves both the embedded and the server figures.
        if (wanted("embedded") || wanted("server"))
            printLine(QStringLiteral("== The ticket run, %1").arg(kFlowBatch.describe()));
        if (wanted("embedded")) benchRun(flowDb, QStringLiteral("embedded"), 2.0);
        if (wanted("server")) benchServer(flowDb);
        benchLinks(flowDb, wanted("latency"), wanted("compression"));
        if (wanted("pages")) {
            printLine(QStringLiteral("== Pages, %1, embedded").arg(kFlowBatch.describe()));
            // Every layout is measured with kRepeats passes, and printPages prints each one's
            // figures.
            benchLayouts(flowDb, kRepeats, printPages);
        }
        if (wanted("remarks")) {
            printLine(QStringLiteral("== Long remarks, %1, embedded").arg(kOneTicket.describe()));
            benchRemarks(largeDatabase(kOneTicket));
        }
        if (wanted("memory")) {
            const QString wideDb = largeDatabase(kWideBatch);
            printLine(QStringLiteral("== Memory, %1, embedded").arg(kWideBatch.describe()));
            // A single pass per layout: memory figures are not improved by repeating.
            benchLayouts(wideDb, 1, printMemory);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brovik_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
