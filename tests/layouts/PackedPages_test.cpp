// Pages kept packed, as a preview holds them, print exactly what they printed unpacked:
// the same PDF bytes and the same pixels, in every layout.
#include "TicketLayoutFixture.h"

#include "reports/PackedPage.h"
#include "reports/PagePainter.h"
#include "reports/PdfExport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brovik::layouts::test {
namespace {

// The three tickets differ in stub count, number length, colour and client, and the client has
// accented characters, so packing must round-trip non-ASCII text.
const std::vector<TicketSpec> kTickets = {
    {.controle = 15230, .modelo = "1", .stubs = 8},
    {.controle = 152301, .modelo = "3", .stubs = 5, .cor = "7-VERMELHO"},
    {.controle = 7, .oc = 8, .modelo = "4", .stubs = 3, .cliente = "CALÇADOS Nº 1"}};

// If the export fails, the error message comes back as the bytes, so the comparison still fails
// visibly. An unreadable file gives empty bytes.
QByteArray pdfOf(const Document& document) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    QString error;
    if (!exportPdf(document, file, &error)) return error.toUtf8();
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// At a screen's 96 dots per inch.
QImage painted(const Document& document, const Page& page) {
    // paperSize is in tenths of a millimetre, with 254 to the inch: 2100 × 96 / 254 ≈ 793.7, which
    // rounds to 794 px across for A4.
    QImage image((document.paperSize * 96 / 254).toSize(), QImage::Format_RGB32);
    // 3780 dots per metre is 96 dpi (96 / 0.0254 ≈ 3779.5), so the painter sees the same
    // resolution as a screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, document);
    return image;
}

Document packedCopy(const Document& document) {
    // The copy is flagged packed before the packer sees it, and each page is packed in place. The
    // tests expect the result to have empty items and a non-empty packed form.
    Document packed = document;
    packed.packed = true;
    PagePacker packer(packed);
    for (Page& page : packed.pages) packer.pack(page);
    return packed;
}

class PackedPages : public ::testing::Test {
protected:
    // Pins the creation date that the export writes, so that two exports can match byte for byte;
    // TearDown removes it again.
    void SetUp() override { qputenv("SOURCE_DATE_EPOCH", "1735129800"); }
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }
};

TEST_F(PackedPages, PrintAsTheyDidUnpackedInEveryLayout) {
    for (const char* name : {"flow", "centred", "columns"}) {
        SCOPED_TRACE(name);
        const bool flow = QLatin1String(name) == QLatin1String("flow");
        // Only the flow layout reads flows from a database; an empty path keeps the fixture's
        // default.
        LayoutFixture f(flow ? flowDatabasePath() : QString());
        f.setTickets(kTickets);
        TReport& report = flow                                              ? f.reports.flow.Qr5
                          : QLatin1String(name) == QLatin1String("centred") ? f.reports.centred.Qr3
                                                                            : f.reports.columns.Qr6;
        const Document plain = f.generate(report);
        ASSERT_FALSE(plain.pages.empty());
        const Document packed = packedCopy(plain);
        for (const Page& page : packed.pages) {
            EXPECT_TRUE(page.items.empty());
            EXPECT_FALSE(page.packed.empty());
        }
        // The packed document must give the same PDF bytes and, page by page, the same 96 dpi
        // pixels as the plain one.
        EXPECT_EQ(pdfOf(packed), pdfOf(plain));
        for (std::size_t i = 0; i < plain.pages.size(); ++i)
            EXPECT_EQ(painted(packed, packed.pages[i]), painted(plain, plain.pages[i])) << "page " << i + 1;
    }
}

// The generator packs each page as it completes when the document asks for it.
TEST_F(PackedPages, AGenerationIntoAPackedDocumentGivesTheSamePages) {
    LayoutFixture f;
    f.setTickets(kTickets);
    const Document plain = f.generate(f.reports.columns.Qr6);
    Document packed;
    packed.packed = true;
    // Here packing happens during generation rather than afterwards, and the result must match the
    // plain document's page count and PDF bytes.
    ASSERT_TRUE(f.reports.columns.Qr6.Generate(packed, nullptr));
    ASSERT_EQ(packed.pages.size(), plain.pages.size());
    EXPECT_TRUE(packed.packed);
    for (const Page& page : packed.pages) EXPECT_FALSE(page.packed.empty());
    EXPECT_EQ(pdfOf(packed), pdfOf(plain));
}

}  // namespace
}  // namespace brovik::layouts::test
