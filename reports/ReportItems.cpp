/*
 * Prints report items: each turns its box, offset by the band's origin, into runs appended to the
 * page held by PrintContext. Text items take their string from text(), register their font with
 * the font cache, lay it out through layoutText and hand the runs they added to the band's text
 * list. Data-bound and expression texts format values through masks, and images print either as
 * precomputed barcode bars or as the visible part of their bitmap.
 */
#include "reports/ReportItems.h"

#include "dataset/DataError.h"
#include "dataset/Format.h"

#include <cmath>

namespace brovik::reports {
namespace {

QString maskedText(const dataset::Field& field, const QString& mask) {
    using dataset::FieldType;
    // Without a mask, or for a text field, the field's own display text is used; a null non-text
    // field prints empty.
    if (mask.isEmpty() || dataset::isTextType(field.type())) return field.displayText();
    if (field.isNull()) return {};
    switch (field.type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return dataset::fmt::formatInteger(mask, field.asLargeInt());
    case FieldType::Decimal:
        // Decimals pass their stored qint64 together with the field's declared scale.
        return dataset::fmt::formatDecimal(mask, std::get<qint64>(field.value()), field.def().scale);
    case FieldType::Float:
    case FieldType::Currency: return dataset::fmt::formatFloat(mask, field.asFloat());
    case FieldType::Date: return dataset::fmt::formatDate(mask, field.asDate());
    case FieldType::DateTime: return dataset::fmt::formatDateTime(mask, field.asDateTime());
    default: return field.displayText();
    }
}

// Report units to 96-dpi pixels at design scale: 254 units is one inch, 96 × 1.6 = 153.6, rounded
// to 154.
int designPixels(double units) { return int(std::lround(units / 254.0 * 96.0 * kDesignScale)); }

}  // namespace

void TReportText::print(PrintContext& context, QPointF origin) {
    const FontSpec& chosen = font ? *font : context.reportFont;
    TextBlock block{text(), {}, box(origin)};
    block.format.font = context.fonts.indexOf(chosen);
    block.format.color = chosen.color.rgba();
    block.format.alignment = alignment;
    block.format.autoSize = autoSize;
    block.format.wordWrap = wordWrap;
    block.format.wrapStyle = wrapStyle;
    // A non-transparent item's fill goes in before its text, so the text runs draw over it.
    if (!transparent) context.page.items.emplace_back(FillRun{UnitRect::from(block.box), color.rgba()});
    // first and the item count after layout bracket exactly the runs layoutText appended, which
    // the band's text list receives with their extent.
    const std::size_t first = context.page.items.size();
    const QRectF extent = layoutText(block, context.fonts, context.page);
    context.texts.add(std::move(block), first, context.page.items.size(), extent);
}

QString TReportDBText::text() const {
    if (!dataSet) return {};
    const auto& defs = dataSet->fieldDefs();
    // The cached index is looked up again when out of range or when the field there no longer has
    // the bound name, compared case-insensitively.
    if (fieldIndex_ < 0 || fieldIndex_ >= int(defs.size()) ||
        defs[fieldIndex_].name.compare(dataField, Qt::CaseInsensitive) != 0)
        fieldIndex_ = dataSet->fieldIndex(dataField);
    if (fieldIndex_ < 0) return {};
    try {
        return maskedText(dataSet->field(fieldIndex_), mask);
    } catch (const dataset::DataError&) {
        return {};  // a value that cannot be formatted prints nothing
    }
}

QString TReportExpr::text() const {
    const ExprValue value = prepared_.Value();
    // Masks apply only to qint32 and double results; any other value, or an empty mask, goes
    // through exprText.
    if (!mask.isEmpty()) {
        if (auto i = std::get_if<qint32>(&value)) return dataset::fmt::formatInteger(mask, *i);
        if (auto r = std::get_if<double>(&value)) return dataset::fmt::formatFloat(mask, *r);
    }
    return exprText(value);
}

void TReportShape::print(PrintContext& context, QPointF origin) {
    const QRectF r = box(origin);
    // A vertical line runs down the centre of the box, whatever its width; any other shape prints
    // as a rectangle with pen and brush.
    if (shape == TShapeType::VerticalLine) {
        const float x = float(r.center().x());
        context.page.items.emplace_back(LineRun{x, float(r.top()), x, float(r.bottom()), penColor.rgba(), penStyle});
        return;
    }
    context.page.items.emplace_back(ShapeRun{UnitRect::from(r), penColor.rgba(), brushColor.rgba()});
}

QSize TReportImage::canvasSize() const { return QSize(designPixels(width), designPixels(height)); }

QImage& TReportImage::Canvas() {
    // Only a null picture is replaced; an assigned picture is returned as it is, at its own size.
    if (picture.isNull()) {
        picture = QImage(canvasSize(), QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    return picture;
}

void TReportImage::clearCanvas() {
    Canvas().fill(Qt::white);
    bars.clear();
}

void TReportImage::setBars(const std::vector<QRect>& drawn) {
    bars.clear();
    for (const QRect& r : drawn) {
        // Each rectangle is clipped to the bitmap, and to its top barRows rows when barRows is
        // positive; rectangles left empty are dropped.
        const QRect inside = r & QRect(0, 0, picture.width(), barRows > 0 ? barRows : picture.height());
        if (!inside.isEmpty())
            bars.push_back(
                {quint16(inside.x()), quint16(inside.width()), quint16(inside.y()), quint16(inside.height())});
    }
}

void TReportImage::print(PrintContext& context, QPointF origin) {
    // Without a picture nothing prints, even with bars set; bars, when present, print instead of
    // the bitmap, clipped to the box.
    if (picture.isNull()) return;
    const QRectF r = box(origin);
    if (!bars.empty()) {
        context.page.items.emplace_back(BarcodeRun{bars, float(r.left()), float(r.top()), UnitRect::from(r)});
        return;
    }
    ImageRun run;
    run.image = context.images.visiblePart(picture, r.size());
    run.x = float(r.left());
    run.y = float(r.top());
    run.clip = UnitRect::from(r);
    context.page.items.emplace_back(std::move(run));
}

}  // namespace brovik::reports
