/*
 * Holds for each ticket number either its flow rows or the reason they failed, in one ordered map,
 * so a later add for the same ticket replaces the earlier entry of either kind.
 */
#include "layouts/TicketFlows.h"

namespace brovik::layouts {

void TicketFlows::addRows(qint64 ticket, std::vector<dataset::Row> rows) {
    tickets_.insert_or_assign(ticket, std::move(rows));
}

void TicketFlows::addFailure(qint64 ticket, QString reason) { tickets_.insert_or_assign(ticket, std::move(reason)); }

const std::vector<dataset::Row>* TicketFlows::rowsOf(qint64 ticket) const {
    const auto it = tickets_.find(ticket);
    // Null both for a ticket never added and for one holding a failure.
    return it == tickets_.end() ? nullptr : std::get_if<std::vector<dataset::Row>>(&it->second);
}

std::vector<FlowFailure> TicketFlows::failures() const {
    std::vector<FlowFailure> out;
    for (const auto& [ticket, entry] : tickets_)
        if (const auto* reason = std::get_if<QString>(&entry)) out.push_back({ticket, *reason});
    return out;
}

}  // namespace brovik::layouts
