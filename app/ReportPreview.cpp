#include "app/ReportPreview.h"

#include "app/ReportPreviewWindow.h"
#include "app/RunProgress.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace brovik::app {
namespace {

constexpr int kCascadeStep = 32;  // pixels, enough to show the title bar behind
constexpr int kCascadeSteps = 8;  // then it starts again from the corner

}  // namespace

ReportPreview::~ReportPreview() { closeAll(); }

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
    reports::GenerationResult result;
    {
        RunProgress progress(parent_, QStringLiteral("Gerando página %1..."), clicked_);
        clicked_.invalidate();
        result = report.Generate(&progress);
    }
    if (result.cancelled) return false;

    // No parent: a preview is a window of its own, which the panel can be raised above.
    QPointer<ReportPreviewWindow> window = new ReportPreviewWindow(result.document, names.pdfName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(names.title);
    windows_.removeAll(nullptr);
    const qsizetype alreadyOpen = windows_.size();
    windows_ << window;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    show(*window, int(alreadyOpen));
    if (report.AfterPreview) report.AfterPreview(report);
    if (window) loop.exec();
    delete window;  // still open when the program quits: it must not outlive the pages
    return true;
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
