/*
 * Builds the PSQL type text that declares a variable able to hold a column's values unchanged.
 * declaredType switches on the column's SQL type code. The three integer types go to exactType,
 * which gives the bare integer name or a NUMERIC with that type's full precision. The two text
 * types go to textType, which turns the byte length into characters through the character set
 * table. Any type or character set not handled raises ClientError naming the column.
 */
#include "firebird/ColumnDeclaration.h"

#include "firebird/ClientError.h"

#include <firebird/Interface.h>

#include <array>

namespace brovik::firebird {
namespace {

struct CharSet {
    unsigned id;
    const char* name;
    unsigned bytesPerChar;  // the library gives a text column's length in bytes
};
// Each id maps to the name used in the declaration and the byte width that divides the column's
// length.
constexpr std::array<CharSet, 6> kCharSets = {{
    {0, "NONE", 1},
    {1, "OCTETS", 1},
    {2, "ASCII", 1},
    {3, "UNICODE_FSS", 3},
    {4, "UTF8", 4},
    {53, "WIN1252", 1},
}};

// The declared length is in characters: a VARCHAR of 80 bytes in character set 4 gives 80 / 4 =
// 20, so "VARCHAR(20) CHARACTER SET UTF8".
QString textType(const char* kind, const ColumnInfo& c) {
    for (const CharSet& cs : kCharSets)
        if (cs.id == c.charSet)
            return QStringLiteral("%1(%2) CHARACTER SET %3")
                .arg(QLatin1String(kind))
                .arg(c.length / cs.bytesPerChar)
                .arg(QLatin1String(cs.name));
    throw ClientError(QStringLiteral("Character set %1 of '%2' is not known").arg(c.charSet).arg(c.name));
}

// A scale of zero keeps the integer name; any other scale s gives "NUMERIC(precision,s)", so a
// BIGINT with scale 4 becomes "NUMERIC(18,4)".
QString exactType(const char* integer, int precision, const ColumnInfo& c) {
    if (c.scale == 0) return QLatin1String(integer);
    return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(c.scale);
}

}  // namespace

QString declaredType(const ColumnInfo& c) {
    switch (c.sqlType) {
    case SQL_SHORT: return exactType("SMALLINT", 4, c);
    case SQL_LONG: return exactType("INTEGER", 9, c);
    case SQL_INT64: return exactType("BIGINT", 18, c);
    case SQL_FLOAT: return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QStringLiteral("DOUBLE PRECISION");
    case SQL_BOOLEAN: return QStringLiteral("BOOLEAN");
    case SQL_TYPE_DATE: return QStringLiteral("DATE");
    case SQL_TYPE_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_TEXT: return textType("CHAR", c);
    case SQL_VARYING: return textType("VARCHAR", c);
    default: throw ClientError(QStringLiteral("Type %1 of '%2' cannot be declared").arg(c.sqlType).arg(c.name));
    }
}

}  // namespace brovik::firebird
