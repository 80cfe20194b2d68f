/*
 * Chooses the folder where the embedded engine keeps its lock files and passes it on through
 * FIREBIRD_LOCK. prepare runs its work once per process. It does nothing when the variable is
 * already set or the shared folder is usable; otherwise divert makes a private folder and sets the
 * variable, then reads ServerMode. The reason embedded attaches must stop, if any, is kept in one
 * static text that refusal() returns. current and refusal only read that state, so prepare must
 * run before them.
 */
#include "firebird/EmbeddedLockFolder.h"

#include "firebird/FbApi.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brovik::firebird {

namespace {

const char* const kLockVariable = "FIREBIRD_LOCK";

// Empty until divert finds a reason to refuse; it is never cleared afterwards.
QString& refusalText() {
    static QString text;
    return text;
}

QString configuredServerMode() {
    fb::Ref<Firebird::IFirebirdConf> conf(fb::master()->getConfigManager()->getFirebirdConf());
    return QString::fromUtf8(conf->asString(conf->getKey("ServerMode")));
}

// Why a path is no folder only this user may enter; `mkdirError` is what making it gave.
QString privacyProblem(const QByteArray& path, int mkdirError) {
    // lstat, not stat, so a symbolic link is seen as a link and not as the folder it points to; a
    // mkdir failure other than EEXIST is the reason given, otherwise lstat's own errno.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("cannot be made: %1")
            .arg(QString::fromLocal8Bit(std::strerror(mkdirError && mkdirError != EEXIST ? mkdirError : errno)));
    if (S_ISLNK(st.st_mode)) return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("is not a folder");
    if (st.st_uid != ::geteuid()) return QStringLiteral("belongs to another user (uid %1)").arg(st.st_uid);
    // Any group or other bit counts: mode 0755 gives "is open to other users (mode 0755)", octal
    // and padded to four digits.
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("is open to other users (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

void divert() {
    QStringList refused;
    QString folder;
    // The runtime folder is tried first, then the empty string, which privateCandidate turns into
    // /tmp/firebird-<uid>; when the runtime variable is unset both tries name the same place.
    for (const QString& runtime : {qEnvironmentVariable("XDG_RUNTIME_DIR"), QString()}) {
        const QString candidate = EmbeddedLockFolder::privateCandidate(runtime, ::geteuid());
        QString why;
        folder = EmbeddedLockFolder::makePrivate(candidate, &why);
        if (!folder.isEmpty()) break;
        // A repeated candidate with the same reason is listed only once.
        if (!refused.contains(candidate + u' ' + why)) refused << candidate + u' ' + why;
    }
    // The attach would fail naming only the shared folder.
    if (folder.isEmpty()) {
        refusalText() = QStringLiteral("lock folder %1 cannot be used by this user, nor a folder of its own: %2")
                            .arg(QLatin1String(EmbeddedLockFolder::kShared), refused.join(QStringLiteral("; ")));
        return;
    }
    // Must come before the configuration is first loaded, or the engine keeps the shared folder.
    qputenv(kLockVariable, QFile::encodeName(folder));
    // Reading the configuration fixes the lock folder, so the mode can only be checked now.
    const QString mode = configuredServerMode();
    // The variable stays set even when refused; the refusal text alone stops the attach.
    if (EmbeddedLockFolder::sharesFilesBetweenProcesses(mode))
        refusalText() = QStringLiteral(
                            "lock folder %1 cannot be used, and with ServerMode %2 a folder of this "
                            "user's own would let processes share database files unsafely")
                            .arg(QLatin1String(EmbeddedLockFolder::kShared), mode);
}

}  // namespace

// std::call_once makes repeated and concurrent calls wait for a single run; a FIREBIRD_LOCK
// already set is kept as it is.
void EmbeddedLockFolder::prepare() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet(kLockVariable) || usable(QLatin1String(kShared))) return;
        divert();
    });
}

// An empty variable counts as unset.
QString EmbeddedLockFolder::current() {
    const QString set = qEnvironmentVariable(kLockVariable);
    return set.isEmpty() ? QLatin1String(kShared) : set;
}

const QString& EmbeddedLockFolder::refusal() { return refusalText(); }

// Checked with the effective ids, and needs read, write and enter access together.
bool EmbeddedLockFolder::usable(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK, AT_EACCESS) == 0;
}

QString EmbeddedLockFolder::makePrivate(const QString& path, QString* why) {
    if (path.isEmpty()) return {};
    const QByteArray p = QFile::encodeName(path);
    // errno is captured at once; EEXIST is not fatal, so an existing folder is reused when
    // privacyProblem accepts it.
    const int made = ::mkdir(p.constData(), 0700) == 0 ? 0 : errno;
    const QString problem = privacyProblem(p, made);
    if (why) *why = problem;
    return problem.isEmpty() ? path : QString();
}

// "/run/user/1000" gives "/run/user/1000/firebird"; an empty runtime folder with uid 1000 gives
// "/tmp/firebird-1000".
QString EmbeddedLockFolder::privateCandidate(const QString& runtimeDir, unsigned uid) {
    if (!runtimeDir.isEmpty()) return runtimeDir + QStringLiteral("/firebird");
    return QStringLiteral("/tmp/firebird-%1").arg(uid);
}

// Compared trimmed and case-insensitive, so " super " counts as exclusive; "SuperClassic",
// "Classic" and any unknown mode count as sharing.
bool EmbeddedLockFolder::sharesFilesBetweenProcesses(const QString& serverMode) {
    // An unset mode is Super.
    for (const char* exclusive : {"", "Super", "ThreadedDedicated"})
        if (serverMode.trimmed().compare(QLatin1String(exclusive), Qt::CaseInsensitive) == 0) return false;
    return true;
}

}  // namespace brovik::firebird
