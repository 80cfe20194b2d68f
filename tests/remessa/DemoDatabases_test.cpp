/*
 * Checks the scripts that build the large and demo Firebird databases, and checks that non-ASCII
 * text survives loading when no locale is set. Scripts run as child processes with every locale
 * variable removed. Each built database is opened through BatchHarness and walked from order rows
 * to tickets to stubs by walkCounts, which relies on the detail queries following the current
 * master row. Database files are named after the test process id under the binary directory and
 * removed at the end.
 */
#include "BatchHarness.h"

#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace brovik;

namespace {

// The environment of a machine without a locale: no LANG or LC_*, as a bare sudo or a
// minimal system gives.
QProcessEnvironment withoutLocale() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a copy, so removing entries inside the loop is allowed. Every LC_ variable is
    // dropped, not only LC_ALL and LC_CTYPE.
    for (const QString& name : env.keys())
        if (name == u"LANG" || name == u"LANGUAGE" || name.startsWith(u"LC_")) env.remove(name);
    return env;
}

QString runScript(const QString& script, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(withoutLocale());
    // Merges stderr into stdout so a failing script's messages appear in the expectation's output.
    // A non-zero exit code only fails the expectation, and the output is still returned.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(test::sourcePath(script), args);
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    return out;
}

QString companyName(test::BatchHarness& h, int code) {
    remessa::Query q(QStringLiteral("empresa"), h.dm.IBT);
    // The code is formatted straight into the SQL. The result is trimmed so a padded column still
    // compares equal to the expected name.
    q.setSql(QStringLiteral("select NomeFantasia n from TbEmpresa where Codigo = %1").arg(code));
    q.declareField({.name = "N", .type = dataset::FieldType::Text, .size = 60});
    q.open();
    return q.fieldByName(u"N").asString().trimmed();
}

struct Counts {
    int orders = 0, tickets = 0, stubs = 0;
};

Counts walkCounts(test::BatchHarness& h) {
    Counts c;
    for (h.q.IBRemessa_Oc.first(); !h.q.IBRemessa_Oc.eof(); h.q.IBRemessa_Oc.next()) {
        ++c.orders;
        for (h.q.IbRemessa_Oc_Cor.first(); !h.q.IbRemessa_Oc_Cor.eof(); h.q.IbRemessa_Oc_Cor.next()) {
            ++c.tickets;
            // Each ticket adds the number of sector rows that IBRemessa_Setor holds after the
            // cursor moves to that ticket.
            c.stubs += h.q.IBRemessa_Setor.recordCount();
        }
    }
    return c;
}

TEST(DemoDatabases, LargeBatchHasTheRequestedShape) {
    const QString path = QString::fromUtf8(test::kBinaryDir) +
                         QStringLiteral("/testdb/large-%1.fdb").arg(QCoreApplication::applicationPid());
    runScript("scripts/make-large-db.sh", {path, "3", "7", "5", "4"});
    {
        test::BatchHarness h(path);
        h.openBatch(900000);
        const Counts c = walkCounts(h);
        EXPECT_EQ(c.tickets, 21);
        EXPECT_EQ(c.stubs, 105);
        EXPECT_EQ(c.orders, 15);  // five models in each order
        // The flow query for model 1001, colour 1, size 1 and quantity 12 must return two rows.
        h.q.IbFluxo.paramByName(u"Qtd").setAsFloat(12);
        h.q.IbFluxo.paramByName(u"MODELO_ID").setAsString("1001");
        h.q.IbFluxo.paramByName(u"COR_ID").setAsInteger(1);
        h.q.IbFluxo.paramByName(u"TAMANHO").setAsInteger(1);
        h.q.IbFluxo.open();
        EXPECT_EQ(h.q.IbFluxo.recordCount(), 2);
    }
    // Removed so the next run builds the file again.
    QFile::remove(path);

    // Bad arguments are refused before anything is written.
    QProcess p;
    // "tres" is not a number: the script must exit with 2 and leave no file behind.
    p.start(test::sourcePath("scripts/make-large-db.sh"), {path, "tres", "7", "5", "4"});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DemoDatabases, DemoBatchIsRealistic) {
    const QString path = QString::fromUtf8(test::kBinaryDir) +
                         QStringLiteral("/testdb/demo-%1.fdb").arg(QCoreApplication::applicationPid());
    // Removed first so this call builds the database anew; the later up-to-date check depends on
    // that.
    QFile::remove(path);
    runScript("scripts/make-demo-db.sh", {path});
    QFile batchFile(test::sourcePath("db/demo-batch.txt"));
    ASSERT_TRUE(batchFile.open(QIODevice::ReadOnly));
    // The batch number comes from a file in the source tree, so the test follows whichever batch
    // the demo holds.
    const int batch = batchFile.readAll().trimmed().toInt();
    {
        test::BatchHarness h(path);
        h.openBatch(batch);
        EXPECT_EQ(h.q.CdsRemessa.recordCount(), 1);
        EXPECT_EQ(companyName(h, 1), QString::fromUtf8("MERVATO CALÇADOS")) << "non-ASCII text lost on loading";
        const Counts c = walkCounts(h);
        EXPECT_GE(c.orders, 4);
        EXPECT_GT(c.stubs, 100);
        EXPECT_LE(c.stubs, 500);
        for (h.q.IBRemessa_Oc.first(); !h.q.IBRemessa_Oc.eof(); h.q.IBRemessa_Oc.next())
            for (h.q.IbRemessa_Oc_Cor.first(); !h.q.IbRemessa_Oc_Cor.eof(); h.q.IbRemessa_Oc_Cor.next()) {
                const qint64 ticket = h.q.IbRemessa_Oc_Cor.fieldByName(u"CONTROLE").asLargeInt();
                // Tickets have five to seven digits.
                EXPECT_TRUE(ticket >= 10000 && ticket <= 9999999) << ticket;
                EXPECT_FALSE(h.q.IbRemessa_Oc_Cor.fieldByName(u"Tamanho_Descricao").asString().isEmpty());
                EXPECT_GE(h.q.IBRemessa_Setor.recordCount(), 4);
                EXPECT_LE(h.q.IBRemessa_Setor.recordCount(), 9);
            }
    }
    // Up to date: a second call leaves the file alone.
    const QDateTime built = QFileInfo(path).lastModified();
    runScript("scripts/make-demo-db.sh", {path});
    // An unchanged modification time shows the script skipped the rebuild.
    EXPECT_EQ(QFileInfo(path).lastModified(), built);
    QFile::remove(path);
}

// The fixtures load their scripts through isql as well; they too must keep the text when
// the tests run without a locale.
TEST(DemoDatabases, FixtureTextSurvivesAMachineWithoutALocale) {
    const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
    // Cleared in this process so the fixture's child processes inherit no locale. Afterwards only
    // the variables that were set before are restored.
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"}) qunsetenv(name);
    test::TestDatabase db(QStringLiteral("no-locale"), {QStringLiteral("db/demo.sql")});
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"})
        if (saved.contains(name)) qputenv(name, saved.value(name).toLocal8Bit());
    test::BatchHarness h(db.path());
    EXPECT_EQ(companyName(h, 11), QString::fromUtf8("LOJAS AÇORIANA"));
}

}  // namespace
