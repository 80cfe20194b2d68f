#include "reports/TextLayout.h"

#include <algorithm>
#include <limits>

namespace brovik::reports {
namespace {

// Measured widths carry rounding noise; a text this close to the box still fits.
constexpr double kFitTolerance = 0.01;

// The largest n in [least, most] for which `fits(n)` holds, `fits` holding up to some n
// and not beyond, and holding for `least`. Galloping from `least` keeps every measured
// text within twice the answer, so a long text costs no more than its fitting start.
template <class Fits>
qsizetype lastFitting(qsizetype least, qsizetype most, const Fits& fits) {
    qsizetype good = least, bad = most + 1;
    for (qsizetype step = 1; good + step <= most; step *= 2) {
        if (!fits(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

// The longest prefix of `text` from `start` that fits `width`, breaking between
// characters; at least one character so a line always advances.
qsizetype fitCharacters(const QString& text, qsizetype start, double width, int font, const FontCache& fonts) {
    return lastFitting(start + 1, text.size(), [&](qsizetype end) {
        return fonts.width(font, text.mid(start, end - start)) <= width + kFitTolerance;
    });
}

void breakAnywhere(const QString& text, double width, int font, const FontCache& fonts, qsizetype maxLines,
                   QStringList& lines) {
    qsizetype start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        const qsizetype end = fitCharacters(text, start, width, font, fonts);
        lines.append(text.mid(start, end - start));
        start = end;
    }
}

// The end of the word after `pos`, with the spaces before it.
qsizetype wordEnd(const QString& text, qsizetype pos) {
    while (pos < text.size() && text[pos] == u' ') ++pos;
    while (pos < text.size() && text[pos] != u' ') ++pos;
    return pos;
}

// More characters than this cannot fit `width`: no glyph is narrower than the narrowest of
// the text, and kerning never takes back half a width. Unbounded when a glyph has no width.
qsizetype mostCharacters(const QString& text, double width, int font, const FontCache& fonts) {
    double narrowest = std::numeric_limits<double>::max();
    for (const QChar c : text) narrowest = std::min(narrowest, fonts.advance(font, c));
    if (narrowest <= 0) return std::numeric_limits<qsizetype>::max();
    return qsizetype(2 * (width + kFitTolerance) / narrowest) + 2;
}

void breakAtSpaces(const QString& text, double width, int font, WrapStyle style, const FontCache& fonts,
                   qsizetype maxLines, QStringList& lines) {
    const qsizetype most = mostCharacters(text, width, font, fonts);
    qsizetype start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        // Greedily take whole words while the line (without trailing spaces) fits.
        qsizetype lineEnd = -1;
        qsizetype pos = start;
        while (pos < text.size()) {
            const qsizetype end = wordEnd(text, pos);
            if (end - start > most || fonts.width(font, text.mid(start, end - start)) > width + kFitTolerance) break;
            lineEnd = end;
            pos = end;
        }
        if (lineEnd < 0 && style == WrapStyle::WholeWords) lineEnd = wordEnd(text, start);
        if (lineEnd < 0) lineEnd = fitCharacters(text, start, width, font, fonts);  // one word wider than the item
        lines.append(text.mid(start, lineEnd - start));
        start = lineEnd;
        while (start < text.size() && text[start] == u' ') ++start;
    }
}

void breakParagraph(const QString& paragraph, const TextFormat& format, double width, const FontCache& fonts,
                    qsizetype maxLines, QStringList& lines) {
    if (paragraph.isEmpty() || format.autoSize || fonts.width(format.font, paragraph) <= width + kFitTolerance) {
        lines.append(paragraph);
        return;
    }
    if (format.wrapStyle == WrapStyle::Anywhere) breakAnywhere(paragraph, width, format.font, fonts, maxLines, lines);
    else breakAtSpaces(paragraph, width, format.font, format.wrapStyle, fonts, maxLines, lines);
}

double alignedX(TextAlignment alignment, const QRectF& box, double lineWidth) {
    switch (alignment) {
    case TextAlignment::Right: return box.right() - lineWidth;
    case TextAlignment::Center: return box.left() + (box.width() - lineWidth) / 2;
    case TextAlignment::Left: break;
    }
    return box.left();
}

QRectF autoSizedBox(const QRectF& box, TextAlignment alignment, double textWidth) {
    QRectF sized = box;
    sized.setWidth(textWidth);
    if (alignment == TextAlignment::Right) sized.moveRight(box.right());
    else if (alignment == TextAlignment::Center) sized.moveLeft(box.center().x() - textWidth / 2);
    return sized;
}

}  // namespace

QStringList breakLines(const QString& text, const TextFormat& format, double width, const FontCache& fonts,
                       qsizetype maxLines) {
    if (!format.wordWrap && !format.autoSize) maxLines = std::min<qsizetype>(maxLines, 1);
    QString plain = text;
    plain.remove(u'\n');
    QStringList lines;
    for (const QString& paragraph : plain.split(u'\r')) {
        if (lines.size() >= maxLines) break;
        breakParagraph(paragraph, format, width, fonts, maxLines, lines);
    }
    return lines;
}

namespace {

// The lines of a text at one size, and their widths.
struct Lines {
    QStringList lines;
    std::vector<double> widths;
};

Lines linesAt(const TextBlock& block, int font, const FontCache& fonts) {
    TextFormat format = block.format;
    format.font = font;
    // One line more than the box holds tells that the text does not show whole.
    const auto held = qsizetype((block.box.height() + kFitTolerance) / fonts.lineHeight(font));
    Lines out{breakLines(block.text, format, block.box.width(), fonts, held + 1), {}};
    out.widths.reserve(out.lines.size());
    for (const QString& line : out.lines) out.widths.push_back(fonts.width(font, line));
    return out;
}

// The text up to its first carriage return: all that a one-line item shows.
QString firstParagraph(const QString& text) {
    QString plain = text.section(u'\r', 0, 0);
    plain.remove(u'\n');
    return plain;
}

bool oneLine(const TextFormat& format) { return !format.wordWrap && !format.autoSize; }

// Every line drawn, none wider than the box and, for one line, the whole first line.
bool showsWhole(const Lines& laid, const TextBlock& block, int font, const FontCache& fonts) {
    if (double(laid.lines.size()) * fonts.lineHeight(font) > block.box.height() + kFitTolerance) return false;
    if (block.format.autoSize) return true;
    if (oneLine(block.format) && laid.lines.front() != firstParagraph(block.text)) return false;
    return std::all_of(laid.widths.begin(), laid.widths.end(),
                       [&](double w) { return w <= block.box.width() + kFitTolerance; });
}

// A smaller single line keeps the baseline of the declared size, so that it still stands
// on the line of its neighbours; several lines stack from the item's top.
double firstBaseline(const TextBlock& block, int font, qsizetype lineCount, const FontCache& fonts) {
    const int declared = block.format.font;
    if (font != declared && lineCount == 1 && fonts.lineHeight(declared) <= block.box.height() + kFitTolerance)
        return block.box.top() + fonts.ascent(declared);
    return block.box.top() + fonts.ascent(font);
}

// Where laid-out runs go, and the area their lines take, from each line's start to its end.
struct Output {
    Page& page;
    QRectF extent = {};
};

void addRun(const QString& line, double width, double baseline, int font, const TextFormat& format, const QRectF& area,
            const FontCache& fonts, Output& out) {
    TextRun run;
    run.text = line;
    run.x = float(alignedX(format.alignment, area, width));
    run.baseline = float(baseline);
    run.box = UnitRect::from(area);
    run.font = quint16(font);
    run.clip = width > area.width() + kFitTolerance;
    run.color = format.color;
    out.extent |= QRectF(run.x, baseline - fonts.ascent(font), width, fonts.lineHeight(font));
    out.page.items.emplace_back(std::move(run));
}

void addLines(const Lines& laid, const TextBlock& block, int font, const FontCache& fonts, Output& out) {
    QRectF area = block.box;
    if (block.format.autoSize)
        area =
            autoSizedBox(block.box, block.format.alignment, *std::max_element(laid.widths.begin(), laid.widths.end()));
    const double lineHeight = fonts.lineHeight(font);
    const double baseline = firstBaseline(block, font, laid.lines.size(), fonts);
    for (qsizetype i = 0; i < laid.lines.size(); ++i) {
        if ((double(i) + 1) * lineHeight > area.height() + kFitTolerance) break;
        if (!laid.lines[i].isEmpty())
            addRun(laid.lines[i], laid.widths[i], baseline + double(i) * lineHeight, font, block.format, area, fonts,
                   out);
    }
}

// Lays the text out in `font` when that shows it whole.
bool layoutWhole(const TextBlock& block, int font, FontCache& fonts, Output& out) {
    const QString& text = block.text;
    // Most items hold one line that fits: no breaking needed.
    if (!text.contains(u'\r') && !text.contains(u'\n') &&
        fonts.lineHeight(font) <= block.box.height() + kFitTolerance) {
        QString stored;
        const double width = fonts.width(font, text, &stored);
        if (block.format.autoSize || width <= block.box.width() + kFitTolerance) {
            const QRectF area =
                block.format.autoSize ? autoSizedBox(block.box, block.format.alignment, width) : block.box;
            addRun(stored, width, firstBaseline(block, font, 1, fonts), font, block.format, area, fonts, out);
            return true;
        }
    }
    const Lines laid = linesAt(block, font, fonts);
    if (!showsWhole(laid, block, font, fonts)) return false;
    addLines(laid, block, font, fonts, out);
    return true;
}

// The longest start of `text` that, followed by an ellipsis, fits `width`.
QString elided(const QString& text, double width, int font, const FontCache& fonts) {
    const QString ellipsis(QChar(0x2026));
    const auto candidate = [&](qsizetype keep) {
        QString start = text.left(keep);
        while (start.endsWith(u' ')) start.chop(1);
        return start + ellipsis;
    };
    const auto fits = [&](qsizetype keep) { return fonts.width(font, candidate(keep)) <= width + kFitTolerance; };
    if (text.isEmpty() || !fits(1)) return ellipsis;
    return candidate(lastFitting(1, text.size(), fits));
}

void cutTo(const TextBlock& block, const QRectF& room, FontCache& fonts, Output& out) {
    const int declared = block.format.font;
    const int font = fonts.points(declared) > kSmallestPoints ? fonts.resized(declared, kSmallestPoints) : declared;
    TextBlock cut = block;
    cut.box = room;
    cut.format.autoSize = false;  // the room is all there is
    const bool single = oneLine(block.format) || block.format.autoSize;
    Lines laid = linesAt(cut, font, fonts);
    const qsizetype shown =
        std::min(laid.lines.size(), qsizetype((room.height() + kFitTolerance) / fonts.lineHeight(font)));
    if (shown == 0) return;
    const bool dropped = laid.lines.size() > shown || (single && laid.lines.front() != firstParagraph(block.text));
    laid.lines.resize(shown);
    laid.widths.resize(shown);
    QString& last = laid.lines.back();
    if (dropped || laid.widths.back() > room.width() + kFitTolerance) {
        last = elided(single ? firstParagraph(block.text) : last + u' ', room.width(), font, fonts);
        laid.widths.back() = fonts.width(font, last);
    }
    for (qsizetype i = 0; i + 1 < shown; ++i)
        if (laid.widths[i] > room.width() + kFitTolerance) {
            laid.lines[i] = elided(laid.lines[i], room.width(), font, fonts);
            laid.widths[i] = fonts.width(font, laid.lines[i]);
        }
    addLines(laid, cut, font, fonts, out);
}

}  // namespace

std::optional<QRectF> layoutShrunk(const TextBlock& block, FontCache& fonts, Page& page, double largest) {
    Output out{page};
    if (block.text.isEmpty()) return out.extent;
    const int declared = block.format.font;
    const double declaredPoints = fonts.points(declared);
    if (largest <= 0 || largest >= declaredPoints) {
        if (layoutWhole(block, declared, fonts, out)) return out.extent;
        largest = declaredPoints - kShrinkStep;
    }
    for (double points = largest; points >= kSmallestPoints; points -= kShrinkStep)
        if (layoutWhole(block, fonts.resized(declared, points), fonts, out)) return out.extent;
    return std::nullopt;
}

QRectF layoutText(const TextBlock& block, FontCache& fonts, Page& page, double largest) {
    if (const std::optional<QRectF> whole = layoutShrunk(block, fonts, page, largest)) return *whole;
    Output out{page};
    cutTo(block, block.box, fonts, out);
    return out.extent;
}

QRectF layoutCut(const TextBlock& block, const QRectF& room, FontCache& fonts, Page& page) {
    Output out{page};
    if (!block.text.isEmpty()) cutTo(block, room, fonts, out);
    return out.extent;
}

}  // namespace brovik::reports
