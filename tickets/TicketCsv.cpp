/*
 * Writes a dataset as CSV: a header row of quoted field names, then one line per row, each ending
 * in CRLF. Typed values are formatted without quoting, and only text goes through quoted.
 */
#include "tickets/TicketCsv.h"

#include <QByteArray>

namespace brovik::tickets {
namespace {

QByteArray quoted(const QString& text) {
    QByteArray s = text.toUtf8();
    // Quotes a value only when it contains a comma, a quote, a CR or an LF. Inner quotes are
    // doubled, so say "hi" becomes "say ""hi""".
    if (!s.contains(',') && !s.contains('"') && !s.contains('\n') && !s.contains('\r')) return s;
    s.replace("\"", "\"\"");
    return '"' + s + '"';
}

QByteArray cell(const dataset::Field& f) {
    if (f.isNull()) return {};
    switch (f.type()) {
    case dataset::FieldType::Boolean: return f.asBoolean() ? "true" : "false";
    case dataset::FieldType::SmallInt:
    case dataset::FieldType::Integer:
    case dataset::FieldType::BigInt: return QByteArray::number(f.asLargeInt());
    case dataset::FieldType::Float:
    case dataset::FieldType::Currency:
    // Uses 15 significant digits with a locale-independent decimal point; for example, 0.1 prints
    // as 0.1.
    case dataset::FieldType::Decimal: return QByteArray::number(f.asFloat(), 'g', 15);
    case dataset::FieldType::Date: return f.asDate().toString(Qt::ISODate).toUtf8();
    case dataset::FieldType::DateTime: return f.asDateTime().toString(Qt::ISODate).toUtf8();
    default: return quoted(f.asString());
    }
}

}  // namespace

void writeCsv(dataset::Dataset& table, QIODevice& out) {
    QByteArray line;
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (i) line += ',';
        line += quoted(table.fieldDefs()[i].name);
    }
    out.write(line + "\r\n");
    // A closed table still receives its header line.
    if (!table.isOpen()) return;
    for (table.first(); !table.eof(); table.next()) {
        line.clear();
        for (int i = 0; i < table.fieldCount(); ++i) {
            if (i) line += ',';
            line += cell(table.field(i));
        }
        out.write(line + "\r\n");
    }
}

}  // namespace brovik::tickets
