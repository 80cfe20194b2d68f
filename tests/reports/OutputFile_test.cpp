// OutputFile: a regular file is replaced whole or not at all, keeping its mode and its
// links; special files are written in place; nothing of its own is ever left behind.
#include "reports/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using brovik::reports::OutputFile;

namespace {

// Returns a marker instead of an empty array, so a missing or unreadable file can never pass for
// empty contents.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses lstat so that a symbolic link reports its own type, not its target's. If the call fails,
// the zero-filled struct comes back.
struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Includes hidden and system entries, so a hidden leftover temporary or a fifo still shows up in
// the listing.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

class OutputFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(OutputFileTest, ReplacesARegularFileWholeKeepingItsModeAndLinks) {
    put(path("old.csv"), "old");
    ::chmod(QFile::encodeName(path("old.csv")).constData(), 0640);
    ASSERT_TRUE(QFile::link(QStringLiteral("old.csv"), path("link.csv")));

    OutputFile out(path("link.csv"));
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    out.device().write("new contents");
    // Until commit, the bytes go somewhere other than the target, so readers still see the old
    // contents.
    EXPECT_EQ(contents(path("old.csv")), "old") << "visible before the commit";
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();

    EXPECT_EQ(contents(path("old.csv")), "new contents");
    EXPECT_TRUE(S_ISLNK(statOf(path("link.csv")).st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(statOf(path("old.csv")).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList({"link.csv", "old.csv"}));
}

// A new file gets the usual creation mode filtered by the umask: 0666 with mask 027 gives 0640.
// The old mask is restored before the checks.
TEST_F(OutputFileTest, ANewFileTakesTheUmaskAsAnyOther) {
    const mode_t mask = ::umask(027);
    {
        OutputFile out(path("new.pdf"));
        ASSERT_TRUE(out.open());
        out.device().write("%PDF");
        ASSERT_TRUE(out.commit());
    }
    ::umask(mask);
    EXPECT_EQ(statOf(path("new.pdf")).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList({"new.pdf"}));
}

// The object is destroyed without commit: the partial copy written beside the target must be
// removed and the original kept.
TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
    put(path("old.csv"), "old");
    {
        OutputFile out(path("old.csv"));
        ASSERT_TRUE(out.open());
        out.device().write("half of it");
        // Two entries while writing: the target and the uncommitted copy next to it.
        EXPECT_EQ(entries(dir.path()).size(), 2) << "written beside the target";
    }
    EXPECT_EQ(contents(path("old.csv")), "old");
    EXPECT_EQ(entries(dir.path()), QStringList({"old.csv"}));
}

// Each target must fail at open with the system's error text, and no stray file may appear in the
// folder or inside "folder".
TEST_F(OutputFileTest, TargetsThatCannotBeWrittenNameTheCause) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    put(path("plain"), "x");
    struct Case {
        const char* what;
        QString target;
        const char* cause;
    };
    const Case cases[] = {
        {"a folder", path("folder"), "Is a directory"},
        {"a missing folder", path("none/t.csv"), "No such file or directory"},
        {"a file as a folder", path("plain/t.csv"), "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputFile out(c.target);
        EXPECT_FALSE(out.open());
        EXPECT_EQ(out.errorString().toStdString(), c.cause);
    }
    EXPECT_EQ(entries(dir.path()), QStringList({"folder", "plain"}));
    EXPECT_TRUE(entries(path("folder")).isEmpty());
}

// The fifo must receive the bytes directly. A temporary renamed over it would replace the fifo,
// which the S_ISFIFO check forbids.
TEST_F(OutputFileTest, AFifoIsWrittenInPlace) {
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray read;
    // Opening the fifo for reading blocks until the writer opens it, and readAll ends when the
    // writer closes; so the reader runs on its own thread and is joined after the OutputFile is
    // destroyed.
    std::thread reader([&] { read = contents(fifo); });
    {
        OutputFile out(fifo);
        EXPECT_TRUE(out.open()) << out.errorString().toStdString();
        out.device().write("through the pipe");
        EXPECT_TRUE(out.commit()) << out.errorString().toStdString();
    }
    reader.join();
    EXPECT_EQ(read, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(entries(dir.path()), QStringList({"pipe"}));
}

// /dev/full opens normally but refuses writes with "No space left on device". The failure must be
// reported by commit with the system's text, and the device must be left a character device.
TEST_F(OutputFileTest, AFullDeviceFailsTheCommit) {
    OutputFile out(QStringLiteral("/dev/full"));
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    out.device().write(QByteArray(100000, 'x'));
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.errorString(), QStringLiteral("No space left on device"));
    EXPECT_TRUE(S_ISCHR(statOf(QStringLiteral("/dev/full")).st_mode));
}

// TMPDIR is pointed at the test folder, so the temporary target lands there and can be checked.
// Its previous value is restored, or the variable is unset if it had none.
TEST_F(OutputFileTest, ATemporaryFileLivesInTheTemporaryFolderUntilItGoes) {
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    QString name;
    {
        OutputFile job(QStringLiteral("job.pdf"), OutputFile::Target::Temporary);
        ASSERT_TRUE(job.open());
        job.device().write("%PDF");
        ASSERT_TRUE(job.commit());
        name = job.fileName();
        // Both sides are made absolute before comparing, so the check tests the folder and not the
        // spelling of the path.
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_EQ(contents(name), "%PDF");
        // Masking with 077 requires that neither group nor others have any permission bit on a job
        // file.
        EXPECT_EQ(statOf(name).st_mode & 077, 0u) << "others may not read a job";
    }
    // A temporary target is deleted when its OutputFile is destroyed, even after a successful
    // commit.
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    previous.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", previous);
}

}  // namespace
