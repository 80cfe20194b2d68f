#include "tickets/CupsPrinting.h"

#include "tickets/CupsConnection.h"

#include <cups/cups.h>
#include <memory>

namespace brovik::tickets::cups {
namespace {

struct OptionList {
    int count = 0;
    cups_option_t* options = nullptr;
    OptionList() = default;
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;
    ~OptionList() { cupsFreeOptions(count, options); }
    void add(const char* name, const QByteArray& value) {
        count = cupsAddOption(name, value.constData(), count, &options);
    }
};

QString lastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

}  // namespace

QString problemWith(const QString& printer) {
    if (printer.trimmed().isEmpty()) return QStringLiteral("no printer named");
    const QByteArray name = printer.toUtf8();
    CupsConnection cups;
    if (cups.timedOut()) return cups.noAnswerText();
    const std::optional<PrinterFacts> facts = cups.printer(name);
    if (cups.timedOut()) return cups.noAnswerText();
    if (!facts || !facts->found) {
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            return QStringLiteral("printing system unavailable: %1").arg(lastCupsError());
        return QStringLiteral("unknown printer '%1'").arg(printer);
    }
    if (facts->state == IPP_PSTATE_STOPPED) return QStringLiteral("printer '%1' is disabled").arg(printer);
    if (!facts->accepting) return QStringLiteral("printer '%1' is not accepting jobs").arg(printer);
    return {};
}

int resolutionOf(const QString& printer) {
    CupsConnection cups;
    if (cups.timedOut()) return 0;
    const std::optional<PrinterFacts> facts = cups.printer(printer.toUtf8());
    return facts ? facts->dotsPerInch : 0;
}

int sendPdf(const QString& printer, const QString& pdfFile, const QString& title, PrintCopies copies,
            const JobOptions& extra, QString* error) {
    OptionList options;
    for (const auto& [name, value] : extra) options.add(name.toUtf8().constData(), value.toUtf8());
    options.add("copies", QByteArray::number(std::max(1, copies.copies)));
    options.add("collate", copies.collate ? "true" : "false");
    options.add("media", "A4");
    CupsConnection cups;
    if (cups.timedOut()) {
        if (error) *error = cups.noAnswerText();
        return 0;
    }
    const int job = cups.sendFile(printer.toUtf8(), pdfFile, title.toUtf8(), options.count, options.options);
    if (job == 0 && error)
        *error =
            cups.timedOut() ? cups.noAnswerText() : QStringLiteral("printer '%1': %2").arg(printer, lastCupsError());
    return job;
}

}  // namespace brovik::tickets::cups
