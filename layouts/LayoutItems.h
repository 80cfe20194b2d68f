/*
 * Describes printable items as constant data, so layouts can build their item tables at compile
 * time. An ItemSpec row holds the kind, box, font, alignment and sizing plus the data of its own
 * kind. The builder functions make a row in two steps: first what it prints, then, through
 * placed(), its name and box, so that one content can be placed in two layouts under different
 * names. addItems turns a table into items on a band, and its field texts read the datasets given
 * in ItemTables.
 */
#pragma once

#include "reports/PageModel.h"
#include "reports/ReportBand.h"

#include <QRgb>
#include <span>

namespace brovik::layouts {

using reports::LineStyle;
using reports::TextAlignment;
using reports::TReportBand;

// The ticket layouts describe their printable items as constant tables of these rows,
// in drawing order, with positions in millimetres from the band's top-left corner.
enum class ItemKind { Rectangle, VerticalLine, Image, Label, FieldText, ExpressionText };
// AutoWidth sets the text's autoSize, Wrap its wordWrap, and OneLine neither.
enum class ItemSizing { AutoWidth, Wrap, OneLine };
// Which of the two ItemTables a field text reads; the other kinds ignore it.
enum class ItemSource { RxTalao, CdsRemessa };

// In millimetres; addItems multiplies each value by ten to get report units.
struct ItemBox {
    double left, top, width, height;  // mm
};

struct ItemFont {
    const char* face = nullptr;  // null: the report's font
    double points = 0;
    bool bold = false;
    // ARGB opaque black.
    QRgb color = 0xff000000;
};

// Each kind reads only its own fields: rectangles read fill, lines lineStyle, labels font,
// alignment, sizing and text as caption, field texts those plus source, field and mask,
// expressions text as the expression, and images only name and box.
struct ItemSpec {
    const char* name = nullptr;
    ItemKind kind = ItemKind::Rectangle;
    ItemBox box = {};
    ItemFont font = {};
    TextAlignment alignment = TextAlignment::Left;
    ItemSizing sizing = ItemSizing::OneLine;
    ItemSource source = ItemSource::RxTalao;
    const char16_t* text = u"";  // caption or expression
    const char* field = "";
    const char* mask = "";
    QRgb fill = 0xffffffff;  // rectangles
    LineStyle lineStyle = LineStyle::Solid;
};

inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kButtonFace = 0xffd4d0c8;  // the classic button-face grey
inline constexpr QRgb kMaroon = 0xff800000;
inline constexpr bool kBold = true, kRegular = false;
// A null face: texts with this font keep the report's font.
inline constexpr ItemFont kReportFont = {};

// Short names for the tables' columns.
inline constexpr TextAlignment kLeft = TextAlignment::Left, kRight = TextAlignment::Right,
                               kCentre = TextAlignment::Center;
inline constexpr ItemSizing kAutoWidth = ItemSizing::AutoWidth, kWrap = ItemSizing::Wrap,
                            kOneLine = ItemSizing::OneLine;
inline constexpr ItemSource kTalao = ItemSource::RxTalao, kCds = ItemSource::CdsRemessa;

// Colour defaults to opaque black, as in ItemFont.
constexpr ItemFont font(const char* face, double points, bool bold, QRgb color = 0xff000000) {
    return {face, points, bold, color};
}
// What an item prints, before a name and a box place it.
constexpr ItemSpec rectangle(QRgb fill) { return {.kind = ItemKind::Rectangle, .fill = fill}; }
constexpr ItemSpec verticalLine(LineStyle style) { return {.kind = ItemKind::VerticalLine, .lineStyle = style}; }
constexpr ItemSpec image() { return {.kind = ItemKind::Image}; }
constexpr ItemSpec label(ItemFont f, TextAlignment a, ItemSizing s, const char16_t* caption) {
    return {.kind = ItemKind::Label, .font = f, .alignment = a, .sizing = s, .text = caption};
}
constexpr ItemSpec field(ItemFont f, TextAlignment a, ItemSizing s, ItemSource source, const char* fieldName,
                         const char* mask) {
    return {.kind = ItemKind::FieldText,
            .font = f,
            .alignment = a,
            .sizing = s,
            .source = source,
            .field = fieldName,
            .mask = mask};
}
constexpr ItemSpec expression(ItemFont f, TextAlignment a, ItemSizing s, const char16_t* expr) {
    return {.kind = ItemKind::ExpressionText, .font = f, .alignment = a, .sizing = s, .text = expr};
}

// Takes the content row by value and returns it with name and box filled in, leaving everything
// else as the content builder set it.
constexpr ItemSpec placed(const char* name, ItemBox box, ItemSpec item) {
    item.name = name;
    item.box = box;
    return item;
}
constexpr ItemSpec rectangle(const char* name, ItemBox box, QRgb fill) { return placed(name, box, rectangle(fill)); }
constexpr ItemSpec verticalLine(const char* name, ItemBox box, LineStyle style) {
    return placed(name, box, verticalLine(style));
}
constexpr ItemSpec image(const char* name, ItemBox box) { return placed(name, box, image()); }
constexpr ItemSpec label(const char* name, ItemBox box, ItemFont f, TextAlignment a, ItemSizing s,
                         const char16_t* caption) {
    return placed(name, box, label(f, a, s, caption));
}
constexpr ItemSpec field(const char* name, ItemBox box, ItemFont f, TextAlignment a, ItemSizing s, ItemSource source,
                         const char* fieldName, const char* mask) {
    return placed(name, box, field(f, a, s, source, fieldName, mask));
}
constexpr ItemSpec expression(const char* name, ItemBox box, ItemFont f, TextAlignment a, ItemSizing s,
                              const char16_t* expr) {
    return placed(name, box, expression(f, a, s, expr));
}

// The tables field texts read.
struct ItemTables {
    // Either may be null; each field text of that source gets the pointer as it is.
    dataset::Dataset* RxTalao = nullptr;
    dataset::Dataset* CdsRemessa = nullptr;
};

// Adds the items of a table to a band, in table order.
void addItems(TReportBand& band, std::span<const ItemSpec> specs, const ItemTables& tables);

}  // namespace brovik::layouts
