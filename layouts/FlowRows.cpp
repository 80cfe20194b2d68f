/*
 * Feeds IbFluxo from a run's flows in memory: adopt copies the field definitions and keeps the
 * flows, show picks one ticket's rows, and doOpen appends them.
 */
#include "layouts/FlowRows.h"

namespace brovik::layouts {

void FlowRows::adopt(const TicketFlows& flows) {
    close();
    clearFields();
    for (const dataset::FieldDef& def : flows.fields()) addField(def);
    flows_ = &flows;
}

bool FlowRows::show(qint64 ticket) {
    close();
    rows_ = flows_ ? flows_->rowsOf(ticket) : nullptr;
    if (!rows_) return false;
    open();
    return true;
}

void FlowRows::doOpen() {
    if (rows_)
        for (const dataset::Row& row : *rows_) appendRow(row);
}

}  // namespace brovik::layouts
