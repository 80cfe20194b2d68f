/*
 * Shows a generated document's pages and writes them to a printer or a PDF file. The constructor
 * builds a toolbar of navigation, zoom and output tools around a ReportPageView, and a status bar
 * with a label, a progress bar and a Cancelar button. While pages are still being generated,
 * showGenerating and showGenerated move the view's page count and keep printing and saving
 * disabled. A print or save becomes an OutputJob that a timer polls until it ends; its JobTexts
 * callback then reports the outcome and outputEnded is emitted. Cancelar reaches the job when one
 * runs, otherwise it signals generationCancelled, and closing the window cancels any job.
 */
#include "app/ReportPreviewWindow.h"

#include "tickets/DocumentPrinting.h"
#include "app/PrinterRequest.h"
#include "app/ReportPageView.h"
#include "app/ToolIcons.h"
#include "reports/PdfExport.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace brovik::app {
namespace {

// Listed in the zoom box in this order; each item also carries its percent as item data, though
// zoomTyped parses the text.
constexpr int kZoomPresets[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// Job progress and a job's end are noticed at most this many milliseconds late.
constexpr int kJobPollMs = 100;

// A4 in the document's own orientation with zero margins; print applies it to the printer before
// the dialog opens.
QPageLayout paperLayout(const reports::Document& document) {
    return QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF(0, 0, 0, 0));
}

// Singular only for exactly one page: 0 gives "0 páginas", 2 gives "2 páginas".
QString pagesText(int pages) {
    return pages == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(pages);
}

// Joins the shortcuts in the platform's own spelling, so Home and Ctrl+Home become "Home,
// Ctrl+Home" in a tooltip.
QString shortcutsText(const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

}  // namespace

// view_ is built from *document_, so document_ must stay declared before view_ in the class for it
// to be set first.
ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const reports::Document> document, QString pdfName,
                                         QWidget* parent)
    : QMainWindow(parent),
      document_(std::move(document)),
      pdfName_(std::move(pdfName)),
      view_(new ReportPageView(*document_, this)) {
    setCentralWidget(view_);
    auto* tools = addToolBar(QStringLiteral("Visualização"));
    tools_ = tools;
    tools->setObjectName(QStringLiteral("previewTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buildNavigation(tools);
    tools->addSeparator();
    buildZoom(tools);
    tools->addSeparator();
    buildOutput(tools);
    buildStatus();
    connect(view_, &ReportPageView::currentPageChanged, this, &ReportPreviewWindow::showPage);
    connect(view_, &ReportPageView::zoomChanged, this, &ReportPreviewWindow::showZoom);
    // Fills the page and zoom boxes before the view reports any change of its own.
    showPage(0);
    showZoom(view_->zoomPercent());
    resize(900, 700);
    view_->setFocus();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

QAction* ReportPreviewWindow::addTool(QToolBar* tools, const QString& text, const QString& tip,
                                      QList<QKeySequence> keys) {
    auto* action = tools->addAction(text);
    action->setShortcuts(keys);
    // With keys the tooltip reads, for example, "Reduzir (Ctrl+-)"; without keys it is the tip
    // alone.
    action->setToolTip(keys.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortcutsText(keys)));
    // Only tools backed by a tool button enter captioned_, the list fitToolCaptions switches
    // between captions and icons.
    if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action))) captioned_.push_back(button);
    return action;
}

QAction* ReportPreviewWindow::addTool(QToolBar* tools, const QString& text, const QString& tip,
                                      QList<QKeySequence> keys, ToolIcon icon) {
    QAction* action = addTool(tools, text, tip, std::move(keys));
    // The icon is drawn with the palette's button-text colour, so it follows the window's colour
    // scheme.
    action->setIcon(toolIcon(icon, palette().color(QPalette::ButtonText)));
    return action;
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitToolCaptions();
}

// Captions while the whole toolbar fits with them, else icons alone (captions stay in the
// tooltips): no tool ever falls into the overflow menu on a narrow or scaled screen.
void ReportPreviewWindow::fitToolCaptions() {
    // Measured once, at the first resize, while every tool still has its caption; a later size
    // hint would be taken from icon-only buttons. With captions needing 1000 px, a 900 px wide
    // window shows icons only.
    if (captionsWidth_ == 0) captionsWidth_ = tools_->sizeHint().width();
    const Qt::ToolButtonStyle style = width() >= captionsWidth_ ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QToolButton* button : captioned_) button->setToolButtonStyle(style);
}

void ReportPreviewWindow::buildNavigation(QToolBar* tools) {
    struct Step {
        const char* text;
        const char* tip;
        QStyle::StandardPixmap icon;
        QList<QKeySequence> keys;
        int (*target)(const ReportPageView&);
    };
    // clang-format off
    const Step steps[] = {
        {"Primeira", "Primeira página", QStyle::SP_MediaSkipBackward, {Qt::Key_Home, Qt::CTRL | Qt::Key_Home},
         [](const ReportPageView&) { return 0; }},
        {"Anterior", "Página anterior", QStyle::SP_ArrowUp, {Qt::Key_PageUp},
         [](const ReportPageView& v) { return v.currentPage() - 1; }},
        {"Próxima", "Próxima página", QStyle::SP_ArrowDown, {Qt::Key_PageDown},
         [](const ReportPageView& v) { return v.currentPage() + 1; }},
        {"Última", "Última página", QStyle::SP_MediaSkipForward, {Qt::Key_End, Qt::CTRL | Qt::Key_End},
         [](const ReportPageView& v) { return v.pageCount() - 1; }},
    };
    // clang-format on
    for (const Step& step : steps) {
        // Each step's target computes the destination page from the view when the action fires.
        QAction* action = addTool(tools, QString::fromUtf8(step.text), QString::fromUtf8(step.tip), step.keys);
        action->setIcon(style()->standardIcon(step.icon));
        action->setObjectName(QString::fromUtf8(step.tip));
        if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action))) {
            // Navigation buttons are icon-only always, so they leave captioned_ and
            // fitToolCaptions never gives them captions.
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            captioned_.removeOne(button);
        }
        // target is evaluated at trigger time, so "Próxima" reads the current page as it is when
        // clicked.
        connect(action, &QAction::triggered, this, [this, target = step.target] { view_->goToPage(target(*view_)); });
        // The page box is created while handling "Anterior" and inserted while handling "Próxima";
        // reordering the steps would leave pageBox_ null at the insertion.
        if (step.target == steps[1].target) {
            pageBox_ = new QLineEdit(tools);
            pageBox_->setObjectName(QStringLiteral("pageBox"));
            pageBox_->setToolTip(QStringLiteral("Página atual: digite um número e Enter para ir a ela"));
            // At most nine digits, so toInt never overflows: 999,999,999 is below 2,147,483,647.
            // An empty box is allowed and pageTyped ignores it.
            pageBox_->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), pageBox_));
            pageBox_->setAlignment(Qt::AlignRight);
            // Wide enough for the largest number a batch prints.
            pageBox_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 24);
            // Starts from the view's page count at construction; showPageTotal updates it as
            // generation adds pages.
            pageTotal_ = new QLabel(QStringLiteral(" de %1 ").arg(view_->pageCount()), tools);
            pageTotal_->setObjectName(QStringLiteral("pageTotal"));
            connect(pageBox_, &QLineEdit::returnPressed, this, &ReportPreviewWindow::pageTyped);
        }
        if (step.target == steps[2].target) {
            // The page box sits between "previous" and "next".
            tools->insertWidget(action, pageBox_);
            tools->insertWidget(action, pageTotal_);
        }
    }
}

void ReportPreviewWindow::buildZoom(QToolBar* tools) {
    QAction* out = addTool(tools, QStringLiteral("Reduzir"), QStringLiteral("Reduzir"), {QKeySequence::ZoomOut},
                           ToolIcon::ZoomOut);
    // 0.8 and 1.25 are reciprocals: 100% out to 80% and back in returns to 100%.
    connect(out, &QAction::triggered, this, [this] { view_->zoomBy(0.8); });
    zoomBox_ = new QComboBox(tools);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    zoomBox_->setEditable(true);
    // Typed values are not added to the list; zoomTyped parses them instead.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setToolTip(QStringLiteral("Zoom: escolha ou digite uma porcentagem"));
    for (int percent : kZoomPresets) zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomBox_->setMinimumContentsLength(5);
    tools->addWidget(zoomBox_);
    // activated fires both on choosing a preset and on Enter in the edit field.
    connect(zoomBox_, &QComboBox::activated, this, &ReportPreviewWindow::zoomTyped);
    QAction* in = addTool(tools, QStringLiteral("Ampliar"), QStringLiteral("Ampliar"),
                          {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal}, ToolIcon::ZoomIn);
    connect(in, &QAction::triggered, this, [this] { view_->zoomBy(1.25); });
    QAction* width = addTool(tools, QStringLiteral("Largura da página"), QStringLiteral("Ajustar à largura da página"),
                             {Qt::CTRL | Qt::Key_0}, ToolIcon::PageWidth);
    connect(width, &QAction::triggered, view_, &ReportPageView::fitToWidth);
    QAction* whole = addTool(tools, QStringLiteral("Página inteira"), QStringLiteral("Mostrar a página inteira"), {},
                             ToolIcon::WholePage);
    connect(whole, &QAction::triggered, view_, &ReportPageView::fitWholePage);
}

void ReportPreviewWindow::buildOutput(QToolBar* tools) {
    printAction_ = addTool(tools, QStringLiteral("Imprimir..."), QStringLiteral("Imprimir"), {QKeySequence::Print},
                           ToolIcon::Print);
    connect(printAction_, &QAction::triggered, this, &ReportPreviewWindow::print);
    saveAction_ =
        addTool(tools, QStringLiteral("Salvar PDF..."), QStringLiteral("Salvar como PDF"), {QKeySequence::Save});
    saveAction_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(saveAction_, &QAction::triggered, this, &ReportPreviewWindow::savePdf);
    tools->addSeparator();
    // Esc and Ctrl+W, as document viewers close.
    QAction* close = addTool(tools, QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização"),
                             {Qt::CTRL | Qt::Key_W, Qt::Key_Escape}, ToolIcon::Close);
    // close() goes through closeEvent, which cancels any running print or save.
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// A label rather than the bar's own message: hovering a tool clears that, and the outcome
// of a print or save stays until the next one.
void ReportPreviewWindow::buildStatus() {
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("outputStatus"));
    // The stretch of 1 gives the label all width the permanent widgets on the right leave free.
    statusBar()->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    progress_->hide();
    statusBar()->addPermanentWidget(progress_);
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel_->setObjectName(QStringLiteral("cancelWork"));
    // Clicking Cancelar leaves keyboard focus where it was, so the view's shortcuts keep working.
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->hide();
    statusBar()->addPermanentWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &ReportPreviewWindow::cancelWork);
    // Created stopped: startJob starts it and followJob stops it when the job ends or is gone.
    jobTimer_ = new QTimer(this);
    jobTimer_->setInterval(kJobPollMs);
    connect(jobTimer_, &QTimer::timeout, this, &ReportPreviewWindow::followJob);
}

QString ReportPreviewWindow::outputStatus() const { return status_->text(); }

void ReportPreviewWindow::showOutput(const QString& text) { status_->setText(text); }

// page is zero-based and the box one-based: page 4 shows "5". With no pages the box shows 0.
void ReportPreviewWindow::showPage(int page) { pageBox_->setText(QString::number(view_->pageCount() ? page + 1 : 0)); }

void ReportPreviewWindow::showPageTotal() {
    pageTotal_->setText(QStringLiteral(" de %1 ").arg(view_->pageCount()));
    showPage(view_->currentPage());
}

// With complete = 3 the view offers three pages and the status reads "Gerando página 4...". A
// range of 0 to 0 makes the bar a busy indicator.
void ReportPreviewWindow::showGenerating(int complete) {
    generating_ = true;
    view_->setPageCount(complete);
    showPageTotal();
    // Called after generating_ is set, so printing and saving turn off.
    enableOutput();
    showOutput(QStringLiteral("Gerando página %1...").arg(complete + 1));
    progress_->setRange(0, 0);
    progress_->show();
    cancel_->show();
}

void ReportPreviewWindow::showGenerated() {
    generating_ = false;
    // Takes the count from the finished document rather than the last count passed to
    // showGenerating.
    view_->setPageCount(int(document_->pages.size()));
    showPageTotal();
    enableOutput();
    showOutput({});
    progress_->hide();
    cancel_->hide();
}

void ReportPreviewWindow::enableOutput() {
    // Output is allowed only with all pages generated and no job already writing.
    const bool free = !generating_ && !job_;
    printAction_->setEnabled(free);
    saveAction_->setEnabled(free);
}

void ReportPreviewWindow::cancelWork() {
    // A running job takes the click first; generation is only cancelled when no job runs.
    if (job_) job_->cancel();
    else if (generating_) emit generationCancelled();
}

void ReportPreviewWindow::closeEvent(QCloseEvent* event) {
    // Only asks the job to stop; the window closes without waiting for it.
    if (job_) job_->cancel();
    QMainWindow::closeEvent(event);
}

void ReportPreviewWindow::showZoom(double percent) {
    // Rounded to whole percents: 64.0 shows "64%", 80.4 shows "80%".
    zoomBox_->setEditText(QStringLiteral("%1%").arg(qRound(percent)));
}

void ReportPreviewWindow::pageTyped() {
    bool ok = false;
    const int page = pageBox_->text().toInt(&ok);
    // An unparsable or out-of-range number, such as 0 or 12 of 10 pages, leaves the page as it is;
    // the next line restores the box.
    if (ok && page >= 1 && page <= view_->pageCount()) view_->goToPage(page - 1);
    showPage(view_->currentPage());
    // Focus returns to the view so the page keys act on pages again.
    view_->setFocus();
}

void ReportPreviewWindow::zoomTyped() {
    QString text = zoomBox_->currentText();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    // Zero, negative or unparsable values are ignored and the box returns to the view's zoom.
    if (ok && percent > 0) view_->setZoomPercent(percent);
    showZoom(view_->zoomPercent());
}

// Window-modal and not waited for: the other windows go on meanwhile.
void ReportPreviewWindow::showFailure(const QString& title, const QString& text) {
    // The status line keeps only the first line of the message; the box shows it whole.
    showOutput(text.section(QLatin1Char('\n'), 0, 0));
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open() returns at once; WA_DeleteOnClose frees the box when dismissed.
    box->open();
}

QString ReportPreviewWindow::proposedPdfPath() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents location exists on this system.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(pdfName_);
}

void ReportPreviewWindow::savePdf() {
    if (generating_ || job_) return;
    QFileDialog dialog(this, QStringLiteral("Salvar como PDF"), proposedPdfPath(), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposedPdfPath());
    // A rejected dialog or an empty selection starts no job.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    savePdfTo(dialog.selectedFiles().first());
}

void ReportPreviewWindow::savePdfTo(QString file) {
    if (generating_ || job_) return;
    // The check ignores case: "lote.PDF" stays as is, "lote" becomes "lote.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) file += QLatin1String(".pdf");
    // The work holds its own reference to the document; the callback captures this to report into
    // the window.
    startJob([document = document_,
              file](reports::PdfProgress& progress) { return tickets::printToFile(*document, {}, file, &progress); },
             {QStringLiteral("Salvando página %1 de %2..."),
              [this, file](const tickets::PrintOutcome& outcome) { savedTo(file, outcome); }});
}

void ReportPreviewWindow::savedTo(const QString& file, const tickets::PrintOutcome& outcome) {
    using Status = tickets::PrintOutcome::Status;
    // Sent and Cancelled only update the status line; every other status falls through to the
    // warning box.
    switch (outcome.status) {
    case Status::Sent:
        showOutput(
            QStringLiteral("PDF salvo em %1 (%2)").arg(QDir::toNativeSeparators(file), pagesText(outcome.pages)));
        return;
    case Status::Cancelled: showOutput(QStringLiteral("PDF não salvo: cancelado")); return;
    default: break;
    }
    showFailure(QStringLiteral("Salvar PDF"),
                QStringLiteral("Não foi possível salvar o PDF em %1.\n%2").arg(file, outcome.error));
}

void ReportPreviewWindow::print() {
    if (generating_ || job_) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(paperLayout(*document_));
    printer.setFullPage(true);
    printer.setDocName(document_->title);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    // max keeps the range valid with no pages: zero pages gives 1 to 1.
    printer.setFromTo(1, std::max(1, view_->pageCount()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted) return;

    // The request is read from the dialog's choices; the current page serves the "current page"
    // option.
    const tickets::PrintRequest request = printRequestFrom(printer, view_->currentPage());
    const QString file = printer.outputFileName();
    // The outcome names the chosen file when printing to one, otherwise the printer in the
    // request.
    const QString destination = file.isEmpty() ? request.printer : file;
    startJob(
        [document = document_, request, file](reports::PdfProgress& progress) {
            // Printing to a file writes only the requested pages, taken from the request.
            return file.isEmpty() ? tickets::printDocument(*document, request, &progress)
                                  : tickets::printToFile(*document, request.pages, file, &progress);
        },
        {QStringLiteral("Imprimindo página %1 de %2..."),
         [this, destination](const tickets::PrintOutcome& outcome) { printedTo(destination, outcome); }});
}

void ReportPreviewWindow::printedTo(const QString& destination, const tickets::PrintOutcome& outcome) {
    using Status = tickets::PrintOutcome::Status;
    switch (outcome.status) {
    case Status::Sent:
        showOutput(QStringLiteral("Enviado para %1: %2").arg(destination, pagesText(outcome.pages)));
        return;
    case Status::Cancelled: showOutput(QStringLiteral("Impressão cancelada: nada foi enviado")); return;
    // For example pages 12 to 15 asked of a 10-page document.
    case Status::NoPages:
        showFailure(QStringLiteral("Imprimir"),
                    QStringLiteral("Nenhuma das páginas pedidas existe: o documento tem %1.")
                        .arg(pagesText(view_->pageCount())));
        return;
    case Status::PrinterProblem:
    case Status::Failed: break;
    }
    showFailure(QStringLiteral("Imprimir"), QStringLiteral("A impressão não foi feita.\n%1").arg(outcome.error));
}

void ReportPreviewWindow::startJob(OutputJob::Work work, JobTexts texts) {
    jobTexts_ = std::move(texts);
    job_ = std::make_unique<OutputJob>(document_, std::move(work));
    enableOutput();
    // The message starts at "0 of" the view's page count until followJob learns the job's own
    // total.
    showOutput(jobTexts_.progress.arg(0).arg(view_->pageCount()));
    // A range of 0 to 1 at value 0 shows an empty determinate bar rather than a busy indicator.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    jobTimer_->start();
}

void ReportPreviewWindow::followJob() {
    // With no job there is nothing to follow, so the timer stops.
    if (!job_) return jobTimer_->stop();
    if (!job_->ended()) {
        const int total = job_->pagesToWrite();
        // The total is 0 until the job knows how many pages it writes; the bar then stays as
        // startJob left it. Four of ten written shows "4 de 10".
        if (total > 0) {
            progress_->setRange(0, total);
            progress_->setValue(job_->pagesWritten());
            showOutput(jobTexts_.progress.arg(job_->pagesWritten()).arg(total));
        }
        return;
    }
    jobTimer_->stop();
    // job_ is emptied before enableOutput and the callback, so the actions turn back on and a
    // callback may start a new job; the ended job lives until this function returns.
    const std::unique_ptr<OutputJob> ended = std::move(job_);
    progress_->hide();
    cancel_->hide();
    enableOutput();
    jobTexts_.ended(ended->outcome());
    // Emitted after the outcome is shown, whatever it was.
    emit outputEnded();
}

}  // namespace brovik::app
