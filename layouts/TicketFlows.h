#pragma once

#include "dataset/Dataset.h"
#include "dataset/FieldDef.h"

#include <QString>
#include <map>
#include <variant>
#include <vector>

namespace brovik::layouts {

// A ticket that prints without its flow rows, and why.
struct FlowFailure {
    qint64 ticket = 0;
    QString reason;
};

// The production-flow rows of each ticket of a run, as the run read them, or why a
// ticket's could not be read. A ticket the run never read counts as unread.
class TicketFlows {
public:
    TicketFlows() = default;
    explicit TicketFlows(std::vector<dataset::FieldDef> fields) : fields_(std::move(fields)) {}

    void addRows(qint64 ticket, std::vector<dataset::Row> rows);
    void addFailure(qint64 ticket, QString reason);

    const std::vector<dataset::FieldDef>& fields() const { return fields_; }
    // Null when the ticket's rows could not be read.
    const std::vector<dataset::Row>* rowsOf(qint64 ticket) const;
    // In ticket order.
    std::vector<FlowFailure> failures() const;

private:
    std::vector<dataset::FieldDef> fields_;
    std::map<qint64, std::variant<std::vector<dataset::Row>, QString>> tickets_;
};

}  // namespace brovik::layouts
