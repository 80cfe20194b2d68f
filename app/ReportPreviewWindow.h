#pragma once

#include "app/OutputJob.h"
#include "app/ToolIcons.h"
#include "reports/PageModel.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace brovik::app {

class OutputJob;
class ReportPageView;

// The preview of a generated document: a normal top-level window (it does not stay above
// the options panel) with page navigation, zoom, printing and saving as PDF. Printing and
// saving replay the pages the preview shows, on a thread of their own: their progress,
// with Cancelar, and then their outcome show in the status bar, and closing the window
// cancels them. While the pages are still being generated the window shows those already
// complete, and prints nothing until the last one exists.
class ReportPreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    // `pdfName` is the file name proposed when saving, without folder.
    ReportPreviewWindow(std::shared_ptr<const reports::Document> document, QString pdfName, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    ReportPageView* pageView() const { return view_; }
    const reports::Document& document() const { return *document_; }
    // Where the save dialog opens: the user's documents folder and the proposed name.
    QString proposedPdfPath() const;
    // Starts writing the pages to `file` (".pdf" added when missing); the status bar then
    // says where it wrote, or why it could not.
    void savePdfTo(QString file);
    void print();
    void savePdf();

    // The pages are still being generated; the first `complete` of them can be shown.
    void showGenerating(int complete);
    // Every page exists: printing and saving may start.
    void showGenerated();
    // Printing or saving is under way.
    bool writing() const { return job_ != nullptr; }
    // The status bar's account of the last print or save, kept until the next one starts.
    QString outputStatus() const;

signals:
    // Cancelar while the pages are still being generated.
    void generationCancelled();
    // A print or save ended, whatever its outcome.
    void outputEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildNavigation(class QToolBar* tools);
    void buildZoom(QToolBar* tools);
    void buildOutput(QToolBar* tools);
    void buildStatus();
    QAction* addTool(QToolBar* tools, const QString& text, const QString& tip, QList<QKeySequence> keys);
    QAction* addTool(QToolBar* tools, const QString& text, const QString& tip, QList<QKeySequence> keys, ToolIcon icon);
    void fitToolCaptions();
    void showPage(int page);
    void showPageTotal();
    void showZoom(double percent);
    void pageTyped();
    void zoomTyped();
    void showFailure(const QString& title, const QString& text);

    // What a job reports on its way and at its end.
    struct JobTexts {
        QString progress;  // "%1 of %2"
        std::function<void(const tickets::PrintOutcome&)> ended;
    };
    void startJob(OutputJob::Work work, JobTexts texts);
    void followJob();
    void cancelWork();
    void showOutput(const QString& text);
    void savedTo(const QString& file, const tickets::PrintOutcome& outcome);
    void printedTo(const QString& destination, const tickets::PrintOutcome& outcome);
    void enableOutput();

    std::shared_ptr<const reports::Document> document_;
    QString pdfName_;
    ReportPageView* view_;
    QToolBar* tools_ = nullptr;
    QList<QToolButton*> captioned_;  // the tools that show a caption when there is room
    int captionsWidth_ = 0;          // the toolbar's width with every caption
    QLineEdit* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool generating_ = false;
    std::unique_ptr<OutputJob> job_;
    JobTexts jobTexts_;
    QTimer* jobTimer_ = nullptr;
};

}  // namespace brovik::app
