/*
 * Drives TForm1 as a user would. It types a remark, picks Centralizado and clicks ImprimeTaloes,
 * then checks the run. It then enters a batch that is not a number and clicks again, checking that
 * no other window appears, the header query is closed, the table keeps its rows and no log file is
 * written.
 */
#include "support/TestDatabase.h"

#include "app/BrovikApplication.h"
#include "app/ClickPanel.h"
#include "app/LowerCaseEdit.h"
#include "app/TForm1.h"
#include "app/TKelHandleException.h"
#include "app/TaloesPanel.h"
#include "tickets/TicketPrinting.h"
#include "tickets/TicketSession.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brovik::tickets {
namespace {

// The run as the window starts it: the panel's values, failures to the silent handler.
TEST(WindowRun, ReadsThePanelAndFailsSilently) {
    static test::TestDatabase db(QStringLiteral("tickets-window"), {QStringLiteral("tests/tickets/fixtures/run.sql")});
    int argc = 1;
    char name[] = "brovik";
    char* argv[] = {name, nullptr};
    app::BrovikApplication application(argc, argv);
    QTemporaryDir dir;
    // The log path points into a temporary directory, so the final check sees only what this run
    // wrote.
    app::TKelHandleException logger(dir.filePath(QStringLiteral("brovik_erro_bd.log")));
    config::AliasSettings settings;
    settings.mv = db.path();
    TicketSession session(settings);
    app::TForm1 form(QStringLiteral("brovik:500"));
    form.setTicketSession(&session);
    form.show();

    QTest::keyClicks(form.pTaloes->edtObservacao, QStringLiteral("Urgente"));
    form.pTaloes->Centralizado->setChecked(true);
    QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
    EXPECT_EQ(form.lastRun().outcome, TicketRunResult::Outcome::Completed);
    EXPECT_EQ(form.lastRun().layout, Layout::Centred);
    // The remark was typed as "Urgente" but the caption holds it in lower case.
    EXPECT_EQ(form.lastRun().obs3Caption, "LOTE A|urgente");
    EXPECT_EQ(session.tables.RxTalao.recordCount(), 24);
    // Without a preview the click only runs; the run left one page per ticket.
    EXPECT_EQ(form.printing()->layouts.centred.Qr3.Generate().document.pages.size(), 6u);

    form.pTaloes->EditRemessa->setText(QStringLiteral("12a"));
    QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
    // A failure that reached a dialog would leave a visible top-level window besides the form.
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == &form || !w->isVisible()) << "a window besides the form: " << w->metaObject()->className();
    EXPECT_FALSE(session.queries.CdsRemessa.isOpen());
    EXPECT_EQ(session.tables.RxTalao.recordCount(), 24);
    // The failure must not have been written to the log file.
    EXPECT_FALSE(QFile::exists(logger.logFile()));
}

}  // namespace
}  // namespace brovik::tickets
