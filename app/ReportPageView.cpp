/*
 * Lays the document's pages in one column spaced by a fixed gap, with zoom_ in screen pixels per
 * report unit; only the pages in view are painted. Zoom comes either from a percent or from a fit
 * mode that resizing reapplies. The current page follows navigation, or the page across the view's
 * middle when scrolled by hand.
 */
#include "app/ReportPageView.h"

#include "reports/PagePainter.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace brovik::app {
namespace {

constexpr int kGap = 12;  // screen pixels around and between pages
constexpr double kMinZoomPercent = 10, kMaxZoomPercent = 800;

}  // namespace

ReportPageView::ReportPageView(const reports::Document& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), pages_(int(document.pages.size())) {
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

// One page's height on screen plus the gap below it; page i starts at kGap + i × stride.
double ReportPageView::pageStride() const { return document_.paperSize.height() * zoom_ + kGap; }

// At 100% a report unit spans dpi/254 pixels, so there are 254 units per inch, i.e. 0.1 mm each;
// at 96 dpi that is 0.378 pixels per unit.
double ReportPageView::realSizeZoom() const { return logicalDpiY() / 254.0; }

double ReportPageView::zoomPercent() const { return zoom_ / realSizeZoom() * 100; }

void ReportPageView::setZoomPercent(double percent) {
    // Clamped to 10% to 800% of real size; Fit::None drops any fit mode, so later resizes leave
    // this zoom alone.
    applyZoom(std::clamp(percent, kMinZoomPercent, kMaxZoomPercent) / 100 * realSizeZoom(), Fit::None);
}

void ReportPageView::zoomBy(double factor) { setZoomPercent(zoomPercent() * factor); }

void ReportPageView::fitToWidth() {
    fit_ = Fit::Width;
    applyFit();
}

void ReportPageView::fitWholePage() {
    fit_ = Fit::WholePage;
    applyFit();
}

void ReportPageView::applyFit() {
    const double byWidth = (viewport()->width() - 2 * kGap) / document_.paperSize.width();
    const double byHeight = (viewport()->height() - 2 * kGap) / document_.paperSize.height();
    const double zoom = fit_ == Fit::WholePage ? std::min(byWidth, byHeight) : byWidth;
    // Floored at the same 10% as setZoomPercent, since a tiny viewport would give a zero or
    // negative zoom. With paper 2100 units wide and a viewport 600 wide, byWidth = 576/2100 ≈
    // 0.274.
    applyZoom(std::max(zoom, kMinZoomPercent / 100 * realSizeZoom()), fit_);
}

// Keeps the current page at the top of the view across a change of zoom.
void ReportPageView::applyZoom(double zoom, Fit fit) {
    fit_ = fit;
    zoom_ = zoom;
    updateScrollBars();
    goToPage(current_);
    viewport()->update();
    emit zoomChanged(zoomPercent());
}

void ReportPageView::goToPage(int page) {
    setCurrent(std::clamp(page, 0, std::max(0, pageCount() - 1)));
    // Keeps scrollContentsBy, which setValue triggers, from recomputing the current page from the
    // middle of the view.
    navigating_ = true;
    verticalScrollBar()->setValue(int(current_ * pageStride()));
    navigating_ = false;
    viewport()->update();
}

void ReportPageView::setPageCount(int pages) {
    pages = std::clamp(pages, 0, int(document_.pages.size()));
    if (pages == pages_) return;
    pages_ = pages;
    updateScrollBars();
    viewport()->update();
}

void ReportPageView::setCurrent(int page) {
    if (page == current_) return;
    current_ = page;
    emit currentPageChanged(current_);
}

void ReportPageView::updateScrollBars() {
    const double total = pageCount() * pageStride() + kGap;
    // Scroll bar values are ints; thousands of pages still fit at screen zooms.
    verticalScrollBar()->setRange(0, std::max(0, int(std::min(total, 2e9)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    const int width = int(document_.paperSize.width() * zoom_) + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fit_ != Fit::None) applyFit();
    else updateScrollBars();
}

// Scrolling by hand makes the page across the middle of the view the current one.
void ReportPageView::scrollContentsBy(int, int) {
    viewport()->update();
    if (navigating_) return;
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    // With stride 330, a view 600 high and scroll 500, middle is 800 and 800/330 truncates to page
    // 2.
    setCurrent(std::clamp(int(middle / pageStride()), 0, std::max(0, pageCount() - 1)));
}

void ReportPageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch is 120, so smaller deltas round to 0 and do nothing; any number of notches zooms
    // by a single step of 1.25 or 0.8.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) zoomBy(steps > 0 ? 1.25 : 0.8);
    event->accept();
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const double stride = pageStride();
    const QSizeF pageSize = document_.paperSize * zoom_;
    const int scrollY = verticalScrollBar()->value();
    // Centred when the page is narrower than the view; otherwise kept kGap from the left edge and
    // shifted by the horizontal scroll.
    const double left =
        std::max<double>(kGap, (viewport()->width() - pageSize.width()) / 2) - horizontalScrollBar()->value();
    // paintPage maps report units through the device's resolution; scale to our zoom.
    const double worldScale = zoom_ * 254.0 / viewport()->logicalDpiX();
    const double worldScaleY = zoom_ * 254.0 / viewport()->logicalDpiY();
    // Starts at the first page whose slot reaches the top of the view and stops at the first page
    // whose top lies below it.
    for (int i = std::max(0, int(scrollY / stride)); i < pageCount(); ++i) {
        const double top = kGap + i * stride - scrollY;
        if (top > viewport()->height()) break;
        const QRectF paper(left, top, pageSize.width(), pageSize.height());
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        painter.scale(worldScale, worldScaleY);
        reports::paintPage(painter, document_.pages[std::size_t(i)], document_);
        painter.restore();
    }
}

}  // namespace brovik::app
