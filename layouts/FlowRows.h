#pragma once

#include "dataset/Dataset.h"
#include "layouts/TicketFlows.h"

namespace brovik::layouts {

// IbFluxo as the flow layout walks it: the flow rows of one ticket, held in memory.
class FlowRows : public dataset::Dataset {
public:
    FlowRows() : Dataset(QStringLiteral("IbFluxo")) {}

    // Takes the fields of a run's flows; the rows stay with `flows`, which must outlive
    // every later show().
    void adopt(const TicketFlows& flows);
    // Opens on the ticket's rows; false, and closed, when they could not be read.
    bool show(qint64 ticket);

private:
    void doOpen() override;

    const TicketFlows* flows_ = nullptr;
    const std::vector<dataset::Row>* rows_ = nullptr;
};

}  // namespace brovik::layouts
