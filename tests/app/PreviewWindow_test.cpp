// The preview as a desktop user drives it: keys, the toolbar on any screen, the page box,
// zoom, saving as PDF, closing as viewers close, and previews opened by a second click
// beside the first.
#include "PreviewDialogs.h"
#include "QtTestApp.h"
#include "reports/ReportFixtures.h"
#include "support/QtPrinters.h"
#include "support/TestPaths.h"
#include "support/TestDatabase.h"

#include "app/BrovikApplication.h"
#include "app/ClickPanel.h"
#include "app/LowerCaseEdit.h"
#include "app/ReportPageView.h"
#include "app/ReportPreview.h"
#include "app/ReportPreviewWindow.h"
#include "app/TForm1.h"
#include "app/TaloesPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

using namespace brovik;

namespace {

std::shared_ptr<const reports::Document> blankPages(int count) {
    auto d = std::make_shared<reports::Document>();
    d->title = QStringLiteral("blank");
    d->paperSize = QSizeF(2100, 2970);
    d->pages.resize(std::size_t(count));
    return d;
}

// A 1000 by 800 window over 2000 blank pages gives navigation far ends to reach and the zoom
// checks a fixed viewport.
class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        window = std::make_unique<app::ReportPreviewWindow>(document, QStringLiteral("Talões 1 - x.pdf"));
        window->resize(1000, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view = window->pageView();
    }
    // The boxes are found by object name on each call rather than kept as members.
    QLineEdit* pageBox() const { return window->findChild<QLineEdit*>(QStringLiteral("pageBox")); }
    QComboBox* zoomBox() const { return window->findChild<QComboBox*>(QStringLiteral("zoomBox")); }

    std::shared_ptr<const reports::Document> document = blankPages(2000);
    std::unique_ptr<app::ReportPreviewWindow> window;
    app::ReportPageView* view = nullptr;
};

TEST_F(PreviewWindow, KeysAndPageBoxMoveBetweenPages) {
    // The page box shows one-based numbers while currentPage counts from zero, so page 0 reads
    // "1".
    EXPECT_EQ(pageBox()->text(), "1");
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("pageTotal"))->text(), " de 2000 ");
    struct Step {
        QKeyCombination key;
        int page;
    };
    // Traced from page 0: PgDown 1, PgDown 2, PgUp 1, End 1999, PgDown stays at the last page
    // 1999, Home 0, PgUp stays at 0, Ctrl+End 1999, PgUp 1998, Ctrl+Home 0.
    const Step steps[] = {
        {Qt::Key_PageDown, 1},        {Qt::Key_PageDown, 2},          {Qt::Key_PageUp, 1},
        {Qt::Key_End, 1999},          {Qt::Key_PageDown, 1999},       {Qt::Key_Home, 0},
        {Qt::Key_PageUp, 0},          {Qt::CTRL | Qt::Key_End, 1999}, {Qt::Key_PageUp, 1998},
        {Qt::CTRL | Qt::Key_Home, 0},
    };
    for (const Step& s : steps) {
        QTest::keyClick(view, s.key.key(), s.key.keyboardModifiers());
        EXPECT_EQ(view->currentPage(), s.page) << QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(pageBox()->text(), QString::number(s.page + 1));
    }
    struct Typed {
        const char* text;
        int page;
    };
    // "1234" goes to page 1233; "0" and "2001" lie outside 1 to 2000, so the page stays at 1233
    // and the box shows "1234" again; "2000" reaches the last page, 1999.
    for (const Typed& t : {Typed{"1234", 1233}, Typed{"0", 1233}, Typed{"2001", 1233}, Typed{"2000", 1999}}) {
        pageBox()->setFocus();
        // Selecting all first makes the typed digits replace the current number instead of being
        // appended to it.
        pageBox()->selectAll();
        QTest::keyClicks(pageBox(), QString::fromLatin1(t.text));
        QTest::keyClick(pageBox(), Qt::Key_Return);
        EXPECT_EQ(view->currentPage(), t.page) << t.text;  // the box refuses what is no page
        EXPECT_EQ(pageBox()->text(), QString::number(t.page + 1)) << t.text;
    }
    // Scrolling by hand makes the page in the middle of the view the current one.
    view->goToPage(10);
    // One Down step from page 10 is expected to leave page 10 in the middle of the view.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentPage(), 10);
}

TEST_F(PreviewWindow, ZoomKeysWheelBoxAndFits) {
    // The window opens at page width, so the starting zoom is the reference that the keys and
    // Ctrl+0 must return to.
    const double fitWidth = view->zoomPercent();
    const auto zoomText = [&] { return zoomBox()->currentText(); };
    // The box shows the rounded percentage, so a zoom of 87.4 reads "87%".
    EXPECT_EQ(zoomText(), QStringLiteral("%1%").arg(qRound(fitWidth)));

    // Ctrl+Plus multiplies the zoom by 1.25 and Ctrl+Minus divides it back, for example 80 to 100
    // and back to 80.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(view->zoomPercent(), fitWidth * 1.25, 0.01);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(view->zoomPercent(), fitWidth, 0.01);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(view->zoomPercent(), fitWidth, 0.01) << "Ctrl+0 returns to page width";

    const QPoint middle = view->viewport()->rect().center();
    // An angle delta of 120 upward is one wheel notch; with Ctrl held it must zoom by the same
    // 1.25 step as Ctrl+Plus.
    QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // The event goes to the viewport, since a scroll area receives wheel events there.
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_NEAR(view->zoomPercent(), fitWidth * 1.25, 0.01);
    EXPECT_EQ(view->currentPage(), 0) << "zooming keeps the page";

    zoomBox()->setFocus();
    // The combo box's line edit is selected, so typing "150" replaces the shown percentage before
    // Return applies it.
    zoomBox()->lineEdit()->selectAll();
    QTest::keyClicks(zoomBox(), "150");
    QTest::keyClick(zoomBox(), Qt::Key_Return);
    EXPECT_NEAR(view->zoomPercent(), 150, 0.01);
    EXPECT_EQ(zoomText(), "150%");

    view->goToPage(700);
    view->fitWholePage();
    // Page height in device pixels is zoom/100 × dpi/254 × 2970; at 50% and 96 dpi that is 0.5 ×
    // 96 / 254 × 2970 ≈ 561 px, which must fit the viewport height.
    const double shown = view->zoomPercent() / 100 * view->logicalDpiY() / 254.0 * 2970;
    EXPECT_LE(shown, view->viewport()->height());
    // Fitting the whole page keeps the reader on page 700.
    EXPECT_EQ(view->currentPage(), 700);
}

TEST_F(PreviewWindow, PortugueseCaptionsAndTooltipsWithTheirKeys) {
    QStringList tips;
    for (QAction* a : window->findChild<QToolBar*>(QStringLiteral("previewTools"))->actions())
        if (!a->isSeparator() && !a->text().isEmpty()) tips << a->toolTip();
    EXPECT_EQ(tips.join('|').toStdString(), (QStringList{
                                                 "Primeira página (Home, Ctrl+Home)",
                                                 "Página anterior (PgUp)",
                                                 "Próxima página (PgDown)",
                                                 "Última página (End, Ctrl+End)",
                                                 "Reduzir (Ctrl+-)",
                                                 "Ampliar (Ctrl++, Ctrl+=)",
                                                 "Ajustar à largura da página (Ctrl+0)",
                                                 "Mostrar a página inteira",
                                                 "Imprimir (Ctrl+P)",
                                                 "Salvar como PDF (Ctrl+S)",
                                                 "Fechar a visualização (Ctrl+W, Esc)",
                                             })
                                                .join('|')
                                                .toStdString());
    // Without the stay-on-top flag, other windows such as the panel can be raised above the
    // preview.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PreviewWindow, SavesAsPdfUnderTheProposedNameAndSaysWhere) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The proposed folder is the user's Documents folder when it exists, otherwise the home
    // folder.
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    EXPECT_EQ(window->proposedPdfPath(), QDir(folder).filePath(QStringLiteral("Talões 1 - x.pdf")));

    // A separate three-page window keeps the saved PDF small and gives the "3 páginas" in the
    // status text.
    app::ReportPreviewWindow three(blankPages(3), QStringLiteral("Talões 1 - x.pdf"));
    three.show();
    three.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&three));
    // outputEnded is emitted when a save ends, whether it succeeded or failed, so both halves of
    // the test wait on it.
    QSignalSpy ended(&three, &app::ReportPreviewWindow::outputEnded);
    QTemporaryDir dir;
    QString proposed;
    // When the file dialog opens modally, the handler records the name it proposes, moves it to
    // the temporary folder, types a name without an extension and accepts.
    test::whenModalOpens("QFileDialog", [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        proposed = dialog->selectedFiles().value(0);
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("lote 7"));  // no ".pdf"
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(three.pageView(), Qt::Key_S, Qt::ControlModifier);
    // Up to 10 s is allowed for writing the PDF.
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(QFileInfo(proposed).fileName(), "Talões 1 - x.pdf");
    // The save adds ".pdf" to a name typed without it.
    const QString saved = dir.filePath(QStringLiteral("lote 7.pdf"));
    // Exactly one file in the folder shows the output did not leave a partial or temporary file
    // next to the PDF.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join('|').toStdString(), "lote 7.pdf");  // no temporary file left
    const QString said = QStringLiteral("PDF salvo em %1 (3 páginas)").arg(saved);
    EXPECT_EQ(three.outputStatus().toStdString(), said.toStdString());
    // It stays while the clerk goes on reading, whatever the mouse passes over.
    QTest::mouseMove(three.findChild<QToolBar*>(QStringLiteral("previewTools")));
    QTest::keyClick(three.pageView(), Qt::Key_PageDown);
    // 50 ms lets hover and page-change events be handled before the status is read again.
    QTest::qWait(50);
    EXPECT_EQ(three.outputStatus().toStdString(), said.toStdString());

    QString shown;
    // answerMessageBox stores the text of the next message box in shown.
    test::answerMessageBox(&shown);
    // The folder cannot be created, so the save must fail, and the error names the path with
    // ".pdf" added.
    three.savePdfTo(QStringLiteral("/nonexistent/folder/x"));
    ASSERT_TRUE(ended.wait(10000));
    // The message box may appear after outputEnded, so it is polled for up to 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Não foi possível salvar o PDF em /nonexistent/folder/x.pdf.")))
        << shown.toStdString();
    EXPECT_TRUE(three.outputStatus().startsWith(QStringLiteral("Não foi possível salvar")));
}

TEST_F(PreviewWindow, EscapeAndCtrlWClose) {
    // Each key gets a freshly shown and active window, since the previous key closed it.
    for (QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->pageView(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

// The logical widths of a 1280-pixel-wide screen at display scales 1, 1.25 and 1.5, and
// narrower still.
TEST_F(PreviewWindow, EveryToolReachableOnNarrowScreens) {
    auto* tools = window->findChild<QToolBar*>(QStringLiteral("previewTools"));
    ASSERT_TRUE(tools);
    for (int width : {1280, 1024, 853, 700}) {
        window->resize(width, 700);
        QTest::qWait(20);
        const QString at = QStringLiteral("at %1 px").arg(width);
        // The toolbar's extension button, visible only when actions overflow.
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
            // Icon-only buttons must carry a tooltip, having no caption.
            if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();
            }
        }
    }
    // At 1280 px the "Fechar" caption must show again beside its icon.
    window->resize(1280, 700);
    QTest::qWait(20);
    bool captioned = false;
    for (QToolButton* b : tools->findChildren<QToolButton*>())
        captioned |= b->defaultAction() && b->defaultAction()->text() == QStringLiteral("Fechar") &&
                     b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    EXPECT_TRUE(captioned) << "captions come back where they fit";
}

// Clicks on the panel while previews are open: each click runs and opens its own preview,
// a normal window the panel can be raised above; whichever closes first, every Preview
// call returns and the program goes on.
class SecondClick : public ::testing::TestWithParam<bool> {};

TEST_P(SecondClick, BothPreviewsCloseCleanlyInEitherOrder) {
    // true means the first preview is closed first, false the second.
    const bool firstClosesFirst = GetParam();
    test::qtApp();
    // Static, so the database is built once and shared by both parameter runs.
    static test::TestDatabase db(QStringLiteral("preview-second-click"), {QStringLiteral("db/demo.sql")});
    config::AliasSettings settings;
    settings.mv = db.path();
    tickets::TicketSession session(settings);
    // The batch number given to the form is the one that reappears in the expected window titles.
    app::TForm1 form(QStringLiteral("128700"));
    app::ReportPreview preview(&form);
    // The form is handed the preview and the session before it is shown, so its click can generate
    // and open previews.
    form.setReportPreview(&preview);
    form.setTicketSession(&session);
    form.pTaloes->Colunado->setChecked(true);
    form.show();

    QStringList events;
    // Runs from the poll once the first preview window exists and generation has finished.
    const auto firstOpened = [&] {
        app::ReportPreviewWindow* first = preview.openWindows().at(0);
        // No parent widget and no transient parent make the preview a separate top-level window,
        // so the panel can be raised over it.
        EXPECT_EQ(first->parentWidget(), nullptr);
        EXPECT_EQ(first->windowHandle()->transientParent(), nullptr);
        EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(first->windowTitle(), QStringLiteral("Remessa 128700 - Três Colunas por Folha"));
        form.raise();  // the panel comes above the preview
        events << "first open";
        // A screenshot of the first preview is saved in the build folder.
        first->grab().save(QDir(QString::fromUtf8(test::kBinaryDir)).filePath(QStringLiteral("preview-window.png")));
        form.pTaloes->TF->setChecked(true);
        // From a timer of its own: a timer's handler is not entered again during it.
        QTimer::singleShot(0, [&] {
            // This second click blocks inside the nested loop until its own preview closes, so its
            // "returned" entry is appended only then.
            QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
            events << "second click returned";
        });
    };
    // Runs from the poll once a second window exists; it closes one window at once and the other
    // 50 ms later.
    const auto secondOpened = [&] {
        const auto open = preview.openWindows();
        EXPECT_EQ(open.size(), 2);
        // The second names its own layout and does not hide the first exactly.
        EXPECT_EQ(open[1]->windowTitle(), QStringLiteral("Remessa 128700 - Com Fluxo de Produção"));
        EXPECT_FALSE(open[1]->windowState() & Qt::WindowMaximized);
        // Different top-left corners show the second window was not placed exactly over the first.
        EXPECT_NE(open[1]->geometry().topLeft(), open[0]->geometry().topLeft());
        events << "second open";
        QTest::keyClicks(form.pTaloes->edtObservacao, "Ok");  // the panel still answers
        (firstClosesFirst ? open[0] : open[1])->close();
        // After 50 ms the count of open windows is logged, and whichever window remains is closed.
        QTimer::singleShot(50, [&] {
            events << QStringLiteral("%1 left").arg(preview.openWindows().size());
            preview.openWindows().value(0)->close();
        });
    };
    QTimer poll;
    int seen = 0;
    // The poll runs inside the nested event loops of the blocked clicks; seen counts windows
    // already handled, so each opening triggers its handler once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A click while pages are being generated is not taken.
        if (preview.generating() || preview.openWindows().size() <= seen) return;
        ++seen;
        if (seen == 1) firstOpened();
        else secondOpened();
    });
    poll.start(20);

    // The first click does not return until its preview closes, and meanwhile the poll drives the
    // second click and both closings.
    QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
    events << "first click returned";

    // The second click's Preview returns as soon as its window closes; the first one's once
    // its window is closed and the second click has returned.
    const QStringList expected =
        firstClosesFirst
            ? QStringList{"first open", "second open", "1 left", "second click returned", "first click returned"}
            : QStringList{"first open", "second open", "second click returned", "1 left", "first click returned"};
    // If the first closes first, the second click is still blocked when the 50 ms timer logs "1
    // left"; if the second closes first, its click returns before that timer fires.
    EXPECT_EQ(events.join('|').toStdString(), expected.join('|').toStdString());
    EXPECT_TRUE(preview.openWindows().isEmpty());
    EXPECT_EQ(form.pTaloes->edtObservacao->text(), "ok");
    // The result label shows counts taken from the demo batch.
    EXPECT_EQ(form.pTaloes->lblResultado->text(), "30 talões, 190 canhotos");
}

// Bool runs the test with false and with true.
INSTANTIATE_TEST_SUITE_P(FirstOrSecondClosedFirst, SecondClick, ::testing::Bool());

// The preview shows the pages it generated under the name it was given, and tells the
// report once, when its window is up.
TEST(ReportPreview, ShowsWhatItGeneratedAndTellsTheReportOnce) {
    test::qtApp();
    reports::TReport report(QStringLiteral("Qr3"));
    report.title = QStringLiteral("10160 - TALÕES DE PRODUÇÃO");
    auto& detail = report.addBand(QStringLiteral("Talao2"), reports::TReportBandType::rbDetail);
    detail.height = 317.5;
    detail.width = 1900;
    auto& label = detail.add<reports::TReportLabel>(QStringLiteral("RpLabel53"));
    label.setBounds(0, 0, 400, 50);
    label.caption = QStringLiteral("TALÃO");
    int generations = 0;
    // BeforePrint counts generations, so the report must be generated once, not again when the
    // window opens.
    report.BeforePrint = [&](reports::TReport&, bool&) { ++generations; };
    app::ReportPreview preview;
    QStringList told;
    // AfterPreview records the generation count, visibility and page count while the window is up,
    // then closes it so preview can return.
    report.AfterPreview = [&](reports::TReport&) {
        const QList<app::ReportPreviewWindow*> open = preview.openWindows();
        ASSERT_EQ(open.size(), 1);
        told << QStringLiteral("%1 generation, %2, %3 pages")
                    .arg(generations)
                    .arg(open[0]->isVisible() ? "shown" : "hidden")
                    .arg(open[0]->pageView()->pageCount());
        EXPECT_TRUE(open[0]->proposedPdfPath().endsWith(QStringLiteral("/Talões 7 - x.pdf")));
        EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("Remessa 7 - x"));
        // The close is deferred to the event loop, after AfterPreview has returned.
        QTimer::singleShot(0, open[0], &QWidget::close);
    };

    // preview returns true when a window was shown, and only after that window closed.
    EXPECT_TRUE(preview.preview(report, {QStringLiteral("Remessa 7 - x"), QStringLiteral("Talões 7 - x.pdf")}));
    // A single entry shows AfterPreview ran exactly once, after one generation, with the window
    // visible.
    EXPECT_EQ(told, QStringList{"1 generation, shown, 1 pages"});
    EXPECT_TRUE(preview.openWindows().isEmpty());
}

}  // namespace

namespace {

// Qt's print dialog, as the clerk opens it from the preview, in Portuguese.
TEST(QtDialogs, SpeakPortuguese) {
    // speaksPortuguese depends on Qt's Portuguese translations being installed, hence the package
    // named in the failure message.
    auto& application = static_cast<app::BrovikApplication&>(test::qtApp());
    ASSERT_TRUE(application.speaksPortuguese()) << "qt6-translations-l10n is not installed";
    app::ReportPreviewWindow window(blankPages(2), QStringLiteral("x.pdf"));
    QStringList texts;
    // The print dialog's buttons are found by their object names and their texts recorded, then
    // the dialog is rejected so print returns.
    test::whenModalOpens("QPrintDialog", [&](QWidget* dialog) {
        texts << dialog->windowTitle();
        for (const char* name : {"printAll", "pagesRadioButton", "printCurrentPage", "collate"})
            texts << dialog->findChild<QAbstractButton*>(QString::fromLatin1(name))->text();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    // The window is never shown; print still opens the modal print dialog.
    window.print();
    EXPECT_EQ(texts.join('|').toStdString(), "Imprimir|Imprimir tudo|Páginas|Página atual|Agrupar");
}

}  // namespace

namespace {

// The preview opens before its pages are all generated, with Cancelar in its status bar:
// Cancelar closes it, and the caller hears that the preview was cancelled, so the panel
// can say so.
TEST(PreviewCancel, CancelarStopsTheGenerationAndClosesThePreview) {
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
    // 400 rows at 10 ms each give about 4 s of generation, so stopping under 3 s proves Cancelar
    // halted it.
    detail.BeforePrint = [](reports::TReportBand&, bool&) { QThread::msleep(10); };  // 4 s in all

    app::ReportPreview preview;
    preview.startTiming();
    // -1 until the cancel is clicked; once set, the poll does nothing more.
    int shownPages = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto open = preview.openWindows();
        if (open.isEmpty() || shownPages >= 0) return;
        // The cancelWork button is looked for in the open preview; the poll waits until it is
        // visible, that is while generation is still running.
        auto* cancel = open[0]->findChild<QPushButton*>(QStringLiteral("cancelWork"));
        if (!cancel || !cancel->isVisible()) return;
        // Any page count, even zero, shows a window was open to be cancelled.
        shownPages = open[0]->pageView()->pageCount();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    // preview returns false when the run was cancelled.
    EXPECT_FALSE(preview.preview(report, {QStringLiteral("Remessa 1 - x"), QStringLiteral("x.pdf")}));
    EXPECT_GE(shownPages, 0) << "no preview to cancel";
    EXPECT_LT(clock.elapsed(), 3000) << "the generation went on after Cancelar";
    EXPECT_FALSE(preview.generating());
    // A zero wait lets pending events run before the window list is checked.
    QTest::qWait(0);
    EXPECT_TRUE(preview.openWindows().isEmpty());
}

}  // namespace
