#pragma once

#include "dataset/Dataset.h"
#include "reports/PageModel.h"
#include "reports/ReportBand.h"
#include "reports/ReportFonts.h"

#include <QFlags>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace brovik::reports {

enum class TReportOption { FirstPageHeader = 1, LastPageFooter = 2 };
Q_DECLARE_FLAGS(TReportOptions, TReportOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReportOptions)

struct Margins {
    double top = 0, bottom = 0, left = 0, right = 0;  // report units
};

// Told between records while pages are generated; returning false cancels the generation.
// Every page but the last of `pagesSoFar` is complete by then.
class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;
    virtual bool keepGoing(int pagesSoFar) = 0;
};

struct GenerationResult {
    Document document;
    bool cancelled = false;
};

class ReportGenerator;

// A banded report over a master data set, producing pages of primitives.
class TReport {
public:
    using BeforePrintHandler = std::function<void(TReport&, bool& print)>;
    using AfterPreviewHandler = std::function<void(TReport&)>;

    explicit TReport(QString name);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    TReportBand& addBand(QString bandName, TReportBandType kind);
    TReportGroup& addGroup(QString bandName);
    TReportSubDetail& addSubDetail(QString bandName);
    const std::vector<std::unique_ptr<TReportBand>>& bands() const { return bands_; }
    TReportBand* findBand(QStringView bandName) const;

    // The tables and queries of the window hosting the report: expressions find theirs here.
    void setTables(std::vector<dataset::Dataset*> tables) { tables_ = std::move(tables); }
    const std::vector<dataset::Dataset*>& tables() const { return tables_; }

    // A4 in report units, width x length as printed.
    QSizeF paperSize() const;

    // Generates every page; handlers run here and only here.
    GenerationResult Generate(GenerationObserver* observer = nullptr);
    // The same into a document the caller holds, so that the pages already complete can
    // be shown while the rest are made: whenever the observer is told, the document's
    // fonts cover every page. False when cancelled.
    bool Generate(Document& into, GenerationObserver* observer);

    // For handlers during a generation.
    void NewPage();
    void NewColumn();

    QString name;
    dataset::Dataset* dataSet = nullptr;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Margins margins;
    int columns = 1;
    double columnSpace = 0;
    QString title;
    TReportOptions options = TReportOption::FirstPageHeader;
    FontSpec font;
    Frame frame;
    bool printIfEmpty = true;
    BeforePrintHandler BeforePrint;
    // Called by the window's preview once it shows the generated pages.
    AfterPreviewHandler AfterPreview;

private:
    friend class ReportGenerator;
    std::vector<std::unique_ptr<TReportBand>> bands_;
    std::vector<dataset::Dataset*> tables_;
    ReportGenerator* generator_ = nullptr;
};

}  // namespace brovik::reports
