// The window on a real X server, connected to a server database with a preview open: an
// ending signal closes it as its close button would (previews and connection with it)
// and the program exits with 128 + the signal.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"
#include "support/XDisplay.h"

#include "app/AppInfo.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace brovik;

namespace {

TEST(WindowSignals, EndingSignalClosesTheWindowWithItsStatus) {
    test::TestServer& server = test::TestServer::shared();
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::XDisplay display(false);
    ASSERT_FALSE(display.name.isEmpty()) << "Xvfb did not start";
    test::TestDatabase db(QStringLiteral("window-signals"), {"db/demo.sql"});
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(server.connectionString(db.path())));

    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        test::Child program;
        program.process->setProcessEnvironment(display.environment());
        program.process->start(QString::fromUtf8(test::kExecutable), {"--config", ini, "brovik:128700"});
        ASSERT_TRUE(program.process->waitForStarted());
        const QString window =
            display.tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", app::kCaption}).section('\n', 0, 0);
        ASSERT_FALSE(window.isEmpty());
        // "Visualizar Impressão": the run connects and the preview opens.
        display.tool("xdotool", {"mousemove", "--window", window, "100", "324", "click", "1"});
        const QString preview =
            display.tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Remessa 128700"});
        ASSERT_FALSE(preview.isEmpty());

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(program.process->processId()), signal);
        ASSERT_TRUE(program.process->waitForFinished(30000));
        EXPECT_EQ(program.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process->exitCode(), 128 + signal);
        // Well within the grace after which the program would end without its window's say.
        EXPECT_LT(clock.elapsed(), 2500);
    }
}

}  // namespace
