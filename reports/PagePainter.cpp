/*
 * Replays a page's primitives onto a QPainter, turning report units into painter coordinates by
 * the device's logical dpi over 254. paint() saves the painter, sets its render hints, builds a
 * Replay visitor for the device and visits each primitive that itemsOf yields, unpacking a packed
 * page into a local vector first. Text is drawn from glyph runs shaped once per font index and
 * text in a ShapedTextCache kept by the PagePainter. Barcode bars are snapped to the device's dot
 * grid in device space and mapped back, and dash-dot lines are drawn dash by dash in paper units
 * so their pattern does not depend on the device.
 */
#include "reports/PagePainter.h"

#include "reports/PackedPage.h"
#include "reports/SnappedBars.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace brovik::reports {
namespace {

// Dash, gap, dot, gap of a one-pixel dash-dot pen at 96 pixels per inch, in report units.
constexpr std::array<double, 4> kDashDot = {4 * kUnitsPerImagePixel, 2 * kUnitsPerImagePixel, 1 * kUnitsPerImagePixel,
                                            2 * kUnitsPerImagePixel};
// An even count keeps every even index a dash and every odd one a gap on each pass through the
// pattern.
static_assert(kDashDot.size() % 2 == 0, "dashes and gaps alternate");

class Replay {
public:
    Replay(QPainter& painter, const Document& document, ShapedTextCache& shapes, int barDotsPerInch)
        : p_(painter), document_(document), shapes_(shapes) {
        const QPaintDevice* device = painter.device();
        // At 300 logical dpi sx_ is about 1.18, so 254 units, one inch, become 300 painter units.
        sx_ = device->logicalDpiX() / 254.0;
        sy_ = device->logicalDpiY() / 254.0;
        // Bars are snapped in device pixels; this inverse brings them back into the painter's
        // coordinates for drawing.
        toLogical_ = painter.deviceTransform().inverted();
        grid_ = DotGrid::of(QTransform::fromScale(sx_, sy_) * painter.deviceTransform(), barDotsPerInch);
    }

    void operator()(const TextRun& run) {
        p_.setPen(QColor::fromRgba(run.color));
        // Only a text marked wider than its box is clipped; save and restore keep the clip from
        // reaching later primitives.
        if (run.clip) {
            p_.save();
            p_.setClipRect(map(run.box));
            drawText(run);
            p_.restore();
        } else {
            drawText(run);
        }
    }

    void operator()(const FillRun& run) { p_.fillRect(map(run.box), QColor::fromRgba(run.color)); }

    void operator()(const ShapeRun& run) {
        // A pen width of 0 is Qt's cosmetic pen, one device pixel at any scale.
        p_.setPen(QPen(QColor::fromRgba(run.pen), 0));
        p_.setBrush(QColor::fromRgba(run.brush));
        p_.drawRect(map(run.box));
        // Reset so a later primitive that draws with the default brush does not fill with this
        // one.
        p_.setBrush(Qt::NoBrush);
    }

    void operator()(const LineRun& run) {
        p_.setPen(QPen(QColor::fromRgba(run.color), 0));
        const QPointF from(run.x1, run.y1), to(run.x2, run.y2);
        if (run.style == LineStyle::Solid) {
            p_.drawLine(scaled(from), scaled(to));
            return;
        }
        // Drawn dash by dash: a device's own dash pattern is counted in its pixels, which on
        // a 1200-dpi PDF makes the gaps too fine to print.
        const QPointF along = to - from;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0) return;
        // Positions past the end are clamped, so a dash that would overrun stops at the line's
        // end.
        const auto point = [&](double at) { return scaled(from + along * (std::min(at, length) / length)); };
        double at = 0;
        // For a 20-unit line the dash runs 0 to about 10.6, the dot about 15.9 to 18.5, and the
        // next dash would start at about 23.8, past the end, so the loop stops.
        for (std::size_t i = 0; at < length; at += kDashDot[i], i = (i + 1) % kDashDot.size())
            if (i % 2 == 0) p_.drawLine(point(at), point(at + kDashDot[i]));
    }

    void operator()(const BarcodeRun& run) {
        // The whole box is filled with the space colour first and the bars drawn over it, so the
        // picture is opaque.
        p_.fillRect(map(run.clip), QColor::fromRgba(run.space));
        std::vector<QRectF> bars = snappedBars(run, grid_);
        for (QRectF& bar : bars) bar = toLogical_.mapRect(bar);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor::fromRgba(run.bar));
        p_.drawRects(bars.data(), int(bars.size()));
        p_.setBrush(Qt::NoBrush);
    }

    void operator()(const StripRun& run) {
        QRectF r = map(run.box);
        // A strip thinner than a device pixel would vanish on coarse devices.
        if (run.vertical) r.setWidth(std::max(r.width(), 1.0));
        else r.setTop(std::min(r.top(), r.bottom() - 1.0));
        p_.fillRect(r, QColor::fromRgba(run.color));
    }

    void operator()(const ImageRun& run) {
        const QRectF target(run.x * sx_, run.y * sy_, run.image.width() * kUnitsPerImagePixel * sx_,
                            run.image.height() * kUnitsPerImagePixel * sy_);
        const QRectF clip = map(run.clip);
        // The clip is set only when the picture reaches past its box, and restored right after.
        if (clip.contains(target)) {
            p_.drawImage(target, run.image);
            return;
        }
        p_.save();
        p_.setClipRect(clip);
        p_.drawImage(target, run.image);
        p_.restore();
    }

private:
    void drawText(const TextRun& run) {
        const ShapedText& shaped = shapes_.shape(run.font, document_.fonts[run.font], run.text);
        // The scaled baseline minus the shaped ascent gives the origin from which the glyph runs
        // are drawn.
        const QPointF origin(run.x * sx_, run.baseline * sy_ - shaped.ascent);
        for (const QGlyphRun& glyphs : shaped.runs) p_.drawGlyphRun(origin, glyphs);
    }

    QRectF map(const UnitRect& r) const { return QRectF(r.x * sx_, r.y * sy_, r.w * sx_, r.h * sy_); }
    QPointF scaled(QPointF units) const { return QPointF(units.x() * sx_, units.y() * sy_); }

    QPainter& p_;
    const Document& document_;
    ShapedTextCache& shapes_;
    double sx_ = 1, sy_ = 1;
    QTransform toLogical_;
    DotGrid grid_;
};

}  // namespace

PagePainter::PagePainter(QPainter& painter, const Document& document, int barDotsPerInch)
    : painter_(painter), document_(document), shapes_(painter.device()), barDotsPerInch_(barDotsPerInch) {}

void PagePainter::paint(const Page& page) {
    // Saved and restored so the hints set here do not outlast the page for the caller.
    painter_.save();
    // Bitmaps keep hard pixel edges: bars must not blur at any resolution...
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // ...nor pick up JPEG noise on their way into a PDF.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    Replay replay(painter_, document_, shapes_, barDotsPerInch_);
    // Scratch for a packed page; itemsOf returns a reference into it that is used only within this
    // loop.
    std::vector<Primitive> unpacked;
    for (const Primitive& item : itemsOf(page, document_, unpacked)) std::visit(replay, item);
    painter_.restore();
}

void paintPage(QPainter& painter, const Page& page, const Document& document) {
    // A new PagePainter per call starts with an empty shape cache; painting many pages through one
    // PagePainter reuses its cache.
    PagePainter(painter, document).paint(page);
}

}  // namespace brovik::reports
