#pragma once

#include "BenchClock.h"

#include "reports/PageModel.h"

#include <QString>

namespace brovik::bench {

struct PdfWriterFigures {
    Seconds own;  // the program's writer
    Seconds qt;   // the same pages painted onto Qt's PDF engine at 1200 dpi
    qint64 ownBytes = 0, qtBytes = 0;
};

// Both writers on the same document, each the fastest of `passes`, alternating so that a
// busy moment of the shared machine falls on both; the files are removed afterwards.
PdfWriterFigures comparePdfWriters(const reports::Document& document, const QString& folder, int passes);

}  // namespace brovik::bench
