/*
 * Reduces a connection string to the host:port of the server it names, or to an empty string for
 * an embedded database. The URL form is tried before the legacy one; a string matching neither
 * comes back trimmed but otherwise whole.
 */
#include "firebird/ServerAddress.h"

#include "firebird/EmbeddedDatabase.h"

#include <QRegularExpression>

namespace brovik::firebird {
namespace {

const QString kDefaultPort = QStringLiteral("3050");

QString joined(const QString& host, const QString& port) {
    // A port left out or captured empty becomes 3050, so "srv/:db.fdb" gives "srv:3050".
    return host + u':' + (port.isEmpty() ? kDefaultPort : port);
}

}  // namespace

QString serverAddressOf(const QString& connectionString) {
    if (isEmbeddedDatabase(connectionString)) return {};
    const QString s = connectionString.trimmed();
    // inet://host:port/path, inet://[::1]/path
    static const QRegularExpression url(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9]*://(\[[^\]]*\]|[^/:]*)(?::(\d+))?)"));
    // host/port:path, [::1]/port:path, host:path
    static const QRegularExpression legacy(QStringLiteral(R"(^(\[[^\]]*\]|[^/:]*)(?:/([^:]*))?:)"));
    if (const auto m = url.match(s); m.hasMatch()) return joined(m.captured(1), m.captured(2));
    if (const auto m = legacy.match(s); m.hasMatch()) return joined(m.captured(1), m.captured(2));
    return s;
}

}  // namespace brovik::firebird
