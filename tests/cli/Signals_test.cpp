// SIGTERM, SIGINT and SIGHUP end a headless command at any moment: within a bound, with
// status 128 + the signal, the old output file as it was, no temporary file and no print
// job. Real processes, signalled while they start, read through a slow link, lay out and
// write pages, and send a job to a private CUPS.
#include "support/DelayProxy.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace brovik;

namespace {

// Generous for a loaded machine; the program itself takes a few milliseconds.
constexpr int kEndBoundMs = 5000;

const QByteArray kOldContents = "the export of yesterday\n";

// 50 orders of 20 tickets on 8 sectors: seconds of pages to lay out and write.
std::unique_ptr<test::TestDatabase> largeBatch(const QString& name, const QString& folder) {
    QFile script(test::sourcePath(QStringLiteral("db/large.sql")));
    if (!script.open(QIODevice::ReadOnly)) throw std::runtime_error("db/large.sql");
    QByteArray sql = script.readAll();
    sql.replace("@ORDERS@", "50").replace("@TICKETS@", "20").replace("@SECTORS@", "8").replace("@FLOWSTEPS@", "10");
    const QString fixture = QDir(folder).filePath(name + QStringLiteral(".sql"));
    QFile out(fixture);
    if (!out.open(QIODevice::WriteOnly) || out.write(sql) != sql.size()) throw std::runtime_error("fixture");
    out.close();
    return std::make_unique<test::TestDatabase>(name, QStringList{fixture});
}

QString signalName(int signal) {
    switch (signal) {
    case SIGTERM: return QStringLiteral("TERM");
    case SIGINT: return QStringLiteral("INT");
    case SIGHUP: return QStringLiteral("HUP");
    }
    return QString::number(signal);
}

// The threads of a process (by name) whose mask lets one of the ending signals reach a
// handler, leaving out the one that waits for them.
QStringList threadsOpenToEndingSignals(qint64 pid) {
    QStringList open;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + u'/' + task + QStringLiteral("/comm")),
            status(tasks + u'/' + task + QStringLiteral("/status"));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name == "end-signals") continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigBlk:")) continue;
            const quint64 blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
            for (int s : {SIGHUP, SIGINT, SIGTERM})
                if (!(blocked & (quint64(1) << (s - 1)))) open << QString::fromLatin1(name);
        }
    }
    return open;
}

// The program's thread that waits for the ending signals runs: from here on they end it
// as promised (before, their default action ends the process).
bool takesSignals(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + u'/' + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "end-signals") return true;
    }
    return false;
}

struct Ended {
    bool finished = false;
    int status = -1;
    qint64 elapsedMs = 0;
    QByteArray err;
};

// Starts brovik, waits until `ready` says the moment has come, sends the signal and
// waits for the end.
Ended signalWhen(const QStringList& arguments, int signal, const std::function<bool(qint64 pid)>& ready) {
    std::unique_ptr<QProcess> p(test::startProgram(arguments));
    EXPECT_TRUE(p->waitForStarted(30000));
    const QDeadlineTimer deadline(120000);
    while (!ready(p->processId())) {
        if (deadline.hasExpired() || p->state() == QProcess::NotRunning) {
            ADD_FAILURE() << "the moment never came; stderr: " << p->readAllStandardError().toStdString();
            p->kill();
            p->waitForFinished(10000);
            return {};
        }
        QThread::msleep(5);
    }
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(p->processId()), signal);
    const bool finished = p->waitForFinished(60000);
    Ended ended{finished && p->exitStatus() == QProcess::NormalExit, p->exitCode(), clock.elapsed(),
                p->readAllStandardError()};
    if (!finished) p->kill(), p->waitForFinished(10000);
    return ended;
}

// A file of the folder other than those named: a temporary file left behind.
QStringList strayFiles(const QString& folder, const QStringList& known) {
    QStringList stray;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!known.contains(name)) stray << name;
    return stray;
}

bool temporaryBeside(const QString& folder, const QString& target) {
    return QDir(folder).entryList({target + QStringLiteral(".*")}, QDir::Files | QDir::Hidden).size() > 0;
}

class Signals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures = std::make_unique<QTemporaryDir>();
        db = largeBatch(QStringLiteral("signals"), fixtures->path());
    }
    static void TearDownTestSuite() {
        db.reset();
        fixtures.reset();
    }

    void SetUp() override {
        QFile old(dir.filePath(QStringLiteral("out.pdf")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldContents);
    }

    // The signal ended the program as promised and left the folder as it was.
    void expectEndedCleanly(const Ended& ended, int signal) {
        EXPECT_TRUE(ended.finished) << ended.err.toStdString();
        EXPECT_EQ(ended.status, 128 + signal) << ended.err.toStdString();
        EXPECT_LT(ended.elapsedMs, kEndBoundMs);
        QFile old(dir.filePath(QStringLiteral("out.pdf")));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_TRUE(old.readAll() == kOldContents) << "the old file was replaced";
        const QStringList stray = strayFiles(dir.path(), {"Alias.ini", "out.pdf"});
        EXPECT_TRUE(stray.isEmpty()) << "left behind: " << stray.join(u' ').toStdString();
    }

    QStringList exportArguments(const QString& connectionString) {
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(connectionString));
        return {"--config", ini, "--export", dir.filePath(QStringLiteral("out.pdf")), "900000"};
    }

    static inline std::unique_ptr<QTemporaryDir> fixtures;
    static inline std::unique_ptr<test::TestDatabase> db;
    QTemporaryDir dir;
};

TEST_F(Signals, EndAnEmbeddedExportAtEveryStage) {
    struct Moment {
        const char* what;
        std::function<bool(const QString& folder)> ready;
    };
    QElapsedTimer clock;
    qint64 pid = 0;
    const Moment moments[] = {
        {"starting", [&](const QString&) { return takesSignals(pid); }},
        {"reading or laying out", [&](const QString&) { return clock.elapsed() > 1000; }},
        {"writing the PDF", [](const QString& folder) { return temporaryBeside(folder, QStringLiteral("out.pdf")); }},
    };
    for (const Moment& moment : moments)
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(moment.what) + ", SIG" + signalName(signal).toStdString());
            clock.start();
            const QString folder = dir.path();
            const Ended ended = signalWhen(exportArguments(db->path()), signal, [&](qint64 started) {
                pid = started;
                return moment.ready(folder);
            });
            expectEndedCleanly(ended, signal);
        }
}

// Through a server far away the read takes seconds; the client library, whose handlers
// would shut the connection and carry on, is loaded and connected when the signal comes.
TEST_F(Signals, EndAServerReadAndNoThreadButOneTakesThem) {
    test::TestServer& server = test::TestServer::shared();
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("SIG" + signalName(signal).toStdString());
        test::DelayProxy proxy(server.port(), {.roundTrip = std::chrono::milliseconds(150)});
        const QString where = QStringLiteral("127.0.0.1/%1:%2").arg(proxy.port()).arg(db->path());
        QStringList open;
        const Ended ended = signalWhen(exportArguments(where), signal, [&](qint64 pid) {
            if (proxy.roundTrips() < 10) return false;
            open = threadsOpenToEndingSignals(pid);
            return true;
        });
        EXPECT_TRUE(open.isEmpty()) << "threads that may run a handler of their own: " << open.join(u' ').toStdString();
        expectEndedCleanly(ended, signal);
    }
}

// Jobs the scheduler holds for the queue, by state.
std::vector<ipp_jstate_t> jobStates(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<ipp_jstate_t> states;
    for (int i = 0; i < count; ++i) states.push_back(jobs[i].state);
    cupsFreeJobs(count, jobs);
    return states;
}

TEST_F(Signals, EndAPrintWithoutAJobOrItsFile) {
    test::PrivateCups cups;
    cups.addPdfQueue(QStringLiteral("plant"));
    // The job's file goes to the temporary folder: a private one shows what is left there.
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    struct Moment {
        const char* what;
        int signal;
        std::function<bool()> ready;
    };
    const Moment moments[] = {
        {"writing the job's file", SIGTERM,
         [&] { return !QDir(temporary.path()).entryList({"brovik-job*"}, QDir::Files).isEmpty(); }},
        {"sending the job", SIGINT, [] { return !jobStates("plant").empty(); }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db->path()));
        const Ended ended = signalWhen({"--config", ini, "--print", "plant", "900000"}, moment.signal,
                                       [&](qint64) { return moment.ready(); });
        expectEndedCleanly(ended, moment.signal);
        const QStringList stray = strayFiles(temporary.path(), {});
        EXPECT_TRUE(stray.isEmpty()) << "left in the temporary folder: " << stray.join(u' ').toStdString();
        QThread::msleep(500);  // a job that escaped would be on its way by now
        for (ipp_jstate_t state : jobStates("plant"))
            EXPECT_TRUE(state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) << "a job in state " << state;
    }
    if (previous.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previous);
}

}  // namespace
