#include "app/PreviewGeneration.h"

#include "app/ReportPreviewWindow.h"

#include <QCoreApplication>

namespace brovik::app {
namespace {

constexpr int kEventInterval = 50;  // ms between event rounds
constexpr int kOpenDelay = 500;     // ms after the click at most, even without a complete page

}  // namespace

PreviewGeneration::PreviewGeneration(ReportPreview& preview, std::shared_ptr<const reports::Document> document,
                                     const PreviewNames& names, const QElapsedTimer& clicked)
    : preview_(preview), document_(std::move(document)), names_(names), started_(clicked) {
    if (!started_.isValid()) started_.start();
    lastEvents_.start();
}

bool PreviewGeneration::keepGoing(int pagesSoFar) {
    const int complete = std::max(0, pagesSoFar - 1);
    const bool due = lastEvents_.elapsed() >= kEventInterval;
    if (!opened_ && (complete > 0 || started_.elapsed() >= kOpenDelay)) {
        open(complete);
    } else if (!due) {
        return !cancelled_;
    }
    lastEvents_.restart();
    if (window_) window_->showGenerating(complete);
    QCoreApplication::processEvents();
    // A closed window may wait for the event loop to be deleted.
    return !cancelled_ && (!opened_ || (window_ && window_->isVisible()));
}

void PreviewGeneration::open(int complete) {
    opened_ = true;
    window_ = preview_.open(document_, names_);
    window_->showGenerating(complete);
    QObject::connect(window_, &ReportPreviewWindow::generationCancelled, window_, [this] { cancelled_ = true; });
}

}  // namespace brovik::app
