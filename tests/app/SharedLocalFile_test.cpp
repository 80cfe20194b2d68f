// Two windows and exports on one local database file, each a program of its own on a real
// X server: every click reads the batch and opens its preview, and an export run beside
// them, or while their previews are open, works too.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/XDisplay.h"

#include "cli/CommandLine.h"

#include <QDeadlineTimer>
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

QStringList waitForWindows(const test::XDisplay& display, const QString& name, int count) {
    const QDeadlineTimer deadline(60000);
    QStringList found;
    while ((found = windowsNamed(display, name)).size() < count && !deadline.hasExpired()) QThread::msleep(100);
    return found;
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
    const QStringList forms = waitForWindows(display, kCaption, 2);
    ASSERT_EQ(forms.size(), 2);
    // Side by side, so that each click reaches its own window.
    display.tool("xdotool", {"windowmove", forms[0], "0", "0"});
    display.tool("xdotool", {"windowmove", forms[1], "400", "0"});
    QThread::msleep(300);

    for (const QString& form : forms)
        display.tool("xdotool", QStringList{"mousemove", "--window", form} + kButton + QStringList{"click", "1"});
    exportWorks("beside the windows' reads");
    EXPECT_EQ(waitForWindows(display, kPreview, 2).size(), 2) << "a window did not show its preview";

    exportWorks("while both previews are open");
    // A window clicks again while its first preview is open: a second preview. The
    // maximised previews lie above the windows.
    display.tool("xdotool", {"windowraise", forms[1]});
    QThread::msleep(300);
    display.tool("xdotool", QStringList{"mousemove", "--window", forms[1]} + kButton + QStringList{"click", "1"});
    EXPECT_EQ(waitForWindows(display, kPreview, 3).size(), 3);
    for (test::Child& w : windows) EXPECT_EQ(w.process->state(), QProcess::Running);
}

}  // namespace
