// Where a headless command writes: "-" and /dev/stdout carry the file itself (the summary
// goes to stderr), a FIFO or a device is written in place and stays what it was, a write
// error there is status 7, and the database file itself is never a target.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"

#include "cli/CommandLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

using namespace brovik;

namespace {

// Only the first columns of the CSV header are matched, so a test needs no exact column list to
// recognise CSV output.
const QByteArray kCsvHeader = "Remessa,OC,Controle,";

// One demo database serves the whole suite, while each test gets a fresh temporary folder for its
// Alias.ini and its targets.
class OutputTargets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = std::make_unique<test::TestDatabase>(QStringLiteral("output-targets"), QStringList{"db/demo.sql"});
    }
    static void TearDownTestSuite() { db.reset(); }

    // Writes an Alias.ini in the test folder pointing at mv, which defaults to the suite's
    // database, then runs one command limited to 48001-48003; that range of three is why the
    // summaries expect "3 tickets".
    test::ProgramRun brovik(const QString& mode, const QString& target, const QString& mv = db->path()) {
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(mv));
        return test::runProgram({"--config", ini, mode, target, "--talao", "48001-48003", "brovik:128700"});
    }

    // Static so the database is built once in SetUpTestSuite and released in TearDownTestSuite
    // rather than per test.
    static inline std::unique_ptr<test::TestDatabase> db;
    QTemporaryDir dir;
};

TEST_F(OutputTargets, StandardOutputCarriesTheFileAndStderrTheSummary) {
    struct Case {
        const char* mode;
        const char* target;
        QByteArray starts, ends;
    };
    // Both "-" and /dev/stdout must put the CSV itself on stdout; for the PDF, the header and the
    // trailing %%EOF show a whole file arrived.
    const Case cases[] = {
        {"--tickets-csv", "-", kCsvHeader, "\n"},
        {"--tickets-csv", "/dev/stdout", kCsvHeader, "\n"},
        {"--export", "-", "%PDF-1.7", "%%EOF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.target);
        const test::ProgramRun run = brovik(QString::fromLatin1(c.mode), QString::fromLatin1(c.target));
        ASSERT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.starts) && run.out.endsWith(c.ends)) << run.out.left(200).toStdString();
        // The summary names the target exactly as given and goes to stderr, so stdout holds
        // nothing but the file's bytes.
        EXPECT_TRUE(run.err.startsWith("3 tickets, ") && run.err.endsWith(QByteArray(" -> ") + c.target + '\n'))
            << run.err.toStdString();
    }
}

TEST_F(OutputTargets, AFifoIsWrittenInPlaceAndStaysOne) {
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray read;
    // Opening a FIFO blocks until both ends are open, so the reader must already be waiting on its
    // own thread or the program would hang writing.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) read = f.readAll();
    });
    const test::ProgramRun run = brovik(QStringLiteral("--tickets-csv"), fifo);
    reader.join();
    EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
    EXPECT_TRUE(read.startsWith(kCsvHeader));
    // With a named target the summary goes to stdout as usual: 3 tickets and 18 stubs for this
    // range.
    EXPECT_EQ(run.out, "3 tickets, 18 stubs -> " + fifo.toUtf8() + '\n');
    struct stat st {};
    // lstat inspects the path itself, so a regular file renamed over the FIFO would fail the
    // S_ISFIFO check.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "replaced by a regular file";
}

// A copy of /dev/full where the system lets the test make one; the device itself otherwise.
TEST_F(OutputTargets, AWriteErrorOnADeviceIsStatus7) {
    QString device = dir.filePath(QStringLiteral("full"));
    // mknod needs privilege; when it is refused the test writes to the system device itself.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        device = QStringLiteral("/dev/full");
    for (const char* mode : {"--tickets-csv", "--export"}) {
        SCOPED_TRACE(mode);
        const test::ProgramRun run = brovik(QString::fromLatin1(mode), device);
        EXPECT_EQ(run.status, cli::kExitOutput);
        EXPECT_TRUE(run.err.startsWith("brovik: cannot write " + device.toUtf8()) &&
                    run.err.endsWith(": No space left on device\n"))
            << run.err.toStdString();
        // On a write failure nothing reaches stdout, not even the summary.
        EXPECT_EQ(run.out, "");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    }
}

// SHA-256 of a file's content, or an empty array when it cannot be opened; comparing digests shows
// the database was not changed.
QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

TEST_F(OutputTargets, TheDatabaseFileIsRefusedBeforeAnythingIsRead) {
    const QString database = db->path();
    const QByteArray before = digestOf(database);
    const QString link = dir.filePath(QStringLiteral("link.fdb")), hard = dir.filePath(QStringLiteral("hard.fdb"));
    ASSERT_TRUE(QFile::link(database, link));
    // A hard link may be refused, for example across file systems, so that case is only added when
    // one was made.
    const bool hardLinked = ::link(QFile::encodeName(database).constData(), QFile::encodeName(hard).constData()) == 0;
    struct Case {
        const char* what;
        QString target;
        QString mv;
    };
    std::vector<Case> cases = {
        {"the file MV names", database, database},
        {"a link to it", link, database},
        // No server listens there: reading first would fail with status 5.
        {"the file a server on this machine opens", database, QStringLiteral("127.0.0.1/1:") + database},
    };
    if (hardLinked) cases.push_back({"another name of the same file", hard, database});
    // Each target is tried in both modes, and every run must stop with the usage status and the
    // same one-line message.
    for (const Case& c : cases)
        for (const char* mode : {"--tickets-csv", "--export"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + mode);
            const test::ProgramRun run = brovik(QString::fromLatin1(mode), c.target, c.mv);
            EXPECT_EQ(run.status, cli::kExitUsage) << run.err.toStdString();
            EXPECT_EQ(run.err, "brovik: " + c.target.toUtf8() + " is the database file; it is never written\n");
        }
    // The content is unchanged and no file named like the database plus a suffix, such as a
    // temporary beside it, was left in its folder.
    EXPECT_EQ(digestOf(database), before);
    EXPECT_EQ(QDir(QFileInfo(database).absolutePath()).entryList({QFileInfo(database).fileName() + ".*"}, QDir::Files),
              QStringList());
}

}  // namespace
