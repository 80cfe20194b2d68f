#pragma once

#include "layouts/TicketLayouts.h"
#include "reports/Report.h"

namespace brovik::layouts {

struct ItemTables;

// The two layouts that stack each ticket's stubs and start every ticket afresh: the one
// centred on the sheet (a new page a ticket) and the one in three columns (a new column
// a ticket). Their stubs carry the same items, each layout placing them its own way.
enum class StubStack { Centred, Columns };

class StubStackLayout {
public:
    StubStackLayout(StubStack kind, const TicketLayoutData& data, const BarcodePanel& panel,
                    TicketWindowValues& values);
    StubStackLayout(const StubStackLayout&) = delete;
    StubStackLayout& operator=(const StubStackLayout&) = delete;

    void groupBeforePrint(reports::TReportBand& band, bool& print);
    void groupAfterPrint(reports::TReportBand& band, bool printed);
    void stubBeforePrint(reports::TReportBand& band, bool& print);

    reports::TReport report;
    reports::TReportGroup& group;
    reports::TReportSubDetail& stubs;
    barcode::TBarcodeControl control;

private:
    // The stub band's items the handlers steer, bound once the band holds its items.
    struct StubItems {
        reports::TReportImage& picture;
        reports::TReportItem& setCaption;
        reports::TReportItem& setPiece;
    };
    static StubItems addStubItems(StubStack kind, reports::TReportBand& band, const ItemTables& tables);
    void breakTicket();

    const StubStack kind_;
    dataset::Dataset& rxTalao_;
    const BarcodePanel& panel_;
    TicketWindowValues& values_;
    StubItems stub_;
};

}  // namespace brovik::layouts
