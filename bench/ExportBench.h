#pragma once

#include "BenchClock.h"

#include <QString>

namespace brovik::bench {

// One `brovik --export` process, from its start to its end: the clerk's whole wait from
// the database to a finished PDF.
struct ExportFigures {
    Seconds time;  // wall, and the CPU of the process and every thread it ran
    qint64 bytes = 0;
};

// Exports batch 900000 of `database` in `layout` (as --layout names it) to `pdf`; the
// file is removed afterwards. Throws when the program fails.
ExportFigures timeExport(const QString& database, const QString& layout, const QString& pdf);

}  // namespace brovik::bench
