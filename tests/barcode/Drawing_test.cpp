/*
 * Draws TBarcodeEncoder and TBarcodeControl into small RGB images and checks single pixels against
 * the module pattern. The canvas starts grey, so a painted white space can be told from a pixel
 * the drawing never touched. Most encoder tests use interleaved 2 of 5 at module 1, where a digit
 * pair is 18 pixels and start plus stop are 9. Control tests go through ticketStep, which sets
 * every property before drawing into a bitmap.
 */
#include "BarcodeTestSupport.h"
#include "barcode/EBarcodeError.h"
#include "barcode/TBarcodeControl.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace brovik::barcode;
using namespace brovik::barcode::test;
using enum TBarcodeType;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(128, 128, 128);  // background, to tell painted spaces from untouched pixels

QImage canvas(int w, int h, QRgb fill = kGrey) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The painter ends when it leaves scope, before the caller reads pixels.
void draw(TBarcodeEncoder& e, QImage& image) {
    QPainter painter(&image);
    e.DrawBarcode(painter);
}

TBarcodeEncoder ticketEncoder(const QString& text, int height = 50) {
    TBarcodeEncoder e = makeEncoder(bcCode_2_5_interleaved, text, 1, 3);
    e.SetHeight(height);
    return e;
}

// "12" is one pair: 4 start modules + 18 + 5 stop modules = 27 columns. Height 50 paints rows 0 to
// 50 inclusive, so row 51 stays grey.
TEST(BarcodeDrawing, InterleavedTwelveCoversColumns0To26AndRows0To50) {
    TBarcodeEncoder e = ticketEncoder("12");
    QImage image = canvas(40, 60);
    draw(e, image);
    const std::string modules = moduleString(e, e.Pattern());
    ASSERT_EQ(modules.size(), 27u);
    EXPECT_EQ(modules.front(), '1');
    EXPECT_EQ(modules.back(), '1');
    for (int x = 0; x < 27; ++x) {
        const QRgb expected = modules[x] == '1' ? kBlack : kWhite;
        EXPECT_EQ(image.pixel(x, 0), expected) << x;
        EXPECT_EQ(image.pixel(x, 50), expected) << x;
        EXPECT_EQ(image.pixel(x, 51), kGrey) << x;
    }
    // Nothing is drawn past the last bar in column 27.
    for (int y = 0; y < 60; ++y) EXPECT_EQ(image.pixel(27, y), kGrey) << y;
}

// Short bars start at row 0 and end at row 20, while the full bar reaches row 50.
TEST(BarcodeDrawing, ShortBarsHangFromTheTop) {
    TBarcodeEncoder e = makeEncoder(bcCodePostNet, "1");  // start bar full, then three short bars
    e.SetHeight(50);
    QImage image = canvas(60, 60);
    draw(e, image);
    EXPECT_EQ(image.pixel(0, 50), kBlack);  // full bar
    const int shortBar = 3;                 // after the full bar and its wide space
    EXPECT_EQ(image.pixel(shortBar, 0), kBlack);
    EXPECT_EQ(image.pixel(shortBar, 20), kBlack);
    EXPECT_EQ(image.pixel(shortBar, 21), kGrey);
}

// Bars written straight into the image match what the painter itself would fill, and a
// painter that cannot take the shortcut (a clip, a shared image) still gets every bar.
TEST(BarcodeDrawing, DirectFillMatchesThePainter) {
    struct Case {
        TBarcodeType type;
        const char* text;
        int left;
    };
    // A left of -5 puts the first bars off the canvas, so clipping at the edge is compared as
    // well.
    const Case cases[] = {{bcCode_2_5_interleaved, "15230012", 0},
                          {bcCodePostNet, "1234", 3},
                          {bcCode128B, "Ab-12", -5},
                          {bcCodeEAN13, "789001001", 20}};
    for (const Case& c : cases) {
        TBarcodeEncoder e = makeEncoder(c.type, QString::fromLatin1(c.text), 2, 3);
        e.SetHeight(30);
        e.SetLeft(c.left);
        e.SetColor(QColor(250, 250, 240));
        e.SetColorBar(QColor(10, 20, 90));
        QImage direct = canvas(220, 40);
        draw(e, direct);
        QImage clipped = canvas(220, 40);
        {
            QPainter painter(&clipped);
            // A clip rectangle keeps the painter from filling the image directly.
            painter.setClipRect(clipped.rect());
            e.DrawBarcode(painter);
        }
        EXPECT_EQ(direct, clipped) << c.text;
        QImage shared = canvas(220, 40);
        // before shares shared's pixel data. Drawing must detach shared, so before still equals a
        // fresh grey canvas.
        const QImage before = shared;
        draw(e, shared);
        EXPECT_EQ(shared, direct) << c.text;
        EXPECT_EQ(before, canvas(220, 40)) << c.text;
    }
}

// Ten digits make five pairs: 9 + 5·18 = 99 modules. Turned 90°, module i lands in row 99 - i, so
// the first module is at the bottom. Bars fill columns 0 to 50.
TEST(BarcodeDrawing, Angle90TurnsCounterClockwise) {
    TBarcodeEncoder e = ticketEncoder("1234567890");
    e.SetAngle(90);
    ASSERT_EQ(e.Width(), 99);
    QImage image = canvas(120, 120);
    draw(e, image);
    const std::string modules = moduleString(e, e.Pattern());
    for (int i = 0; i < 99; ++i) {
        const QRgb expected = modules[i] == '1' ? kBlack : kWhite;
        EXPECT_EQ(image.pixel(0, 99 - i), expected) << i;
        EXPECT_EQ(image.pixel(50, 99 - i), expected) << i;
        EXPECT_EQ(image.pixel(51, 99 - i), kGrey) << i;
    }
    EXPECT_EQ(image.pixel(0, 0), kGrey);
    EXPECT_EQ(image.pixel(0, 100), kGrey);
}

// Bars start at (5, 7): 27 columns reach x = 31, and 51 rows reach y = 57. The pixels just before
// and just after stay grey.
TEST(BarcodeDrawing, OriginShiftsTheBarcode) {
    TBarcodeEncoder e = ticketEncoder("12");
    e.SetLeft(5);
    e.SetTop(7);
    QImage image = canvas(40, 70);
    draw(e, image);
    EXPECT_EQ(image.pixel(4, 7), kGrey);
    EXPECT_EQ(image.pixel(5, 6), kGrey);
    EXPECT_EQ(image.pixel(5, 7), kBlack);
    EXPECT_EQ(image.pixel(31, 57), kBlack);
    EXPECT_EQ(image.pixel(32, 57), kGrey);
}

// The expected sizes are the half-up values rounded to even: 99.5 gives 100, 50.5 gives 50 and
// 100.5 gives 100.
TEST(BarcodeDrawing, CanvasSize) {
    TBarcodeEncoder e = ticketEncoder("1234567890");
    ASSERT_EQ(e.Width(), 99);
    EXPECT_EQ(e.CanvasWidth(), 100);  // 99.5 to even
    EXPECT_EQ(e.CanvasHeight(), 50);  // 50.5 to even
    TBarcodeEncoder hundred = makeEncoder(bcCode93, "ABCDEFG");
    hundred.SetHeight(50);
    ASSERT_EQ(hundred.Width(), 100);
    EXPECT_EQ(hundred.CanvasWidth(), 100);  // 100.5 to even
}

TEST(BarcodeDrawing, ColoursAndPainterStateRestored) {
    TBarcodeEncoder e = ticketEncoder("12");
    e.SetColor(Qt::yellow);
    e.SetColorBar(Qt::blue);
    QImage image = canvas(40, 60);
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::red);
    e.DrawBarcode(painter);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::red));
    painter.end();
    // Column 0 is the start pattern's first bar and column 1 its first space, so they show
    // ColorBar and Color.
    EXPECT_EQ(image.pixel(0, 10), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixel(1, 10), QColor(Qt::yellow).rgb());
}

// The letter in "12x" makes drawing throw before any pixel changes.
TEST(BarcodeDrawing, FailureDrawsNothing) {
    TBarcodeEncoder e = ticketEncoder("12x");
    QImage image = canvas(40, 60);
    const QImage before = image;
    EXPECT_THROW(draw(e, image), EBarcodeError);
    EXPECT_EQ(image, before);
}

// Bounding rectangle of the reddish pixels (text is antialiased).
QRect extentOfRed(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100) r |= QRect(x, y, 1, 1);
        }
    return r;
}

TEST(BarcodeDrawing, HumanReadableText) {
    const QRgb red = qRgb(255, 0, 0);
    TBarcodeFont font;
    font.Name = "Liberation Sans";
    font.Color = QColor(red);
    struct Case {
        TBarcodeOption option;
        TShowTextPosition position;
        bool textBelowTop;
        bool textAboveTop;
    };
    const Case cases[] = {
        {TBarcodeOption::bcoCode, TShowTextPosition::stpTopLeft, true, false},
        {TBarcodeOption::bcoCode, TShowTextPosition::stpBottomRight, true, false},
        {TBarcodeOption::bcoTyp, TShowTextPosition::stpTopLeft, false, true},  // font height -11 puts it 28 px above
        {TBarcodeOption::bcoBoth, TShowTextPosition::stpTopCenter, true, true},
    };
    for (const Case& c : cases) {
        // The trace number is option·10 + position, which tells the cases apart.
        SCOPED_TRACE(static_cast<int>(c.option) * 10 + static_cast<int>(c.position));
        TBarcodeEncoder e = ticketEncoder("1234567890");
        e.SetLeft(10);
        e.SetTop(40);
        e.SetShowTextFont(font);
        e.SetShowText(c.option);
        e.SetShowTextPosition(c.position);
        QImage image = canvas(130, 110);
        draw(e, image);
        const QRect text = extentOfRed(image);
        ASSERT_FALSE(text.isNull());
        // Text stays within the barcode's span, from x = 10 to 10 + 99.
        EXPECT_GE(text.left(), 10);
        EXPECT_LE(text.right(), 10 + 99);
        EXPECT_EQ(text.bottom() >= 40, c.textBelowTop);
        EXPECT_EQ(text.top() < 40, c.textAboveTop);
        // Bottom-right text lies below the bars and in the barcode's right part.
        if (c.position == TShowTextPosition::stpBottomRight) {
            EXPECT_GT(text.top(), 60);
            EXPECT_GT(text.left(), 40);
        }
    }
}

TEST(BarcodeControl, ConstructionGeometry) {
    TBarcodeControl control;
    EXPECT_EQ(control.encoder().Left(), 0);
    EXPECT_EQ(control.encoder().Top(), 0);
    EXPECT_EQ(control.encoder().Height(), 50);
    // An empty EAN-13 is 95 modules, and the integer division 200 / 95 gives module 2.
    EXPECT_EQ(control.Modul(), 2);  // 200 / 95, the empty EAN-13 at module 1
    EXPECT_EQ(control.BoundsRect(), QRect(0, 0, 200, 50));
}

// The ticket step: set symbology, ratio, module, text and placement, then draw into the bitmap.
void ticketStep(TBarcodeControl& control, QImage& bitmap, const QString& text) {
    // Bounds are inset by 10 pixels inside the bitmap.
    control.SetTyp(bcCode_2_5_interleaved);
    control.SetRatio(3);
    control.SetModul(1);
    control.SetText(text);
    control.SetBounds(10, 10, bitmap.width() - 20, bitmap.height() - 20);
    control.DrawBarcode(bitmap);
}

TEST(BarcodeControl, TicketStepFillsTheImageHeightFromTheTopLeft) {
    TBarcodeControl control;
    QImage low = canvas(405, 40, kWhite);
    ticketStep(control, low, "1523001");
    // The seven digits are stored with the leading zero interleaved 2 of 5 adds.
    EXPECT_EQ(control.Text(), "01523001");
    // The bars still begin at column 0 and cover all 40 rows, despite the 10-pixel inset given to
    // SetBounds.
    for (int y = 0; y < 40; ++y) EXPECT_EQ(low.pixel(0, y), kBlack) << y;
    EXPECT_EQ(low.pixel(80, 0), kBlack);  // last bar of 9 + 4 x 18 = 81 pixels
    EXPECT_EQ(low.pixel(81, 0), kWhite);

    QImage tall = canvas(405, 60, kWhite);
    ticketStep(control, tall, "15230012");
    // In the 60-pixel image the bars end at row 50.
    EXPECT_EQ(tall.pixel(0, 50), kBlack);
    EXPECT_EQ(tall.pixel(0, 51), kWhite);
}

TEST(BarcodeControl, NarrowerBarcodeLeavesTheWiderOneVisible) {
    TBarcodeControl control;
    QImage bitmap = canvas(405, 40, kWhite);
    // The bitmap is not cleared between draws, so columns 81 to 116 keep the 117-pixel barcode
    // after an 81-pixel one.
    ticketStep(control, bitmap, "12345670008");  // 012345670008: 9 + 6 x 18 = 117 pixels
    const QImage wide = bitmap.copy(81, 0, 36, 40);
    ticketStep(control, bitmap, "15230012");  // 81 pixels
    EXPECT_EQ(bitmap.copy(81, 0, 36, 40), wide);
    EXPECT_EQ(bitmap.pixel(116, 0), kBlack);
}

TEST(BarcodeControl, FailureIsAnExceptionWithTheMessage) {
    TBarcodeControl control;
    QImage bitmap = canvas(405, 40, kWhite);
    try {
        // The minus sign is rejected, and the exact message is checked. The white pixel afterwards
        // shows nothing was drawn.
        ticketStep(control, bitmap, "-15230012");
        FAIL() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Barcode must be numeric");
    }
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite);
}

TEST(BarcodeControl, PaintFitsTheControlAndRepaintsOnChange) {
    TBarcodeControl control;
    control.SetTyp(bcCode_2_5_interleaved);
    control.SetRatio(3);
    control.SetText("1234567890");  // 99 pixels at module 1
    control.SetBounds(0, 0, 200, 30);
    int repaints = 0;
    control.SetOnInvalidate([&] { ++repaints; });
    QImage image = canvas(200, 30);
    {
        QPainter painter(&image);
        control.Paint(painter);
    }
    // Paint fits the module to the bounds: 99 modules at module 2 are 198 pixels, and 2 · 200 /
    // 198 = 2. The height is taken from the bounds.
    EXPECT_EQ(control.Modul(), 2);  // 2 (from construction) x 200 / 198 = 2
    EXPECT_EQ(control.encoder().Height(), 30);
    EXPECT_EQ(image.pixel(199, 29), kWhite);  // background in Color, no grey left
    EXPECT_EQ(image.pixel(0, 29), kBlack);
    // Paint itself does not request a repaint. Only the text change after it fires the callback
    // once.
    EXPECT_EQ(repaints, 0);
    control.SetText("12");
    EXPECT_EQ(repaints, 1);
}

TEST(BarcodeControl, TransparentPaintLeavesTheBackground) {
    TBarcodeControl control;
    control.SetTyp(bcCode_2_5_interleaved);
    control.SetText("12");
    control.SetTransparent(true);
    QImage image = canvas(200, 50);
    QPainter painter(&image);
    control.Paint(painter);
    painter.end();
    // Transparent paint skips the background, so column 199, past the bars, stays grey.
    EXPECT_EQ(image.pixel(199, 10), kGrey);
}

}  // namespace
