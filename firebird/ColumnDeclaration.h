#pragma once

#include "firebird/Statement.h"

#include <QString>

namespace brovik::firebird {

// The PSQL declaration of a variable or parameter that carries a column's values unchanged:
// "NUMERIC(15,4)", "VARCHAR(20) CHARACTER SET WIN1252". ClientError for a type or character
// set it does not know.
QString declaredType(const ColumnInfo& column);

}  // namespace brovik::firebird
