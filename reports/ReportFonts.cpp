/*
 * Maps declared font families to installed ones and measures fonts at a fixed 1200 dpi against an
 * offscreen one-pixel image, converting every result to report units. FontCache keeps one Entry
 * per distinct name, size and weight in entries_, with the matching QFont at the same index in
 * fonts_. indexOf and resized hand out those indices, and the other methods take them. Widths, ink
 * rectangles and per-character glyph data are memoised in mutable hashes inside each entry, so the
 * const measuring methods fill caches as they run. The text caches are emptied wholesale once they
 * reach their size limit.
 */
#include "reports/ReportFonts.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <utility>

namespace brovik::reports {
namespace {

// The layouts name Windows families; these are their metric-compatible stand-ins.
constexpr std::array<std::pair<const char*, const char*>, 3> kFamilies{{
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Courier New", "Liberation Mono"},
}};

constexpr int kMeasureDpi = 1200;
// Enough for every repeated text of a generation; unique ones (ticket numbers) would pile up.
constexpr qsizetype kCacheLimit = 4096;
// Report units are 0.1 mm, 254 to the inch, so one 1200-dpi pixel is 254 / 1200 ≈ 0.2117 units;
// pixel metrics are multiplied by this.
constexpr double kUnitsPerMeasurePixel = 254.0 / kMeasureDpi;

// Built once on first call as a function-local static; the image serves as the paint device whose
// resolution QFontMetricsF reads.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // QImage takes resolution in dots per metre: 1200 / 0.0254 ≈ 47244.09, rounded to 47244.
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont makeFont(const FontSpec& wanted) {
    // The declared family is swapped for its installed equivalent before the font is built, so the
    // metrics match the font that prints.
    QFont font(printingFamily(wanted.name));
    font.setPointSizeF(wanted.size);
    font.setBold(wanted.bold);
    // Unhinted outlines scale linearly, so widths measured here hold on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace

// Case-insensitive, so "arial" and "ARIAL" both become Liberation Sans; unknown names are returned
// unchanged.
QString printingFamily(const QString& name) {
    for (const auto& [declared, installed] : kFamilies)
        if (name.compare(QLatin1String(declared), Qt::CaseInsensitive) == 0) return QString::fromLatin1(installed);
    return name;
}

// Linear search; a match needs equal size (exact double comparison), weight and name. Color is not
// compared, so specs differing only in color share one index.
int FontCache::indexOf(const FontSpec& wanted) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.size == wanted.size && e.bold == wanted.bold && e.name == wanted.name) return int(i);
    }
    // On a miss the font is measured once. fonts_ is pushed in step with entries_, so an index
    // names the same font in both vectors.
    const QFont font = makeFont(wanted);
    QFontMetricsF metrics(font, &measureDevice());
    const double ascent = metrics.ascent() * kUnitsPerMeasurePixel;
    const double height = metrics.height() * kUnitsPerMeasurePixel;
    entries_.push_back(Entry{wanted.name, wanted.size, wanted.bold, std::move(metrics), ascent, height});
    fonts_.push_back(font);
    return int(entries_.size() - 1);
}

// The FontSpec copies the entry's name and weight before indexOf runs, which matters because
// indexOf may grow entries_. Repeated resizes to the same size reuse one entry.
int FontCache::resized(int font, double points) {
    const Entry& e = entries_[font];
    return indexOf(FontSpec{e.name, points, e.bold});
}

// Keyed by UTF-16 code unit; bounds and advance are measured for the character alone, unshaped.
// Unlike the text caches, this hash is never cleared.
FontCache::Glyph FontCache::glyph(const Entry& entry, QChar c) const {
    if (auto it = entry.glyphs.constFind(c.unicode()); it != entry.glyphs.constEnd()) return *it;
    const QRectF r = entry.metrics.boundingRect(c);
    return *entry.glyphs.insert(c.unicode(),
                                Glyph{QRectF(r.topLeft() * kUnitsPerMeasurePixel, r.size() * kUnitsPerMeasurePixel),
                                      entry.metrics.horizontalAdvance(c) * kUnitsPerMeasurePixel});
}

QRectF FontCache::ink(int font, const QString& text) const {
    const Entry& entry = entries_[font];
    if (auto it = entry.inks.constFind(text); it != entry.inks.constEnd()) return *it;
    // At kCacheLimit the whole cache is dropped before adding, bounding memory at the cost of
    // remeasuring repeated texts.
    if (entry.inks.size() >= kCacheLimit) entry.inks.clear();
    return *entry.inks.insert(text, measureInk(font, text));
}

QRectF FontCache::measureInk(int font, const QString& text) const {
    const Entry& entry = entries_[font];
    qsizetype first = 0, last = text.size() - 1;
    while (first <= last && text[first].isSpace()) ++first;
    while (last >= first && text[last].isSpace()) --last;
    // Leading and trailing whitespace carries no ink; an empty or all-space text gives an empty
    // rectangle.
    if (first > last) return {};
    // Starting at 0 keeps the baseline inside the vertical range: glyph inks spanning -7 to -1
    // give top -7 and bottom 0.
    double top = 0, bottom = 0;
    for (qsizetype i = first; i <= last; ++i) {
        const QRectF g = glyph(entry, text[i]).ink;
        top = std::min(top, g.top());
        bottom = std::max(bottom, g.bottom());
    }
    const double leading = first > 0 ? width(font, text.left(first)) : 0;
    // When nothing trails, width(font, text) is asked for the whole text so it hits the same cache
    // entry as an ordinary width query.
    const double throughLast = last + 1 == text.size() ? width(font, text) : width(font, text.left(last + 1));
    const Glyph lastGlyph = glyph(entry, text[last]);
    const double left = leading + glyph(entry, text[first]).ink.left();
    // Back off the last glyph's advance, then add its ink right: throughLast 120, advance 10, ink
    // right 9 gives 119.
    const double right = throughLast - lastGlyph.advance + lastGlyph.ink.right();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double FontCache::width(int font, const QString& text, QString* stored) const {
    const Entry& entry = entries_[font];
    // On a hit, *stored receives the hash's own key, so the caller holds the cache's shared string
    // instead of its own copy.
    if (auto it = entry.widths.constFind(text); it != entry.widths.constEnd()) {
        if (stored) *stored = it.key();
        return *it;
    }
    if (entry.widths.size() >= kCacheLimit) entry.widths.clear();
    const double w = entry.metrics.horizontalAdvance(text) * kUnitsPerMeasurePixel;
    entry.widths.insert(text, w);
    if (stored) *stored = text;
    return w;
}

}  // namespace brovik::reports
