// The headless commands never pass a loss off as success: a flow statement the database
// cannot serve fails the run (status 5, nothing written), a ticket whose own flow fails
// prints without it, named, with status 9; and every failure line names its cause.
#include "support/Loopback.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/ReadOnlyUser.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include "cli/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

using namespace brovik;

namespace {

// err is compared against the whole of stderr, not a prefix.
struct Expected {
    int status;
    QByteArray err;  // the whole of stderr
};

// --export of `batch` with MV = `where` and the given options; checks status, stderr and
// that a file exists exactly when something was written.
void expectExport(const QByteArray& ini, const QStringList& options, const QString& batch, const Expected& e) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    const test::ProgramRun run = test::runProgram(
        QStringList{"--config", test::writeAliasIni(dir.path(), ini), "--export", pdf} + options + QStringList{batch});
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.status, e.status) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), e.err.toStdString());
    // Both success and omissions write the PDF and report on stdout; every other status leaves
    // neither.
    const bool written = e.status == cli::kExitOk || e.status == cli::kExitOmissions;
    EXPECT_EQ(QFile::exists(pdf), written);
    EXPECT_EQ(run.out.isEmpty(), !written) << run.out.toStdString();
}

// The exact line expected when the flow procedure is missing, including the position the database
// reports.
const QByteArray kNoProcedure =
    "brovik: database failure: Dynamic SQL Error; SQL error code = -204; Procedure unknown; "
    "SPU_MODELO_COR_TAMANHO_FLUXO; At line 21, column 6\n";
const QByteArray kNoFunction =
    "brovik: database failure: Dynamic SQL Error; SQL error code = -804; Function unknown; FN_ELIPSE\n";

// A fresh database for each case, because each drop is permanent.
TEST(NamedFailures, AFlowStatementTheDatabaseCannotServeFailsTheRun) {
    struct Case {
        const char* what;
        QString drop;
        QByteArray err;
    };
    const Case cases[] = {
        {"procedure dropped", "DROP PROCEDURE SPU_MODELO_COR_TAMANHO_FLUXO;", kNoProcedure},
        {"function dropped", "DROP FUNCTION fn_elipse;", kNoFunction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDatabase db(QStringLiteral("named-drop"), {QStringLiteral("db/demo.sql")});
        db.exec(c.drop);
        const QByteArray ini = test::aliasIniFor(db.path());
        expectExport(ini, {}, "brovik:128700", {cli::kExitDatabase, c.err});
        // The other layouts print no flow and need neither.
        expectExport(ini, {"--layout", "centralizado"}, "brovik:128700", {cli::kExitOk, ""});
    }
}

// README's read-only login, less its EXECUTE grant.
TEST(NamedFailures, ALoginWithoutExecuteFailsTheRun) {
    // A server is needed because the login and grants are checked by the server; the test skips
    // without one.
    test::TestServer& server = test::TestServer::shared();
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("named-noexec"), {QStringLiteral("db/demo.sql")});
    const QString where = server.connectionString(db.path());
    test::grantReaderUser(where);
    // An empty ROLE, so only the user's own grants apply.
    const QByteArray ini = test::aliasIniFor(
        where, QByteArray("USER=") + test::kReaderUser + "\nPASSWORD=" + test::kReaderPassword + "\nROLE=\n");
    // Before the revoke the same login succeeds, so the later failure comes from the missing
    // EXECUTE grant alone.
    expectExport(ini, {}, "brovik:128700", {cli::kExitOk, ""});
    test::runIsql(QStringLiteral("CONNECT '%1' USER 'SYSDBA' PASSWORD 'plumtrace';\n"
                                 "REVOKE EXECUTE ON PROCEDURE SPU_MODELO_COR_TAMANHO_FLUXO FROM USER %2;\nCOMMIT;\n")
                      .arg(where, QLatin1String(test::kReaderUser)));
    expectExport(ini, {}, "brovik:128700",
                 {cli::kExitDatabase,
                  "brovik: database failure: no permission for EXECUTE access to PROCEDURE "
                  "SPU_MODELO_COR_TAMANHO_FLUXO\n"});
}

// Batch 930: the second ticket's flow overflows for its own quantity.
TEST(NamedFailures, ATicketWhoseOwnFlowFailsPrintsWithoutItNamed) {
    test::TestDatabase db(QStringLiteral("named-one"), {QStringLiteral("tests/tickets/fixtures/setwise.sql")});
    const QByteArray ini = test::aliasIniFor(db.path());
    // Batch 930 yields status 9 and a stderr line naming ticket 93002 and the overflow; the PDF is
    // still written.
    expectExport(ini, {}, "930",
                 {cli::kExitOmissions,
                  "brovik: ticket 93002: printed without its flow (Integer overflow.  The result of an integer "
                  "operation caused the most significant bit of the result to carry)\n"});
    // The colunado layout does not fail on this batch, so it exits with success.
    expectExport(ini, {"--layout", "colunado"}, "930", {cli::kExitOk, ""});
}

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
    // Binding to port 0 lets the system pick a free port; getsockname reads which one, and the
    // socket is closed without ever listening.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = test::loopback(0);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    // sin_port is in network byte order, so it is converted to host order.
    return ntohs(a.sin_port);
}

// --print with CUPS_SERVER set for the child only.
test::ProgramRun printWithServer(const QString& server, const QByteArray& ini, const QString& dir) {
    // The child inherits the environment when it starts, so the variable is set only around
    // runProgram and then put back.
    const QByteArray previous = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", server.toUtf8());
    const test::ProgramRun run =
        test::runProgram({"--config", test::writeAliasIni(dir, ini), "--print", "plant", "brovik:128700"});
    qputenv("CUPS_SERVER", previous);
    return run;
}

TEST(NamedFailures, APrintServerThatDoesNotAnswerIsNoUnknownPrinter) {
    test::TestDatabase db(QStringLiteral("named-cups"), {QStringLiteral("db/demo.sql")});
    QTemporaryDir dir;
    QString stoppedSocket;
    {
        test::PrivateCups cups;
        cups.addPdfQueue(QStringLiteral("plant"));
        stoppedSocket = cups.socket();
    }
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    // Neither an unused TCP port nor a dead socket may be reported as an unknown printer; both
    // must be reported as an unreachable server.
    for (const QString& server : {closed, stoppedSocket}) {
        SCOPED_TRACE(server.toStdString());
        const test::ProgramRun run = printWithServer(server, test::aliasIniFor(db.path()), dir.path());
        EXPECT_EQ(run.status, cli::kExitPrinter);
        EXPECT_EQ(run.err.toStdString(), ("brovik: CUPS is not reachable at " + server + "\n").toStdString());
    }
}

// Exact lines for the administrator: the whole status vector, the file another program
// holds, the configuration that cannot be read.
TEST(NamedFailures, FailureLinesNameTheCause) {
    test::TestDatabase db(QStringLiteral("named-lines"), {QStringLiteral("db/demo.sql")});
    QTemporaryDir dir;
    const QByteArray ini = test::aliasIniFor(db.path());
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    // Every run writes to the same csv path, so the final check covers all three failures.
    const auto csvRun = [&](const QString& config) {
        return test::runProgram({"--config", config, "--tickets-csv", csv, "brovik:128700"});
    };

    // Another process holds the embedded file (isql keeps it attached until its input ends).
    QProcess holder;
    // isql-fb attaches to the embedded file and keeps it attached until its input is closed.
    holder.start(QStringLiteral("isql-fb"), {"-q", "-user", "SYSDBA", db.path()});
    ASSERT_TRUE(holder.waitForStarted(10000));
    holder.write("SELECT 1 FROM RDB$DATABASE;\n");
    // Waiting for output ensures the file is attached before the export starts.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const test::ProgramRun inUse = csvRun(test::writeAliasIni(dir.path(), ini));
    // Closing isql's input releases the file only after the held run has finished.
    holder.closeWriteChannel();
    holder.waitForFinished(10000);
    EXPECT_EQ(inUse.status, cli::kExitDatabase);
    // The cause comes first, then the library's entries, each separated by "; ".
    EXPECT_EQ(inUse.err.toStdString(),
              ("brovik: database failure: database file " + db.path() +
               " is in use by another program; I/O error during \"lock\" operation for file \"" + db.path() +
               "\"; Database already opened with engine instance, incompatible with current\n")
                  .toStdString());

    // Dropping a column the export query selects makes it fail with the column named.
    db.exec(QStringLiteral("ALTER TABLE TbRemessa DROP Observacao;"));
    const test::ProgramRun column = csvRun(test::writeAliasIni(dir.path(), ini));
    EXPECT_EQ(column.status, cli::kExitDatabase);
    EXPECT_EQ(column.err.toStdString(),
              "brovik: database failure: Dynamic SQL Error; SQL error code = -206; Column unknown; "
              "A.OBSERVACAO; At line 2, column 1\n");

    // Passing a directory as --config gives a configuration failure with status
    // kExitConfiguration, not a database failure.
    const test::ProgramRun folder = csvRun(dir.path());
    EXPECT_EQ(folder.status, cli::kExitConfiguration);
    EXPECT_EQ(folder.err.toStdString(),
              ("brovik: cannot read the configuration " + dir.path() + ": it is a folder\n").toStdString());
    EXPECT_FALSE(QFile::exists(csv));
}

}  // namespace
