#include "tickets/CupsPrinting.h"

#include "reports/Interruption.h"
#include "tickets/CupsConnection.h"

#include <cups/cups.h>
#include <memory>
#include <optional>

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

// The server as CUPS_SERVER or the client configuration names it, with its port unless
// it is a local socket.
QString serverName() {
    const QString server = QString::fromUtf8(cupsServer());
    return server.startsWith(u'/') ? server : QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

}  // namespace

QString problemWith(const QString& printer) {
    if (printer.trimmed().isEmpty()) return QStringLiteral("no printer named");
    const QByteArray name = printer.toUtf8();
    CupsConnection cups;
    if (cups.timedOut()) return cups.noAnswerText();
    if (!cups.http()) return QStringLiteral("CUPS is not reachable at %1").arg(serverName());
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

namespace {

// Cancels the job on a connection of its own: a signal's thread has none, and the
// sending thread's may be in the middle of a request.
void cancelJob(const QByteArray& printer, int job) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 500, nullptr);
    if (!http) return;
    httpSetTimeout(http, 1.0, nullptr, nullptr);  // a scheduler that does not answer is left alone
    cupsCancelJob2(http, printer.constData(), job, 0);
    httpClose(http);
}

}  // namespace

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
    const auto cause = [&] {
        return cups.timedOut() ? cups.noAnswerText() : QStringLiteral("printer '%1': %2").arg(printer, lastCupsError());
    };
    const QByteArray name = printer.toUtf8();
    int job = 0;
    // A job created but not yet whole is cancelled when a signal ends the program: the
    // scheduler would otherwise hold it, empty, for many minutes.
    std::optional<reports::InterruptUndo> undo;
    reports::unlessInterrupted([&] {
        job = cups.createJob(name, title.toUtf8(), options.count, options.options);
        if (job) undo.emplace([name, job] { cancelJob(name, job); });
        return job != 0;
    });
    if (job && !cups.sendDocument(name, job, pdfFile)) {
        const QString why = cause();
        cancelJob(name, job);
        if (error) *error = why;
        return 0;
    }
    if (job == 0 && error) *error = cause();
    return job;
}

}  // namespace brovik::tickets::cups
