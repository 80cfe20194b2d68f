// A large batch as the plant prints it from the panel: the preview opens on its first page
// while the others are still being generated, and they arrive while the clerk reads.
#include "QtTestApp.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include "app/ClickPanel.h"
#include "app/ReportPageView.h"
#include "app/ReportPreview.h"
#include "app/ReportPreviewWindow.h"
#include "app/TForm1.h"
#include "app/BarcodeStandardBox.h"
#include "app/TaloesPanel.h"
#include "reports/PackedPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace brovik;

namespace {

// Batch 900000 of scripts/make-large-db.sh: 20 orders of 100 tickets, eight stubs each.
class LargeBatchFile {
public:
    // Names the file by process id under the binary dir's testdb folder, so two test processes
    // running at once never build or remove the same database.
    LargeBatchFile()
        : path_(QString::fromUtf8(test::kBinaryDir) +
                QStringLiteral("/testdb/preview-large-%1.fdb").arg(QCoreApplication::applicationPid())) {
        // Merging the channels lets readAll return both the script's output and its errors for the
        // fatal message below.
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(test::sourcePath(QStringLiteral("scripts/make-large-db.sh")),
                   {path_, QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("8"), QStringLiteral("10")});
        // The script gets two minutes; a timeout or a nonzero exit ends the whole run through
        // qFatal, since no test in this file can go on without the database.
        if (!make.waitForFinished(120000) || make.exitCode() != 0)
            qFatal("make-large-db.sh failed: %s", make.readAll().constData());
    }
    // Runs when the static instance below is destroyed at exit, so the large file does not pile up
    // between runs.
    ~LargeBatchFile() { QFile::remove(path_); }
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Matches an action by its visible text or by its object name and returns null when nothing
// matches.
QAction* tool(const app::ReportPreviewWindow& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text || action->objectName() == text) return action;
    return nullptr;
}

// Counts the barcode runs on one page; `unpacked` is scratch storage handed to itemsOf and kept
// alive for the whole loop, and each matching item adds one to the count.
int barcodesOn(const reports::Document& document, const reports::Page& page) {
    std::vector<reports::Primitive> unpacked;
    int barcodes = 0;
    for (const reports::Primitive& item : reports::itemsOf(page, document, unpacked))
        barcodes += std::holds_alternative<reports::BarcodeRun>(item);
    return barcodes;
}

TEST(LargeBatchPreview, ShowsPageOneBeforeTheLastPageExists) {
    test::qtApp();
    // Static, so the slow script runs once per process even when the test is repeated.
    static LargeBatchFile batch;
    config::AliasSettings settings;
    settings.mv = batch.path();
    tickets::TicketSession session(settings);
    app::TForm1 form(QStringLiteral("900000"));
    app::ReportPreview preview(&form);
    form.setReportPreview(&preview);
    form.setTicketSession(&session);
    form.show();

    std::vector<int> whileGenerating;  // the page count the window showed, poll by poll
    // -1 means not seen yet; once finalPages is set, later polls do nothing.
    int endWent = -1, madeWhenEnd = -1, finalPages = -1, windowsWhileGenerating = 0;
    bool printableWhileGenerating = false;
    std::pair<int, int> firstAndLastBarcodes;
    // The poll is started before the click because every check is taken inside its handler, which
    // fires while the click's handling keeps the event loop turning.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QList<app::ReportPreviewWindow*> open = preview.openWindows();
        if (open.isEmpty() || finalPages >= 0) return;
        app::ReportPreviewWindow* window = open[0];
        const int shown = window->pageView()->pageCount();
        // Generation has ended: the count shown now is the final one, and barcodes are counted on
        // the first page and on the last, which was made after the panel change below.
        if (!preview.generating()) {
            finalPages = shown;
            const reports::Document& pages = window->document();
            firstAndLastBarcodes = {barcodesOn(pages, pages.pages.front()), barcodesOn(pages, pages.pages.back())};
            window->close();
            return;
        }
        // Polls before the first page is shown are not recorded, so whileGenerating.front() is at
        // least 1 only if page one really appeared before the end.
        if (shown == 0) return;
        whileGenerating.push_back(shown);
        // Accumulated over every poll, so a single poll that finds printing enabled fails the
        // test.
        printableWhileGenerating |= tool(*window, QStringLiteral("Imprimir..."))->isEnabled();
        // Done once, on the first poll that shows pages: jump to the end, click the panel again
        // and change the barcode standard, all while generation is still running.
        if (endWent < 0) {
            tool(*window, QStringLiteral("Última página"))->trigger();
            endWent = window->pageView()->currentPage();
            madeWhenEnd = shown;
            // A click on the panel meanwhile would refill the tables being printed, and a
            // standard that takes only two digits would leave the later stubs blank.
            QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
            form.pTaloes->cbbPadraoCodBar->setCurrentIndex(18);
            // The second click must not have opened another preview window.
            windowsWhileGenerating = int(preview.openWindows().size());
        }
    });
    poll.start(20);
    QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
    poll.stop();

    ASSERT_FALSE(whileGenerating.empty()) << "the preview showed no page before the last one was made";
    EXPECT_EQ(form.pTaloes->lblResultado->text(), "2000 talões, 16000 canhotos");
    EXPECT_GE(whileGenerating.front(), 1);
    EXPECT_LT(whileGenerating.back(), finalPages);
    EXPECT_TRUE(std::is_sorted(whileGenerating.begin(), whileGenerating.end()));
    // On the sorted counts, unique leaves one entry per distinct count; more than one shows that
    // the count grew between polls.
    EXPECT_GT(std::unique(whileGenerating.begin(), whileGenerating.end()) - whileGenerating.begin(), 1)
        << "the page count did not grow while the clerk read";
    EXPECT_EQ(endWent, madeWhenEnd - 1) << "End goes to the last page made so far";
    EXPECT_FALSE(printableWhileGenerating) << "printing offered before the last page existed";
    EXPECT_EQ(windowsWhileGenerating, 1);
    // 20 orders of 100 tickets give 2000 pages, one per ticket; the line's 16000 stubs are 2000
    // times eight.
    EXPECT_EQ(finalPages, 2000);
    EXPECT_EQ(firstAndLastBarcodes.first, 18);
    EXPECT_EQ(firstAndLastBarcodes.second, 18) << "the barcode standard changed on the panel reached the pages";
}

}  // namespace
