#pragma once

#include "layouts/TicketFlows.h"

namespace brovik::data {
class Dataset;
class Query;
}  // namespace brovik::data

namespace brovik::tickets {

// The production flow of every ticket of `rxTalao`, read through `ibFluxo` with the
// quantity, model, colour and size of the ticket's last stub: from the rows the batch
// read prefetched, else by running the query for that ticket. A ticket whose flow cannot
// be read is recorded with the reason, and the others are read all the same.
layouts::TicketFlows readTicketFlows(data::Query& ibFluxo, data::Dataset& rxTalao);

}  // namespace brovik::tickets
