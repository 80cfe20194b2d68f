// The window on a real X server, connected to a server database with a preview open: an
// ending signal closes it as its close button would (previews and connection with it)
// and the program exits with 128 + the signal. A window that cannot close, its run
// waiting for a server that never answers, still ends within a bound.
#include "support/Loopback.h"
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"
#include "support/XDisplay.h"

#include "app/AppInfo.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace brovik;

namespace {

// Starts the program's window on the display and clicks "Visualizar Impressão".
void startAndClick(test::Child& program, const test::XDisplay& display, const QString& ini) {
    program.process->setProcessEnvironment(display.environment());
    program.process->start(QString::fromUtf8(test::kExecutable), {"--config", ini, "brovik:128700"});
    ASSERT_TRUE(program.process->waitForStarted());
    const QString window =
        display.tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", app::kCaption}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    display.tool("xdotool", {"mousemove", "--window", window, "100", "324", "click", "1"});
}

// Signals the program and waits for its end: the time it took, -1 when it did not end.
qint64 endWith(test::Child& program, int signal) {
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.process->processId()), signal);
    if (!program.process->waitForFinished(30000)) return -1;
    EXPECT_EQ(program.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process->exitCode(), 128 + signal);
    return clock.elapsed();
}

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
        startAndClick(program, display, ini);
        // The run connects and the preview opens.
        ASSERT_FALSE(
            display.tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Remessa 128700"}).isEmpty());
        // Well within the grace after which the program would end without its window's say.
        EXPECT_LT(endWith(program, signal), 2500);
    }
}

TEST(WindowSignals, AWindowStuckInARunStillEnds) {
    test::XDisplay display(false);
    ASSERT_FALSE(display.name.isEmpty()) << "Xvfb did not start";
    // A listener that never accepts: the run's connection waits for an answer that never comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = test::loopback(0);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(
        dir.path(), test::aliasIniFor(QStringLiteral("127.0.0.1/%1:/silent.fdb").arg(ntohs(address.sin_port))));
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "a second signal" : "one signal");
        test::Child program;
        startAndClick(program, display, ini);
        QThread::msleep(1000);  // the click's run is waiting
        // Ctrl+C pressed twice.
        if (twice) {
            ::kill(pid_t(program.process->processId()), SIGINT);
            QThread::msleep(300);
        }
        const qint64 took = endWith(program, twice ? SIGINT : SIGTERM);
        EXPECT_GE(took, 0) << "still running";
        EXPECT_LT(took, twice ? 1500 : 6000);
    }
    ::close(listener);
}

}  // namespace
