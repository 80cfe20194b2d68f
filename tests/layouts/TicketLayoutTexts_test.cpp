/*
 * Checks that long quantity, colour and customer values print whole on a ticket stub in each of
 * the three layouts in kLayouts. Each check builds a one-ticket document through generate, finds
 * the value's single text run with onlyRun, and measures its ink with Qt font metrics at 1200 dpi,
 * scaled into report units and placed at the run's position. That ink is compared with the run's
 * box, with neighbouring runs, or with the next larger font size. The last test exports each
 * document to PDF and checks that the words read back from page 1 sit where the page model put
 * them.
 */
#include "TicketLayoutFixture.h"

#include "reports/PdfExport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace brovik::layouts::test {
namespace {

// Values as long as the schema allows, printed beside each other on the stub's last line:
// a colour whose description has 20 characters, and a customer of 20.
const QString kLongModel = QStringLiteral("70001");
const QString kLongColour = QStringLiteral("8-VERMELHO ÂMBAR ESCUR");
const QString kLongCustomer = QStringLiteral("CALÇADOS MARIA WANDA");
// The colour run's text is model, " / " and colour together, so onlyRun finds the colour only
// while a layout prints these as one run.
const QString kModelAndColour = kLongModel + QStringLiteral(" / ") + kLongColour;

// One row per layout: report selects the report object inside a fixture, needsFlowDatabase chooses
// between the flow database path and an empty one, and printsCustomer false means no customer run
// is looked for.
struct Layout {
    const char* name;
    std::function<TReport&(LayoutFixture&)> report;
    bool needsFlowDatabase;
    bool printsCustomer;
};

const Layout kLayouts[] = {
    {"flow", [](LayoutFixture& f) -> TReport& { return f.reports.flow.Qr5; }, true, false},
    {"centred", [](LayoutFixture& f) -> TReport& { return f.reports.centred.Qr3; }, false, true},
    {"columns", [](LayoutFixture& f) -> TReport& { return f.reports.columns.Qr6; }, false, true},
};

Document generate(const Layout& layout, const TicketSpec& ticket) {
    // A new fixture per call, so no state carries over between layouts or cases.
    LayoutFixture f(layout.needsFlowDatabase ? flowDatabasePath() : QString());
    f.setTickets({ticket});
    return f.generate(layout.report(f));
}

// Fonts measured at 1200 dpi, in report units.
constexpr double kUnitsPerDot = 254.0 / 1200;
QFontMetricsF metricsOf(const QFont& font) {
    // Built once on the first call, as a 1×1 image whose resolution is set to 1200 dpi (about
    // 47244 dots per metre), so the metrics come back in 1200-dpi dots.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device);
}

// The ink of a run as the font draws it, measured on the shaped text rather than as the
// engine estimates it.
QRectF drawnInk(const Document& doc, const TextRun& run) {
    const QRectF r = metricsOf(doc.fonts[run.font]).tightBoundingRect(run.text);
    // tightBoundingRect measures from the baseline origin, with the top usually negative. After
    // scaling, the rect is moved to (run.x, run.baseline). For example, a top-left of (0, −100)
    // dots becomes (0, −21.2) units above the baseline.
    return QRectF(r.topLeft() * kUnitsPerDot, r.size() * kUnitsPerDot).translated(run.x, run.baseline);
}

double pointsOf(const Document& doc, const TextRun& run) { return doc.fonts[run.font].pointSizeF(); }

// Resizes a copy so the document's own font table is left unchanged.
double advance(const QFont& font, double points, const QString& text) {
    QFont sized = font;
    sized.setPointSizeF(points);
    return metricsOf(sized).horizontalAdvance(text) * kUnitsPerDot;
}

// Throws instead of failing an expectation because callers need a reference back. Zero runs
// (missing or split) and two or more runs both count as failure, and gtest reports the exception
// as a test failure.
const TextRun& onlyRun(const Page& page, const QString& text, const char* layout) {
    const auto runs = textRuns(page, text);
    if (runs.size() != 1)
        throw std::runtime_error(std::string(layout) + ": " + text.toStdString() + " is not printed once, whole");
    return *runs.front();
}

TEST(TicketLayoutTexts, QuantitiesTooWideForTheQtdBoxPrintWholeAtTheLargestSizeThatFits) {
    struct Case {
        double quantity;
        const char* printed;
        bool shrinks;
    };
    // Quantities are printed with a decimal comma. "12,5" fits the box at 20 points; "1234,5" and
    // "12,3333" are too wide and must shrink.
    const Case cases[] = {{12.5, "12,5", false}, {1234.5, "1234,5", true}, {12.3333, "12,3333", true}};
    for (const Layout& layout : kLayouts)
        for (const Case& c : cases) {
            const Document doc = generate(layout, {.quantidade = c.quantity});
            const QString text = QString::fromLatin1(c.printed);
            const TextRun& run = onlyRun(doc.pages.at(0), text, layout.name);
            const QRectF qtdBox(run.box.x, run.box.y, run.box.w, run.box.h);
            // A width of 154.3 units identifies the run's box as the Qtd box.
            EXPECT_NEAR(qtdBox.width(), 154.3, 0.1) << layout.name << ": " << c.printed << " is not in the Qtd box";
            const double points = pointsOf(doc, run);
            const QRectF ink = drawnInk(doc, run);
            // The left, right and bottom of the ink are checked against the box; the top is not.
            EXPECT_GE(ink.left(), qtdBox.left()) << layout.name << ": " << c.printed;
            EXPECT_LE(ink.right(), qtdBox.right()) << layout.name << ": " << c.printed;
            EXPECT_LE(ink.bottom(), qtdBox.bottom()) << layout.name << ": " << c.printed;
            if (!c.shrinks) {
                EXPECT_EQ(points, 20) << layout.name << ": a quantity that fits keeps its size";
                continue;
            }
            EXPECT_LT(points, 20) << layout.name << ": " << c.printed;
            EXPECT_GE(points, kSmallestPoints) << layout.name << ": " << c.printed;
            EXPECT_EQ(std::fmod(points, kShrinkStep), 0) << layout.name << ": half points, " << points;
            // Checks that the chosen size is the largest that fits: one step larger, the advance
            // must exceed the box width. If 17 points were chosen, the text must be wider than
            // 154.3 units at 17 + kShrinkStep.
            EXPECT_GT(advance(doc.fonts[run.font], points + kShrinkStep, text), qtdBox.width())
                << layout.name << ": " << c.printed << " would fit half a point larger than " << points;
        }
}

TEST(TicketLayoutTexts, TheLongestColourAndCustomerPrintWholeWithoutTouching) {
    const TicketSpec ticket{.modelo = kLongModel, .cor = kLongColour, .cliente = kLongCustomer};
    for (const Layout& layout : kLayouts) {
        const Document doc = generate(layout, ticket);
        const Page& page = doc.pages.at(0);
        const TextRun& colour = onlyRun(page, kModelAndColour, layout.name);
        const QRectF colourInk = drawnInk(doc, colour);
        EXPECT_GE(pointsOf(doc, colour), kSmallestPoints) << layout.name;
        // Its caption on the same line fits and keeps its size.
        EXPECT_EQ(pointsOf(doc, onlyRun(page, QStringLiteral("Modelo/Cor"), layout.name)), 8) << layout.name;
        // The caption's ink must end before the colour's ink starts.
        EXPECT_LT(drawnInk(doc, onlyRun(page, QStringLiteral("Modelo/Cor"), layout.name)).right(), colourInk.left())
            << layout.name;
        if (!layout.printsCustomer) {
            // The flow layout's colour has a box of its own; it prints whole inside it.
            EXPECT_LT(pointsOf(doc, colour), 9) << layout.name;
            // With no customer beside it, the colour's ink must end inside its own box's right
            // edge.
            EXPECT_LE(colourInk.right(), colour.box.x + colour.box.w) << layout.name;
            continue;
        }
        const TextRun& customer = onlyRun(page, kLongCustomer, layout.name);
        const QRectF customerInk = drawnInk(doc, customer);
        // Report units are tenths of a millimetre here, so 5 units is the half millimetre in the
        // message.
        EXPECT_GT(customerInk.left() - colourInk.right(), 5)
            << layout.name << ": less than half a millimetre of white between colour and customer";
        // At least one of the pair must be printed below 9 or 8 points respectively.
        EXPECT_TRUE(pointsOf(doc, colour) < 9 || pointsOf(doc, customer) < 8) << layout.name;
    }
}

// On paper: the PDF of each layout shows the long values as whole words where the page
// model put them.
TEST(TicketLayoutTexts, ThePdfShowsTheLongValuesWhole) {
    QTemporaryDir dir;
    // A quantity of 1234.5 makes the quantity shrink in every layout, so the PDF shows it at a
    // reduced size.
    const TicketSpec ticket{.modelo = kLongModel, .cor = kLongColour, .cliente = kLongCustomer, .quantidade = 1234.5};
    for (const Layout& layout : kLayouts) {
        const Document doc = generate(layout, ticket);
        const QString pdf = dir.filePath(QString::fromLatin1(layout.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(exportPdf(doc, pdf));
        const auto words = pdfWords(pdf, 1);
        const TextRun& quantity = onlyRun(doc.pages.at(0), QStringLiteral("1234,5"), layout.name);
        ASSERT_EQ(words.count(QStringLiteral("1234,5")), 1u) << layout.name;
        const QRectF printed = words.find(QStringLiteral("1234,5"))->second;
        // The PDF word must start within 2 of the run's x and may end at most 1 past the box's
        // right edge.
        EXPECT_NEAR(printed.left(), quantity.x, 2) << layout.name;
        EXPECT_LE(printed.right(), quantity.box.x + quantity.box.w + 1) << layout.name << ": past the Qtd box";
        // "ESCUR" is the colour's last word, so finding it means the colour was not cut short.
        ASSERT_EQ(words.count(QStringLiteral("ESCUR")), 1u) << layout.name;
        if (!layout.printsCustomer) continue;
        ASSERT_EQ(words.count(QStringLiteral("CALÇADOS")), 1u) << layout.name;
        EXPECT_LT(words.find(QStringLiteral("ESCUR"))->second.right(),
                  words.find(QStringLiteral("CALÇADOS"))->second.left())
            << layout.name << ": the colour runs into the customer";
    }
}

}  // namespace
}  // namespace brovik::layouts::test
