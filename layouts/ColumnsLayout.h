#pragma once

#include "layouts/StubStackLayout.h"

namespace brovik::layouts {

// The layout in three columns: A4 landscape, one ticket per column, its stubs stacked.
class ColumnsLayout : public StubStackLayout {
public:
    ColumnsLayout(const TicketLayoutData& data, const BarcodePanel& panel, TicketWindowValues& values)
        : StubStackLayout(StubStack::Columns, data, panel, values) {}

    reports::TReport& Qr6 = report;
};

}  // namespace brovik::layouts
