#pragma once

#include "reports/Report.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QWidget;

namespace brovik::app {

class ReportPreviewWindow;

// What a preview is called: its window title and the file name it proposes for a PDF.
struct PreviewNames {
    QString title;    // "Remessa 128700 - Com Fluxo de Produção"
    QString pdfName;  // "Talões 128700 - Com Fluxo de Produção.pdf"
};

// The window's preview: generates a report's pages (with a progress dialog and Cancel
// when it takes more than half a second), shows them at page width in a window of their
// own, maximised, or offset from the previews still open, and returns when that window
// closes. The window has its own event loop,
// so the rest of the program stays usable meanwhile; a second preview may open beside
// the first.
class ReportPreview {
public:
    // `progressParent` carries the progress dialog of the page generation.
    explicit ReportPreview(QWidget* progressParent = nullptr) : parent_(progressParent) {}
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // False when the generation was cancelled and nothing was shown.
    bool preview(reports::TReport& report, const PreviewNames& names);
    // The user's click: the half second before the progress dialog counts from here,
    // not from the start of the page generation that follows the ticket run.
    void startTiming() { clicked_.start(); }
    // The previews open now, oldest first.
    QList<ReportPreviewWindow*> openWindows() const;
    // Closes every preview (the program is ending); each Preview call then returns.
    void closeAll();

private:
    void show(ReportPreviewWindow& window, int alreadyOpen);

    QWidget* parent_;
    QElapsedTimer clicked_;
    QList<QPointer<ReportPreviewWindow>> windows_;
};

}  // namespace brovik::app
