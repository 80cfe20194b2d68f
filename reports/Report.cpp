/*
 * Holds a report's bands and settings, and runs a generation through a ReportGenerator that exists
 * only inside Generate. While it runs, generator_ points at it, so NewPage and NewColumn, called
 * from handlers, can reach it; outside that window they throw.
 */
#include "reports/Report.h"

#include "reports/ReportGenerator.h"

#include <stdexcept>

namespace brovik::reports {
namespace {

constexpr double kA4Length = 2970, kA4Width = 2100;

}  // namespace

TReport::TReport(QString name) : name(std::move(name)) {}

TReport::~TReport() = default;

TReportBand& TReport::addBand(QString bandName, TReportBandType kind) {
    // Bands keep the order in which they were added.
    bands_.push_back(std::make_unique<TReportBand>(*this, std::move(bandName), kind));
    return *bands_.back();
}

TReportGroup& TReport::addGroup(QString bandName) {
    bands_.push_back(std::make_unique<TReportGroup>(*this, std::move(bandName)));
    return static_cast<TReportGroup&>(*bands_.back());
}

TReportSubDetail& TReport::addSubDetail(QString bandName) {
    bands_.push_back(std::make_unique<TReportSubDetail>(*this, std::move(bandName)));
    return static_cast<TReportSubDetail&>(*bands_.back());
}

// Case-insensitive; with duplicate names, the first band added wins.
TReportBand* TReport::findBand(QStringView bandName) const {
    for (const auto& band : bands_)
        if (band->name.compare(bandName, Qt::CaseInsensitive) == 0) return band.get();
    return nullptr;
}

QSizeF TReport::paperSize() const {
    // Landscape swaps the sides so that the width is the longer one.
    return orientation == QPageLayout::Landscape ? QSizeF(kA4Length, kA4Width) : QSizeF(kA4Width, kA4Length);
}

GenerationResult TReport::Generate(GenerationObserver* observer) {
    GenerationResult result;
    result.cancelled = !Generate(result.document, observer);
    return result;
}

bool TReport::Generate(Document& into, GenerationObserver* observer) {
    // A handler calling Generate again would nest a second generator, so the call is refused.
    if (generator_) throw std::logic_error("TReport::Generate: the report is already being generated");
    ReportGenerator generator(*this, into, observer);
    generator_ = &generator;
    // Clears generator_ when run returns or throws, so later calls see no generation and the
    // pointer never outlives the local generator.
    struct Reset {
        ReportGenerator*& slot;
        ~Reset() { slot = nullptr; }
    } reset{generator_};
    return generator.run();
}

void TReport::NewPage() {
    if (!generator_) throw std::logic_error("TReport::NewPage called outside a generation");
    generator_->newPage();
}

void TReport::NewColumn() {
    if (!generator_) throw std::logic_error("TReport::NewColumn called outside a generation");
    generator_->newColumn();
}

}  // namespace brovik::reports
