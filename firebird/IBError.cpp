#include "firebird/IBError.h"

#include <QStringList>

namespace brovik::firebird {

QString IBError::fullText() const {
    if (statusText_.isEmpty()) return message();
    QStringList entries;
    // The library starts each further entry on a line of its own, after a '-'.
    for (QString line : statusText_.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'-')) line.remove(0, 1);
        line = line.trimmed();
        if (line.endsWith(u'.')) line.chop(1);
        if (!line.isEmpty()) entries << line;
    }
    return entries.isEmpty() ? message() : entries.join(QStringLiteral("; "));
}

}  // namespace brovik::firebird
