#pragma once

#include "layouts/StubStackLayout.h"

namespace brovik::layouts {

// The layout centred on the sheet: one ticket per page, its stubs stacked in the middle
// of an A4 portrait sheet under a grey header naming the production order and model.
class CentredLayout : public StubStackLayout {
public:
    CentredLayout(const TicketLayoutData& data, const BarcodePanel& panel, TicketWindowValues& values);

    reports::TReport& Qr3 = report;
    reports::TReportBand& PageHeaderBand2 =
        Qr3.addBand(QStringLiteral("PageHeaderBand2"), reports::TReportBandType::rbPageHeader);
};

}  // namespace brovik::layouts
