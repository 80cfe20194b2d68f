// The headless commands never wait without end: a frozen database server, a listener that
// never answers and a frozen CUPS scheduler each end the command within the bound TIMEOUT
// sets, with status 5 or 8, one line naming what did not answer, and no file.
#include "support/DelayProxy.h"
#include "support/SilentListener.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include "cli/CommandLine.h"
#include "remessa/Query.h"
#include "remessa/TDM.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace brovik;
using namespace std::chrono_literals;

namespace {

constexpr int kBoundMs = 2000;
constexpr int kSlackMs = 2500;  // start-up of the program and its page generation

// The failure contract for a wait that did not end: status, the one line, no output.
void expectNoAnswer(const test::ProgramRun& run, qint64 ms, int status, const QString& line, const QString& output) {
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.status, status) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), ("brovik: " + line + "\n").toStdString());
    EXPECT_EQ(run.out, "");
    EXPECT_LT(ms, kBoundMs + kSlackMs);
    EXPECT_FALSE(QFile::exists(output));
}

// Attachments of other processes to the server's database, as its monitoring tables see them.
int otherAttachments(remessa::TDM& monitor) {
    remessa::Query q(QStringLiteral("attachments"), monitor.IBT);
    q.setSql(
        QStringLiteral("Select Count(*) As N From Mon$Attachments"
                       " Where Mon$Attachment_Id <> Current_Connection and Mon$System_Flag = 0"));
    q.declareField({.name = "N", .type = dataset::FieldType::Integer});
    monitor.IBT.rollback();  // monitoring tables are a snapshot of the transaction's start
    q.open();
    return int(q.fieldByName(u"N").asLargeInt());
}

TEST(HeadlessWaits, AFrozenServerMidReadEndsTheExportWithinTheBound) {
    test::TestServer server;  // frozen below
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("hw-frozen"), {QStringLiteral("db/demo.sql")});
    // Far away: the read takes seconds, so the freeze meets it half-way.
    test::DelayProxy proxy(server.port(), {.roundTrip = 150ms, .lifetime = 120s});
    config::AliasSettings direct;
    direct.mv = server.connectionString(db.path());
    remessa::TDM monitor(direct);

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    const QString far = QStringLiteral("127.0.0.1/%1:%2").arg(proxy.port()).arg(db.path());
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(far, "TIMEOUT=2\n"));
    std::unique_ptr<QProcess> program(test::startProgram({"--config", ini, "--tickets-csv", csv, "brovik:128700"}));
    ASSERT_TRUE(program->waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (otherAttachments(monitor) == 0 && waited.elapsed() < 30000) QThread::msleep(20);
    ASSERT_FALSE(program->waitForFinished(0)) << "the read ended before the freeze";
    server.pause();
    QElapsedTimer clock;
    clock.start();
    const test::ProgramRun run = test::finishProgram(*program, 30000);
    server.resume();
    expectNoAnswer(
        run, clock.elapsed(), cli::kExitDatabase,
        QStringLiteral("database failure: the server 127.0.0.1:%1 did not answer within 2 s").arg(proxy.port()), csv);
}

TEST(HeadlessWaits, NoAnswerAtConnectEndsWithinTheBound) {
    test::TestServer server;  // frozen below
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::SilentListener listener;
    server.pause();
    struct Case {
        const char* what;
        QString mv;
        QString silent;
    };
    const Case cases[] = {
        {"listener that never answers", QStringLiteral("127.0.0.1/%1:/srv/mv.fdb").arg(listener.port),
         QStringLiteral("127.0.0.1:%1").arg(listener.port)},
        {"frozen server", server.connectionString(QStringLiteral("/srv/mv.fdb")),
         QStringLiteral("127.0.0.1:%1").arg(server.port())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(c.mv, "TIMEOUT=2\n"));
        QElapsedTimer clock;
        clock.start();
        const test::ProgramRun run = test::runProgram({"--config", ini, "--export", pdf, "brovik:128700"}, 30000);
        expectNoAnswer(run, clock.elapsed(), cli::kExitDatabase,
                       QStringLiteral("database failure: the server %1 did not answer within 2 s").arg(c.silent), pdf);
    }
}

TEST(HeadlessWaits, ATimeoutThatIsNoBoundIsAConfigurationFailure) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    for (const char* value : {"0", "abc", "7200", ""}) {
        SCOPED_TRACE(value);
        const QString ini = test::writeAliasIni(
            dir.path(), test::aliasIniFor(dir.filePath("none.fdb"), "TIMEOUT=" + QByteArray(value) + "\n"));
        const test::ProgramRun run = test::runProgram({"--config", ini, "--tickets-csv", csv, "brovik:1"});
        EXPECT_EQ(run.status, cli::kExitConfiguration);
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("brovik: the configuration %1: TIMEOUT takes a whole number of seconds from 1 to "
                                 "3600, not \"%2\"\n")
                      .arg(ini, QString::fromLatin1(value))
                      .toStdString());
        EXPECT_FALSE(QFile::exists(csv));
    }
}

// The job's PDF is written under TMPDIR before it is sent.
bool hasJobPdf(const QString& temp) { return !QDir(temp).entryList(QDir::Files | QDir::Hidden).isEmpty(); }

// The scheduler freezes once the job's PDF is being written, so the job meets it frozen;
// frozen from the start, the printer check meets it.
TEST(HeadlessWaits, AFrozenCupsEndsThePrintWithinTheBound) {
    test::TestDatabase db(QStringLiteral("hw-cups"), {QStringLiteral("db/demo.sql")});
    test::PrivateCups cups;
    cups.addPdfQueue(QStringLiteral("plant"));
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "frozen from the start" : "frozen while the job is sent");
        QTemporaryDir dir, temp;
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db.path(), "TIMEOUT=2\n"));
        const QByteArray previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        if (atStart) cups.pause();
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> program(test::startProgram({"--config", ini, "--print", "plant", "brovik:128700"}));
        qputenv("TMPDIR", previousTemp);
        ASSERT_TRUE(program->waitForStarted());
        if (!atStart) {
            while (!program->waitForFinished(2) && !hasJobPdf(temp.path())) {
            }
            cups.pause();
            clock.restart();
        }
        const test::ProgramRun run = test::finishProgram(*program, 60000);
        const qint64 ms = clock.elapsed();
        cups.resume();
        ASSERT_TRUE(run.finished) << run.err.toStdString();
        EXPECT_EQ(run.status, cli::kExitPrinter) << run.err.toStdString();
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("brovik: CUPS at %1 did not answer within 2 s\n").arg(cups.socket()).toStdString());
        EXPECT_LT(ms, 2 * kBoundMs + kSlackMs);  // the printer check, then the job
        EXPECT_EQ(cups.completedJobs(QStringLiteral("plant")), 0);
    }
}

}  // namespace
