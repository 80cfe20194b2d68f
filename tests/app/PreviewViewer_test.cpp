// The preview as a document viewer: it closes as viewers do, and every tool stays on the
// toolbar however narrow the screen.
#include "QtTestApp.h"

#include "reports/ReportFixtures.h"

#include "app/ReportPageView.h"
#include "app/ReportPreview.h"
#include "app/ReportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace brovik;

namespace {

// Builds a document of count empty pages on a 2100 by 2970 paper, so the tests need no report
// generation to get a window with pages.
reports::Document blankPages(int count) {
    reports::Document d;
    d.title = QStringLiteral("blank");
    d.paperSize = QSizeF(2100, 2970);
    d.pages.resize(std::size_t(count));
    return d;
}

// Each test gets its own window over the three blank pages, shown and active before the test body
// runs, because key clicks only reach a focused window.
class PreviewViewer : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        // document is declared before window, so it is built first and destroyed after the window.
        window = std::make_unique<app::ReportPreviewWindow>(document, QStringLiteral("Talões 1 - x.pdf"));
        window->show();
        // Waiting for exposure first lets activation find a mapped window; without it the
        // activation wait can time out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    reports::Document document = blankPages(3);
    std::unique_ptr<app::ReportPreviewWindow> window;
};

// Both keys run on one window, and it is shown again on each pass because the previous key hid it.
TEST_F(PreviewViewer, EscapeAndCtrlWClose) {
    for (QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Keys go to the page view, so the shortcuts must work from the widget the clerk reads in,
        // not only from the toolbar.
        QTest::keyClick(window->pageView(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

// The logical widths of a 1280-pixel-wide screen at display scales 1, 1.25 and 1.5, and
// narrower still.
TEST_F(PreviewViewer, EveryToolReachableOnNarrowScreens) {
    auto* tools = window->findChild<QToolBar*>(QStringLiteral("previewTools"));
    ASSERT_TRUE(tools);
    for (int width : {1280, 1024, 853, 700}) {
        window->resize(width, 700);
        QTest::qWait(20);
        const QString at = QStringLiteral("at %1 px").arg(width);
        // QToolBar names its extension button "qt_toolbar_ext_button" and shows it only when some
        // actions no longer fit, so an absent or hidden button means nothing went into the
        // overflow menu.
        auto* overflow = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!overflow || !overflow->isVisible()) << "tools in the overflow menu " << at.toStdString();
        for (QAction* action : tools->actions()) {
            if (action->isSeparator()) continue;
            QWidget* widget = tools->widgetForAction(action);
            ASSERT_TRUE(widget) << action->text().toStdString();
            EXPECT_TRUE(widget->isVisible()) << action->text().toStdString() << ' ' << at.toStdString();
            auto* button = qobject_cast<QToolButton*>(widget);
            if (!button) continue;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            // A button showing only its icon has no caption, so its tooltip is the one place its
            // meaning can be read.
            if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();
            }
        }
    }
    // Back at 1280 px, a "Fechar" button with its text beside the icon shows the captions return
    // once the width allows.
    window->resize(1280, 700);
    QTest::qWait(20);
    bool captioned = false;
    for (QToolButton* b : tools->findChildren<QToolButton*>())
        captioned |= b->defaultAction() && b->defaultAction()->text() == QStringLiteral("Fechar") &&
                     b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    EXPECT_TRUE(captioned) << "captions come back where they fit";
}

}  // namespace

// Cancelar in the progress of a long generation: no preview opens, and the caller hears
// that nothing was shown, so the panel can say the run was cancelled.
TEST(PreviewCancel, CancelledGenerationOpensNothing) {
    test::qtApp();
    reports::test::TestTable table(QStringLiteral("RxTalao"), {reports::test::intField(QStringLiteral("Controle"))});
    std::vector<dataset::Row> rows(400);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {dataset::Value{qint64(i)}};
    table.setRows(std::move(rows));
    table.open();
    reports::TReport report(QStringLiteral("Qr"));
    report.dataSet = &table;
    report.setTables({&table});
    auto& detail = report.addBand(QStringLiteral("Talao2"), reports::TReportBandType::rbDetail);
    detail.height = 300;
    detail.width = 1900;
    // 400 rows at 10 ms each make about 4 s of generation, so finishing under 3 s means the cancel
    // stopped it.
    detail.BeforePrint = [](reports::TReportBand&, bool&) { QThread::msleep(10); };  // 4 s in all

    app::ReportPreview preview;
    preview.startTiming();
    bool pressed = false;
    QTimer poll;
    // The poll looks for a visible QProgressDialog among the top-level widgets and clicks its
    // first push button; pressed keeps it to a single click.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible() && !pressed) {
                pressed = true;
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            }
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    // preview blocks while generating and returns false when the run was cancelled.
    EXPECT_FALSE(preview.preview(report, {QStringLiteral("Remessa 1 - x"), QStringLiteral("x.pdf")}));
    EXPECT_TRUE(pressed) << "no progress dialog to cancel";
    EXPECT_LT(clock.elapsed(), 3000) << "the generation went on after Cancelar";
    EXPECT_TRUE(preview.openWindows().isEmpty());
}
