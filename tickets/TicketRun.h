#pragma once

#include "layouts/TicketFlows.h"
#include "tickets/TicketOptions.h"

#include <QString>
#include <stdexcept>

namespace brovik::remessa {
class TDM;
class RemessaQueries;
struct TicketTables;
}  // namespace brovik::remessa

namespace brovik::tickets {

// The batch text could not be read as a whole number.
class BatchTextError : public std::runtime_error {
public:
    explicit BatchTextError(const QString& text);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A ticket whose stubs print without a product code because its column could not be read.
struct ProductCodeFailure {
    qint64 ticket = 0;
    QString reason;
};

struct TicketRunResult {
    enum class Outcome {
        Completed,  // RxTalao rebuilt and sorted for the chosen layout
        NoOrders,   // the batch's first order number is below 1: nothing done, RxTalao kept
    };
    Outcome outcome = Outcome::NoOrders;
    Layout layout = Layout::Flow;
    QString obs3Caption;         // the flow layout's remark: batch remark, "|", the panel's remark
    int tickets = 0;             // tickets that gave rows
    layouts::TicketFlows flows;  // the flow layout's: each ticket's flow rows

    std::vector<ProductCodeFailure> productCodeFailures;  // in the order of the walk

    // The tickets that print without their flow rows, and why.
    std::vector<layouts::FlowFailure> flowFailures() const { return flows.failures(); }
};

// What a click on "&Visualizar Impressão" does up to the preview: re-reads the batch and
// rebuilds RxTalao with one row per selected ticket and sector of its route, sorted for
// the chosen layout, and for the flow layout reads each ticket's flow. Failures of the
// data layer and BatchTextError escape to the caller, but for those of one ticket's flow
// or product code, which the result lists.
class TicketRun {
public:
    TicketRun(remessa::TDM& dm, remessa::RemessaQueries& queries, remessa::TicketTables& tables);

    TicketRunResult execute(const TicketOptions& options);

    // The sort that the layout and the route order call for.
    static QString sortFields(Layout layout, bool decrescente);

private:
    void openBatch(const QString& batchText, bool flows);
    void fillTickets(const TicketOptions& options, TicketRunResult& result);
    bool addTicket(TicketRunResult& result);
    void lookUpProductCodes();
    void insertStep(int ordemD, TicketRunResult& result);
    QString productCode(TicketRunResult& result);

    remessa::TDM& dm_;
    remessa::RemessaQueries& q_;
    remessa::TicketTables& t_;
};

// The batch number a text stands for, as a whole number; BatchTextError otherwise.
int batchNumber(const QString& text);

}  // namespace brovik::tickets
