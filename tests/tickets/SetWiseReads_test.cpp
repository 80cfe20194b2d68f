// The batch read set-wise must give exactly what the per-order and per-ticket statements
// give: the same ticket table, byte for byte, and the same pages in every layout.
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include "firebird/Statement.h"
#include "layouts/TicketReports.h"
#include "tickets/TicketCsv.h"
#include "tickets/TicketSession.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace brovik::tickets {
namespace {

// Every primitive of every page, pictures by their pixels.
QByteArray pageModelBytes(const reports::Document& d) {
    // Serializes a document into one byte array so that two documents can be compared with ==. The
    // header comes first: title, paper size, orientation and page count. Then come the font
    // strings, and then each page's item count and items. A different number of pages or items
    // therefore changes the bytes even when the leading items match.
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    const auto box = [&](const reports::UnitRect& r) { s << r.x << r.y << r.w << r.h; };
    s << d.title << d.paperSize << int(d.orientation) << quint64(d.pages.size());
    for (const QFont& f : d.fonts) s << f.toString();
    for (const reports::Page& page : d.pages) {
        s << quint64(page.items.size());
        for (const reports::Primitive& item : page.items) {
            // Each item begins with its variant index, so two primitives of different kinds that
            // happen to hold equal field values still give different bytes.
            s << quint8(item.index());
            std::visit(
                [&](const auto& p) {
                    using T = std::decay_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, reports::TextRun>) {
                        s << p.text << p.x << p.baseline << p.font << p.clip << p.color;
                        box(p.box);
                    } else if constexpr (std::is_same_v<T, reports::ImageRun>) {
                        // An image enters as the SHA-1 digest of its raw bits rather than the bits
                        // themselves, so equal pixel buffers compare equal and the array stays
                        // short.
                        s << p.x << p.y
                          << QCryptographicHash::hash(QByteArrayView(p.image.constBits(), p.image.sizeInBytes()),
                                                      QCryptographicHash::Sha1);
                        box(p.clip);
                    } else if constexpr (std::is_same_v<T, reports::LineRun>) {
                        s << p.x1 << p.y1 << p.x2 << p.y2 << p.color << quint8(p.style);
                    } else if constexpr (std::is_same_v<T, reports::ShapeRun>) {
                        s << p.pen << p.brush;
                        box(p.box);
                    } else if constexpr (std::is_same_v<T, reports::StripRun>) {
                        s << p.color << p.vertical;
                        box(p.box);
                    } else if constexpr (std::is_same_v<T, reports::BarcodeRun>) {
                        s << p.x << p.y << p.bar << p.space;
                        // Bars are written in their stored order, so the same bars in another
                        // order compare as different.
                        for (const reports::BarSpan& b : p.bars) s << b.x << b.width << b.top << b.height;
                        box(p.clip);
                    } else {
                        s << p.color;
                        box(p.box);
                    }
                },
                item);
        }
    }
    return out;
}

// What one run of each layout gives: the ticket table as CSV and the pages, or the failure.
struct Outcome {
    // The ticket table as written by writeCsv after the run, or whatever was written before an
    // exception.
    QByteArray csv;
    // The page-model bytes of the layout's generated report, or empty if the run or generation
    // threw.
    QByteArray pages;
    // The exception message; it is empty when the run and the generation both finished.
    QString failure;
    // Statement executions counted across the run, the CSV writing and the page generation of one
    // layout.
    long executions = 0;
};

// Runs one batch in Flow, Centred and Columns, in that order, on a single session. The output
// index matches that order. reports[int(layout)] assumes the three enum values cast to 0, 1 and 2
// in the same order as the array.
std::vector<Outcome> runEveryLayout(const QString& database, int batch, bool setWise) {
    config::AliasSettings settings;
    settings.mv = database;
    TicketSession session(settings);
    // Set before the first run, so all three layouts read by the same path.
    session.queries.setWiseReads = setWise;
    layouts::FixedBarcodePanel panel;
    // The layouts are bound to the session's ticket table and header query, so they print whatever
    // the last run left there.
    layouts::TicketReports layouts({session.tables.RxTalao, session.queries.CdsRemessa}, panel);
    reports::TReport* reports[] = {&layouts.flow.Qr5, &layouts.centred.Qr3, &layouts.columns.Qr6};
    std::vector<Outcome> out;
    for (Layout layout : {Layout::Flow, Layout::Centred, Layout::Columns}) {
        Outcome o;
        TicketOptions options;
        options.batchText = QString::number(batch);
        options.layout = layout;
        options.remark = QStringLiteral("urgente");
        // The counter is global; its difference is taken after the catch, so it also counts
        // statements from a failed run.
        const long before = firebird::Statement::executions();
        try {
            const TicketRunResult result = session.run.execute(options);
            QBuffer csv(&o.csv);
            csv.open(QIODevice::WriteOnly);
            writeCsv(session.tables.RxTalao, csv);
            // Every iteration copies the flow-only inputs (the Obs3 caption, the flows and a
            // zeroed Talao) into the flow layout before generating, whichever layout runs.
            layouts.flow.Obs3().caption = result.obs3Caption;
            layouts.flow.setFlows(result.flows);
            layouts.values.Talao = 0;
            o.pages = pageModelBytes(reports[int(layout)]->Generate().document);
        } catch (const std::exception& e) {
            o.failure = QString::fromUtf8(e.what());
        }
        o.executions = firebird::Statement::executions() - before;
        out.push_back(std::move(o));
    }
    return out;
}

// Both paths over one batch; returns the set-wise executions of the flow layout's run.
long expectSameBothWays(const QString& database, int batch) {
    // Each path gets its own session through runEveryLayout, so nothing read by one path is reused
    // by the other.
    const std::vector<Outcome> perTicket = runEveryLayout(database, batch, false);
    const std::vector<Outcome> setWise = runEveryLayout(database, batch, true);
    for (std::size_t i = 0; i < perTicket.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "batch " << batch << ", layout " << i);
        EXPECT_EQ(setWise[i].failure, perTicket[i].failure);
        EXPECT_EQ(setWise[i].csv, perTicket[i].csv);
        // EXPECT_TRUE with == rather than EXPECT_EQ, so a mismatch prints only the message and not
        // the binary page bytes.
        EXPECT_TRUE(setWise[i].pages == perTicket[i].pages) << "the pages differ";
    }
    // Index 0 is the Flow layout; only the set-wise side's count is returned.
    return setWise[0].executions;
}

// Reads db/large.sql and replaces its four placeholders with the given counts. It returns an empty
// string when the file cannot be opened, and that empty script is then what exec receives.
QString largeBatchScript(int orders, int tickets, int sectors, int flowSteps) {
    QFile in(test::sourcePath(QStringLiteral("db/large.sql")));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("@ORDERS@"), QString::number(orders))
        .replace(QStringLiteral("@TICKETS@"), QString::number(tickets))
        .replace(QStringLiteral("@SECTORS@"), QString::number(sectors))
        .replace(QStringLiteral("@FLOWSTEPS@"), QString::number(flowSteps));
    return text;
}

// The layouts measure text: they need a GUI application, which this test binary's window
// tests make for themselves.
class SetWiseReads : public ::testing::Test {
protected:
    // Creates an application only if none exists yet. argc and argv are static because Qt requires
    // them to stay valid for the application's whole lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "brovik_tickets_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    // When another test had already made the application, app_ is still null here and the delete
    // does nothing.
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    static inline QGuiApplication* app_ = nullptr;
};

TEST_F(SetWiseReads, SameTicketsAndPagesAsPerTicketStatements) {
    const struct {
        const char* fixture;
        std::vector<int> batches;
    } cases[] = {
        // 910 every ticket its own model, colour, size and quantity; 920 models and
        // colours coming back on tickets apart.
        // 930 a ticket whose flow query fails: the flows are read ticket by ticket.
        {"tests/tickets/fixtures/setwise.sql", {910, 920, 930}},
        // 700: tickets without routes.
        {"tests/tickets/fixtures/run.sql", {500, 600, 700}},
        // 800 odd rows; 801..804 lots whose size label fails the run.
        {"tests/tickets/fixtures/bad_rows.sql", {800, 801, 802, 803, 804}},
        {"db/demo.sql", {128700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // One fresh database per fixture; all batches of that fixture then read the same file, by
        // both paths.
        test::TestDatabase db(QStringLiteral("tickets-setwise"), {QString::fromLatin1(c.fixture)});
        for (int batch : c.batches) expectSameBothWays(db.path(), batch);
    }
}

// The run reads every ticket's flow, by either path; a ticket whose flow fails is named
// with the reason and the others keep theirs. The pages then open no statement.
TEST_F(SetWiseReads, TheRunReadsEachTicketsFlowAndNamesTheOneThatFails) {
    test::TestDatabase db(QStringLiteral("tickets-setwise-flows"),
                          {QStringLiteral("tests/tickets/fixtures/setwise.sql")});
    for (const bool setWise : {false, true}) {
        SCOPED_TRACE(setWise ? "set-wise" : "per ticket");
        config::AliasSettings settings;
        settings.mv = db.path();
        TicketSession session(settings);
        session.queries.setWiseReads = setWise;
        layouts::FixedBarcodePanel panel;
        layouts::TicketReports layouts({session.tables.RxTalao, session.queries.CdsRemessa}, panel);
        TicketOptions options;
        options.batchText = QStringLiteral("930");

        options.layout = Layout::Centred;
        // With the Centred layout the result carries no flow fields; only the Flow run below reads
        // flows.
        EXPECT_TRUE(session.run.execute(options).flows.fields().empty());

        options.layout = Layout::Flow;
        const TicketRunResult result = session.run.execute(options);
        const std::vector<layouts::FlowFailure> failures = result.flowFailures();
        ASSERT_EQ(failures.size(), 1u);
        // Only ticket 93002 fails. It has no rows at all, not an empty list, while 93001 and 93003
        // keep rows that are not empty.
        EXPECT_EQ(failures[0].ticket, 93002);
        EXPECT_FALSE(failures[0].reason.isEmpty());
        EXPECT_EQ(result.flows.rowsOf(93002), nullptr);
        for (const qint64 ticket : {93001, 93003}) {
            ASSERT_NE(result.flows.rowsOf(ticket), nullptr) << ticket;
            EXPECT_FALSE(result.flows.rowsOf(ticket)->empty()) << ticket;
        }

        layouts.flow.setFlows(result.flows);
        const long before = firebird::Statement::executions();
        const reports::Document pages = layouts.flow.Qr5.Generate().document;
        // Generating the flow pages leaves the counter unchanged: the pages use only the flows
        // copied from the result.
        EXPECT_EQ(firebird::Statement::executions(), before);
        EXPECT_FALSE(pages.pages.empty());
    }
}

TEST_F(SetWiseReads, LargeBatchesTakeAsManyStatementsWhateverTheirSize) {
    test::TestDatabase large(QStringLiteral("tickets-setwise-large"));
    large.exec(largeBatchScript(6, 50, 8, 10));
    // Besides returning the count, this checks that both paths agree on the generated data.
    const long executions = expectSameBothWays(large.path(), 900000);
    EXPECT_LT(executions, 30);

    test::TestDatabase larger(QStringLiteral("tickets-setwise-larger"));
    larger.exec(largeBatchScript(12, 50, 8, 10));
    // Doubling the orders from 6 to 12, with the other counts unchanged, must give exactly the
    // same number of set-wise executions as the smaller database.
    EXPECT_EQ(runEveryLayout(larger.path(), 900000, true)[0].executions, executions);
}

}  // namespace
}  // namespace brovik::tickets
