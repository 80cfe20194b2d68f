// Many shop-floor PCs export at once against one server: every export succeeds with the
// same bytes, and none waits on another client's uncommitted changes.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include "cli/CommandLine.h"
#include "firebird/Connection.h"
#include "remessa/Query.h"
#include "firebird/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

using namespace brovik;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing output fails the equality check
// instead of throwing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Concurrency, SixteenExportsAtOnceAgainstOneServer) {
    test::TestServer& server = test::TestServer::shared();
    // Skips rather than fails when the shared test server cannot be reached.
    if (!server.available()) GTEST_SKIP() << server.whyUnavailable().toStdString();
    test::TestDatabase db(QStringLiteral("concurrency"), {QStringLiteral("tests/remessa/fixtures/batch.sql")});
    const QString where = server.connectionString(db.path());
    QTemporaryDir dir;
    const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(where));
    auto arguments = [&](int i) {
        return QStringList{"--config", ini, "--tickets-csv", dir.filePath(QStringLiteral("t%1.csv").arg(i)),
                           "brovik:1234"};
    };

    // A single export made before the writer starts gives the bytes every concurrent export must
    // match; requiring more than five lines stops an empty table from matching an empty one.
    const test::ProgramRun reference = test::runProgram(arguments(0));
    ASSERT_EQ(reference.status, cli::kExitOk) << reference.err.toStdString();
    const QByteArray expected = readFile(dir.filePath("t0.csv"));
    ASSERT_GT(expected.count('\n'), 5);

    // Another client holds uncommitted changes to the batch's rows throughout.
    firebird::Connection other(QStringLiteral("other"), {.database = where});
    // The updates below stay uncommitted until the rollback at the end, so exports that match the
    // reference neither read those changes nor were stopped by them.
    firebird::Transaction writer(QStringLiteral("writer"), other, {"write", "read_committed", "rec_version", "nowait"});
    for (const char* sql : {"update TbRemessa set Observacao = 'ALTERADA' where Numero = 1234",
                            "update TbRemessa_Setor set Setor_Id = 20 where Remessa = 1234",
                            "update TbPedido_Item_Processado set Quantidade_Pedido = 1 where Remessa = 1234"}) {
        remessa::Query q(QStringLiteral("change"), writer);
        q.setSql(QString::fromLatin1(sql));
        q.execSql();
    }

    constexpr int kClients = 16;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> clients;
    // All sixteen processes are started before any is awaited, so they run side by side.
    for (int i = 1; i <= kClients; ++i) clients.emplace_back(test::startProgram(arguments(i)));
    for (int i = 1; i <= kClients; ++i) {
        SCOPED_TRACE(i);
        // Waits up to 300000 ms, five minutes, per client; a client that never finishes fails
        // run.finished.
        const test::ProgramRun run = test::finishProgram(*clients[i - 1], 300000);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("t%1.csv").arg(i))), expected);
    }
    std::cout << "  " << kClients << " exports side by side: " << clock.elapsed() << " ms\n";
    // Rolled back only after every client has finished, so the uncommitted changes are held for
    // the whole run.
    writer.rollback();
}

}  // namespace
