#pragma once

#include "reports/PageModel.h"
#include "reports/ReportFonts.h"
#include "reports/TextLayout.h"

#include <QRectF>
#include <cstddef>
#include <span>
#include <vector>

namespace brovik::reports {

// The printed lines and frame edges among page.items[from, end), and the outlines of its
// rectangles, as the areas their ink covers: a one-pixel line is an area without width.
// Lines in the paper's white are left out.
std::vector<QRectF> printedLines(const Page& page, std::size_t from);

// Whether ink runs across a line; ink that only meets its edge does not.
bool crossesAny(const QRectF& ink, std::span<const QRectF> lines);

// A text laid out again clear of lines, and the block it was laid out as.
struct ClearedText {
    TextBlock block;  // its box narrowed to the room the lines leave
    QRectF extent;
};

// Lays a text whose ink crossed a line out in the room that the lines through `area` (its
// box and wherever its lines reached) leave it: first where it keeps its alignment in its
// box, wrapped at spaces, then smaller in half points; a text that does not fit there even
// at the smallest size goes into the larger room beside the line, aligned in it. Only a
// text whose words do not fit even there has them broken or is cut, as in its box.
// Appends nothing when the lines leave no room.
ClearedText layoutClear(const TextBlock& block, const QRectF& area, std::span<const QRectF> lines, FontCache& fonts,
                        Page& page);

}  // namespace brovik::reports
