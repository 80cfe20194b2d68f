#pragma once

#include "layouts/TicketFlows.h"

namespace brovik::dataset {
class Dataset;
}

namespace brovik::remessa {
class Query;
}

namespace brovik::tickets {

// The production flow of every ticket of `rxTalao`, read through `ibFluxo` with the
// quantity, model, colour and size of the ticket's last stub: from the rows the batch
// read prefetched, else by running the query for that ticket. A ticket whose flow cannot
// be read is recorded with the reason, and the others are read all the same.
layouts::TicketFlows readTicketFlows(remessa::Query& ibFluxo, dataset::Dataset& rxTalao);

}  // namespace brovik::tickets
