/*
 * Exercises MemoryTable mostly through the RxTalao table of TicketTables, whose columns include
 * Remessa, OC, Modelo, Controle, Ordem1, OrdemD, Setor_Id1 and the derived bar texts. Rows are
 * added by insert, field setters and post, after which sort, locate, edit, close and open are
 * checked for row order, current row and errors. A bare MemoryTable checks field lookup by name.
 * Each test builds its own TicketTables, so no rows are shared between tests.
 */
#include "dataset/DataError.h"
#include "remessa/TicketTables.h"

#include <gtest/gtest.h>

using namespace brovik::dataset;

using namespace brovik::remessa;

namespace {

// One route step of a ticket: order, model, ticket number (Controle), position on the route and
// sector.
struct Step {
    int oc;
    const char* modelo;
    int controle;
    int ordem;
    int setor;
};

// Adds rows the way the ticket run does: insert, set, post.
void addSteps(MemoryTable& t, std::initializer_list<Step> steps) {
    // Remessa is 4521 for every row. OrdemD is 100 minus Ordem1, so an ascending sort on it walks
    // each ticket's steps backwards.
    for (const Step& s : steps) {
        t.insert();
        t.fieldByName(u"Remessa").setLargeInt(4521);
        t.fieldByName(u"OC").setLargeInt(s.oc);
        t.fieldByName(u"Modelo").setString(QString::fromLatin1(s.modelo));
        t.fieldByName(u"Controle").setLargeInt(s.controle);
        t.fieldByName(u"Ordem1").setLargeInt(s.ordem);
        t.fieldByName(u"OrdemD").setLargeInt(100 - s.ordem);
        t.fieldByName(u"Setor_Id1").setLargeInt(s.setor);
        t.post();
    }
}

// "controle/setor" of every row, walking from the first.
std::vector<QString> walk(MemoryTable& t) {
    std::vector<QString> out;
    // bar1 is Controle followed by the sector padded to four digits, so ticket 300 at sector 4
    // reads "3000004".
    for (t.first(); !t.eof(); t.next()) out.push_back(t.fieldByName(u"bar1").asString());
    return out;
}

}  // namespace

TEST(MemoryTable, CloseAndOpenEmptiesTheTable) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    addSteps(t, {{1, "10", 100, 1, 1}, {1, "10", 100, 2, 2}});
    EXPECT_EQ(t.recordCount(), 2);
    t.close();
    t.open();
    // Reopening after close starts with no rows, and the cursor is at the end.
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.eof());
}

TEST(MemoryTable, SortIsStableCaseInsensitiveAndTextual) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    // Two rows equal on every key (same ticket, same route position) keep creation order;
    // model "1000" sorts before "999" because models compare as text.
    addSteps(t, {{1, "999", 200, 1, 7}, {1, "1000", 300, 2, 5}, {1, "1000", 300, 1, 4}, {1, "1000", 300, 1, 3}});
    // The keys are compared left to right. The two rows equal on every key are sector 4 and sector
    // 3, created in that order, and they stay in that order.
    t.sort(u"remessa;oc;MODELO;Controle;Ordem1");
    EXPECT_EQ(walk(t), (std::vector<QString>{"3000004", "3000003", "3000005", "2000007"}));
}

TEST(MemoryTable, OrdemDReversesEachTicketsSteps) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    addSteps(
        t,
        {{1, "10", 100, 1, 1}, {1, "10", 100, 2, 2}, {1, "10", 100, 3, 3}, {1, "10", 101, 1, 1}, {1, "10", 101, 2, 2}});
    // Steps 1, 2 and 3 get OrdemD 99, 98 and 97, so ticket 100 lists sectors 3, 2, 1 before ticket
    // 101 lists 2, 1.
    t.sort(u"Remessa;Oc;Modelo;Controle;OrdemD");
    EXPECT_EQ(walk(t), (std::vector<QString>{"1000003", "1000002", "1000001", "1010002", "1010001"}));
}

TEST(MemoryTable, EmptyValuesSortFirstAndCurrentRowIsKept) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    addSteps(t, {{1, "20", 1, 1, 1}, {1, "", 2, 1, 1}, {1, "10", 3, 1, 1}});
    // The field name is matched in lower case, and the cursor moves to the row whose Controle is
    // 3.
    ASSERT_TRUE(t.locate(u"controle", Value{qint64{3}}));
    t.sort(u"Modelo");
    EXPECT_EQ(t.fieldByName(u"Controle").asInteger(), 3);
    // After sorting, the order is "" (2), "10" (3), "20" (1). The cursor stays on Controle 3, now
    // in the second position, so recNo counts from zero.
    EXPECT_EQ(t.recNo(), 1);
    t.first();
    EXPECT_EQ(t.fieldByName(u"Controle").asInteger(), 2);
}

TEST(MemoryTable, EditAfterPostChangesTheNewRowAndEditOnEmptyInserts) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    t.edit();  // empty table: starts a new row
    EXPECT_EQ(t.state(), MemoryTable::State::Insert);
    t.fieldByName(u"Controle").setLargeInt(1);
    t.post();
    addSteps(t, {{1, "10", 2, 1, 1}});
    // This edit acts on the row just posted by addSteps, which is Controle 2.
    t.edit();
    t.fieldByName(u"Ult").setBoolean(true);
    t.post();
    ASSERT_TRUE(t.locate(u"Controle", Value{qint64{2}}));
    EXPECT_TRUE(t.fieldByName(u"Ult").asBoolean());
    ASSERT_TRUE(t.locate(u"Controle", Value{qint64{1}}));
    // The first row never had Ult set and reads false.
    EXPECT_FALSE(t.fieldByName(u"Ult").asBoolean());
}

TEST(MemoryTable, TextIsCutToTheColumnWidth) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    t.insert();
    // Cor gets 42 characters and keeps 30; Sku gets 14 digits and keeps its first 10.
    t.fieldByName(u"Cor").setString(QStringLiteral("5-") + QString(40, u'A'));
    t.fieldByName(u"Sku").setString(QStringLiteral("78912345678901"));
    t.post();
    EXPECT_EQ(t.fieldByName(u"Cor").asString().size(), 30);
    EXPECT_EQ(t.fieldByName(u"Sku").asString(), "7891234567");
}

TEST(MemoryTable, LocateAndSortErrors) {
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    EXPECT_FALSE(t.locate(u"Controle", Value{qint64{1}}));  // closed
    t.open();
    EXPECT_FALSE(t.locate(u"Controle", Value{qint64{1}}));  // empty
    addSteps(t, {{1, "10", 5, 1, 1}});
    // An unknown name in the sort list throws DataError, as does locate on an unknown field.
    // Locate on a closed or empty table only returns false.
    EXPECT_THROW(t.sort(u"Remessa;Nada"), DataError);
    EXPECT_THROW(t.locate(u"Nada", Value{qint64{1}}), DataError);
    tables.RxOp.sort(u"OP");  // closed: left unchanged, no failure
}

TEST(MemoryTable, FieldNamesMatchWithoutRegardToCase) {
    MemoryTable t(QStringLiteral("T"));
    t.addField({.name = QStringLiteral("Descrição")});
    t.addField({.name = QStringLiteral("Bar1")});
    t.addField({.name = QStringLiteral("BAR1")});  // a repeated name: the first one answers
    struct Case {
        const char16_t* name;
        int index;
    };
    // Only whole names match. Case is folded for accented letters too, but accents are not
    // dropped, so "Descricao" misses. An empty name gives -1.
    const Case cases[] = {{u"descrição", 0}, {u"DESCRIÇÃO", 0}, {u"bar1", 1}, {u"bAr1", 1},
                          {u"bar", -1},      {u"bar12", -1},    {u"", -1},    {u"Descricao", -1}};
    for (const Case& c : cases) EXPECT_EQ(t.fieldIndex(c.name), c.index) << QString::fromUtf16(c.name).toStdString();
    // Where fieldIndex would give -1, fieldByName throws instead.
    EXPECT_THROW(t.fieldByName(u"Bar2"), DataError);
}

TEST(TicketTables, BarcodeTexts) {
    struct Case {
        qint64 controle;
        std::optional<qint64> setor;
        const char* bar;
    };
    // The sector is padded to four digits, and a longer sector is not cut. A negative Controle
    // keeps its sign, and an absent sector counts as zero. bar2 is always Controle followed by
    // "0000".
    const Case cases[] = {
        {1523, 12, "15230012"}, {1234567, 8, "12345670008"},      {7, 12345, "712345"}, {-15, 12, "-150012"},
        {0, 0, "00000"},        {1523, std::nullopt, "15230000"},
    };
    TicketTables tables;
    MemoryTable& t = tables.RxTalao;
    t.open();
    for (const Case& c : cases) {
        t.insert();
        t.fieldByName(u"Controle").setLargeInt(c.controle);
        if (c.setor) t.fieldByName(u"Setor_Id1").setLargeInt(*c.setor);
        t.post();
        EXPECT_EQ(t.fieldByName(u"bar1").asString(), QString::fromLatin1(c.bar));
        EXPECT_EQ(t.fieldByName(u"bar2").asString(), QString::number(c.controle) + "0000");
    }
    // Recomputed on every read: a changed sector changes the text.
    t.edit();
    t.fieldByName(u"Setor_Id1").setLargeInt(42);
    t.post();
    EXPECT_EQ(t.fieldByName(u"bar1").asString(), "15230042");
}
