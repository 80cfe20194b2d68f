/*
 * Drives one generation of a report: run fires the report's BeforePrint, prepares items and
 * groups, then walks the master data set and, recursively, each sub-detail's, printing group
 * headers, detail bands and group footers through printBand. printBand places each band at the
 * cursor (x_, y_) and opens a new column or page when it does not fit. newPage reprints page
 * headers, and endPage draws the report frame and packs or trims the page. keepGoing asks the
 * observer once per record, and a cancel unwinds the walk by throwing Cancelled.
 */
#include "reports/ReportGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brovik::reports {
namespace {

// Nearest whole report unit, halves away from zero: 12.5 becomes 13.
double whole(double units) { return std::round(units); }

}  // namespace

ReportGenerator::ReportGenerator(TReport& report, Document& document, GenerationObserver* observer)
    : report_(report), observer_(observer), paper_(report.paperSize()), document_(document) {
    // The caller's document is replaced wholesale; only its packed flag survives, so earlier pages
    // and fonts are discarded.
    document_ = Document{.packed = document.packed};
    document_.title = report.title;
    if (document_.packed) packer_ = std::make_unique<PagePacker>(document_);
    document_.paperSize = paper_;
    document_.orientation = report.orientation;
}

bool ReportGenerator::run() {
    bool print = true;
    if (report_.BeforePrint) report_.BeforePrint(report_, print);
    // A handler that clears print skips the whole generation, yet run reports success rather than
    // cancellation.
    if (!print) return true;
    // With no page open, the first band printed goes through newColumn into newPage, whatever
    // column_ holds.
    pageOpen_ = false;
    column_ = report_.columns;
    x_ = report_.margins.left;
    y_ = report_.margins.top;
    prepare();
    bool cancelled = false;
    try {
        // Cancelled thrown by keepGoing at any depth of nested sub-detail walks unwinds to here.
        walk(walkFor(nullptr));
    } catch (const Cancelled&) {
        cancelled = true;
    }
    // Even after a cancel the open page is finished, and the document gets every font indexed
    // during generation.
    if (pageOpen_) endPage();
    document_.fonts = fonts_.fonts();
    return !cancelled;
}

// The observer may paint the pages made so far, so the document's fonts must cover them.
bool ReportGenerator::keepGoing() {
    if (!observer_) return true;
    // FontCache only appends, so an unchanged count means no new fonts to copy.
    if (document_.fonts.size() != fonts_.fonts().size()) document_.fonts = fonts_.fonts();
    return observer_->keepGoing(int(document_.pages.size()));
}

// One walk for the report and one per sub-detail band are built before any printing; walkFor only
// searches this list afterwards.
void ReportGenerator::prepare() {
    walks_.clear();
    walks_.push_back(walkOf(nullptr));
    for (const auto& band : report_.bands_)
        if (auto* sub = dynamic_cast<TReportSubDetail*>(band.get())) walks_.push_back(walkOf(sub));
    for (const auto& band : report_.bands_) {
        for (const auto& item : band->items()) item->prepare(report_.tables_);
        if (auto* group = dynamic_cast<TReportGroup*>(band.get())) {
            group->prepared_.Prepare(group->expression, report_.tables_);
            group->changed_ = false;
        }
    }
}

const ReportGenerator::Walk& ReportGenerator::walkFor(const TReportSubDetail* master) const {
    for (const Walk& w : walks_)
        if (w.master == master) return w;
    throw std::logic_error("ReportGenerator: a sub-detail band added during generation");
}

// For the report's own walk the detail is the first rbDetail band; for a sub-detail it is the
// sub-detail band itself. Groups keep band order, so earlier groups are the outer ones.
ReportGenerator::Walk ReportGenerator::walkOf(TReportSubDetail* master) const {
    Walk w;
    w.master = master;
    w.dataSet = master ? master->dataSet : report_.dataSet;
    w.printIfEmpty = master ? master->printIfEmpty : report_.printIfEmpty;
    w.detail = master;
    for (const auto& band : report_.bands_) {
        if (!master && band->kind == TReportBandType::rbDetail && !w.detail) w.detail = band.get();
        if (auto* group = dynamic_cast<TReportGroup*>(band.get()); group && group->master == master)
            w.groups.push_back(group);
        if (auto* sub = dynamic_cast<TReportSubDetail*>(band.get()); sub && sub->master == master)
            w.subDetails.push_back(sub);
    }
    return w;
}

void ReportGenerator::walk(const Walk& w) {
    dataset::Dataset* d = w.dataSet;
    // A missing, closed or empty data set prints one detail pass only with printIfEmpty set, and
    // no group bands.
    if (!d || !d->isOpen()) {
        if (w.printIfEmpty) onePass(w);
        return;
    }
    d->first();
    if (d->isEmpty()) {
        if (w.printIfEmpty) onePass(w);
        return;
    }
    // On the first row every group counts as changed, so all headers print before the first
    // detail.
    for (TReportGroup* g : w.groups) {
        g->value_ = g->prepared_.Value();
        g->changed_ = true;
    }
    while (!d->eof()) {
        if (!keepGoing()) throw Cancelled{};
        for (TReportGroup* g : w.groups)
            if (g->changed_) printBand(*g);
        onePass(w);
        d->next();
        // At a break the data set steps back so footers are evaluated on the old group's last row,
        // innermost first, then returns to the new row; changed_ was already set by regroup, so
        // the next iteration prints the matching headers.
        if (!d->eof() && regroup(w)) {
            d->prior();
            for (auto it = w.groups.rbegin(); it != w.groups.rend(); ++it)
                if ((*it)->changed_ && (*it)->footer) printBand(*(*it)->footer);
            d->next();
        }
    }
    // At end of data every group footer prints, innermost first, changed or not.
    for (auto it = w.groups.rbegin(); it != w.groups.rend(); ++it)
        if ((*it)->footer) printBand(*(*it)->footer);
}

// Sub-details with printBefore run their whole walk before this row's detail band, the others
// after it.
void ReportGenerator::onePass(const Walk& w) {
    for (TReportSubDetail* sub : w.subDetails)
        if (sub->printBefore) walk(walkFor(sub));
    if (w.detail) printBand(*w.detail);
    for (TReportSubDetail* sub : w.subDetails)
        if (!sub->printBefore) walk(walkFor(sub));
}

// Takes every group's value on the new row: the first that differs, and every group
// after it, is changed.
bool ReportGenerator::regroup(const Walk& w) {
    // With groups A, B, C and only B's value different: A stays false, B and C become true, and
    // the result is true. Every stored value is replaced.
    bool any = false;
    for (TReportGroup* g : w.groups) {
        ExprValue value = g->prepared_.Value();
        any = any || !sameExprValue(value, g->value_);
        g->changed_ = any;
        g->value_ = std::move(value);
    }
    return any;
}

void ReportGenerator::printBand(TReportBand& band) {
    // A disabled band skips BeforePrint and is not drawn, yet AfterPrint still runs with print
    // false.
    bool print = band.enabled;
    if (band.enabled && band.BeforePrint) band.BeforePrint(band, print);
    if (print) {
        const double height = whole(band.height);
        // A band taller than the printable height fits no page, so it is drawn where the cursor
        // stands rather than moved to another column. With bottom 2870, top margin 100 and y 2500,
        // a 500-unit band has 370 left but fits 2770, so a new column opens.
        const bool fitsAnyPage = height <= pageBottom() - report_.margins.top;
        if (!pageOpen_ || (pageBottom() - y_ < height && fitsAnyPage)) newColumn();
        drawBand(band);
        y_ += height;
    }
    if (band.AfterPrint) band.AfterPrint(band, print);
}

void ReportGenerator::drawBand(TReportBand& band) {
    // The rectangle uses the band's unrounded size; only the cursor advance uses the rounded
    // height.
    const QRectF rect(x_, y_, band.width, band.height);
    bandTexts_.clear(page().items.size());
    // The background fill is added first, so every item draws over it.
    page().items.emplace_back(FillRun{UnitRect::from(rect), band.color.rgba()});
    PrintContext context{page(), fonts_, images_, report_.font, bandTexts_};
    for (const auto& item : band.items())
        if (item->enabled) item->print(context, rect.topLeft());
    drawFrame(band.frame, rect);  // its edges are lines the texts keep clear of
    bandTexts_.separate(page(), fonts_);
}

void ReportGenerator::drawFrame(const Frame& frame, const QRectF& rect) {
    if (!frame.edges) return;
    // Frame width is given in points; each enabled edge is a strip of that thickness lying inside
    // the rectangle.
    const double t = frame.width * kUnitsPerPoint;
    const QRgb color = frame.color.rgba();
    auto strip = [&](const QRectF& r, bool vertical) {
        page().items.emplace_back(StripRun{UnitRect::from(r), color, vertical});
    };
    if (frame.edges & FrameEdge::Top) strip(QRectF(rect.left(), rect.top(), rect.width(), t), false);
    if (frame.edges & FrameEdge::Bottom) strip(QRectF(rect.left(), rect.bottom() - t, rect.width(), t), false);
    if (frame.edges & FrameEdge::Left) strip(QRectF(rect.left(), rect.top(), t, rect.height()), true);
    if (frame.edges & FrameEdge::Right) strip(QRectF(rect.right() - t, rect.top(), t, rect.height()), true);
}

// The first detail band's rounded width sets the column width; only without one is the printable
// width split evenly. Paper 2100, margins 100 each, 2 columns, spacing 50: whole(1850) / 2 = 925.
double ReportGenerator::columnWidth() const {
    for (const auto& band : report_.bands_)
        if (band->kind == TReportBandType::rbDetail) return whole(band->width);
    const int columns = std::max(1, report_.columns);
    const double printable =
        whole(paper_.width() - report_.margins.left - report_.margins.right - report_.columnSpace * (columns - 1));
    return std::floor(printable / columns);
}

void ReportGenerator::newColumn() {
    // While columns remain on the open page, the cursor moves right one column plus spacing and
    // back up to columnTop_; otherwise a new page starts at column 1.
    if (pageOpen_ && column_ < report_.columns) {
        x_ += columnWidth() + whole(report_.columnSpace);
        y_ = columnTop_;
        ++column_;
        return;
    }
    column_ = 1;
    x_ = report_.margins.left;
    newPage();
}

void ReportGenerator::endPage() {
    // The cursor goes to the bottom so nothing more lands on this page; the report frame spans the
    // area inside the margins.
    y_ = pageBottom();
    x_ = report_.margins.left;
    const Margins& m = report_.margins;
    drawFrame(report_.frame, QRectF(QPointF(m.left, m.top), QPointF(paper_.width() - m.right, pageBottom())));
    // Packed documents hand the page to the packer; others only drop the item vector's spare
    // capacity.
    if (packer_) packer_->pack(page());
    else page().items.shrink_to_fit();
    pageOpen_ = false;
}

void ReportGenerator::newPage() {
    if (pageOpen_) endPage();
    document_.pages.emplace_back();
    // pageOpen_ is set before the headers print, so printBand places them on this page.
    pageOpen_ = true;
    x_ = report_.margins.left;
    y_ = report_.margins.top;
    column_ = 1;
    // Page headers print on every page after the first, and on the first only with the
    // FirstPageHeader option.
    if (document_.pages.size() > 1 || report_.options.testFlag(TReportOption::FirstPageHeader)) {
        for (const auto& band : report_.bands_)
            if (band->kind == TReportBandType::rbPageHeader) printBand(*band);
    }
    // The y under the headers, where each later column on this page starts.
    columnTop_ = y_;
    column_ = 1;
}

}  // namespace brovik::reports
