#pragma once

#include "reports/Report.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QWidget;

namespace brovik::app {

class ReportPreviewWindow;

// The window's preview: generates a report's pages (with a progress dialog and Cancel
// when it takes more than half a second), shows them maximised at page width in a window
// of their own, and returns when that window closes. The window has its own event loop,
// so the rest of the program stays usable meanwhile; a second preview may open beside
// the first.
class ReportPreview {
public:
    // `progressParent` carries the progress dialog of the page generation.
    explicit ReportPreview(QWidget* progressParent = nullptr) : parent_(progressParent) {}
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // `pdfName`: the file name the window proposes when saving as PDF.
    void preview(reports::TReport& report, const QString& pdfName);
    // The user's click: the half second before the progress dialog counts from here,
    // not from the start of the page generation that follows the ticket run.
    void startTiming() { clicked_.start(); }
    // The previews open now, oldest first.
    QList<ReportPreviewWindow*> openWindows() const;
    // Closes every preview (the program is ending); each Preview call then returns.
    void closeAll();

private:
    QWidget* parent_;
    QElapsedTimer clicked_;
    QList<QPointer<ReportPreviewWindow>> windows_;
};

}  // namespace brovik::app
