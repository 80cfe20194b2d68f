// brovik --print PRINTER [--pages LIST]: the chosen pages reach a real CUPS queue as one
// job, with the barcodes of the same pages of the export; a printer that cannot take the
// job, or a page list that takes no page, sends nothing and says why.
#include "support/PdfBarcodes.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/TestDatabase.h"

#include "cli/CommandLine.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace brovik;

namespace {

// Seven tickets of the demo batch, one per page of the centred layout.
const QStringList kSevenPages = {"--layout", "centralizado", "--talao", "48001-48007"};

// One database and one private CUPS are created once for the whole suite. Its queues are plant,
// which takes jobs; stopped, which is disabled; and closed, which rejects jobs.
class HeadlessPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = std::make_unique<test::TestDatabase>(QStringLiteral("headless-print"), QStringList{"db/demo.sql"});
        cups = std::make_unique<test::PrivateCups>();
        // printed is the path returned for plant's queue; the tests decode it as the pages that
        // queue received.
        printed = cups->addPdfQueue(QStringLiteral("plant"));
        cups->addPdfQueue(QStringLiteral("stopped"));
        cups->disable(QStringLiteral("stopped"));
        cups->addPdfQueue(QStringLiteral("closed"));
        cups->reject(QStringLiteral("closed"));
    }
    // Teardown runs in the reverse order of creation: CUPS first, then the database.
    static void TearDownTestSuite() {
        cups.reset();
        db.reset();
    }

    // Each call writes Alias.ini into this test's directory, puts kSevenPages before the caller's
    // arguments and the batch last.
    test::ProgramRun brovik(const QStringList& arguments) {
        const QString ini = test::writeAliasIni(dir.path(), test::aliasIniFor(db->path()));
        return test::runProgram(QStringList{"--config", ini} + kSevenPages + arguments + QStringList{"brovik:128700"});
    }
    // The pages of the whole export with these 1-based numbers.
    std::vector<QStringList> exportPages(std::initializer_list<int> numbers) {
        const QString all = dir.filePath(QStringLiteral("all.pdf"));
        // The full export is made at most once per test and is reused for later calls from the
        // file.
        if (!QFile::exists(all)) {
            EXPECT_EQ(brovik({"--export", all}).status, cli::kExitOk);
        }
        std::vector<QStringList> pages;
        // Decodes the range n to n and keeps that one page.
        for (int n : numbers) pages.push_back(test::decodePdfPages(all, n, n).at(0));
        return pages;
    }

    // Static members are shared by every test of the suite; dir is per test.
    static inline std::unique_ptr<test::TestDatabase> db;
    static inline std::unique_ptr<test::PrivateCups> cups;
    static inline QString printed;
    QTemporaryDir dir;
};

TEST_F(HeadlessPrint, SendsTheListedPagesAsOneJob) {
    const int before = cups->completedJobs(QStringLiteral("plant"));
    // Clears plant's record of printed output, so what is decoded from printed afterwards comes
    // from this run's job.
    cups->forgetPrinted(QStringLiteral("plant"));
    // "2,5-6" selects pages 2, 5 and 6, which is why stdout reports 3 pages.
    const test::ProgramRun r = brovik({"--print", "plant", "--pages", "2,5-6"});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "7 tickets, 42 stubs, 3 pages -> plant\n");
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The printed output is compared only after the queue reports the job done.
    ASSERT_TRUE(cups->waitUntilPrinted(QStringLiteral("plant"))) << cups->errorLog().toStdString();
    // One more completed job than before: the three pages went as a single job.
    EXPECT_EQ(cups->completedJobs(QStringLiteral("plant")), before + 1);
    EXPECT_EQ(test::decodePdfPages(printed), exportPages({2, 5, 6}));
}

TEST_F(HeadlessPrint, ExportTakesAPageListToo) {
    const QString pdf = dir.filePath(QStringLiteral("some.pdf"));
    // "7,1" gives 2 pages, written in document order 1 then 7.
    const test::ProgramRun r = brovik({"--export", pdf, "--pages", "7,1"});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), ("7 tickets, 42 stubs, 2 pages -> " + pdf + "\n").toStdString());
    EXPECT_EQ(test::decodePdfPages(pdf), exportPages({1, 7}));  // in page order, each once
}

TEST_F(HeadlessPrint, WhatEachRefusalGets) {
    const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
    struct Case {
        QStringList arguments;
        int status;
        const char* stderrLine;
    };
    // 8-9 is valid syntax but selects nothing from 7 pages. The other usage cases are refused
    // while parsing options, before any printing.
    const Case cases[] = {
        {{"--print", "nowhere"}, cli::kExitPrinter, "brovik: unknown printer 'nowhere'\n"},
        {{"--print", "stopped"}, cli::kExitPrinter, "brovik: printer 'stopped' is disabled\n"},
        {{"--print", "closed"}, cli::kExitPrinter, "brovik: printer 'closed' is not accepting jobs\n"},
        {{"--print", "plant", "--pages", "8-9"},
         cli::kExitUsage,
         "brovik: --pages: no page of 8-9 in a document of 7 pages\n"},
        {{"--print", "plant", "--pages", "2,x"},
         cli::kExitUsage,
         "brovik: --pages takes a page list such as 2,5-6, not \"2,x\": 'x' is not a page or a range of pages\n"},
        {{"--print", "plant", "--pages", "6-5"},
         cli::kExitUsage,
         "brovik: --pages takes a page list such as 2,5-6, not \"6-5\": '6-5' runs backwards\n"},
        {{"--print", "plant", "--pages", "0"},
         cli::kExitUsage,
         "brovik: --pages takes a page list such as 2,5-6, not \"0\": page numbers begin at 1, not '0'\n"},
        {{"--export", pdf, "--pages", ""},
         cli::kExitUsage,
         "brovik: --pages takes a page list such as 2,5-6, not \"\": empty page list\n"},
        {{"--tickets-csv", pdf, "--pages", "1"},
         cli::kExitUsage,
         "brovik: --pages needs --export FILE.pdf or --print PRINTER\n"},
        {{"--print", "plant", "--export", pdf},
         cli::kExitUsage,
         "brovik: --print cannot be combined with --tickets-csv or --export\n"},
    };
    // The count before the refusals; no case may add a job to plant.
    const int before = cups->completedJobs(QStringLiteral("plant"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const test::ProgramRun r = brovik(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.toStdString(), c.stderrLine);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // plant keeps its earlier count, and the disabled and rejecting queues never complete any job.
    for (const char* queue : {"plant", "stopped", "closed"})
        EXPECT_EQ(cups->completedJobs(QString::fromLatin1(queue)), queue == std::string("plant") ? before : 0) << queue;
    // Not even the --export case with an empty page list creates the PDF.
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
