/*
 * Reads the production flow for every ticket row of rxTalao whose Ult flag is true. flowOf binds
 * that row's quantity, model, colour and size to ibFluxo and copies out the result rows. Rows are
 * added to the TicketFlows under the row's Controle value.
 */
#include "tickets/TicketFlowsRead.h"

#include "firebird/WaitErrors.h"
#include "remessa/Query.h"

#include <exception>

namespace brovik::tickets {
namespace {

std::vector<dataset::Row> flowOf(remessa::Query& ibFluxo, dataset::Dataset& lastStub) {
    // The query is closed before its parameters are set and closed again after the copy, so each
    // ticket starts from a closed query.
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

layouts::TicketFlows readTicketFlows(remessa::Query& ibFluxo, dataset::Dataset& rxTalao) {
    layouts::TicketFlows flows(ibFluxo.fieldDefs());
    for (rxTalao.first(); !rxTalao.eof(); rxTalao.next()) {
        if (!rxTalao.fieldByName(u"Ult").asBoolean()) continue;
        const qint64 ticket = rxTalao.fieldByName(u"Controle").asLargeInt();
        try {
            flows.addRows(ticket, flowOf(ibFluxo, rxTalao));
        } catch (const firebird::NoAnswerError&) {
            throw;  // no ticket's own fault: the database stopped answering
        } catch (const firebird::WaitInterrupted&) {
            throw;
        } catch (const std::exception& e) {
            ibFluxo.close();
            flows.addFailure(ticket, QString::fromUtf8(e.what()));
        }
    }
    return flows;
}

}  // namespace brovik::tickets
