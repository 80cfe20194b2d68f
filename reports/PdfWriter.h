#pragma once

#include "reports/PageModel.h"
#include "reports/PdfExport.h"

#include <QString>

class QIODevice;

namespace brovik::reports {

// Writes pages of a document as a PDF 1.7 file of its own making: each primitive as PDF
// operators, texts in subsets of the fonts they were shaped with, streams compressed on a
// second thread while the next pages are built. Objects come in a fixed order, so the
// same document gives the same bytes; the creation date is SOURCE_DATE_EPOCH when set.
// No pages give one blank page.
PdfOutcome writePdfTo(QIODevice& out, const Document& document, const PdfPages& pages, QString* error);

}  // namespace brovik::reports
