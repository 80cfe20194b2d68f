/*
 * Times one run of the program's command-line export as a separate process. timeExport writes a
 * small configuration file next to the PDF that names the database. It then has run spawn the
 * binary and wait for it, which turns the wait into wall and CPU seconds. The PDF's size is read
 * once the child has exited, and both files are removed before the figures return.
 */
#include "ExportBench.h"

#include "LargeBatch.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace brovik::bench {
namespace {

// For example, 1 s and 250000 µs give 1.25 seconds.
double secondsOf(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// wait4 gives the CPU of exactly this child, however short-lived its threads were.
ExportFigures run(const QStringList& arguments) {
    // bytes is filled completely before argv takes pointers into its buffers. Adding to bytes
    // afterwards could move its elements and leave argv dangling.
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    // posix_spawn needs argv to end with a null pointer.
    argv.push_back(nullptr);
    // The clock starts before the spawn, so the wall time includes the child's start-up.
    const auto start = std::chrono::steady_clock::now();
    // Its summary line is not a figure.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so argv[0] must be a full path. It reports failure through
    // its return value, not errno.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + bytes[0].toStdString());
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost the export process");
    ExportFigures f;
    // Wall time is read after wait4, so it covers the whole life of the child, its exit included.
    f.time.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // User plus system CPU of the child alone, as filled in by wait4.
    f.time.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("brovik --export ended with status " + std::to_string(status));
    return f;
}

}  // namespace

ExportFigures timeExport(const QString& database, const QString& layout, const QString& pdf) {
    // For example, out.pdf gets the configuration file out.pdf.ini.
    const QString ini = pdf + QStringLiteral(".ini");
    QFile config(ini);
    // QFile::write returns -1 on failure, so a negative count counts as a write error.
    if (!config.open(QIODevice::WriteOnly) || config.write("[PATH]\nMV=" + database.toUtf8() + '\n') < 0)
        throw std::runtime_error("cannot write " + ini.toStdString());
    config.close();
    ExportFigures f = run({QStringLiteral(BENCH_BINARY_DIR "/bin/brovik"), QStringLiteral("--export"), pdf,
                           QStringLiteral("--layout"), layout, QStringLiteral("--config"), ini,
                           QStringLiteral("brovik:%1").arg(LargeBatch::kBatch)});
    // Read before the removal. QFileInfo gives 0 if the export left no file.
    f.bytes = QFileInfo(pdf).size();
    QFile::remove(pdf);
    QFile::remove(ini);
    return f;
}

}  // namespace brovik::bench
