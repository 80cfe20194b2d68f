#include "tickets/TicketFlowsRead.h"

#include "firebird/IBError.h"
#include "remessa/Query.h"

namespace brovik::tickets {
namespace {

std::vector<dataset::Row> flowOf(remessa::Query& ibFluxo, dataset::Dataset& lastStub) {
    ibFluxo.close();
    ibFluxo.setParamValue(u"Qtd", dataset::Value{lastStub.fieldByName(u"quantidade").asFloat()});
    ibFluxo.setParamValue(u"MODELO_ID", dataset::Value{lastStub.fieldByName(u"Modelo").asString()});
    ibFluxo.setParamValue(u"COR_ID", dataset::Value{lastStub.fieldByName(u"Cor_id").asLargeInt()});
    ibFluxo.setParamValue(u"TAMANHO", dataset::Value{lastStub.fieldByName(u"Tamanho_Id").asLargeInt()});
    ibFluxo.open();
    std::vector<dataset::Row> rows;
    for (ibFluxo.first(); !ibFluxo.eof(); ibFluxo.next()) rows.push_back(ibFluxo.buffer());
    ibFluxo.close();
    return rows;
}

}  // namespace

bool failsOnlyItsTicket(const dataset::DatabaseError& failure) {
    const auto* library = dynamic_cast<const firebird::IBError*>(&failure);
    return !library || library->cause() == firebird::FailureCause::RowValues;
}

layouts::TicketFlows readTicketFlows(remessa::Query& ibFluxo, dataset::Dataset& rxTalao) {
    // The statement is the same for every ticket: when it cannot be prepared, no ticket
    // has a flow to print.
    ibFluxo.prepare();
    layouts::TicketFlows flows(ibFluxo.fieldDefs());
    for (rxTalao.first(); !rxTalao.eof(); rxTalao.next()) {
        if (!rxTalao.fieldByName(u"Ult").asBoolean()) continue;
        const qint64 ticket = rxTalao.fieldByName(u"Controle").asLargeInt();
        try {
            flows.addRows(ticket, flowOf(ibFluxo, rxTalao));
        } catch (const dataset::DatabaseError& e) {
            ibFluxo.close();
            if (!failsOnlyItsTicket(e)) throw;
            flows.addFailure(ticket, e.fullText());
        }
    }
    return flows;
}

}  // namespace brovik::tickets
