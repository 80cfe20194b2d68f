/*
 * Tests the program's command-line CSV export. The built executable runs as a child process
 * against a fixture database, and its file is compared with the ticket table that the same options
 * produce in-process. parseCsv turns the file into records, while tableRecords and cellText render
 * the table into the same shape: a header of field names, then one record per row. Each test gets
 * a fresh temporary folder that holds the generated configuration and the output path. A second
 * test checks that every failure gives its own exit status, a single stderr line and no file.
 */
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include "tickets/TicketSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brovik::tickets {
namespace {

using Records = std::vector<QStringList>;

// An RFC 4180 reader: fields separated by commas, records by CRLF, quoted fields may hold
// commas, line breaks and doubled quotes.
Records parseCsv(const QString& text) {
    Records records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Example: a,"b,""c""" followed by CRLF yields the one record {a, b,"c"}.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and a single quote ends the quoting.
            if (c != u'"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"') field += text[++i];
            else quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << field;
            field.clear();
            records.push_back(record);
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Keeps a last record that lacks its CRLF; text ending in CRLF adds nothing more.
    if (!field.isEmpty() || !record.isEmpty()) records.push_back(record << field);
    return records;
}

// The CSV text of one cell, read from the table.
QString cellText(const dataset::Field& f) {
    // A null becomes an empty cell, just as an empty string does.
    if (f.isNull()) return {};
    switch (f.type()) {
    case dataset::FieldType::Boolean: return f.asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    // 15 significant digits, the form the CSV is compared against.
    case dataset::FieldType::Float: return QString::number(f.asFloat(), 'g', 15);
    case dataset::FieldType::Integer:
    case dataset::FieldType::SmallInt: return QString::number(f.asLargeInt());
    default: return f.asString();
    }
}

// The first record holds the field names in definition order. The rows follow from first to eof,
// with cells in field-index order.
Records tableRecords(dataset::Dataset& t) {
    Records out;
    QStringList header;
    for (const dataset::FieldDef& d : t.fieldDefs()) header << d.name;
    out.push_back(header);
    for (t.first(); !t.eof(); t.next()) {
        QStringList cells;
        for (int i = 0; i < t.fieldCount(); ++i) cells << cellText(t.field(i));
        out.push_back(cells);
    }
    return out;
}

struct Result {
    // -1 stands for a crash or a timeout, never for a real exit code.
    int status = -1;
    QString out;
    QString err;
};

class HeadlessExport : public ::testing::Test {
protected:
    // Built once per process and shared by both tests.
    static test::TestDatabase& db() {
        static test::TestDatabase d(QStringLiteral("tickets-headless"),
                                    {QStringLiteral("tests/tickets/fixtures/run.sql")});
        return d;
    }

    QString writeIni(const QString& name, const QString& database) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // A minimal configuration: a [PATH] section whose MV key names the database, written with
        // CRLF line ends.
        f.write(QStringLiteral("[PATH]\r\nMV=%1\r\n").arg(database).toLocal8Bit());
        return path;
    }

    Result brovik(const QStringList& args) {
        QProcess p;
        p.start(QString::fromUtf8(test::kExecutable), args);
        p.waitForFinished(60000);
        // The exit code counts only on a normal exit; after 60 s without end, or after a crash,
        // the status is -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // Members are initialised in declaration order, so dir exists before csv and ini take paths
    // inside it.
    QTemporaryDir dir;
    QString csv = dir.filePath(QStringLiteral("tickets.csv"));
    QString ini = writeIni(QStringLiteral("Alias.ini"), db().path());
};

TEST_F(HeadlessExport, WritesTheSortedTicketTableAsCsv) {
    const Result r = brovik({"--tickets-csv", csv, "--config", ini, "--layout", "centralizado", "--decrescente", "--op",
                             "1-2", "brovik:500"});
    // Sizes 0 and 21 have no product code column: written, named, and no clean success.
    ASSERT_EQ(r.status, 9) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("4 tickets, 16 stubs -> %1\n").arg(csv));
    EXPECT_EQ(r.err,
              "brovik: ticket 102: written without its product code (IBProduto_Sku: Field 'T00' not found)\n"
              "brovik: ticket 201: written without its product code (IBProduto_Sku: Field 'T21' not found)\n");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Records parsed = parseCsv(QString::fromUtf8(f.readAll()));

    // An in-process run with options matching the command line's, whose table is the reference for
    // the file.
    TicketSession session([&] {
        config::AliasSettings s;
        s.mv = db().path();
        return s;
    }());
    TicketOptions o;
    o.batchText = "500";
    o.layout = Layout::Centred;
    o.decrescente = true;
    o.op2 = 2;
    session.run.execute(o);
    const Records expected = tableRecords(session.tables.RxTalao);
    // 17 records: the header plus one per stub.
    ASSERT_EQ(parsed.size(), 17u);
    EXPECT_EQ(parsed, expected);
    // The awkward cells made it through: quotes and a comma, accents, descending route.
    const qsizetype cliente = expected[0].indexOf("Cliente");
    EXPECT_EQ(parsed[9][cliente], "LOJA \"CENTRO\", SUL");
    EXPECT_EQ(parsed[1][expected[0].indexOf("Setor1")], QString::fromUtf8("40-EXPEDIÇÃO"));
    EXPECT_EQ(parsed[1][expected[0].indexOf("Ult")], "true");
}

TEST_F(HeadlessExport, EachFailureHasItsStatusAndWritesNoFile) {
    const QString missingDb = writeIni(QStringLiteral("Missing.ini"), dir.filePath(QStringLiteral("none.fdb")));
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/tickets.csv"));
    const struct {
        QStringList args;
        int status;
        const char* cause;
    } cases[] = {
        {{"--tickets-csv", csv, "--config", ini, "--layout", "diagonal", "500"}, 2, "--layout"},
        {{"--tickets-csv", csv, "--config", ini}, 2, "batch"},
        {{"--tickets-csv", csv, "--config", dir.filePath("absent.ini"), "500"}, 3, "configuration"},
        {{"--tickets-csv", csv, "--config", ini, "brovik:12a"}, 4, "12a"},
        {{"--tickets-csv", csv, "--config", missingDb, "500"}, 5, "database"},
        {{"--tickets-csv", csv, "--config", ini, "600"}, 6, "no production orders"},
        {{"--tickets-csv", unwritable, "--config", ini, "500"}, 7, "cannot write"},
    };
    // Every case needs its status, nothing on stdout, exactly one stderr line naming the cause,
    // and neither output path on disk.
    for (const auto& c : cases) {
        const Result r = brovik(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_EQ(r.err.count(u'\n'), 1) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.cause))) << what << "\n" << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(csv)) << what;
        EXPECT_FALSE(QFile::exists(unwritable)) << what;
    }
    // Only the two configuration files remain: no partial CSV was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // the two configuration files
}

}  // namespace
}  // namespace brovik::tickets
