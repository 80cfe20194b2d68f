#pragma once

#include "app/ReportPreview.h"
#include "reports/Report.h"

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

namespace brovik::app {

class ReportPreviewWindow;

// Follows one generation for the preview: keeps window events flowing, opens the window
// once the first page is complete (or the click is half a second old), shows it each page
// as it is completed, and stops the generation when the window's Cancelar is clicked or
// the window is closed.
class PreviewGeneration : public reports::GenerationObserver {
public:
    PreviewGeneration(ReportPreview& preview, std::shared_ptr<const reports::Document> document,
                      const PreviewNames& names, const QElapsedTimer& clicked);

    bool keepGoing(int pagesSoFar) override;
    // The window, once opened; null when it was closed or never opened.
    ReportPreviewWindow* window() const { return window_; }
    bool opened() const { return opened_; }

private:
    void open(int complete);

    ReportPreview& preview_;
    std::shared_ptr<const reports::Document> document_;
    const PreviewNames& names_;
    QElapsedTimer started_, lastEvents_;
    QPointer<ReportPreviewWindow> window_;
    bool opened_ = false;
    bool cancelled_ = false;
};

}  // namespace brovik::app
