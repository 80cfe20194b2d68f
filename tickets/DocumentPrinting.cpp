/*
 * Turns a document and a page selection into PDF output. printToFile writes the chosen pages
 * straight to a file. printDocument checks the printer, then the pages, writes a temporary PDF at
 * the printer's resolution, commits it, asks progress once more and queues the file through
 * cups::sendPdf. noPagesText builds the message for a selection that matches nothing.
 */
#include "tickets/DocumentPrinting.h"

#include "reports/OutputFile.h"
#include "reports/PdfWriter.h"

namespace brovik::tickets {

QString noPagesText(const reports::PageSelection& selection, int pageCount) {
    // An empty range list reads "all".
    const QString list = selection.ranges.isEmpty() ? QStringLiteral("all") : selection.ranges.toString();
    const char* parity = selection.parity == reports::PageSelection::Parity::Odd    ? " (odd)"
                         : selection.parity == reports::PageSelection::Parity::Even ? " (even)"
                                                                                    : "";
    // For example, ranges "2,5-6" with Odd parity against 3 pages gives "no page of 2,5-6 (odd) in
    // a document of 3 pages".
    return QStringLiteral("no page of %1%2 in a document of %3 pages").arg(list, QLatin1String(parity)).arg(pageCount);
}

PrintOutcome printToFile(const reports::Document& document, const reports::PageSelection& selection,
                         const QString& file, reports::PdfProgress* progress) {
    using Status = PrintOutcome::Status;
    const std::vector<int> pages = selection.pagesOf(int(document.pages.size()));
    if (pages.empty()) return {Status::NoPages, 0, 0, noPagesText(selection, int(document.pages.size()))};
    PrintOutcome outcome;
    // On Failed, the loop falls through to return outcome: its status keeps the default Failed and
    // its error is the one writePdf filled in.
    switch (reports::writePdf(document, file, {pages, progress}, &outcome.error)) {
    case reports::PdfOutcome::Written: return {Status::Sent, int(pages.size()), 0, {}};
    case reports::PdfOutcome::Cancelled: return {Status::Cancelled, 0, 0, {}};
    case reports::PdfOutcome::Failed: break;
    }
    return outcome;
}

PrintOutcome printDocument(const reports::Document& document, const PrintRequest& request,
                           reports::PdfProgress* progress) {
    using Status = PrintOutcome::Status;
    PrintOutcome outcome;
    // The printer is checked before any page is written, so an unusable printer costs no PDF work.
    if (const QString problem = cups::problemWith(request.printer); !problem.isEmpty())
        return {Status::PrinterProblem, 0, 0, problem};
    const std::vector<int> pages = request.pages.pagesOf(int(document.pages.size()));
    if (pages.empty()) return {Status::NoPages, 0, 0, noPagesText(request.pages, int(document.pages.size()))};

    // Bars in whole dots of the printer itself, where CUPS tells its resolution.
    const int dpi = cups::resolutionOf(request.printer);
    // The job's file lives only while it is sent; a signal removes it too.
    reports::OutputFile pdf(QStringLiteral("job.pdf"), reports::OutputFile::Target::Temporary);
    if (!pdf.open()) return {Status::Failed, 0, 0, QStringLiteral("no temporary file: %1").arg(pdf.errorString())};
    // A resolution of 0, meaning the printer gave none or the lookup failed, falls back to
    // kPdfBarDotsPerInch.
    switch (reports::writePdfTo(pdf.device(), document, {pages, progress, dpi > 0 ? dpi : reports::kPdfBarDotsPerInch},
                                &outcome.error)) {
    case reports::PdfOutcome::Written: break;
    case reports::PdfOutcome::Cancelled: return {Status::Cancelled, 0, 0, {}};
    case reports::PdfOutcome::Failed: outcome.status = Status::Failed; return outcome;
    }
    // The file must be committed before its name is handed to CUPS.
    if (!pdf.commit()) return {Status::Failed, 0, 0, pdf.errorString()};
    // A cancel that came while the file was being finished still sends nothing.
    const int written = int(pages.size());
    if (progress && !progress->pageWritten(written, written)) return {Status::Cancelled, 0, 0, {}};
    outcome.job =
        cups::sendPdf(request.printer, pdf.fileName(), document.title, request.copies, request.options, &outcome.error);
    // A job id of 0 means CUPS refused the job or never answered, and sendPdf has already placed
    // the cause in outcome.error.
    outcome.status = outcome.job ? Status::Sent : Status::PrinterProblem;
    outcome.pages = int(pages.size());
    return outcome;
}

}  // namespace brovik::tickets
