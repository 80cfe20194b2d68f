/*
 * Tests the failure logger TKelHandleException. Each test gets a new logger writing into a
 * temporary folder, with a fixed clock so that the entry header never varies, and with a counter
 * in place of the step that closes the connections. The tests compare whole log files byte for
 * byte with entries built by expectedEntry, and they check which messages are logged, that dropped
 * failures write nothing and leave the closing pending, that entries are appended, how senders are
 * named, and where the log goes. They also check that a failure thrown from a click handler
 * reaches the logger without a message box.
 */
#include "app/ClickPanel.h"
#include "app/FailureLogPath.h"
#include "app/TForm1.h"
#include "app/TKelHandleException.h"
#include "app/TaloesPanel.h"
#include "app/WholeNumberEdit.h"
#include "dataset/DataError.h"
#include "dataset/Format.h"
#include "QtTestApp.h"
#include "support/UnreportedLeaks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brovik::app;

namespace {

// Every entry's header takes its time from this value, through setClock.
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(14, 7, 9));

class FailureLog : public ::testing::Test {
protected:
    void SetUp() override {
        brovik::test::qtApp();
        brovik::dataset::fmt::applyRegionalSettings();
        ASSERT_TRUE(dir.isValid());
        logger = std::make_unique<TKelHandleException>(dir.filePath("brovik_erro_bd.log"));
        logger->setClock([] { return kMarch5; });
        // Counts the calls instead of closing connections, so that a test can check the closing
        // happens once, with the first logged entry.
        logger->setCloseConnections([this] { ++closes; });
    }

    // Empty when the file does not exist, so comparing it with an expected entry also fails when
    // nothing was written.
    QByteArray logBytes() const {
        QFile f(logger->logFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The message goes in as a DataError, which the entries name as EDataError.
    void fail(const QObject* sender, const QString& message) {
        logger->HandleApplicationException(sender, brovik::dataset::DataError(message));
    }

    QTemporaryDir dir;
    std::unique_ptr<TKelHandleException> logger;
    int closes = 0;
};

// 67 dashes, the rule that separates the header from the sender block and the exception block.
const QByteArray kRule(67, '-');

// The exact bytes of one entry: CRLF line ends, a blank line at the end, and a header fixed by
// kMarch5. A log holding several entries is these strings joined one after another.
QByteArray expectedEntry(const QByteArray& form, const QByteArray& caption, const QByteArray& className,
                         const QByteArray& message) {
    return "Exception ocorrida em 05 de Mar\xE7o de 2024 \xE0s 14:07:09\r\n" + kRule + "\r\n" +
           "Form.................: " + form + "\r\n" + "Caption do Form......: " + caption + "\r\n" + kRule + "\r\n" +
           "Classe da Exception..: " + className + "\r\n" + "Mensagem da Exception: " + message + "\r\n" + "\r\n";
}

}  // namespace

TEST_F(FailureLog, EntryByteForByteThenAppendedWithoutClosingAgain) {
    TForm1 form;
    // The sender is a box inside the window, and the entry names the window that holds it: Form1
    // and its title.
    fail(form.pTaloes->Op1, "Error reading data from the connection");
    const QByteArray first =
        expectedEntry("Form1", "Mervato Brovik 1.6", "EDataError", "Error reading data from the connection");
    EXPECT_EQ(logBytes(), first);
    // The first logged failure closes the connections once and clears the pending flag.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(logger->closeConnectionsPending());

    fail(&form, "Attempt to reopen an open cursor");
    EXPECT_EQ(logBytes(),
              first + expectedEntry("Form1", "Mervato Brovik 1.6", "EDataError", "Attempt to reopen an open cursor"));
    // The second entry follows the first in the same file, and the closing is not run again once
    // the flag is cleared.
    EXPECT_EQ(closes, 1);
}

TEST_F(FailureLog, OnlyStretchesOfTheFixedTextAreLogged) {
    struct Case {
        const char* message;
        bool logged;
    };
    // As the cases show, a message is logged only when it is an exact, case-sensitive stretch of
    // the first text followed by a space and the second, as "cursor Error" is. A trailing full
    // stop or newline, a change of case, another text or an empty message drops it.
    const Case cases[] = {
        {"Error reading data from the connection", true},
        {"Attempt to reopen an open cursor", true},
        {"open cursor", true},
        {"cursor Error", true},  // across the two texts
        {"Attempt to reopen an open cursor Error reading data from the connection", true},
        {"Open cursor", false},
        {"Error reading data from the connection.", false},
        {"Error reading data from the connection\n", false},
        {"error reading data from the connection", false},
        {"Unable to complete network request to host", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TKelHandleException::isLoggedMessage(c.message), c.logged) << c.message;
}

TEST_F(FailureLog, DroppedFailuresLeaveNoTrace) {
    // None of these is logged, and no file is created, so the closing is not run and stays
    // pending.
    fail(nullptr, "Error reading data from the connection.");
    fail(nullptr, "");
    fail(nullptr, "Open cursor");
    logger->HandleApplicationException(nullptr, std::runtime_error("conversion failed"));
    EXPECT_FALSE(QFile::exists(logger->logFile()));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(logger->closeConnectionsPending());
}

// A file that already exists keeps its content, and the new entry goes after it.
TEST_F(FailureLog, EarlierEntriesStayInFront) {
    {
        QFile f(logger->logFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old entry\r\n");
    }
    fail(nullptr, "open cursor");
    EXPECT_TRUE(logBytes().startsWith("old entry\r\nException ocorrida em 05 de Mar\xE7o"));
}

// A sender outside any window gives its object name and an empty title; a failure that is not a
// DataError is named Exception; an object with no name is named by its class, QObject.
TEST_F(FailureLog, SenderOutsideAnyWindowAndOtherFailureTypes) {
    QObject component;
    component.setObjectName("IBGrade");
    logger->HandleApplicationException(&component, std::runtime_error("open cursor"));
    QObject unnamed;
    fail(&unnamed, "open cursor");
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("Form.................: IBGrade\r\nCaption do Form......: \r\n"));
    EXPECT_TRUE(log.contains("Classe da Exception..: Exception\r\n"));
    EXPECT_TRUE(log.contains("Form.................: QObject\r\n"));
}

TEST_F(FailureLog, UnwritableLogKeepsTheConnectionsAndTheFlag) {
    // The folder does not exist, so the log cannot be opened; then the closing is not run and the
    // flag stays set.
    TKelHandleException blocked(dir.filePath("no/such/folder/x_erro_bd.log"));
    int blockedCloses = 0;
    blocked.setCloseConnections([&] { ++blockedCloses; });
    blocked.HandleApplicationException(nullptr, brovik::dataset::DataError("open cursor"));
    EXPECT_EQ(blockedCloses, 0);
    EXPECT_TRUE(blocked.closeConnectionsPending());
}

TEST_F(FailureLog, LogPathBesideTheExecutable) {
    struct Case {
        const char* exe;
        const char* log;
    };
    // The last extension of the file name gives way to _erro_bd.log: /opt/brovik.1.6 becomes
    // /opt/brovik.1_erro_bd.log. A dot in the folder, or the leading dot of a hidden name, is not
    // taken as an extension.
    const Case cases[] = {
        {"/opt/mv/Brovik.exe", "/opt/mv/Brovik_erro_bd.log"}, {"/opt/mv/brovik", "/opt/mv/brovik_erro_bd.log"},
        {"/opt/mv.d/brovik", "/opt/mv.d/brovik_erro_bd.log"},  // a dot in the folder is no extension
        {"/opt/brovik.1.6", "/opt/brovik.1_erro_bd.log"},     {"/opt/.brovik", "/opt/.brovik_erro_bd.log"},
    };
    for (const Case& c : cases) EXPECT_EQ(TKelHandleException::logPathFor(c.exe), QString::fromUtf8(c.log)) << c.exe;
}

// A DataError thrown from a handler connected to the panel's click reaches the logger. The test
// then checks that no modal box or QMessageBox is open and that the window is still shown.
TEST_F(FailureLog, FailureFromAClickHandlerReachesTheHandlerWithoutAMessageBox) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QObject::connect(form.pTaloes->ImprimeTaloes, &ClickPanel::clicked, &form,
                     [] { throw brovik::dataset::DataError("Error reading data from the connection"); });
    QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(logBytes(),
              expectedEntry("Form1", "Mervato Brovik 1.6", "EDataError", "Error reading data from the connection"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
    EXPECT_TRUE(form.isVisible());

    // A dropped failure from an ordinary button goes the same way and changes nothing.
    // Thrown through Qt's own widgets, which do not unwind: Qt leaves its copy of the
    // mouse event and the button's accessibility reference behind.
    brovik::test::UnreportedLeaks qtDoesNotUnwind;
    // The runtime_error text is not one that is logged, so the count stays at the one closing from
    // above.
    QPushButton button("x", &form);
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("12a is not a number"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(form.isVisible());
}

// An installed program's folder cannot be written by its users: the log goes to their state
// folder instead, with the same name, and the entries written there are the same.
TEST_F(FailureLog, UnwritableProgramFolderLogsToTheStateFolder) {
    const QString programDir = dir.filePath("program");
    ASSERT_TRUE(QDir().mkpath(programDir));
    const QString writableExe = programDir + "/brovik";
    // A folder that can be written keeps the log beside the program.
    EXPECT_EQ(failureLogPath(writableExe), programDir + "/brovik_erro_bd.log");

    // A folder that is not there cannot be written, not even by root, who writes into any other.
    const QString unwritableExe = dir.filePath("gone/brovik");
    // Saved so that the environment can be put back at the end of the test.
    const QByteArray savedState = qgetenv("XDG_STATE_HOME"), savedHome = qgetenv("HOME");
    qputenv("HOME", dir.filePath("home").toUtf8());
    struct Case {
        QByteArray stateHome;
        QString folder;
    };
    // An absolute XDG_STATE_HOME is used with a brovik folder inside it; an empty or relative one
    // falls back to .local/state under HOME. Each case also checks that failureLogPath creates the
    // folder.
    const Case cases[] = {
        {dir.filePath("state").toUtf8(), dir.filePath("state/brovik")},
        {"", dir.filePath("home/.local/state/brovik")},
        {"relative/state", dir.filePath("home/.local/state/brovik")},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        qputenv("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(failureLogPath(unwritableExe), c.folder + "/brovik_erro_bd.log") << c.stateHome.constData();
        EXPECT_TRUE(QFileInfo(c.folder).isDir()) << c.stateHome.constData();
    }
    qputenv("XDG_STATE_HOME", dir.filePath("state").toUtf8());
    TKelHandleException moved(failureLogPath(unwritableExe));
    moved.setClock([] { return kMarch5; });
    QObject component;
    component.setObjectName("IBGrade");
    moved.HandleApplicationException(&component, brovik::dataset::DataError("open cursor"));
    QFile log(dir.filePath("state/brovik/brovik_erro_bd.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The entry written in the state folder has the same bytes as one beside the program: the
    // sender name and an empty title.
    EXPECT_EQ(log.readAll(), expectedEntry("IBGrade", "", "EDataError", "open cursor"));
    qputenv("HOME", savedHome);
    // A variable that was unset is unset again, not left set to an empty value.
    if (savedState.isNull()) qunsetenv("XDG_STATE_HOME");
    else qputenv("XDG_STATE_HOME", savedState);
}
