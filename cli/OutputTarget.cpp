/*
 * Decides whether an output file would land on the database file or on standard output. It
 * compares device and inode numbers from stat, so a link or another name of the same file counts
 * as a match. The database file is the connection string itself when it is embedded, or the path
 * after a loopback host; any other server yields no local file, which never matches.
 */
#include "cli/OutputTarget.h"

#include "firebird/EmbeddedDatabase.h"
#include "reports/OutputFile.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace brovik::cli {
namespace {

// The file a server on this machine opens: "localhost:/db.fdb", "127.0.0.1/3050:/db.fdb".
QString loopbackServerPath(const QString& connectionString) {
    static const QRegularExpression loopback(QStringLiteral(R"(^(?:localhost|127\.0\.0\.1|\[::1\])(?:/[^:]*)?:(.+)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = loopback.match(connectionString.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    // A file that does not exist yet cannot be stat'ed, so it never counts as the database.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sameFile(sa, sb);
}

}  // namespace

bool overwritesDatabase(const QString& file, const QString& connectionString) {
    const QString database = firebird::isEmbeddedDatabase(connectionString) ? connectionString.trimmed()
                                                                            : loopbackServerPath(connectionString);
    return !database.isEmpty() && sameFile(file, database);
}

bool isStandardOutput(const QString& file) {
    if (file == reports::OutputFile::kStandardOutput) return true;
    struct stat target {
    }, out{};
    return ::stat(QFile::encodeName(file).constData(), &target) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           sameFile(target, out);
}

}  // namespace brovik::cli
