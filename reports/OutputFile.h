#pragma once

#include "reports/Interruption.h"

#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <string>

namespace brovik::reports {

// The one way the program writes a file. A regular or new file is written beside itself
// and renamed over the target on commit, after its bytes reached the disk, so a reader
// sees the old contents or the whole new ones. A special file (a FIFO, a device) is written
// in place, and "-" means standard output. Until committed the temporary file is removed
// when the object goes and when a signal ends the program; nothing is left on failure.
class OutputFile {
public:
    static constexpr QStringView kStandardOutput = u"-";

    enum class Target {
        Named,      // the file name given
        Temporary,  // a new file in the temporary folder, removed when the object goes
    };

    // `name` is the target, or for a Temporary file a word for its name ("job").
    explicit OutputFile(QString name, Target target = Target::Named);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with the cause in errorString().
    bool open();
    QIODevice& device() { return file_; }
    // Flushes, syncs and puts the file in place; false with the cause in errorString().
    // A Temporary file stays where it is until the object goes.
    bool commit();

    QString errorString() const { return error_; }
    // Where the bytes go: the temporary file's name while it is one.
    QString fileName() const;

private:
    bool openStandardOutput();
    bool openInPlace(const std::string& path);
    bool openBeside(const std::string& target, std::optional<mode_t> existingMode);
    bool fail(const QString& why);
    bool failErrno();
    void removeTemporary();

    QString name_;
    Target target_;
    QFile file_;
    std::string final_;      // the path renamed over on commit; empty when written in place
    std::string temporary_;  // the file written meanwhile; empty once committed or removed
    std::unique_ptr<InterruptUndo> undo_;
    QString error_;
};

}  // namespace brovik::reports
