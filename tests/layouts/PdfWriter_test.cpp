/*
 * Tests the program's own PDF writer. It covers the fixed-point number syntax used in the file,
 * then a two-page sample of every primitive checked with qpdf, pdftotext, pdffonts and pdfinfo run
 * through QProcess. Word positions are compared with the same pages written by Qt's QPdfWriter.
 * Further tests cover page selection with progress and cancellation, failure on a device that
 * refuses writes, and a document with no pages. Barcodes from the layouts must decode the same as
 * Qt's after rasterising. The file fixture writes the sample once per test with SOURCE_DATE_EPOCH
 * fixed, so dates and bytes are repeatable.
 */
#include "ReportFixtures.h"
#include "TicketLayoutFixture.h"
#include "reports/PagePainter.h"
#include "reports/PdfExport.h"
#include "reports/PdfSyntax.h"
#include "reports/PdfWriter.h"
#include "reports/ReportFonts.h"
#include "support/PageScan.h"
#include "support/PdfBarcodes.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brovik::layouts::test {
namespace {

struct Tool {
    int status = -1;
    QString out, err;
};

// Waits up to five minutes for the tool. A crash reports status -1 instead of an exit code, and
// both output streams are decoded as UTF-8.
Tool runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written by the writer under test, every page.
bool writeOwn(const Document& doc, const QString& path, QString* error = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Writes every page with no progress object; only the Written outcome counts as success, so a
    // cancelled or failed write returns false.
    return writePdfTo(file, doc, PdfPages{allPages(doc)}, error) == PdfOutcome::Written;
}

// The same pages through Qt's PDF engine, as the program wrote them before: the oracle.
bool writeWithQt(const Document& doc, const QString& path) {
    QPdfWriter writer(path);
    // Writes at 1200 dpi on A4 with zero margins and the document's own orientation. newPage is
    // called only before the second and later pages, because the writer already holds a first one.
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), doc.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    PagePainter pages(painter, doc, kPdfBarDotsPerInch);
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        pages.paint(doc.pages[i]);
    }
    return painter.end();
}

TextRun text(FontCache& fonts, const FontSpec& font, const QString& s, float x, float baseline) {
    TextRun run;
    run.text = s;
    run.font = quint16(fonts.indexOf(font));
    run.x = x;
    run.baseline = baseline;
    // run.font is set first because the width measure uses it. The box starts 40 units above the
    // baseline, is 50 tall, and is as wide as the string measures.
    run.box = {x, baseline - 40, float(fonts.width(run.font, s)), 50};
    return run;
}

// One page of every primitive, with the report fonts and the accented captions.
Document samplePage() {
    // All captions register their fonts in this one cache, and doc.fonts is copied from it at the
    // end, so the font indices in the runs point at the right entries.
    FontCache fonts;
    Document doc;
    doc.title = QStringLiteral("Talões 4521 - Teste");
    // A4 in tenths of a millimetre.
    doc.paperSize = QSizeF(2100, 2970);
    Page page;
    page.items.emplace_back(FillRun{{100, 100, 1900, 80}, qRgb(200, 200, 200)});
    page.items.emplace_back(
        text(fonts, {QStringLiteral("Arial"), 12, true}, QStringLiteral("CALÇADOS AÇORES"), 120, 160));
    page.items.emplace_back(text(fonts, {QStringLiteral("Arial Narrow"), 9, true}, QStringLiteral("TALÃO"), 120, 260));
    page.items.emplace_back(
        text(fonts, {QStringLiteral("Arial Narrow"), 9, false}, QStringLiteral("Nº 15230"), 600, 260));
    page.items.emplace_back(
        text(fonts, {QStringLiteral("Courier New"), 10, false}, QStringLiteral("Flx.0001 AVANÇO"), 120, 360));
    TextRun clipped = text(fonts, {QStringLiteral("Arial"), 8, false}, QStringLiteral("COR 5-AZUL MARINHO"), 1000, 360);
    clipped.clip = true;
    clipped.color = qRgb(0, 0, 128);
    page.items.emplace_back(clipped);
    page.items.emplace_back(ShapeRun{{100, 400, 900, 300}, qRgb(0, 0, 0), qRgb(255, 255, 255)});
    page.items.emplace_back(LineRun{100, 750, 2000, 750, qRgb(0, 0, 0), LineStyle::DashDot});
    page.items.emplace_back(LineRun{100, 800, 2000, 800, qRgb(255, 0, 0), LineStyle::Solid});
    // A strip half a unit high, thinner than any line.
    page.items.emplace_back(StripRun{{100, 850, 1900, 0.5f}, qRgb(0, 0, 0), false});
    QImage picture(30, 10, QImage::Format_ARGB32);
    // A half-transparent green picture, which tests alpha in an image.
    picture.fill(qRgba(0, 128, 0, 128));
    page.items.emplace_back(ImageRun{picture, 100, 900, {100, 900, 50, 50}});
    doc.fonts = fonts.fonts();
    // Two identical pages, so the text and font checks expect each caption twice.
    doc.pages = {page, page};
    return doc;
}

TEST(PdfSyntax, NumbersInFixedPoint) {
    const struct {
        double value;
        int decimals;
        const char* written;
    } cases[] = {{0, 2, "0"},
                 {1.5, 2, "1.5"},
                 {-0.004, 2, "0"},
                 {2.999, 2, "3"},
                 {0.06, 4, "0.06"},
                 {-12.345, 2, "-12.35"},
                 {14033.333, 3, "14033.333"},
                 {1e9, 0, "1000000000"},
                 {0.05, 1, "0.1"},
                 {-7, 1, "-7"},
                 {0.001, 3, "0.001"},
                 {10.10, 2, "10.1"}};
    // Values are rounded to the given places and trailing zeros are dropped ("10.1" instead of
    // "10.10"). A negative that rounds to zero prints "0" with no sign, and 0.05 to one place
    // gives "0.1".
    for (const auto& c : cases)
        EXPECT_EQ(PdfBytes().number(c.value, c.decimals).str(), c.written) << c.value << " to " << c.decimals;
}

class PdfWriterFile : public ::testing::Test {
protected:
    // A failed write stops the test with the writer's own error text.
    void SetUp() override {
        qputenv("SOURCE_DATE_EPOCH", "1735129800");  // 2024-12-25 12:30 UTC
        ASSERT_TRUE(writeOwn(doc, pdf, &error)) << error.toStdString();
    }
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    Document doc = samplePage();
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("own.pdf"));
    QString error;
};

TEST_F(PdfWriterFile, PassesQpdfCheckWithoutWarnings) {
    // qpdf must exit with 0, report no warning on stdout, leave stderr empty, and print its
    // clean-check line.
    const Tool check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive)) << check.out.toStdString();
    EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("No syntax or stream encoding errors found")))
        << check.out.toStdString();
}

TEST_F(PdfWriterFile, TextsExtractExactly) {
    // "-layout" keeps spacing and "-" sends the text to stdout; each caption must appear twice,
    // once per page.
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    for (const char* expected : {"CALÇADOS AÇORES", "TALÃO", "Nº 15230", "Flx.0001 AVANÇO", "COR 5-AZUL MARINHO"})
        EXPECT_EQ(text.count(QString::fromUtf8(expected)), 2) << expected << "\n" << text.toStdString();
}

TEST_F(PdfWriterFile, EmbedsEveryFontAsASubset) {
    // mid(2) skips the header and ruler lines of pdffonts. Each font must have a six-letter subset
    // tag and be a CID TrueType in Identity-H with embedded, subset and unicode columns all "yes".
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {pdf}).out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Arial bold and regular, Arial Narrow bold and regular, Courier New.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    QStringList names;
    for (const QString& line : lines) {
        const auto m =
            QRegularExpression(QStringLiteral(R"(^([A-Z]{6})\+(\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes\s)"))
                .match(line);
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        names << m.captured(2);
    }
    names.sort();
    // The requested Arial, Arial Narrow and Courier New resolve to these Liberation faces, five in
    // all for the bold and regular weights used.
    EXPECT_EQ(names.join(u' ').toStdString(),
              "LiberationMono LiberationSans LiberationSans-Bold LiberationSansNarrow LiberationSansNarrow-Bold");
}

TEST_F(PdfWriterFile, SameDocumentSameBytes) {
    const QString again = dir.filePath(QStringLiteral("again.pdf"));
    // A freshly built sample is written a second time and compared with the SetUp file byte for
    // byte.
    ASSERT_TRUE(writeOwn(samplePage(), again));
    const QByteArray first = fileBytes(pdf), second = fileBytes(again);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == second) << "files differ";
    // pdfinfo with -isodates must show the date from SOURCE_DATE_EPOCH 1735129800 and the
    // document's accented title.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), pdf}).out;
    EXPECT_TRUE(info.contains(QStringLiteral("2024-12-25T12:30:00"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Talões 4521 - Teste"))) << info.toStdString();
}

// Every word where Qt's engine puts it: the same shaping, the same glyph positions.
TEST_F(PdfWriterFile, WordsLandWhereQtsEnginePutsThem) {
    const QString oracle = dir.filePath(QStringLiteral("qt.pdf"));
    ASSERT_TRUE(writeWithQt(doc, oracle));
    // Words and their boxes from page 1 of each file, compared in order, so both files must split
    // the text into the same words.
    const auto own = pdfWords(pdf, 1), qt = pdfWords(oracle, 1);
    ASSERT_EQ(own.size(), qt.size());
    ASSERT_FALSE(own.empty());
    for (auto a = own.begin(), b = qt.begin(); a != own.end(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first);
        // 0.02 mm across; up and down the boxes follow each file's font metrics.
        EXPECT_NEAR(a->second.left(), b->second.left(), 0.2) << a->first.toStdString();
        EXPECT_NEAR(a->second.right(), b->second.right(), 0.2) << a->first.toStdString();
        EXPECT_NEAR(a->second.center().y(), b->second.center().y(), 5) << a->first.toStdString();
    }
}

// The writer calls pageWritten after each page with the count so far and the total; returning
// false cancels the write.
class Progress : public PdfProgress {
public:
    explicit Progress(int stopAfter) : stopAfter_(stopAfter) {}
    bool pageWritten(int written, int total) override {
        seen.emplace_back(written, total);
        // With stopAfter_ 2 the first call returns true and the second false, so writing stops
        // after two pages.
        return written < stopAfter_;
    }
    std::vector<std::pair<int, int>> seen;

private:
    int stopAfter_;
};

TEST(PdfWriter, WritesTheChosenPagesAndStopsWhenCancelled) {
    Document doc = samplePage();
    // A third page makes the two-page selection below distinguishable from the whole document.
    doc.pages.push_back(doc.pages[0]);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("some.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Progress all(99);
        // The selection {2, 0} gives two pages, reported as 1 of 2 and then 2 of 2.
        EXPECT_EQ(writePdfTo(file, doc, PdfPages{{2, 0}, &all}, nullptr), PdfOutcome::Written);
        EXPECT_EQ(all.seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    }
    EXPECT_EQ(brovik::test::pdfPageCount(pdf), 2);
    QFile file(dir.filePath(QStringLiteral("cancelled.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    Progress cancel(2);
    // Cancelling after the second of three pages gives the Cancelled outcome and exactly two
    // progress calls.
    EXPECT_EQ(writePdfTo(file, doc, PdfPages{allPages(doc), &cancel}, nullptr), PdfOutcome::Cancelled);
    EXPECT_EQ(cancel.seen.size(), 2u);
}

TEST(PdfWriter, ADeviceThatRefusesBytesFailsTheWrite) {
    // A buffer opened read-only refuses every write, so the writer must return Failed and fill in
    // the error.
    QBuffer readOnly;
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    QString error;
    EXPECT_EQ(writePdfTo(readOnly, samplePage(), PdfPages{{0, 1}}, &error), PdfOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST(PdfWriter, NoPagesGiveOneBlankPage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("blank.pdf"));
    // An empty Document still gives a one-page file that qpdf accepts.
    ASSERT_TRUE(writeOwn(Document{}, pdf));
    EXPECT_EQ(brovik::test::pdfPageCount(pdf), 1);
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).status, 0);
}

// The layouts' barcodes rasterised as printers and scanners see them read what Qt's
// engine's pages read, and as many of them.
TEST(PdfWriterBarcodes, ReadAsQtsEnginePagesRead) {
    QImageReader::setAllocationLimit(0);  // a whole A4 page at 600 dpi
    const std::vector<TicketSpec> tickets = {{.controle = 15230, .modelo = "1", .stubs = 2},
                                             {.controle = 152301, .modelo = "3", .stubs = 2},
                                             {.controle = 7, .modelo = "4", .stubs = 1}};
    const struct {
        const char* name;
        int barcodeEntry;
        bool flow;
    } layouts[] = {{"flow, Interleaved 2 of 5", 0, true}, {"columns, Code 128 B", 6, false}};
    for (const auto& layout : layouts) {
        LayoutFixture f(layout.flow ? flowDatabasePath() : QString(), layout.barcodeEntry);
        f.setTickets(tickets);
        const Document doc = f.generate(layout.flow ? f.reports.flow.Qr5 : f.reports.columns.Qr6);
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("own.pdf")), qt = dir.filePath(QStringLiteral("qt.pdf"));
        ASSERT_TRUE(writeOwn(doc, own)) << layout.name;
        ASSERT_TRUE(writeWithQt(doc, qt)) << layout.name;
        // Each file is rasterised three ways, and each page of the writer's own file must decode
        // to something and to the same texts as Qt's page.
        for (const RasterSpec& raster : {kPoppler300, kPoppler600BiLevel, kGhostscript203}) {
            const QStringList ownPages =
                rasterise(own, raster, dir.filePath(QStringLiteral("own ") + QString::fromLatin1(raster.name)));
            const QStringList qtPages =
                rasterise(qt, raster, dir.filePath(QStringLiteral("qt ") + QString::fromLatin1(raster.name)));
            ASSERT_EQ(ownPages.size(), qsizetype(doc.pages.size())) << layout.name << ", " << raster.name;
            ASSERT_EQ(qtPages.size(), ownPages.size());
            for (qsizetype p = 0; p < ownPages.size(); ++p) {
                const QStringList read = decodePage(ownPages[p]);
                EXPECT_FALSE(read.isEmpty()) << layout.name << ", " << raster.name << ", page " << p + 1;
                EXPECT_EQ(read.join(u' ').toStdString(), decodePage(qtPages[p]).join(u' ').toStdString())
                    << layout.name << ", " << raster.name << ", page " << p + 1;
                // Quiet zones and bar widths are checked only on the bi-level raster. The
                // bar-width check gets its fourth argument scaled to the raster's resolution (dpi
                // / 100).
                if (raster.tool != Rasteriser::PopplerBiLevel) continue;
                const QImage page = grey(ownPages[p]);
                for (const BarcodeRun* barcode : barcodeRuns(doc.pages[std::size_t(p)])) {
                    EXPECT_EQ(quietZoneFault(page, *barcode, raster.dpi).toStdString(), "")
                        << layout.name << ", page " << p + 1;
                    EXPECT_EQ(barWidthFault(page, *barcode, raster.dpi, raster.dpi / 100).toStdString(), "")
                        << layout.name << ", page " << p + 1;
                }
            }
        }
    }
}

}  // namespace
}  // namespace brovik::layouts::test
