/*
 * Supplies the generated test database for a batch shape and its description. largeDatabase names
 * the file after the four dimensions and reuses it while it is newer than the generating script
 * and SQL files. Otherwise it runs the script and waits up to ten minutes.
 */
#include "LargeBatch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace brovik::bench {
namespace {

const QString kSourceDir = QStringLiteral(BENCH_SOURCE_DIR);

bool upToDate(const QString& path) {
    const QFileInfo db(path);
    // A missing or empty file is always rebuilt.
    if (!db.exists() || db.size() == 0) return false;
    for (const char* input : {"scripts/make-large-db.sh", "db/large.sql", "db/schema.sql"})
        if (QFileInfo(kSourceDir + u'/' + QLatin1String(input)).lastModified() > db.lastModified()) return false;
    return true;
}

}  // namespace

QString LargeBatch::describe() const {
    return QStringLiteral("%1 tickets x %2 sectors (%3 stubs)").arg(tickets()).arg(sectors).arg(stubs());
}

QString largeDatabase(const LargeBatch& b) {
    const QString dir = QStringLiteral(BENCH_BINARY_DIR "/bench-data");
    // For example, dimensions 100, 10, 5 and 3 give large-100x10x5x3.fdb, so each shape keeps its
    // own file.
    const QString path = QStringLiteral("%1/large-%2x%3x%4x%5.fdb")
                             .arg(dir)
                             .arg(b.orders)
                             .arg(b.ticketsPerOrder)
                             .arg(b.sectors)
                             .arg(b.flowSteps);
    if (upToDate(path)) return path;
    QDir().mkpath(dir);
    QProcess make;
    // Merging stderr into stdout lets the exception text carry the script's error messages.
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(kSourceDir + QStringLiteral("/scripts/make-large-db.sh"),
               {path, QString::number(b.orders), QString::number(b.ticketsPerOrder), QString::number(b.sectors),
                QString::number(b.flowSteps)});
    // 600000 ms is ten minutes. A timeout, a crash or a non-zero exit are all treated as failure.
    if (!make.waitForFinished(600000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0) {
        // A partly written, non-empty file would pass upToDate on the next call, so it is deleted.
        QFile::remove(path);
        throw std::runtime_error("building " + path.toStdString() + " failed: " + make.readAll().toStdString());
    }
    return path;
}

}  // namespace brovik::bench
