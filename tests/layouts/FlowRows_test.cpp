/*
 * Tests the flow layout and the TicketFlows lookup with flows built by recordedFlows, which takes
 * (ticket, row count) pairs and a list of tickets recorded as unread. The layout draws its rows
 * from that record rather than from a query. A failed ticket keeps its stubs but loses its rows.
 */
#include "TicketLayoutFixture.h"

#include <gtest/gtest.h>

namespace brovik::layouts::test {
namespace {

// The flow layout prints each ticket's rows as the run recorded them, with no database
// behind it; a ticket recorded as unreadable prints its stubs without flow rows.
TEST(FlowLayout, PrintsTheRecordedRowsOfEachTicketAndNoneOfAnUnreadOne) {
    LayoutFixture f;
    f.setTickets({{.controle = 1, .modelo = "1", .stubs = 2},
                  {.controle = 2, .modelo = "1", .stubs = 1},
                  {.controle = 3, .modelo = "1", .stubs = 1}});
    // Ticket 1 gets two rows, ticket 3 is read with zero rows, and ticket 2 is recorded as unread.
    f.reports.flow.setFlows(recordedFlows({{1, 2}, {3, 0}}, {2}));
    const Document doc = f.reports.flow.Qr5.Generate().document;
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    // Four stubs: two for ticket 1 and one each for tickets 2 and 3, the unread one included.
    EXPECT_EQ(countText(page, QStringLiteral("TALÃO")), 4) << "every stub prints";
    EXPECT_EQ(countText(page, QStringLiteral("Rem.4521/7 Talão 1")), 4) << "2 rows, both halves";
    EXPECT_EQ(countText(page, QStringLiteral("Rem.4521/7 Talão 2")), 0);
    EXPECT_EQ(countText(page, QStringLiteral("Rem.4521/7 Talão 3")), 1) << "read without steps: one empty row";
    for (const char* step : {"CORTE 1 0", "COSTURA 1 0", "CORTE 1 1", "COSTURA 1 1"})
        EXPECT_EQ(countText(page, QString::fromLatin1(step)), 2) << step;  // its line and its column
    EXPECT_EQ(countText(page, QStringLiteral("Ord.3 Flx.0012 Pts.1,5")), 1);
}

TEST(TicketFlows, NamesTheUnreadTicketsInOrderAndServesTheOthers) {
    const TicketFlows flows = recordedFlows({{40, 1}, {10, 0}}, {30, 20});
    // Failures come back sorted by ticket, so 20 comes before 30 even though they were recorded as
    // {30, 20}.
    ASSERT_EQ(flows.failures().size(), 2u);
    EXPECT_EQ(flows.failures()[0].ticket, 20);
    EXPECT_EQ(flows.failures()[1].ticket, 30);
    // The recorded reason is stored with each failure and checked as given.
    EXPECT_EQ(flows.failures()[0].reason, "arithmetic overflow");
    ASSERT_NE(flows.rowsOf(40), nullptr);
    EXPECT_EQ(flows.rowsOf(40)->size(), 1u);
    ASSERT_NE(flows.rowsOf(10), nullptr);
    EXPECT_TRUE(flows.rowsOf(10)->empty());
    // A null result covers both an unread ticket and one never recorded; only failures() tells
    // them apart.
    EXPECT_EQ(flows.rowsOf(20), nullptr);
    EXPECT_EQ(flows.rowsOf(50), nullptr) << "never read";
}

}  // namespace
}  // namespace brovik::layouts::test
