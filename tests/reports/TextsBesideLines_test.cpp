#include "ReportFixtures.h"
#include "reports/BandTexts.h"
#include "reports/TextLayout.h"

#include <gtest/gtest.h>

namespace brovik::reports::test {
namespace {

constexpr QRgb kBlack = 0xff000000;

// Texts of one band beside its printed lines.
class TextsBesideLines : public ::testing::Test {
protected:
    FontCache fonts;
    BandTexts texts;
    Page page;

    TextFormat format(double points, TextAlignment alignment, bool wrap) {
        TextFormat f;
        f.font = fonts.indexOf(FontSpec{QStringLiteral("Arial Narrow"), points, true});
        f.alignment = alignment;
        f.wordWrap = wrap;
        return f;
    }
    void line(double x, double top, double bottom) {
        page.items.emplace_back(LineRun{float(x), float(top), float(x), float(bottom), kBlack, LineStyle::DashDot});
    }
    void place(const QString& text, const TextFormat& f, const QRectF& box) {
        const std::size_t first = page.items.size();
        TextBlock block{text, f, box};
        const QRectF extent = layoutText(block, fonts, page);
        texts.add(std::move(block), first, page.items.size(), extent);
    }
    std::vector<const TextRun*> runs() const { return runsOf<TextRun>(page); }
    QRectF ink(const TextRun& r) const { return fonts.ink(r.font, r.text).translated(r.x, r.baseline); }
    double centre(const TextRun& r) const { return r.x + fonts.width(r.font, r.text) / 2; }
    QStringList lines() const {
        QStringList out;
        for (const TextRun* r : runs()) out << r->text;
        return out;
    }
    // What a page prints of its texts: text, place and size.
    struct Printed {
        QString text;
        float x, baseline;
        double points;
        bool operator==(const Printed&) const = default;
    };
    std::vector<Printed> printed() const {
        std::vector<Printed> out;
        for (const TextRun* r : runs()) out.push_back({r->text, r->x, r->baseline, fonts.points(r->font)});
        return out;
    }
};

// The flow row's middle strip: a centred, wrapping 5-pt step name whose box a dash-dot
// line crosses 0.75 mm from its left edge.
TEST_F(TextsBesideLines, StepNamesInTheFlowStripKeepClearOfItsDashDotLine) {
    const QRectF box(367.1, 1.7, 102.5, 147.2);
    const double dashDot = 374.55;
    const double room = (dashDot + 3 + box.right()) / 2;  // the centre of what the line leaves, 0.3 mm off it
    struct Case {
        const char* name;
        QStringList lines;
        double centre;  // of every line; 0: not checked
    };
    const Case cases[] = {
        {"ETAPA 01", {"ETAPA 01"}, box.center().x()},  // clears the line: as designed
        {"MONTAR BICO", {"MONTAR", "BICO"}, box.center().x()},
        // Wider than the line leaves about the box's centre: centred in the room beside it.
        {"CALCANHAR", {"CALCANHAR"}, room},
        {"MONTAR LADO E CALCANHAR", {"MONTAR", "LADO E", "CALCANHAR"}, room},
        // Wider than the room beside the line: broken between characters within it.
        {"ENTRETELAR", {}, 0},
    };
    for (const Case& c : cases) {
        page = {};
        texts.clear();
        line(dashDot, 1.7, 152.2);
        place(QString::fromUtf8(c.name), format(5, TextAlignment::Center, true), box);
        texts.separate(page, fonts);
        ASSERT_FALSE(runs().empty()) << c.name;
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines(), c.lines) << c.name;
        }
        EXPECT_EQ(lines().join(QString()).remove(u' '), QString::fromUtf8(c.name).remove(u' '))
            << c.name << ": nothing cut";
        for (const TextRun* r : runs()) {
            EXPECT_EQ(fonts.points(r->font), 5) << c.name;
            EXPECT_GT(ink(*r).left(), dashDot) << c.name << ": " << r->text.toStdString();
            EXPECT_LE(ink(*r).right(), box.right()) << c.name << ": " << r->text.toStdString();
            if (c.centre != 0) {
                EXPECT_NEAR(centre(*r), c.centre, 0.01) << c.name << ": " << r->text.toStdString();
            }
        }
    }
}

TEST_F(TextsBesideLines, TextsThatClearTheLinesPrintAsDesigned) {
    struct Case {
        const char* what;
        QString text;
        TextFormat format;
        QRectF box;
        double lineX;  // 0: along the box's right edge
    };
    const QRectF wide(100, 0, 400, 40);
    const Case cases[] = {
        {"a line through the box that the ink clears", QStringLiteral("ETAPA"), format(9, TextAlignment::Center, false),
         wide, 150},
        {"a line along the box's edge, the text filling the box", QStringLiteral("COLEÇÃO"),
         format(9, TextAlignment::Left, false),
         QRectF(100, 0, fonts.width(format(9, TextAlignment::Left, false).font, QStringLiteral("COLEÇÃO")), 40), 0},
        {"a line along the edge of a box whose word is broken to fit", QStringLiteral("ACABAMENTO"),
         format(5, TextAlignment::Center, true), QRectF(479.6, 1.7, 102.5, 147.2), 479.6},
    };
    for (const Case& c : cases) {
        page = {};
        texts.clear();
        place(c.text, c.format, c.box);
        line(c.lineX != 0 ? c.lineX : c.box.right(), c.box.top() - 10, c.box.bottom() + 10);
        const std::vector<Printed> before = printed();
        texts.separate(page, fonts);
        EXPECT_EQ(printed(), before) << c.what;
    }
}

// A text that would cross a line wraps where it may and then gets smaller, in half
// points, keeping the edge or centre it is aligned to.
TEST_F(TextsBesideLines, ATextAcrossALineWrapsThenGetsSmaller) {
    const QRectF box(100, 0, 400, 80);
    const QString remark = QStringLiteral("COLEÇÃO VERÃO");
    {
        SCOPED_TRACE("one line, left-aligned: smaller until it ends before the line");
        const TextFormat f = format(9, TextAlignment::Left, false);
        const double lineX = box.left() + fonts.width(f.font, remark) * 0.9;
        line(lineX, 0, 80);
        place(remark, f, box);
        texts.separate(page, fonts);
        ASSERT_EQ(runs().size(), 1u);
        const TextRun& r = *runs().front();
        EXPECT_EQ(r.text, remark);
        EXPECT_EQ(r.x, box.left());
        EXPECT_LT(ink(r).right(), lineX);
        const double points = fonts.points(r.font);
        EXPECT_LT(points, 9);
        EXPECT_GT(fonts.width(fonts.resized(f.font, points + kShrinkStep), remark), lineX - 3 - box.left())
            << "the largest half point that clears the line";
    }
    page = {};
    texts.clear();
    {
        SCOPED_TRACE("wrapping and centred: two lines at the declared size");
        const TextFormat f = format(9, TextAlignment::Center, true);
        const double lineX = box.center().x() - fonts.width(f.font, remark) / 2 + 5;
        line(lineX, 0, 80);
        place(remark, f, box);
        texts.separate(page, fonts);
        EXPECT_EQ(lines(), (QStringList{"COLEÇÃO", "VERÃO"}));
        for (const TextRun* r : runs()) {
            EXPECT_EQ(fonts.points(r->font), 9);
            EXPECT_NEAR(centre(*r), box.center().x(), 0.01);
            EXPECT_GT(ink(*r).left(), lineX);
        }
    }
}

// Frame edges and the outlines of rectangles are lines too, unless they print in the
// paper's white.
TEST_F(TextsBesideLines, FrameEdgesAndOutlinesCountWhenTheyPrint) {
    const TextFormat f = format(9, TextAlignment::Left, false);
    const QString caption = QStringLiteral("REM/OP");
    const QRectF box(8.3, 5, 105.8, 44.6);
    struct Case {
        const char* what;
        Primitive edge;
        bool moves;
    };
    const Case cases[] = {
        {"a black outline 0.8 mm into the caption's box", ShapeRun{{16.5, 0, 900, 300}, kBlack, 0xffffffff}, true},
        {"the same outline in white", ShapeRun{{16.5, 0, 900, 300}, 0xffffffff, 0xffffffff}, false},
        {"a band's bottom edge through the caption's lower part",
         StripRun{{0, 2 + float(fonts.ascent(f.font)), 900, 3.5f}, kBlack, false}, true},
    };
    for (const Case& c : cases) {
        page = {};
        texts.clear();
        page.items.push_back(c.edge);
        place(caption, f, box);
        const std::vector<Printed> before = printed();
        const QRectF inkBefore = ink(*runs().front());
        texts.separate(page, fonts);
        ASSERT_EQ(lines(), QStringList{caption}) << c.what;
        EXPECT_EQ(printed() != before, c.moves) << c.what;
        if (!c.moves) continue;
        const QRectF after = ink(*runs().front());
        if (const auto* shape = std::get_if<ShapeRun>(&c.edge)) {
            EXPECT_GT(after.left(), shape->box.x) << c.what;
        } else {
            EXPECT_LT(after.bottom(), std::get<StripRun>(c.edge).box.y) << c.what;
            EXPECT_GT(inkBefore.bottom(), std::get<StripRun>(c.edge).box.y) << c.what << ": the fixture crosses";
        }
    }
}

TEST_F(TextsBesideLines, WrappingAtWholeWordsLeavesAWideWordWhole) {
    TextFormat f = format(5, TextAlignment::Center, true);
    f.wrapStyle = WrapStyle::WholeWords;
    EXPECT_EQ(breakLines(QStringLiteral(" ENTRETELAR A"), f, 50, fonts), (QStringList{" ENTRETELAR", "A"}));
    f.wrapStyle = WrapStyle::AtSpaces;
    EXPECT_FALSE(breakLines(QStringLiteral("ENTRETELAR A"), f, 50, fonts).contains(QStringLiteral("ENTRETELAR")));
}

}  // namespace
}  // namespace brovik::reports::test
