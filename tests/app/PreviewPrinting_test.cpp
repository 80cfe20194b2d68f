// Printing from the preview as a clerk does it, through a real CUPS queue: the pages that
// come out of the queue carry the barcodes of the same pages of the PDF export. Printing
// and saving run beside the windows, and a closed preview takes its job with it.
#include "PreviewDialogs.h"
#include "QtTestApp.h"
#include "support/PageScan.h"
#include "support/PdfBarcodes.h"
#include "support/PrivateCups.h"
#include "support/TestDatabase.h"

#include "tickets/DocumentPrinting.h"
#include "app/OutputJob.h"
#include "app/PanelBarcodeSettings.h"
#include "app/ReportPageView.h"
#include "app/ReportPreviewWindow.h"
#include "tickets/TicketPrinting.h"
#include "reports/PdfExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace brovik;

namespace {

// The queue's name also appears in the status text "Enviado para plant: " that the tests check.
const QString kQueue = QStringLiteral("plant");

// Seven tickets of the demo batch in the centred layout: one ticket, so one set of
// barcodes, per page.
reports::Document sevenPages() {
    // Static, so the demo database is created once per process, however many times sevenPages is
    // called.
    static test::TestDatabase db(QStringLiteral("preview-print"), {QStringLiteral("db/demo.sql")});
    config::AliasSettings settings;
    settings.mv = db.path();
    tickets::TicketSession session(settings);
    tickets::TicketOptions o;
    o.batchText = QStringLiteral("128700");
    // Tickets 48001 to 48007 inclusive are the seven tickets, and so the seven pages, that the
    // export test expects.
    o.tl1 = 48001;
    o.tl2 = 48007;
    o.layout = tickets::Layout::Centred;
    const tickets::TicketRunResult result = session.run.execute(o);
    // The barcode settings are taken from the same options that drove the run, so the layout
    // matches what was queried.
    const layouts::FixedBarcodePanel panel = tickets::barcodeSettingsOf(o);
    tickets::TicketPrinting printing(session, panel);
    return printing.prepare(result).Generate().document;
}

class PreviewPrinting : public ::testing::Test {
protected:
    // Set up once for the suite: a private CUPS server with one PDF queue whose output file is
    // kept in `printed`, the seven-page document shared read-only, and the barcodes decoded from
    // its PDF export, used as the reference by every test.
    static void SetUpTestSuite() {
        test::qtApp();
        cups = std::make_unique<test::PrivateCups>();
        printed = cups->addPdfQueue(kQueue);
        document = std::make_shared<const reports::Document>(sevenPages());
        const QString exported = exportDir.filePath(QStringLiteral("export.pdf"));
        ASSERT_TRUE(reports::exportPdf(*document, exported));
        exportedPages = test::decodePdfPages(exported);
    }
    static void TearDownTestSuite() {
        cups.reset();
        document.reset();
    }

    // The exported pages of these 1-based numbers, in this order.
    static std::vector<QStringList> exportPages(std::initializer_list<int> numbers) {
        std::vector<QStringList> pages;
        // Numbers are 1-based; at() throws for a page beyond the export, for example
        // exportPages({8}).
        for (int n : numbers) pages.push_back(exportedPages.at(std::size_t(n - 1)));
        return pages;
    }

    static inline std::unique_ptr<test::PrivateCups> cups;
    static inline QString printed;
    static inline std::shared_ptr<const reports::Document> document;
    static inline QTemporaryDir exportDir;
    static inline std::vector<QStringList> exportedPages;
};

// Every later comparison relies on this: only if all seven pages decode differently does a wrong
// page, order or copy show up in the printed output.
TEST_F(PreviewPrinting, TheExportHasSevenDistinctPages) {
    ASSERT_EQ(exportedPages.size(), 7u);
    for (std::size_t i = 0; i < exportedPages.size(); ++i) {
        EXPECT_FALSE(exportedPages[i].isEmpty()) << "page " << i + 1;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(exportedPages[i], exportedPages[j]) << i + 1 << " and " << j + 1;
    }
}

// All cases run in order on one window; each first clears what the queue printed, so `printed`
// holds only that case's job.
TEST_F(PreviewPrinting, PrintsExactlyThePagesAskedOnce) {
    struct Case {
        const char* what;
        test::PrintChoice choice;
        std::vector<QStringList> expected;
        int pageInView = 0;
    };
    // The page set applies to page numbers, not positions in the list: "2-6" with even gives 2, 4,
    // 6 and with odd gives 3, 5; pageInView 3 is a 0-based index, so page 4 is printed; "6-9" is
    // cut at the last page, giving 6 and 7.
    const Case cases[] = {
        {"all", {kQueue}, exportPages({1, 2, 3, 4, 5, 6, 7})},
        {"a list", {kQueue, "2,5-6"}, exportPages({2, 5, 6})},
        {"one page", {kQueue, "3"}, exportPages({3})},
        {"odd pages", {kQueue, "", false, 1}, exportPages({1, 3, 5, 7})},
        {"even pages of a list that starts on an even page", {kQueue, "2-6", false, 2}, exportPages({2, 4, 6})},
        {"odd pages of a list that starts on an even page", {kQueue, "2-6", false, 1}, exportPages({3, 5})},
        {"two collated copies", {kQueue, "1-2", false, 0, 2, true}, exportPages({1, 2, 1, 2})},
        {"two uncollated copies", {kQueue, "1-2", false, 0, 2, false}, exportPages({1, 1, 2, 2})},
        {"the page in view", {kQueue, "", true}, exportPages({4}), 3},
        {"a list beyond the last page", {kQueue, "6-9"}, exportPages({6, 7})},
    };
    app::ReportPreviewWindow window(document, QStringLiteral("x.pdf"));
    window.show();
    QSignalSpy ended(&window, &app::ReportPreviewWindow::outputEnded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.pageView()->goToPage(c.pageInView);
        cups->forgetPrinted(kQueue);
        test::answerPrintDialog(c.choice);
        window.print();
        // outputEnded only says the window finished its job; the queue is waited on separately
        // because CUPS prints after that.
        ASSERT_TRUE(ended.wait(60000));
        ASSERT_TRUE(cups->waitUntilPrinted(kQueue)) << cups->errorLog().toStdString();
        EXPECT_EQ(test::decodePdfPages(printed), c.expected);
        EXPECT_TRUE(window.outputStatus().startsWith(QStringLiteral("Enviado para plant: ")))
            << window.outputStatus().toStdString();
    }
}

// A label printer says it prints at 203 dpi: its pages, rasterised at that resolution in
// black and white, show every module of every barcode as two whole dots and read as the
// exported pages do.
TEST_F(PreviewPrinting, ALabelPrinterGetsBarsInItsOwnDots) {
    const QString label = QStringLiteral("label");
    // The second argument sets the resolution the queue reports; kQueue, added without one,
    // reports 600 and an unknown queue 0.
    const QString labelPrinted = cups->addPdfQueue(label, 203);
    EXPECT_EQ(tickets::cups::resolutionOf(label), 203);
    EXPECT_EQ(tickets::cups::resolutionOf(kQueue), 600);
    EXPECT_EQ(tickets::cups::resolutionOf(QStringLiteral("nowhere")), 0);

    tickets::PrintRequest request;
    request.printer = label;
    // Sent straight to the queue, without a preview window or print dialog.
    const tickets::PrintOutcome outcome = tickets::printDocument(*document, request);
    ASSERT_EQ(outcome.status, tickets::PrintOutcome::Status::Sent) << outcome.error.toStdString();
    ASSERT_TRUE(cups->waitUntilPrinted(label)) << cups->errorLog().toStdString();

    QTemporaryDir dir;
    // The printed output is rasterised at the printer's 203 dpi, one image per page, so the count
    // must equal the document's pages.
    const QStringList rasters = reports::test::rasterise(labelPrinted, reports::test::kGhostscript203, dir.path());
    ASSERT_EQ(rasters.size(), qsizetype(document->pages.size()));
    for (qsizetype i = 0; i < rasters.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const QImage page = reports::test::grey(rasters[i]);
        for (const reports::BarcodeRun* barcode : reports::test::barcodeRuns(document->pages.at(std::size_t(i))))
            EXPECT_EQ(reports::test::barWidthFault(page, *barcode, 203, 2).toStdString(), "");
        // Besides fitting the dots, the page must decode to the same barcodes as the same page of
        // the export.
        EXPECT_EQ(reports::test::decodePage(rasters[i]), exportedPages.at(std::size_t(i)));
    }
}

TEST_F(PreviewPrinting, RefusingPrintersSendNothingAndSayWhy) {
    // A disabled queue and a queue that rejects jobs, each set up to produce one of the refusal
    // texts below.
    cups->addPdfQueue(QStringLiteral("stopped"));
    cups->disable(QStringLiteral("stopped"));
    cups->addPdfQueue(QStringLiteral("closed"));
    cups->reject(QStringLiteral("closed"));
    struct Case {
        QString printer;
        const char* says;
    };
    const Case cases[] = {
        {QStringLiteral("nowhere"), "unknown printer 'nowhere'"},
        {QStringLiteral("stopped"), "printer 'stopped' is disabled"},
        {QStringLiteral("closed"), "printer 'closed' is not accepting jobs"},
    };
    for (const Case& c : cases) {
        // {c.printer} fills only the request's printer; each refusal must give PrinterProblem, the
        // exact text, job 0 and no completed job.
        const tickets::PrintOutcome outcome = tickets::printDocument(*document, {c.printer});
        EXPECT_EQ(outcome.status, tickets::PrintOutcome::Status::PrinterProblem) << c.printer.toStdString();
        EXPECT_EQ(outcome.error, QString::fromUtf8(c.says));
        EXPECT_EQ(outcome.job, 0);
        EXPECT_EQ(cups->completedJobs(c.printer), 0) << c.printer.toStdString();
    }
}

// Cancel while the pages are written: no job reaches the queue and no file is left.
TEST_F(PreviewPrinting, CancelSendsNoJob) {
    struct StopAfterTwo : reports::PdfProgress {
        // Writing goes on while this returns true: after page 1 it returns true, after page 2
        // false, so the job stops two pages in.
        bool pageWritten(int written, int) override { return written < 2; }
    } stop;
    // Counted first, since earlier tests in the suite already left completed jobs on this queue.
    const int before = cups->completedJobs(kQueue);
    const tickets::PrintOutcome outcome = tickets::printDocument(*document, {kQueue}, &stop);
    EXPECT_EQ(outcome.status, tickets::PrintOutcome::Status::Cancelled);
    EXPECT_EQ(cups->completedJobs(kQueue), before);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cancelled.pdf"));
    // The same progress object cancels a plain PDF write, and the cancelled file must not stay in
    // the directory.
    EXPECT_EQ(reports::writePdf(*document, file, {reports::allPages(*document), &stop}, nullptr),
              reports::PdfOutcome::Cancelled);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The demo's pages over and over: a job long enough to do other things meanwhile.
std::shared_ptr<const reports::Document> repeated(const reports::Document& pages, int times) {
    // Copying keeps everything else in the document and replaces only the pages; 300 rounds of
    // seven give 2100 pages.
    auto many = std::make_shared<reports::Document>(pages);
    many->pages.clear();
    for (int i = 0; i < times; ++i) many->pages.insert(many->pages.end(), pages.pages.begin(), pages.pages.end());
    return many;
}

int progressOf(const app::ReportPreviewWindow& window) {
    const auto* bar = window.findChild<QProgressBar*>();
    // 0 when there is no bar or it is hidden, so a positive value means the window has reported
    // pages written.
    return bar && bar->isVisible() ? bar->value() : 0;
}

TEST_F(PreviewPrinting, APrintAndASaveRunWhileAnotherPreviewIsNavigated) {
    const auto many = repeated(*document, 300);
    const int pages = int(many->pages.size());
    app::ReportPreviewWindow printing(many, QStringLiteral("a.pdf")), saving(many, QStringLiteral("b.pdf")),
        reading(many, QStringLiteral("c.pdf"));
    for (app::ReportPreviewWindow* w : {&printing, &saving, &reading}) w->show();
    cups->forgetPrinted(kQueue);
    test::answerPrintDialog({kQueue});
    printing.print();
    // print returns while the job is still writing; save is checked the same way, so both jobs run
    // while the third window is read.
    EXPECT_TRUE(printing.writing());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lote.pdf"));
    saving.savePdfTo(file);
    EXPECT_TRUE(saving.writing());

    // The third window must be active so the PageDown keys below go to it.
    reading.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reading));
    // How long the windows went without an event while both jobs wrote.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer tick;
    // Each tick records the time since the previous tick; a long gap means the event loop was
    // blocked while the jobs wrote.
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    tick.start(10);
    int steps = 0;
    while (printing.writing() || saving.writing()) {
        QTest::keyClick(reading.pageView(), Qt::Key_PageDown);
        ++steps;
        // Each PageDown moves one page; the 0-based current page stops at pages - 1 once the end
        // is reached.
        ASSERT_EQ(reading.pageView()->currentPage(), std::min(steps, pages - 1));
        QTest::qWait(20);
        // At about 20 ms a step, 5000 steps bound the wait at roughly 100 seconds.
        ASSERT_LT(steps, 5000) << "the jobs did not end";
    }
    tick.stop();
    EXPECT_GT(steps, 5) << "the jobs ended before the other preview could be read";
    EXPECT_LT(longestGap, 500) << "the windows did not answer for " << longestGap << " ms";
    EXPECT_EQ(printing.outputStatus(), QStringLiteral("Enviado para plant: %1 páginas").arg(pages));
    EXPECT_EQ(saving.outputStatus(), QStringLiteral("PDF salvo em %1 (%2 páginas)").arg(file).arg(pages));
    ASSERT_TRUE(cups->waitUntilPrinted(kQueue)) << cups->errorLog().toStdString();
    // Both the queue's output and the saved file must carry all 2100 pages.
    EXPECT_EQ(test::pdfPageCount(printed), pages);
    EXPECT_EQ(test::pdfPageCount(file), pages);
}

// The clerk closes the preview while its pages are being written: the job goes with it.
TEST_F(PreviewPrinting, ClosingAPreviewMidJobSendsNothingAndLeavesNoFile) {
    const auto many = repeated(*document, 300);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lote.pdf"));
    struct Case {
        const char* what;
        std::function<void(app::ReportPreviewWindow&)> start;
    };
    const Case cases[] = {
        {"printing",
         [](app::ReportPreviewWindow& w) {
             test::answerPrintDialog({kQueue});
             w.print();
         }},
        {"saving", [&](app::ReportPreviewWindow& w) { w.savePdfTo(file); }},
    };
    cups->forgetPrinted(kQueue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Heap-allocated with WA_DeleteOnClose so close destroys it; the QPointer turns null once
        // it is gone.
        auto* window = new app::ReportPreviewWindow(many, QStringLiteral("x.pdf"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const QPointer<app::ReportPreviewWindow> open(window);
        c.start(*window);
        ASSERT_TRUE(window->writing());
        // Closing comes only after at least one page is written and before all are, so the job is
        // really interrupted mid-way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return progressOf(*window) > 0; }, 20000)) << "no page written";
        EXPECT_LT(progressOf(*window), int(many->pages.size()));
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000));
        // settleClosed must report within 10 s that the job of the closed window has stopped.
        EXPECT_TRUE(app::OutputJob::settleClosed(10000)) << "the job went on after its window closed";
    }
    // Both cases are checked together: over two seconds nothing from either closed job may come
    // out of the queue.
    EXPECT_FALSE(cups->waitUntilPrinted(kQueue, 2000)) << "a closed preview's job was printed";
    // Hidden and system entries are listed too, so a leftover partial or temporary file also fails
    // the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

}  // namespace
