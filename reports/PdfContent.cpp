/*
 * Turns a page's primitives into a PDF content stream. PdfContent::page sets a matrix so that
 * coordinates are 1200-dpi pixels measured downwards from the paper's top-left corner. It then
 * visits every primitive with one PageWriter, which appends operators to a single PdfBytes buffer.
 * PageWriter keeps a GraphicsState of the colours, font and size already written, so repeated
 * values are skipped, and resets it to a snapshot at each Q. Texts are shaped through the shared
 * ShapedTextCache, and fonts and pictures get their resource names from PdfFonts and PdfImages.
 * The first error ends the page with an empty result.
 */
#include "reports/PdfContent.h"

#include "reports/PdfFonts.h"
#include "reports/PdfImages.h"

#include <QGlyphRun>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>

namespace brovik::reports {
namespace {

// The formula takes 254 report units to the inch, so 254 units become 1200 pixels and one unit is
// about 4.72 pixels.
constexpr double kUnitsToPixels = PdfContent::kPdfContentDpi / 254.0;
// Dash, gap, dot, gap of a one-pixel dash-dot pen at 96 pixels per inch, in report units.
constexpr std::array<double, 4> kDashDot = {4 * kUnitsPerImagePixel, 2 * kUnitsPerImagePixel, 1 * kUnitsPerImagePixel,
                                            2 * kUnitsPerImagePixel};
// Glyphs whose baselines differ by less than this (in pixels) share a line of text.
constexpr double kSameBaseline = 0.005;
// Shaped positions come in 64ths of a pixel; a glyph this close (in pixels) to where the
// font's widths put it needs no adjustment, and the error never builds up past it.
constexpr double kNegligibleShift = 0.02;

// What the content stream has set so far, so that nothing is set twice.
struct GraphicsState {
    // Empty until the stream sets a colour, so the first fillColour or strokeColour call writes
    // its operator.
    std::optional<QRgb> fill, stroke;
    const PdfFont* font = nullptr;
    double size = 0;
};

QRectF pixels(const UnitRect& r) {
    return QRectF(r.x * kUnitsToPixels, r.y * kUnitsToPixels, r.w * kUnitsToPixels, r.h * kUnitsToPixels);
}

// One writer per page: std::visit picks the overload for each primitive kind, and all output goes
// to out_ until page() takes it. Errors are kept in error_ rather than thrown, and page() checks
// error_ after every primitive.
class PageWriter {
public:
    PageWriter(const Document& document, PdfFonts& fonts, PdfImages& images, ShapedTextCache& shapes,
               const DotGrid& grid)
        : document_(document), fonts_(fonts), images_(images), shapes_(shapes), grid_(grid) {}

    // Shapes the text with the document font at the run's index, then writes one BT/ET text
    // object. Shaped glyph positions are offsets from the origin, whose y is the baseline less the
    // shaped ascent. Empty shaping or a colour with zero alpha writes nothing.
    void operator()(const TextRun& run) {
        const ShapedText& shaped = shapes_.shape(run.font, document_.fonts[run.font], run.text);
        if (shaped.runs.isEmpty() || qAlpha(run.color) == 0) return;
        fillColour(run.color);
        // Taken after the colour is set and before clipTo's q, so restore brings back a state that
        // still holds this fill colour, as the reader's Q does.
        const GraphicsState saved = state_;
        if (run.clip) clipTo(pixels(run.box));
        out_.raw("BT\n");
        const QPointF origin(run.x * kUnitsToPixels, run.baseline * kUnitsToPixels - shaped.ascent);
        for (const QGlyphRun& glyphs : shaped.runs) {
            if (!showGlyphs(glyphs, origin, run.text)) return;
        }
        out_.raw("ET\n");
        if (run.clip) restore(saved);
    }

    void operator()(const FillRun& run) {
        if (qAlpha(run.color) == 0) return;
        fillColour(run.color);
        rect(pixels(run.box)).raw("f\n");
    }

    // Zero alpha in both pen and brush writes nothing. When both are visible, B fills and strokes
    // the rectangle; otherwise f fills it or S strokes it.
    void operator()(const ShapeRun& run) {
        const bool filled = qAlpha(run.brush) != 0, outlined = qAlpha(run.pen) != 0;
        if (filled) fillColour(run.brush);
        if (outlined) strokeColour(run.pen);
        if (filled || outlined) rect(pixels(run.box)).raw(filled && outlined ? "B\n" : filled ? "f\n" : "S\n");
    }

    void operator()(const LineRun& run) {
        if (qAlpha(run.color) == 0) return;
        strokeColour(run.color);
        // Endpoints stay in report units, so the dash lengths, also in report units, are measured
        // along the line before scaling.
        const QPointF from(run.x1, run.y1), to(run.x2, run.y2);
        if (run.style == LineStyle::Solid) {
            segment(from * kUnitsToPixels, to * kUnitsToPixels).raw("S\n");
            return;
        }
        // Dash by dash, as the painter draws it: the pattern stays the one of a 96-dpi pixel.
        const QPointF along = to - from;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0) return;
        // Clamped to the line's length, so the last dash ends at `to` instead of running past it.
        const auto point = [&](double at) { return (from + along * (std::min(at, length) / length)) * kUnitsToPixels; };
        double at = 0;
        for (std::size_t i = 0; at < length; at += kDashDot[i], i = (i + 1) % kDashDot.size())
            if (i % 2 == 0) segment(point(at), point(at + kDashDot[i]));
        // All the dashes form one path, stroked once.
        out_.raw("S\n");
    }

    void operator()(const StripRun& run) {
        if (qAlpha(run.color) == 0) return;
        QRectF r = pixels(run.box);
        // A strip thinner than a device pixel would vanish on coarse devices.
        if (run.vertical) r.setWidth(std::max(r.width(), 1.0));
        else r.setTop(std::min(r.top(), r.bottom() - 1.0));
        fillColour(run.color);
        rect(r).raw("f\n");
    }

    void operator()(const BarcodeRun& run) {
        // The whole clip area is filled with the space colour first, and the grid-snapped bars are
        // painted over it.
        fillColour(run.space);
        rect(pixels(run.clip)).raw("f\n");
        const std::vector<QRectF> bars = snappedBars(run, grid_);
        if (bars.empty()) return;
        fillColour(run.bar);
        const QRectF& first = bars.front();
        // Exact comparison is enough, because the snapped bars share the grid's values.
        const bool level = std::all_of(bars.begin(), bars.end(), [&](const QRectF& bar) {
            return bar.top() == first.top() && bar.height() == first.height();
        });
        if (!level) {
            for (const QRectF& bar : bars) rect(bar);
            out_.raw("f\n");
            return;
        }
        // Bars of one height and top, the common case, drawn in a system where they are
        // one unit high: half the numbers of a page.
        out_.raw("q 1 0 0 ").number(first.height()).raw(" 0 ").number(first.top()).raw(" cm\n");
        for (const QRectF& bar : bars) out_.number(bar.x()).raw(" 0 ").number(bar.width()).raw(" 1 re\n");
        out_.raw("f Q\n");
    }

    void operator()(const ImageRun& run) {
        // A picture's size comes from its pixel count times kUnitsPerImagePixel. An empty name
        // from PdfImages records an error, and page() then stops.
        if (run.image.isNull()) return;
        const QString name = images_.nameOf(run.image);
        if (name.isEmpty()) return fail(QStringLiteral("cannot write a picture"));
        const QRectF target(run.x * kUnitsToPixels, run.y * kUnitsToPixels,
                            run.image.width() * kUnitsPerImagePixel * kUnitsToPixels,
                            run.image.height() * kUnitsPerImagePixel * kUnitsToPixels);
        const QRectF clip = pixels(run.clip);
        const GraphicsState saved = state_;
        // A target wholly inside the clip needs no clipping path, only the q that the restore
        // below pairs with.
        if (clip.contains(target)) out_.raw("q\n");
        else clipTo(clip);
        // The unit square's top is the picture's first row; y grows downwards here.
        out_.number(target.width()).raw(" 0 0 ").number(-target.height()).raw(' ').number(target.x()).raw(' ');
        out_.number(target.bottom()).raw(" cm/").raw(name.toStdString()).raw(" Do\n");
        restore(saved);
    }

    PdfBytes& out() { return out_; }
    const QString& error() const { return error_; }

private:
    // A null font means fontOf has set error_; the caller then stops the text. The glyph ids and
    // the run's text are passed to PdfFonts::use before any glyph is shown. Tf is written only
    // when the font or pixel size differs from the last one set.
    bool showGlyphs(const QGlyphRun& glyphs, QPointF origin, const QString& text) {
        const QRawFont raw = glyphs.rawFont();
        PdfFont* font = fonts_.fontOf(raw, &error_);
        if (!font) return false;
        const QList<quint32> ids = glyphs.glyphIndexes();
        const QList<QPointF> positions = glyphs.positions();
        PdfFonts::use(*font, raw, ids, text);
        const double size = raw.pixelSize();
        if (font != state_.font || size != state_.size) {
            out_.raw('/').raw(font->resource.toStdString()).raw(' ').number(size, 3).raw(" Tf\n");
            state_.font = font;
            state_.size = size;
        }
        // showLine returns the index after the last glyph it wrote, so this loop writes one TJ per
        // baseline.
        for (qsizetype i = 0; i < ids.size();) i = showLine(*font, size, ids, positions, origin, i);
        return true;
    }

    // Glyphs from `first` on one baseline in one TJ; the index of the first one left.
    qsizetype showLine(const PdfFont& font, double size, const QList<quint32>& ids, const QList<QPointF>& positions,
                       QPointF origin, qsizetype first) {
        const double y = origin.y() + positions[first].y();
        double pen = origin.x() + positions[first].x();
        // The page matrix already flips y downwards, so the text matrix flips it back; without
        // this, glyphs would be drawn upside down.
        out_.raw("1 0 0 -1 ").number(pen).raw(' ').number(y).raw(" Tm[");
        bool inString = false;
        qsizetype i = first;
        // Stops at the end of the run or at the first glyph whose baseline lies kSameBaseline or
        // more away.
        for (; i < ids.size() && std::abs(origin.y() + positions[i].y() - y) < kSameBaseline; ++i) {
            // Moves the pen from where the font's widths leave it to where the shaping put the glyph.
            const double shift = pen - origin.x() - positions[i].x();
            // TJ numbers are thousandths of the text size, and a positive number moves the pen
            // left. If the pen is 0.3 px past the glyph at size 60, the shift gives 0.3·1000/60 =
            // 5.0, which moves the pen back 5·60/1000 = 0.3 px. Because the pen follows the
            // rounded value, each later shift also corrects the rounding left over from earlier
            // glyphs.
            const double adjust = std::abs(shift) < kNegligibleShift ? 0 : std::round(shift * 1000 / size * 10) / 10;
            if (adjust != 0) {
                // A number cannot sit inside a hex string, so the string is closed here and
                // reopened for the next glyph.
                if (inString) out_.raw('>');
                out_.number(adjust, 1);
                inString = false;
                pen -= adjust * size / 1000;
            }
            if (!inString) out_.raw('<');
            inString = true;
            out_.hex16(std::uint16_t(ids[i]));
            // The pen advances by the font's own width, which is where the reader will place the
            // next glyph if no adjustment is made.
            pen += font.width(std::uint16_t(ids[i])) * size / 1000;
        }
        if (inString) out_.raw('>');
        out_.raw("]TJ\n");
        return i;
    }

    void fillColour(QRgb colour) {
        // Alpha is forced to opaque before comparing, so colours that differ only in alpha count
        // as one state.
        colour |= 0xff000000;
        if (state_.fill == colour) return;
        state_.fill = colour;
        // Equal channels use the one-number grey operator: 0x808080 writes "0.502 g".
        components(colour).raw(isGrey(colour) ? " g\n" : " rg\n");
    }
    void strokeColour(QRgb colour) {
        colour |= 0xff000000;
        if (state_.stroke == colour) return;
        state_.stroke = colour;
        components(colour).raw(isGrey(colour) ? " G\n" : " RG\n");
    }
    static bool isGrey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }
    PdfBytes& components(QRgb c) {
        out_.number(qRed(c) / 255.0, 3);
        if (!isGrey(c)) out_.raw(' ').number(qGreen(c) / 255.0, 3).raw(' ').number(qBlue(c) / 255.0, 3);
        return out_;
    }

    PdfBytes& rect(const QRectF& r) {
        return out_.number(r.x())
            .raw(' ')
            .number(r.y())
            .raw(' ')
            .number(r.width())
            .raw(' ')
            .number(r.height())
            .raw(" re\n");
    }
    PdfBytes& segment(QPointF from, QPointF to) {
        out_.number(from.x()).raw(' ').number(from.y()).raw(" m ");
        return out_.number(to.x()).raw(' ').number(to.y()).raw(" l\n");
    }
    void clipTo(const QRectF& r) {
        // The q comes before the clip, so restore's Q removes the clip again.
        out_.raw("q\n");
        rect(r).raw("W n\n");
    }
    void restore(const GraphicsState& saved) {
        out_.raw("Q\n");
        // Resets to the snapshot taken before the q, matching what Q restores in the reader.
        state_ = saved;
    }
    void fail(const QString& why) {
        // Only the first failure is kept.
        if (error_.isEmpty()) error_ = why;
    }

    const Document& document_;
    PdfFonts& fonts_;
    PdfImages& images_;
    ShapedTextCache& shapes_;
    const DotGrid& grid_;
    PdfBytes out_;
    GraphicsState state_;
    QString error_;
};

// A 1×1 image that carries only the resolution: 1200 dpi is about 47244 dots per metre. Text is
// shaped for it as the output device.
QImage resolutionOnly() {
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMetre = qRound(PdfContent::kPdfContentDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

}  // namespace

PdfContent::PdfContent(const Document& document, PdfFonts& fonts, PdfImages& images, int barDotsPerInch)
    : document_(document),
      fonts_(fonts),
      images_(images),
      device_(resolutionOnly()),
      shapes_(&device_),
      grid_(DotGrid::of(QTransform::fromScale(kUnitsToPixels, kUnitsToPixels), barDotsPerInch)) {}

std::string PdfContent::page(const Page& page, double pageHeight, QString* error) {
    PageWriter writer(document_, fonts_, images_, shapes_, grid_);
    // Pixels from the top-left corner, and lines one device pixel wide whatever the scale.
    writer.out().number(72.0 / kPdfContentDpi, 4).raw(" 0 0 ").number(-72.0 / kPdfContentDpi, 4).raw(" 0 ");
    writer.out().number(pageHeight, 3).raw(" cm\n0 w\n");
    for (const Primitive& item : page.items) {
        std::visit(writer, item);
        // Stops at the first primitive that sets an error and drops the partial stream.
        if (!writer.error().isEmpty()) {
            if (error) *error = writer.error();
            return {};
        }
    }
    return writer.out().take();
}

}  // namespace brovik::reports
