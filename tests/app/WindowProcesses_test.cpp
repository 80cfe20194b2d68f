// Windows as the plant runs them, each a program of its own on a real X server: two
// windows and exports share one local database file, and a read from a frozen server shows
// its progress, whose Cancelar ends it.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"
#include "support/XDisplay.h"

#include "cli/CommandLine.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>

using namespace brovik;

namespace {

const QString kCaption = QStringLiteral("Mervato Brovik 1.6");
const QString kPreview = QStringLiteral("Remessa 128700 - Com Fluxo de Produção");
// "Visualizar Impressão": the panel's place in the window plus the button's centre in it.
const QStringList kButton = {"105", "324"};

QStringList windowsNamed(const test::XDisplay& display, const QString& name) {
    return display.tool("xdotool", {"search", "--onlyvisible", "--name", name}).split('\n', Qt::SkipEmptyParts);
}

QStringList waitForWindows(const test::XDisplay& display, const QString& name, int count, int timeoutMs = 60000) {
    const QDeadlineTimer deadline(timeoutMs);
    QStringList found;
    while ((found = windowsNamed(display, name)).size() < count && !deadline.hasExpired()) QThread::msleep(100);
    return found;
}

// Moves a window and waits until the X server has it there, so that a click reaches it.
void placeAt(const test::XDisplay& display, const QString& window, int x, int y) {
    display.tool("xdotool", {"windowmove", window, QString::number(x), QString::number(y)});
    const QString placed = QStringLiteral("Position: %1,%2").arg(x).arg(y);
    const QDeadlineTimer deadline(10000);
    while (!display.tool("xdotool", {"getwindowgeometry", window}).contains(placed) && !deadline.hasExpired())
        QThread::msleep(50);
}

// "Visualizar Impressão" of a window.
void clickPreview(const test::XDisplay& display, const QString& window) {
    display.tool("xdotool", QStringList{"mousemove", "--window", window} + kButton + QStringList{"click", "1"});
}

// The same once previews are open: they lie maximised above the windows.
void raiseAndClickPreview(const test::XDisplay& display, const QString& window) {
    display.tool("xdotool", {"windowraise", window});
    QThread::msleep(200);
    clickPreview(display, window);
}

// A window shows itself before it reads its configuration; a click comes after that.
QStringList readyWindows(const test::XDisplay& display, int count) {
    const QStringList forms = waitForWindows(display, kCaption, count);
    QThread::msleep(1000);
    return forms;
}

TEST(SharedLocalFile, TwoWindowsAndExportsOnOneFileAllWork) {
    test::TestDatabase db(QStringLiteral("shared-local"), {QStringLiteral("db/demo.sql")});
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db.path()));
    const auto exportWorks = [&](const char* when) {
        SCOPED_TRACE(when);
        const QString csv = dir.filePath(QStringLiteral("t.csv"));
        const test::ProgramRun run = test::runProgram({"--config", ini, "--tickets-csv", csv, "brovik:128700"});
        EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
    };
    test::XDisplay display(false);
    ASSERT_FALSE(display.name.isEmpty()) << "Xvfb did not start";

    std::array<test::Child, 2> windows;
    for (test::Child& w : windows) {
        w.process->setProcessEnvironment(display.environment());
        w.process->start(QString::fromUtf8(test::kExecutable), {"--config", ini, "brovik:128700"});
        ASSERT_TRUE(w.process->waitForStarted());
    }
    const QStringList forms = readyWindows(display, 2);
    ASSERT_EQ(forms.size(), 2);
    // Side by side, so that each click reaches its own window.
    placeAt(display, forms[0], 0, 0);
    placeAt(display, forms[1], 400, 0);

    clickPreview(display, forms[0]);
    ASSERT_EQ(waitForWindows(display, kPreview, 1).size(), 1) << "the first window did not show its preview";
    raiseAndClickPreview(display, forms[1]);
    exportWorks("beside the second window's read");
    EXPECT_EQ(waitForWindows(display, kPreview, 2).size(), 2) << "the second window did not show its preview";

    exportWorks("while both previews are open");
    // A window clicks again while its first preview is open: a second preview.
    raiseAndClickPreview(display, forms[0]);
    EXPECT_EQ(waitForWindows(display, kPreview, 3).size(), 3);
    for (test::Child& w : windows) EXPECT_EQ(w.process->state(), QProcess::Running);
}

// The window stays responsive while it waits: the dialog comes, its Cancelar ends the wait
// for a frozen server within a second, and the next click, the server back, works.
TEST(WindowProcesses, CancelarEndsTheReadOfAFrozenServer) {
    test::TestServer server;  // frozen below
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("window-frozen"), {QStringLiteral("db/demo.sql")});
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(server.connectionString(db.path())));
    test::XDisplay display(false);
    ASSERT_FALSE(display.name.isEmpty()) << "Xvfb did not start";
    test::Child window;
    window.process->setProcessEnvironment(display.environment());
    window.process->start(QString::fromUtf8(test::kExecutable), {"--config", ini, "brovik:128700"});
    ASSERT_TRUE(window.process->waitForStarted());
    const QStringList forms = readyWindows(display, 1);
    ASSERT_EQ(forms.size(), 1);
    const auto click = [&] { raiseAndClickPreview(display, forms[0]); };

    click();  // attached: a connect cannot be cancelled, a statement can
    ASSERT_EQ(waitForWindows(display, kPreview, 1).size(), 1);

    server.pause();
    click();
    const QStringList dialogs = waitForWindows(display, QStringLiteral("^Brovik$"), 1, 5000);
    ASSERT_EQ(dialogs.size(), 1) << "no progress dialog";
    // Cancelar sits in the dialog's lower right corner.
    const QString geometry = display.tool("xdotool", {"getwindowgeometry", dialogs[0]});
    const auto size = QRegularExpression(QStringLiteral(R"(Geometry: (\d+)x(\d+))")).match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    const QString x = QString::number(size.captured(1).toInt() - 50),
                  y = QString::number(size.captured(2).toInt() - 22);
    display.tool("xdotool", {"mousemove", "--window", dialogs[0], x, y, "click", "1"});
    QElapsedTimer clock;
    clock.start();
    while (!windowsNamed(display, QStringLiteral("^Brovik$")).isEmpty() && clock.elapsed() < 5000) QThread::msleep(20);
    EXPECT_LT(clock.elapsed(), 1000) << "the wait went on after Cancelar";
    server.resume();
    EXPECT_EQ(windowsNamed(display, kPreview).size(), 1);

    click();
    EXPECT_EQ(waitForWindows(display, kPreview, 2).size(), 2)
        << "the window no longer works: " << window.process->readAllStandardError().toStdString()
        << display.tool("xdotool", {"search", "--onlyvisible", "--name", "."}).toStdString();
}

}  // namespace
