#include "app/FailureLogPath.h"

#include "app/TKelHandleException.h"

#include <QDir>
#include <QFileInfo>

namespace brovik::app {
namespace {

QString stateFolder() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is invalid by the base directory rules and is ignored.
    const QString base =
        QDir::isAbsolutePath(configured) ? configured : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/brovik");
}

}  // namespace

QString failureLogPath(const QString& executablePath) {
    const QString beside = TKelHandleException::logPathFor(executablePath);
    const QFileInfo besideInfo(beside);
    const bool besideWritable =
        besideInfo.exists() ? besideInfo.isWritable() : QFileInfo(besideInfo.absolutePath()).isWritable();
    if (besideWritable) return beside;
    const QString folder = stateFolder();
    // A folder that cannot be made leaves a log that is not written, and nothing else changes.
    QDir().mkpath(folder);
    return folder + u'/' + besideInfo.fileName();
}

}  // namespace brovik::app
