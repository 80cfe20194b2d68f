#pragma once

#include "tickets/TicketRun.h"

#include <QString>
#include <exception>

namespace brovik::app {

// The line the options panel shows about the last click on "&Visualizar Impressão", and
// what its tooltip adds: the library's whole text, the tickets printed with omissions.
struct ClickOutcome {
    QString line;
    QString detail;  // empty: the line says it all
};

namespace click_outcome {

// "30 talões, 190 canhotos", with the tickets that lack their flow or product code
// counted, or why the batch gave nothing.
ClickOutcome ofRun(const tickets::TicketRunResult& result, int stubs, const QString& batchText);
// Cancelar pressed while the pages were generated: nothing was shown.
ClickOutcome ofCancelled(const tickets::TicketRunResult& result, int stubs);
// A failure that ended the click: a batch text that is not a number, a database failure
// by its short Portuguese cause where it has one, or any other.
ClickOutcome ofFailure(std::exception_ptr failure, const QString& batchText);

}  // namespace click_outcome
}  // namespace brovik::app
