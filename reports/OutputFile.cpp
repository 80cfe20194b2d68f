/*
 * Gives the program one way to write a file: open() picks where the bytes go, device() is written
 * through, and commit() makes them final. open() sends a Temporary target to a new file in the
 * temporary folder, "-" to standard output, a special file to itself, and a new or regular file to
 * a randomly tagged sibling, following links first. That sibling's creation and its InterruptUndo
 * are registered in one unlessInterrupted step, and commit() flushes, syncs and renames it over
 * the target in another step that also drops the undo. fail() and the destructor both remove any
 * temporary still held, so an uncommitted or failed write leaves nothing behind.
 */
#include "reports/OutputFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brovik::reports {
namespace {

// Six letters and digits: a name beside the target that no other writer picks.
std::string randomTag() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag(6, '0');
    // sizeof counts the terminating NUL, so bounded(36) picks indexes 0 to 35 over the 36 letters
    // and digits only.
    for (char& c : tag) c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return tag;
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

OutputFile::OutputFile(QString name, Target target) : name_(std::move(name)), target_(target) {}

OutputFile::~OutputFile() {
    file_.close();
    removeTemporary();
}

// Only a file that is still temporary is unlinked; commit clears temporary_ after the rename, so
// the destructor never deletes the finished target.
void OutputFile::removeTemporary() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    undo_.reset();
}

QString OutputFile::fileName() const {
    // While a temporary exists the bytes go there, so its path is reported rather than the
    // target's.
    if (!temporary_.empty()) return QFile::decodeName(QByteArray::fromStdString(temporary_));
    return name_;
}

bool OutputFile::fail(const QString& why) {
    error_ = why;
    // The file is closed before the unlink, and the undo is dropped with it, so a later signal
    // does not try to remove it again.
    file_.close();
    removeTemporary();
    return false;
}

bool OutputFile::failErrno() { return fail(errnoText(errno)); }

bool OutputFile::open() {
    if (target_ == Target::Temporary) {
        const std::string folder = QFile::encodeName(QDir::tempPath()).toStdString();
        return openBeside(folder + "/brovik-" + QFile::encodeName(name_).toStdString(), std::nullopt);
    }
    if (name_ == kStandardOutput) return openStandardOutput();
    const std::string path = QFile::encodeName(name_).toStdString();
    struct stat st {};
    // stat follows links, so a dangling link or a missing file both land in openBeside with no
    // mode to keep.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return failErrno();
        return openBeside(path, std::nullopt);
    }
    if (S_ISDIR(st.st_mode)) return fail(errnoText(EISDIR));
    // FIFOs and devices are written directly, because renaming over them would replace the special
    // file instead of feeding it.
    if (!S_ISREG(st.st_mode)) return openInPlace(path);
    // A link keeps pointing where it did: the file it names gets the new contents.
    char resolved[PATH_MAX];
    // The temporary is created beside the resolved file, so the rename replaces that file and
    // leaves the link pointing at it.
    if (!::realpath(path.c_str(), resolved)) return failErrno();
    return openBeside(resolved, st.st_mode & 07777);
}

bool OutputFile::openStandardOutput() {
    if (!file_.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(file_.errorString());
    return true;
}

bool OutputFile::openInPlace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failErrno();
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file_.errorString());
    }
    return true;
}

bool OutputFile::openBeside(const std::string& target, std::optional<mode_t> existingMode) {
    // A Temporary file is private to its owner; a named one asks for 0666, which the umask then
    // narrows.
    const mode_t mode = target_ == Target::Temporary ? 0600 : 0666;
    int fd = -1;
    int error = 0;
    // Creating the file and registering its removal are one step, so a signal between
    // them cannot leave it behind.
    unlessInterrupted([&] {
        // A name collision (EEXIST) is retried with a new tag up to 100 times; any other error
        // stops at once and its errno is reported.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string candidate = target + "." + randomTag();
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST) break;
            if (fd < 0) continue;
            temporary_ = candidate;
            undo_ = std::make_unique<InterruptUndo>([candidate] { ::unlink(candidate.c_str()); });
        }
        error = errno;
        return fd >= 0;
    });
    if (fd < 0) return fail(errnoText(error));
    // Leaving final_ empty for a Temporary target makes commit() close the file without renaming
    // it.
    final_ = target_ == Target::Named ? target : std::string();
    // The umask narrows a new file as it would a file opened directly; a replaced one keeps its mode.
    if (existingMode && ::fchmod(fd, *existingMode) != 0) {
        const int why = errno;
        ::close(fd);
        return fail(errnoText(why));
    }
    // After a successful open QFile owns the descriptor and closes it, so it is closed by hand
    // only when that open fails.
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file_.errorString());
    }
    return true;
}

bool OutputFile::commit() {
    // A commit after a failed open reports that open's cause instead of a generic one.
    if (!file_.isOpen()) return fail(error_.isEmpty() ? QStringLiteral("not open") : error_);
    if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    if (final_.empty()) {
        file_.close();
        return true;
    }
    // The bytes reach the disk before the rename, so the name never points at contents that were
    // not yet written.
    if (::fsync(file_.handle()) != 0) return failErrno();
    file_.close();
    int error = 0;
    // Clearing temporary_ in the same step as the rename means neither a signal nor the destructor
    // can unlink the file now in place.
    const bool renamed = unlessInterrupted([&] {
        if (::rename(temporary_.c_str(), final_.c_str()) != 0) {
            error = errno;
            return false;
        }
        temporary_.clear();
        undo_.reset();
        return true;
    });
    return renamed || fail(errnoText(error));
}

}  // namespace brovik::reports
