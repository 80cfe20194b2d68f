#include "TicketLayoutFixture.h"

#include "support/TestDatabase.h"
#include "tickets/TicketPrinting.h"
#include "tickets/TicketSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brovik::layouts::test {
namespace {

// White on the paper leaves no ink.
bool inks(QRgb color) {
    return qAlpha(color) != 0 && qRgb(qRed(color), qGreen(color), qBlue(color)) != qRgb(255, 255, 255);
}

// The printed lines of a page: lines, frame edges and the outlines of rectangles, each as
// the area its ink covers (a one-pixel line as an area without width).
std::vector<QRectF> linesOf(const Page& page) {
    std::vector<QRectF> out;
    const auto rect = [](const UnitRect& r) { return QRectF(r.x, r.y, r.w, r.h); };
    for (const Primitive& item : page.items) {
        if (const auto* line = std::get_if<LineRun>(&item); line && inks(line->color))
            out.push_back(QRectF(QPointF(line->x1, line->y1), QPointF(line->x2, line->y2)).normalized());
        if (const auto* strip = std::get_if<StripRun>(&item); strip && inks(strip->color))
            out.push_back(rect(strip->box));
        if (const auto* shape = std::get_if<ShapeRun>(&item); shape && inks(shape->pen)) {
            const QRectF r = rect(shape->box);
            out.push_back(QRectF(r.topLeft(), r.bottomLeft()));
            out.push_back(QRectF(r.topRight(), r.bottomRight()));
            out.push_back(QRectF(r.topLeft(), r.topRight()));
            out.push_back(QRectF(r.bottomLeft(), r.bottomRight()));
        }
    }
    return out;
}

bool crosses(const QRectF& ink, const QRectF& line) {
    return ink.left() < line.right() && line.left() < ink.right() && ink.top() < line.bottom() &&
           line.top() < ink.bottom();
}

QString mm(double units) { return QString::number(units / 10, 'f', 2); }

// Every word of a document whose glyphs' ink runs across a printed line of its page, one
// sentence each. The ink is measured with the fonts the document prints with.
QStringList wordsAcrossLines(const Document& document) {
    FontCache fonts;
    for (std::size_t i = 0; i < document.fonts.size(); ++i) {
        const QFont& f = document.fonts[i];
        if (fonts.indexOf(FontSpec{f.family(), f.pointSizeF(), f.bold()}) != int(i))
            return {"the document's fonts repeat"};
    }
    QStringList found;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        const std::vector<QRectF> lines = linesOf(page);
        for (const TextRun* run : runsOf<TextRun>(page)) {
            const QRectF box(run->box.x, run->box.y, run->box.w, run->box.h);
            for (qsizetype start = 0; start < run->text.size();) {
                qsizetype end = run->text.indexOf(u' ', start);
                if (end < 0) end = run->text.size();
                const QString word = run->text.mid(start, end - start);
                QRectF ink = fonts.ink(run->font, word)
                                 .translated(run->x + fonts.width(run->font, run->text.left(start)), run->baseline);
                if (run->clip) ink &= box;
                for (const QRectF& line : lines)
                    if (!word.isEmpty() && crosses(ink, line))
                        found << QStringLiteral(
                                     "page %1: \"%2\" (%3 to %4 mm) across the line at %5 to %6 mm, %7 to %8 mm down")
                                     .arg(p + 1)
                                     .arg(word, mm(ink.left()), mm(ink.right()), mm(line.left()), mm(line.right()),
                                          mm(line.top()), mm(line.bottom()));
                start = end + 1;
            }
        }
    }
    return found;
}

// The demo batch as the program prints it, in each layout.
TEST(InkOverLines, TheDemoBatchPrintsNoWordAcrossALine) {
    static brovik::test::TestDatabase demo(QStringLiteral("ink-demo"), {QStringLiteral("db/demo.sql")});
    config::AliasSettings settings;
    settings.mv = demo.path();
    for (const tickets::Layout layout : {tickets::Layout::Flow, tickets::Layout::Centred, tickets::Layout::Columns}) {
        tickets::TicketSession session(settings);
        tickets::TicketOptions options;
        options.batchText = QStringLiteral("128700");
        options.layout = layout;
        const tickets::TicketRunResult result = session.run.execute(options);
        ASSERT_EQ(result.tickets, 30);
        const FixedBarcodePanel panel = tickets::barcodeSettingsOf(options);
        tickets::TicketPrinting printing(session, panel);
        const Document document = printing.prepare(result).Generate().document;
        ASSERT_FALSE(document.pages.empty());
        EXPECT_EQ(wordsAcrossLines(document).join(u'\n').toStdString(), "") << "layout " << int(layout);
    }
}

// Flows whose step names are as long as the flow query reads them, in one word or many.
TEST(InkOverLines, LongStepNamesPrintNoWordAcrossALine) {
    static brovik::test::TestDatabase db(QStringLiteral("ink-long-steps"),
                                         {QStringLiteral("tests/layouts/fixtures/long_steps.sql")});
    LayoutFixture f(db.path());
    f.setTickets({{.controle = 15230, .modelo = "1", .stubs = 1}, {.controle = 15231, .modelo = "2", .stubs = 1}});
    const Document document = f.generate(f.reports.flow.Qr5);
    ASSERT_FALSE(document.pages.empty());
    EXPECT_EQ(wordsAcrossLines(document).join(u'\n').toStdString(), "");
}

// The check itself: a word laid across a line is found, one beside it is not.
TEST(InkOverLines, FindsTheWordWhoseInkCrossesALine) {
    FontCache fonts;
    Document document;
    const int font = fonts.indexOf(FontSpec{QStringLiteral("Arial Narrow"), 5, true});
    document.fonts = fonts.fonts();
    Page page;
    const double wordEnd = 100 + fonts.ink(font, QStringLiteral("MONTAR")).right();
    page.items.emplace_back(LineRun{float(wordEnd - 2), 0, float(wordEnd - 2), 100});
    page.items.emplace_back(LineRun{float(wordEnd + 2), 0, float(wordEnd + 2), 100});
    page.items.emplace_back(TextRun{QStringLiteral("MONTAR BICO"), 100, 50, {100, 40, 200, 20}, quint16(font)});
    document.pages.push_back(page);
    const QStringList found = wordsAcrossLines(document);
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.front().contains(QStringLiteral("\"MONTAR\""))) << found.front().toStdString();
}

}  // namespace
}  // namespace brovik::layouts::test
