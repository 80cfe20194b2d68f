#pragma once

#include "layouts/FlowRows.h"
#include "layouts/TicketFlows.h"
#include "layouts/TicketLayouts.h"
#include "reports/Report.h"

#include <array>
#include <functional>

namespace brovik::layouts {

struct ItemTables;

// The layout with the production flow: A4 portrait, two columns, one ticket per column;
// after a ticket's last stub come the rows of its production flow, two steps per row,
// each with a barcode of ticket and flow code. The rows come from the run's flows.
class FlowLayout {
public:
    FlowLayout(const TicketLayoutData& data, const BarcodePanel& panel, TicketWindowValues& values);
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    // The flow rows of the run about to be printed.
    void setFlows(TicketFlows flows);

    void Qr5BeforePrint(reports::TReport& report, bool& print);
    void RpGroup4AfterPrint(reports::TReportBand& band, bool printed);
    void Talao6BeforePrint(reports::TReportBand& band, bool& print);
    void Talao5BeforePrint(reports::TReportBand& band, bool& print);
    void Qr5AfterPreview(reports::TReport& report);

    // The remark label the ticket run writes.
    reports::TReportLabel& Obs3() const { return stub_.Obs3; }

    FlowRows IbFluxo;
    reports::TReport Qr5{QStringLiteral("Qr5")};
    reports::TReportSubDetail& Talao5 = Qr5.addSubDetail(QStringLiteral("Talao5"));
    reports::TReportBand& RpBand2 = Qr5.addBand(QStringLiteral("RpBand2"), reports::TReportBandType::rbPageHeader);
    reports::TReportBand& RpBand3 = Qr5.addBand(QStringLiteral("RpBand3"), reports::TReportBandType::rbGroupFooter);
    reports::TReportBand& Talao6 = Qr5.addBand(QStringLiteral("Talao6"), reports::TReportBandType::rbDetail);
    reports::TReportGroup& RpGroup4 = Qr5.addGroup(QStringLiteral("RpGroup4"));
    barcode::TBarcodeControl BarCode5;

private:
    // The items the handlers steer, bound once the bands hold their items.
    struct StubItems {
        reports::TReportImage& RpImage1;
        reports::TReportItem& lCnj5;
        reports::TReportItem& cCnj5;
        reports::TReportLabel& Obs3;
    };
    struct FlowRowItems {
        reports::TReportImage& CodF1;
        reports::TReportImage& CodF2;
        reports::TReportItem& RpShape20;                                       // the dash-dot line left of CodF2
        std::array<std::reference_wrapper<reports::TReportItem>, 5> evenStep;  // shown only for a row with an even step
    };
    static StubItems addStubItems(reports::TReportBand& band, const ItemTables& tables);
    static FlowRowItems addFlowRowItems(reports::TReportBand& band, const ItemTables& tables);

    // `shift`: bitmap pixels the bars start right of the picture's left edge.
    void drawFlowBarcode(const char* codeField, reports::TReportImage& picture, int shift);

    dataset::Dataset& rxTalao_;
    const BarcodePanel& panel_;
    TicketWindowValues& values_;
    TicketFlows flows_;
    StubItems stub_;
    FlowRowItems flowRow_;
};

}  // namespace brovik::layouts
