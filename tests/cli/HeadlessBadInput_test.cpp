// Odd panel values given to the headless export: each has its outcome, and none changes
// what is read from the database.
#include "support/ProgramRun.h"
#include "support/TestPaths.h"
#include "support/TestDatabase.h"

#include "cli/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brovik;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HeadlessBadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new test::TestDatabase(QStringLiteral("headless-bad"), {QStringLiteral("tests/tickets/fixtures/run.sql")});
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    test::ProgramRun run(const QStringList& options, const QString& csv) {
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db->path()));
        return test::runProgram(QStringList{"--config", ini, "--tickets-csv", csv} + options +
                                QStringList{"brovik:500"});
    }

    static test::TestDatabase* db;
    QTemporaryDir dir;
};
test::TestDatabase* HeadlessBadInput::db = nullptr;

// The remark is printed, never sent to the database: any text leaves the tickets as they are.
TEST_F(HeadlessBadInput, RemarksOfAnyTextChangeNoTicket) {
    const QString reference = dir.filePath("ref.csv");
    // Tickets 102 and 201 have sizes without a product code column.
    ASSERT_EQ(run({}, reference).status, cli::kExitOmissions);
    const QByteArray expected = readFile(reference);
    const QStringList remarks = {
        "it's \"quoted\"", "a;b;c;",           "x'; DROP TABLE TbRemessa; --",
        "/* comment",      QString(500, u'ç'), QString::fromUtf8("º € ã ç"),
        "--obs",
    };
    int n = 0;
    for (const QString& remark : remarks) {
        SCOPED_TRACE(remark.left(40).toStdString());
        const QString csv = dir.filePath(QStringLiteral("r%1.csv").arg(++n));
        const test::ProgramRun r = run({"--obs", remark}, csv);
        EXPECT_EQ(r.status, cli::kExitOmissions) << r.err.toStdString();
        EXPECT_EQ(readFile(csv), expected);
    }
}

TEST_F(HeadlessBadInput, RangesThatSelectNothingGiveAnEmptyTable) {
    struct Case {
        const char* what;
        QStringList options;
        const char* summary;
        int status;
    };
    const Case cases[] = {
        {"orders inverted", {"--op", "3-1"}, "0 tickets, 0 stubs", cli::kExitOk},
        {"orders zero", {"--op", "0-0"}, "0 tickets, 0 stubs", cli::kExitOk},
        {"tickets inverted", {"--talao", "302-101"}, "0 tickets, 0 stubs", cli::kExitOk},
        {"tickets zero", {"--talao", "0-0"}, "0 tickets, 0 stubs", cli::kExitOk},
        // Ticket 201's size 21 has no product code column.
        {"one order", {"--op", "2-2"}, "2 tickets, 8 stubs", cli::kExitOmissions},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString csv = dir.filePath(QStringLiteral("g%1.csv").arg(++n));
        const test::ProgramRun r = run(c.options, csv);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.summary)) << r.out.toStdString();
        EXPECT_TRUE(QFile::exists(csv));
    }
}

}  // namespace

// A file name that is not UTF-8, as a shell passes it: status 2 naming its bytes, and
// neither that file nor the name Qt would have made of it.
TEST_F(HeadlessBadInput, AnOutputNameThatIsNotUtf8IsRefused) {
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db->path()));
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("/bin/sh"),
                {"-c", "exec \"$0\" --config \"$1\" --tickets-csv \"$(printf 'a\\377.csv')\" brovik:500",
                 QString::fromUtf8(test::kExecutable), ini});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), cli::kExitUsage);
    EXPECT_EQ(shell.readAllStandardError().toStdString(), "brovik: the argument \"a\\xff.csv\" is not UTF-8 text\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Alias.ini"});
}
