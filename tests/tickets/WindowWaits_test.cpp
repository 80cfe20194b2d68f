// The window reads on a thread of its own: a read that takes longer than half a second
// shows the progress dialog, whose Cancelar ends even a wait on a frozen server within a
// second, and the window goes on working.
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include "app/BrovikApplication.h"
#include "app/ClickPanel.h"
#include "app/TForm1.h"
#include "app/TKelHandleException.h"
#include "app/TaloesPanel.h"
#include "tickets/TicketSession.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace brovik::tickets {
namespace {

QProgressDialog* visibleProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

TEST(WindowWaits, CancelarEndsAReadOnAFrozenServerAndTheWindowGoesOn) {
    test::TestServer server;  // frozen below
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("tickets-window-waits"), {QStringLiteral("tests/tickets/fixtures/run.sql")});
    int argc = 1;
    char name[] = "brovik";
    char* argv[] = {name, nullptr};
    app::BrovikApplication application(argc, argv);
    QTemporaryDir dir;
    app::TKelHandleException logger(dir.filePath(QStringLiteral("brovik_erro_bd.log")));
    config::AliasSettings settings;  // the default bound of 60 s: only Cancelar can end the wait soon
    settings.mv = server.connectionString(db.path());
    TicketSession session(settings);
    app::TForm1 form(QStringLiteral("brovik:500"));
    form.setTicketSession(&session);
    form.show();
    const auto click = [&] { QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton); };
    click();
    ASSERT_EQ(form.lastRun().outcome, TicketRunResult::Outcome::Completed);

    server.pause();
    bool dialogShown = false;
    QElapsedTimer cancelled;
    QTimer::singleShot(1500, [&] {
        QProgressDialog* progress = visibleProgress();
        if (!progress) return;
        dialogShown = true;
        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
        cancelled.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    click();  // returns when the read has ended
    const qint64 afterCancel = cancelled.isValid() ? cancelled.elapsed() : -1;
    server.resume();
    EXPECT_TRUE(dialogShown) << "no progress dialog after a second and a half";
    EXPECT_GE(afterCancel, 0);
    EXPECT_LT(afterCancel, 1000);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(form.pTaloes->lblResultado->toolTip(), QStringLiteral("Leitura cancelada"));
    EXPECT_EQ(visibleProgress(), nullptr);

    session.tables.RxTalao.close();
    click();
    EXPECT_EQ(form.lastRun().outcome, TicketRunResult::Outcome::Completed);
    EXPECT_EQ(session.tables.RxTalao.recordCount(), 24);
    EXPECT_TRUE(form.pTaloes->lblResultado->text().startsWith(QStringLiteral("6 talões, 24 canhotos")))
        << form.pTaloes->lblResultado->text().toStdString();
}

}  // namespace
}  // namespace brovik::tickets
