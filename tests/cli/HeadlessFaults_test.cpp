// The headless export when the database cannot be used: the documented exit status, one
// line on stderr naming the cause, nothing on stdout and no output file.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include "cli/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brovik;

namespace {

// SQL fixture loaded into each TestDatabase below; the successful runs on batch 1234 depend on it
// holding that batch's orders.
const QString kFixture = QStringLiteral("tests/remessa/fixtures/batch.sql");

// One failure outcome: the exit status and the text the single stderr line starts with after the
// "brovik: " prefix, which expectFailure adds itself.
struct Expectation {
    int status;
    const char* stderrStart;  // the line begins so
};

// Runs --tickets-csv with the given Alias.ini and checks the failure contract.
void expectFailure(const QByteArray& aliasIni, const Expectation& e,
                   const QString& batch = QStringLiteral("brovik:1234")) {
    // A fresh directory for each call, so the file listing at the end sees only what this one run
    // left behind.
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(dir.path(), aliasIni);
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    // The default batch text keeps the "brovik:" scheme, so these cases go through the same
    // parsing as a normal launch.
    const test::ProgramRun run = test::runProgram({"--config", ini, "--tickets-csv", csv, batch});
    // If the program never finished, its status and streams mean nothing, so the checks stop here.
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.status, e.status) << run.err.toStdString();
    // Only the start is compared, so the part of the message that comes from the database client
    // can vary after it.
    EXPECT_TRUE(run.err.startsWith(QByteArray("brovik: ") + e.stderrStart)) << run.err.toStdString();
    // Exactly one newline, together with the endsWith check below, means one terminated line and
    // no more.
    EXPECT_EQ(run.err.count('\n'), 1) << "not one line: " << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFile::exists(csv));
    // Alias.ini is the only file writeAliasIni leaves here, so any partial or temporary output
    // file makes this check fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Alias.ini"}) << "a stray file was left";
}

// A server of its own rather than the shared one, because this test stops and restarts it.
TEST(HeadlessFaults, ServerDownThenBack) {
    test::TestServer server;  // stopped and restarted below
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("hf-down"), {kFixture});
    // The connection string is taken while the server runs, and the same ini text is reused after
    // the restart.
    const QByteArray ini = test::aliasIniFor(server.connectionString(db.path()));
    server.stop();
    expectFailure(ini,
                  {cli::kExitDatabase, "database failure: Unable to complete network request to host \"127.0.0.1\""});

    // Success with the same configuration after the restart shows the failed run left nothing that
    // blocks a later one.
    server.restart();
    ASSERT_TRUE(server.available()) << server.whyUnavailable().toStdString();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    const test::ProgramRun run =
        test::runProgram({"--config", test::writeAliasIni(dir.path(), ini), "--tickets-csv", csv, "brovik:1234"});
    EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(csv));
}

// The shared server, which is never stopped, so all four cases can use it.
TEST(HeadlessFaults, UnusableDatabasesAndLogins) {
    test::TestServer& server = test::TestServer::shared();
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("hf-db"), {kFixture});
    QTemporaryDir files;
    // A 64 KiB file filled with one repeated byte, which is no database.
    const QString garbage = files.filePath(QStringLiteral("garbage.fdb"));
    {
        // f is closed at the end of the block, so the bytes are on disk before the server opens
        // the path.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, '\x5A'));
    }
    const QString where = server.connectionString(db.path());
    struct Case {
        const char* what;
        QByteArray ini;
        Expectation expected;
    };
    // none.fdb is never created. The damaged file is checked only up to "file ", and a wrong
    // password and an unknown user must give the same message.
    const Case cases[] = {
        {"missing database file",
         test::aliasIniFor(server.connectionString(files.filePath("none.fdb"))),
         {cli::kExitDatabase, "database failure: I/O error during \"open\" operation for file"}},
        {"damaged database file",
         test::aliasIniFor(server.connectionString(garbage)),
         {cli::kExitDatabase, "database failure: file "}},
        {"wrong password",
         test::aliasIniFor(where, "PASSWORD=errada\n"),
         {cli::kExitDatabase, "database failure: Your user name and password are not defined"}},
        {"unknown user",
         test::aliasIniFor(where, "USER=NINGUEM\nPASSWORD=x\n"),
         {cli::kExitDatabase, "database failure: Your user name and password are not defined"}},
    };
    for (const Case& c : cases) {
        // Labels any failed expectation with the case that produced it.
        SCOPED_TRACE(c.what);
        expectFailure(c.ini, c.expected);
    }
}

// Configuration files that name no usable database, and batch texts that are no batch.
TEST(HeadlessFaults, BadConfigurationAndBatchTexts) {
    // A local file path with no server, so this test never skips.
    test::TestDatabase db(QStringLiteral("hf-config"), {kFixture});
    struct Case {
        const char* what;
        QByteArray ini;
        QString batch;
        Expectation expected;
    };
    const QByteArray good = test::aliasIniFor(db.path());
    // Missing or garbled MV text reaches the database step and fails there. NUL or control bytes
    // are refused earlier as configuration. The explicit lengths keep the embedded NUL bytes that
    // the literal would otherwise cut off. A batch text that parses to a number, even 0, -5 or 1
    // after a doubled scheme, gets "no production orders". SQL or quotes in the batch text are
    // echoed back as not a whole number.
    const Case cases[] = {
        {"no section PATH",
         "[OUTRA]\nMV=" + db.path().toUtf8() + "\n",
         "1234",
         {cli::kExitDatabase, "database failure: "}},
        {"empty MV", "[PATH]\nMV=\n", "1234", {cli::kExitDatabase, "database failure: "}},
        {"binary garbage",
         QByteArray("\x00\xFF\xFE[PATH]\x00MV=\x01\x02", 14),
         "1234",
         {cli::kExitDatabase, "database failure: "}},
        {"NUL in MV",
         QByteArray("[PATH]\nMV=x\0/y.fdb\n", 19),
         "128700",
         {cli::kExitConfiguration, "the configuration "}},
        {"control character in PASSWORD",
         good + "USER=u\nPASSWORD=a\x01"
                "b\n",
         "128700",
         {cli::kExitConfiguration, "the configuration "}},
        {"escape in ROLE", good + "ROLE=\x1b[31m\n", "128700", {cli::kExitConfiguration, "the configuration "}},
        {"batch 12a", good, "brovik:12a", {cli::kExitBatchText, "the batch \"12a\" is not a whole number"}},
        {"batch beyond 32 bits",
         good,
         "99999999999",
         {cli::kExitBatchText, "the batch \"99999999999\" is not a whole number"}},
        // Nothing after the scheme: the batch box keeps its initial 128693.
        {"batch empty after the scheme",
         good,
         "brovik:",
         {cli::kExitNoOrders, "batch 128693 has no production orders"}},
        {"batch -5", good, "brovik:-5", {cli::kExitNoOrders, "batch -5 has no production orders"}},
        {"batch 0", good, "0", {cli::kExitNoOrders, "batch 0 has no production orders"}},
        {"scheme twice", good, "brovik:brovik:1", {cli::kExitNoOrders, "batch 1 has no production orders"}},
        {"SQL in the batch box",
         good,
         "1234; DELETE FROM TbRemessa --",
         {cli::kExitBatchText, "the batch \"1234; DELETE FROM TbRemessa --\" is not a whole number"}},
        {"quote in the batch box",
         good,
         "1234' OR '1'='1",
         {cli::kExitBatchText, "the batch \"1234' OR '1'='1\" is not a whole number"}},
    };
    // Each case passes its own batch text in place of the default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectFailure(c.ini, c.expected, c.batch);
    }
}

// Configuration files an editor may leave, all naming the good database: the run succeeds.
TEST(HeadlessFaults, OddButValidConfigurationFiles) {
    test::TestDatabase db(QStringLiteral("hf-odd"), {kFixture});
    const QByteArray mv = db.path().toUtf8();
    // At least 8 MiB of comment lines before the section, so a reader with a small size limit, or
    // one that stops early, cannot find MV.
    QByteArray large;
    while (large.size() < 8 * 1024 * 1024) large += "; comentario de uma linha qualquer do arquivo de configuracao\n";
    large += "[PATH]\nMV=" + mv + "\n";
    struct Case {
        const char* what;
        QByteArray ini;
    };
    // The byte-order-mark case also writes the section and key in lower case, so its success shows
    // that the names match regardless of case.
    const Case cases[] = {
        {"LF", "[PATH]\nMV=" + mv + "\n"},
        {"CRLF", "[PATH]\r\nMV=" + mv + "\r\n"},
        {"UTF-8 byte-order mark and CRLF", "\xEF\xBB\xBF[path]\r\nmv=" + mv + "\r\n"},
        {"8 MiB of comments before the section", large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("t.csv"));
        const test::ProgramRun run =
            test::runProgram({"--config", test::writeAliasIni(dir.path(), c.ini), "--tickets-csv", csv, " 1234"});
        EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
        // On success stdout ends with " -> " and the output path.
        EXPECT_TRUE(run.out.endsWith(" -> " + csv.toUtf8() + "\n")) << run.out.toStdString();
        EXPECT_TRUE(QFile::exists(csv));
    }
}

}  // namespace
