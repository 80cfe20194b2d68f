#pragma once

#include <QString>

namespace brovik::firebird {

// The server a connection string names, as host:port ("127.0.0.1:3050", "[::1]:3051"), the
// port 3050 when the string gives none; empty for a local database.
QString serverAddressOf(const QString& connectionString);

}  // namespace brovik::firebird
