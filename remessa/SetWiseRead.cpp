/*
 * Turns a per-key query into one EXECUTE BLOCK that loops over the keys keySql selects and runs
 * the query's own text for each key. It then splits the block's output back into rows grouped by
 * key. setWiseSql writes the block and keyDeclarations types its key variables. readSetWise runs
 * the block and rebuilds each key through the per-key statement's parameters; each key's rows
 * arrive followed by one marker row that closes that key.
 */
#include "remessa/SetWiseRead.h"

#include "dataset/Value.h"
#include "firebird/ColumnDeclaration.h"
#include "firebird/Statement.h"

#include <QSet>
#include <algorithm>

namespace brovik::remessa {
namespace {

// A decimal comes out of a statement as its scaled integer; a parameter takes its value.
dataset::Value parameterValue(const dataset::Value& raw, int scale) {
    const auto* scaled = std::get_if<qint64>(&raw);
    // Only scaled decimals are rebuilt. For example, with a factor of 100 and scale 2, -12345
    // gives "-123.45" and 7 gives "0.07", because the remainder is zero-padded to scale digits.
    if (!scaled || scale <= 0) return raw;
    const qint64 factor = dataset::decimalFactor(scale);
    const QString sign = *scaled < 0 ? QStringLiteral("-") : QString();
    // Negating in unsigned arithmetic keeps the magnitude of the smallest qint64 representable.
    const quint64 magnitude = *scaled < 0 ? 0 - static_cast<quint64>(*scaled) : static_cast<quint64>(*scaled);
    return dataset::Value{sign + QString::number(magnitude / factor) + u'.' +
                          QStringLiteral("%1").arg(magnitude % factor, scale, 10, QChar(u'0'))};
}

QString column(int i) { return QStringLiteral("C$%1").arg(i + 1); }

// Each named parameter declared with the type of its first position.
QStringList keyDeclarations(const firebird::ParsedSql& parsed, const firebird::Statement& st) {
    QStringList out;
    for (int n = 0; n < parsed.names.size(); ++n) {
        // A name used at several positions is declared once, with the type of its first position.
        const auto pos = std::find(parsed.positionOwner.begin(), parsed.positionOwner.end(), n);
        out << parsed.names[n] + u' ' +
                   firebird::declaredType(st.params()[std::distance(parsed.positionOwner.begin(), pos)]);
    }
    return out;
}

QString setWiseSql(Query& perKey, const QString& keySql) {
    firebird::Statement& st = perKey.prepare();
    const firebird::ParsedSql& parsed = perKey.parsedSql();
    QStringList returns = keyDeclarations(parsed, st);
    // The key variables carry the parameter names, so the per-key text inside the loop reads its
    // :parameters from them. This is also why keySql must select the keys in the order of
    // parsed.names.
    returns << QStringLiteral("KEY$END SMALLINT");
    QStringList into, clear;
    for (int i = 0; i < static_cast<int>(st.columns().size()); ++i) {
        returns << column(i) + u' ' + firebird::declaredType(st.columns()[i]);
        into << u':' + column(i);
        clear << column(i) + QStringLiteral(" = NULL;");
    }
    QStringList keys;
    for (const QString& n : parsed.names) keys << u':' + n;
    return QStringList{
        QStringLiteral("EXECUTE BLOCK (Batch BIGINT = ?)"),
        QStringLiteral("RETURNS (%1)").arg(returns.join(QStringLiteral(", "))),
        QStringLiteral("AS BEGIN"),
        QStringLiteral("FOR ") + keySql,
        QStringLiteral("INTO ") + keys.join(QStringLiteral(", ")),
        QStringLiteral("DO BEGIN"),
        QStringLiteral("KEY$END = 0;"),
        QStringLiteral("FOR ") + perKey.sql(),
        QStringLiteral("INTO ") + into.join(QStringLiteral(", ")),
        QStringLiteral("DO SUSPEND;"),
        QStringLiteral("KEY$END = 1;"),
        clear.join(u' '),
        QStringLiteral("SUSPEND;"),
        QStringLiteral("END"),
        QStringLiteral("END"),
    }
        .join(u'\n');
}

}  // namespace

PrefetchedRows readSetWise(Query& perKey, const QString& keySql, qint64 batch) {
    const QString sql = setWiseSql(perKey, keySql);
    firebird::Statement& inner = perKey.prepare();
    const firebird::ParsedSql& parsed = perKey.parsedSql();
    const std::size_t keyCount = parsed.names.size();
    firebird::Statement block(perKey.transaction(), sql);
    block.setParam(0, dataset::Value{batch});
    PrefetchedRows out;
    QSet<QByteArray> complete;  // a key the key statement repeats gives its rows once
    block.execute([&](std::vector<dataset::Value>&& row) {
        // The first keyCount block columns are the keys in name order, so a position's owner index
        // also picks its column and that column's scale.
        for (std::size_t pos = 0; pos < parsed.positionOwner.size(); ++pos) {
            const int owner = parsed.positionOwner[pos];
            inner.setParam(static_cast<int>(pos), parameterValue(row[owner], block.columns()[owner].scale));
        }
        // The map key is what the per-key statement reports for these parameters, not the raw
        // block values.
        const QByteArray key = inner.paramKey();
        if (complete.contains(key)) return;
        // This is taken before the marker check, so a key whose loop yielded no rows still gets an
        // empty entry from its marker row.
        auto& rows = out[key];
        // Column keyCount is KEY$END, which is nonzero only on the marker row after a key's rows.
        if (std::get<qint64>(row[keyCount]) != 0) {
            complete.insert(key);
            return;
        }
        // This drops the key columns and the marker flag, keeping only the query's own columns.
        rows.emplace_back(std::make_move_iterator(row.begin() + keyCount + 1), std::make_move_iterator(row.end()));
    });
    return out;
}

}  // namespace brovik::remessa
