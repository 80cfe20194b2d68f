/*
 * Writes a document's pages to a named file through OutputFile, committing only after writePdfTo
 * reports success. Every error text is prefixed with the file name, while a cancel returns without
 * setting one.
 */
#include "reports/PdfExport.h"

#include "reports/OutputFile.h"
#include "reports/PdfWriter.h"

#include <numeric>

namespace brovik::reports {
namespace {

PdfOutcome fail(QString* error, const QString& text) {
    if (error) *error = text;
    return PdfOutcome::Failed;
}

}  // namespace

std::vector<int> allPages(const Document& document) {
    std::vector<int> pages(document.pages.size());
    std::iota(pages.begin(), pages.end(), 0);
    return pages;
}

PdfOutcome writePdf(const Document& document, const QString& fileName, const PdfPages& job, QString* error) {
    OutputFile file(fileName);
    if (!file.open()) return fail(error, QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    QString why;
    const PdfOutcome outcome = writePdfTo(file.device(), document, job, &why);
    // Cancelling skips commit and leaves `error` untouched.
    if (outcome == PdfOutcome::Cancelled) return outcome;
    if (outcome != PdfOutcome::Written) return fail(error, QStringLiteral("%1: %2").arg(fileName, why));
    if (!file.commit()) return fail(error, QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return PdfOutcome::Written;
}

bool exportPdf(const Document& document, const QString& fileName, QString* error) {
    // Every page, with no progress listener and the default 600-dpi bar grid.
    return writePdf(document, fileName, {allPages(document), nullptr}, error) == PdfOutcome::Written;
}

}  // namespace brovik::reports
