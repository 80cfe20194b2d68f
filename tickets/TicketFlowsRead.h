#pragma once

#include "layouts/TicketFlows.h"

namespace brovik::dataset {
class Dataset;
class DatabaseError;
}  // namespace brovik::dataset

namespace brovik::remessa {
class Query;
}

namespace brovik::tickets {

// The production flow of every ticket of `rxTalao`, read through `ibFluxo` with the
// quantity, model, colour and size of the ticket's last stub: from the rows the batch
// read prefetched, else by running the query for that ticket. A ticket whose flow fails
// for its own values is recorded with the reason, and the others are read all the same;
// a statement the database cannot prepare or serve at all (a missing procedure, function
// or privilege, a lost connection) raises its DatabaseError.
layouts::TicketFlows readTicketFlows(remessa::Query& ibFluxo, dataset::Dataset& rxTalao);

// True when the failure comes from the values one statement was run with (an arithmetic
// or conversion error, an exception the database raised for them), so that the same
// statement may serve other values; false when the database cannot serve it at all.
bool failsOnlyItsTicket(const dataset::DatabaseError& failure);

}  // namespace brovik::tickets
