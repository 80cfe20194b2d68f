#include "reports/LineRoom.h"

#include <algorithm>

namespace brovik::reports {
namespace {

// The white a text moved off a line keeps from it: less than between two texts, as the
// strips that lines part are narrow; still a few dots on the coarsest printer.
constexpr double kLineGap = 3;

QRectF areaOf(const UnitRect& r) { return QRectF(r.x, r.y, r.w, r.h); }

bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// White on the paper leaves no ink: the layouts outline their rectangles in it.
bool inks(QRgb color) { return qAlpha(color) != 0 && (color & 0xffffffu) != 0xffffffu; }

bool isVertical(const QRectF& line) { return line.height() >= line.width(); }

// What is left of `area` on the larger side of every line through it.
QRectF openRoom(const QRectF& area, std::span<const QRectF> lines) {
    QRectF room = area;
    for (const QRectF& line : lines) {
        if (!overlaps(line, room)) continue;
        if (isVertical(line) && line.center().x() < room.center().x()) room.setLeft(line.right() + kLineGap);
        else if (isVertical(line)) room.setRight(line.left() - kLineGap);
        else if (line.center().y() < room.center().y()) room.setTop(line.bottom() + kLineGap);
        else room.setBottom(line.top() - kLineGap);
        if (room.width() <= 0 || room.height() <= 0) return {};
    }
    return room;
}

// The part of the open room in which a text keeps its place in `area`: a centred text its
// centre, the others the edge they are aligned to. Empty when the lines took that edge.
QRectF alignedRoom(const QRectF& area, const QRectF& open, TextAlignment alignment) {
    QRectF room = open;
    switch (alignment) {
    case TextAlignment::Center: {
        const double centre = area.center().x();
        const double half = std::min(centre - open.left(), open.right() - centre);
        if (half <= 0) return {};
        room.setLeft(centre - half);
        room.setRight(centre + half);
        return room;
    }
    case TextAlignment::Left: return open.left() > area.left() ? QRectF() : room;
    case TextAlignment::Right: return open.right() < area.right() ? QRectF() : room;
    }
    return room;
}

}  // namespace

std::vector<QRectF> printedLines(const Page& page, std::size_t from) {
    std::vector<QRectF> lines;
    for (std::size_t i = from; i < page.items.size(); ++i) {
        const Primitive& item = page.items[i];
        if (const auto* line = std::get_if<LineRun>(&item); line && inks(line->color)) {
            lines.push_back(QRectF(QPointF(line->x1, line->y1), QPointF(line->x2, line->y2)).normalized());
        } else if (const auto* strip = std::get_if<StripRun>(&item); strip && inks(strip->color)) {
            lines.push_back(areaOf(strip->box));
        } else if (const auto* shape = std::get_if<ShapeRun>(&item); shape && inks(shape->pen)) {
            const QRectF r = areaOf(shape->box);
            lines.insert(lines.end(), {QRectF(r.topLeft(), r.bottomLeft()), QRectF(r.topRight(), r.bottomRight()),
                                       QRectF(r.topLeft(), r.topRight()), QRectF(r.bottomLeft(), r.bottomRight())});
        }
    }
    return lines;
}

bool crossesAny(const QRectF& ink, std::span<const QRectF> lines) {
    return !ink.isEmpty() &&
           std::any_of(lines.begin(), lines.end(), [&](const QRectF& line) { return overlaps(ink, line); });
}

ClearedText layoutClear(const TextBlock& block, const QRectF& area, std::span<const QRectF> lines, FontCache& fonts,
                        Page& page) {
    const QRectF open = openRoom(area, lines);
    if (open.isEmpty()) return {block, {}};
    TextBlock inRoom = block;
    // The room is all there is: an auto-sized text no longer grows, but keeps its paragraphs.
    inRoom.format.wordWrap = block.format.wordWrap || (block.format.autoSize && block.text.contains(u'\r'));
    inRoom.format.autoSize = false;
    // Words are broken only when no room shows them whole.
    TextBlock wholeWords = inRoom;
    if (wholeWords.format.wrapStyle == WrapStyle::AtSpaces) wholeWords.format.wrapStyle = WrapStyle::WholeWords;
    const QRectF aligned = alignedRoom(area, open, block.format.alignment);
    for (const QRectF& room : {aligned == open ? QRectF() : aligned, open}) {
        if (room.isEmpty()) continue;
        wholeWords.box = room;
        if (const std::optional<QRectF> extent = layoutShrunk(wholeWords, fonts, page)) return {wholeWords, *extent};
    }
    inRoom.box = open;
    const QRectF extent = layoutText(inRoom, fonts, page);
    return {inRoom, extent};
}

}  // namespace brovik::reports
