#pragma once

#include "reports/Report.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <memory>

class QWidget;

namespace brovik::app {

class ReportPreviewWindow;

// What a preview is called: its window title and the file name it proposes for a PDF.
struct PreviewNames {
    QString title;    // "Remessa 128700 - Com Fluxo de Produção"
    QString pdfName;  // "Talões 128700 - Com Fluxo de Produção.pdf"
};

// The window's preview: generates a report's pages into a window of its own, maximised,
// or offset from the previews still open, and returns when that window closes. The window
// opens with the first page complete (or half a second after the click, when that takes
// longer) and the other pages arrive while the clerk reads; Cancelar in its status bar, or
// closing it, stops the generation. Window events flow meanwhile and the window has its
// own event loop, so the rest of the program stays usable; a second preview may open
// beside the first once the first has all its pages.
class ReportPreview {
public:
    // `parent` is the window whose screen the previews open on.
    explicit ReportPreview(QWidget* parent = nullptr) : parent_(parent) {}
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // False when the generation was cancelled; its window is closed then.
    bool preview(reports::TReport& report, const PreviewNames& names);
    // The user's click: the half second before the window opens counts from here, not
    // from the start of the page generation that follows the ticket run.
    void startTiming() { clicked_.start(); }
    // Pages are being generated for a preview: the report and its tables are busy.
    bool generating() const { return generating_; }
    // The previews open now, oldest first.
    QList<ReportPreviewWindow*> openWindows() const;
    // Closes every preview (the program is ending); each Preview call then returns.
    void closeAll();

private:
    friend class PreviewGeneration;
    ReportPreviewWindow* open(std::shared_ptr<const reports::Document> document, const PreviewNames& names);
    void show(ReportPreviewWindow& window, int alreadyOpen);

    QWidget* parent_;
    QElapsedTimer clicked_;
    QList<QPointer<ReportPreviewWindow>> windows_;
    bool generating_ = false;
};

}  // namespace brovik::app
