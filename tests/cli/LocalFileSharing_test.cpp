// A local database file is shared with other programs: the export holds it only while it
// reads, and one that finds it held by another program's engine tries again for a few
// seconds before it says so.
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"

#include "cli/CommandLine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace brovik;

namespace {

// isql-fb attached to the file, holding it until release().
class Holder {
public:
    explicit Holder(const QString& database) {
        isql_.setProcessChannelMode(QProcess::MergedChannels);
        isql_.start(QStringLiteral("isql-fb"), {"-q", "-u", "SYSDBA", "-p", "plumtrace", database});
        isql_.write("select 'held' from rdb$database;\n");
        QByteArray seen;
        while (!seen.contains("\nheld") && isql_.waitForReadyRead(10000)) seen += isql_.readAll();
        attached_ = seen.contains("\nheld");
    }
    ~Holder() { release(); }
    bool attached() const { return attached_; }
    void release() {
        if (isql_.state() == QProcess::NotRunning) return;
        isql_.closeWriteChannel();
        if (!isql_.waitForFinished(10000)) isql_.kill();
        isql_.waitForFinished(5000);
    }

private:
    QProcess isql_;
    bool attached_ = false;
};

class LocalFileSharing : public ::testing::Test {
protected:
    QStringList csvExport() const {
        return {"--config", test::writeAliasIni(dir.path(), test::aliasIniFor(db.path())), "--tickets-csv", csv,
                "brovik:128700"};
    }

    test::TestDatabase db{QStringLiteral("local-sharing"), {QStringLiteral("db/demo.sql")}};
    QTemporaryDir dir;
    QString csv = dir.filePath(QStringLiteral("t.csv"));
};

TEST_F(LocalFileSharing, AnExportWaitsForAProgramThatLetsGoSoon) {
    Holder holder(db.path());
    ASSERT_TRUE(holder.attached());
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> program(test::startProgram(csvExport()));
    QThread::msleep(1500);
    holder.release();
    const test::ProgramRun run = test::finishProgram(*program, 30000);
    EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), ("30 tickets, 190 stubs -> " + csv + "\n").toStdString());
    EXPECT_GE(clock.elapsed(), 1500);
}

TEST_F(LocalFileSharing, AFileHeldLongerIsNamedAsInUse) {
    Holder holder(db.path());
    ASSERT_TRUE(holder.attached());
    QElapsedTimer clock;
    clock.start();
    const test::ProgramRun run = test::runProgram(csvExport(), 30000);
    EXPECT_LT(clock.elapsed(), 9000);  // five seconds of tries
    EXPECT_EQ(run.status, cli::kExitDatabase);
    // The cause first, then the library's own entries.
    EXPECT_TRUE(run.err.startsWith(
        ("brovik: database failure: database file " + db.path() + " is in use by another program; ").toUtf8()))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(csv));
}

// Side by side, each export holds the file only while it reads: all of them work.
TEST_F(LocalFileSharing, ExportsSideBySideAllWork) {
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 6; ++i) {
        QStringList arguments = csvExport();
        arguments[3] = dir.filePath(QStringLiteral("t%1.csv").arg(i));
        programs.emplace_back(test::startProgram(arguments));
    }
    for (auto& p : programs) {
        const test::ProgramRun run = test::finishProgram(*p, 60000);
        EXPECT_EQ(run.status, cli::kExitOk) << run.err.toStdString();
    }
}

}  // namespace
