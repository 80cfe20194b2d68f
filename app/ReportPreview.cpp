#include "app/ReportPreview.h"

#include "app/OutputJob.h"
#include "app/PreviewGeneration.h"
#include "app/ReportPreviewWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace brovik::app {
namespace {

constexpr int kCascadeStep = 32;  // pixels, enough to show the title bar behind
constexpr int kCascadeSteps = 8;  // then it starts again from the corner
constexpr int kSettleMs = 3000;   // for the jobs of closed previews, once the program ends

}  // namespace

ReportPreview::~ReportPreview() {
    closeAll();
    OutputJob::settleClosed(kSettleMs);
}

QList<ReportPreviewWindow*> ReportPreview::openWindows() const {
    QList<ReportPreviewWindow*> open;
    for (const auto& window : windows_)
        if (window) open << window.data();
    return open;
}

void ReportPreview::closeAll() {
    for (ReportPreviewWindow* window : openWindows()) window->close();
}

bool ReportPreview::preview(reports::TReport& report, const PreviewNames& names) {
    auto document = std::make_shared<reports::Document>();
    document->packed = true;
    PreviewGeneration generation(*this, document, names, clicked_);
    clicked_.invalidate();
    bool complete = false;
    {
        // Whatever ends the generation (a handler's failure too), a window left showing an
        // unfinished document closes.
        struct Generating {
            ReportPreview& preview;
            const PreviewGeneration& generation;
            const bool& complete;
            ~Generating() {
                preview.generating_ = false;
                if (!complete && generation.window()) delete generation.window();
            }
        } generating{*this, generation, complete};
        generating_ = true;
        complete = report.Generate(*document, &generation);
    }
    if (!complete) return false;

    QPointer<ReportPreviewWindow> window = generation.opened() ? generation.window() : open(document, names);
    if (!window) return true;
    window->showGenerated();
    if (report.AfterPreview) report.AfterPreview(report);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (window) loop.exec();
    delete window;  // still open when the program quits: it goes with this call
    return true;
}

ReportPreviewWindow* ReportPreview::open(std::shared_ptr<const reports::Document> document, const PreviewNames& names) {
    // No parent: a preview is a window of its own, which the panel can be raised above.
    auto* window = new ReportPreviewWindow(std::move(document), names.pdfName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(names.title);
    windows_.removeAll(nullptr);
    const qsizetype alreadyOpen = windows_.size();
    windows_ << window;
    show(*window, int(alreadyOpen));
    return window;
}

// The first preview fills the screen; one opened while others are open steps down and
// right from the screen's corner, so that none hides another exactly.
void ReportPreview::show(ReportPreviewWindow& window, int alreadyOpen) {
    if (alreadyOpen == 0) {
        window.showMaximized();
        return;
    }
    const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const int step = kCascadeStep * (1 + (alreadyOpen - 1) % kCascadeSteps);
    window.setGeometry(area.adjusted(step, step, 0, 0));
    window.show();
}

}  // namespace brovik::app
