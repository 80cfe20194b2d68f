#include "tickets/CupsPrinting.h"

#include "reports/Interruption.h"

#include <QFile>
#include <cups/cups.h>
#include <cmath>
#include <memory>
#include <optional>

namespace brovik::tickets::cups {
namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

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

// A destination that cannot be looked up may be unknown, or the server may not answer.
bool serverAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
}

}  // namespace

QString problemWith(const QString& printer) {
    if (printer.trimmed().isEmpty()) return QStringLiteral("no printer named");
    const QByteArray name = printer.toUtf8();
    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest) {
        if (!serverAnswers()) return QStringLiteral("CUPS is not reachable at %1").arg(serverName());
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            return QStringLiteral("printing system unavailable: %1").arg(lastCupsError());
        return QStringLiteral("unknown printer '%1'").arg(printer);
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && QByteArray(state) == QByteArray::number(int(IPP_PSTATE_STOPPED)))
        return QStringLiteral("printer '%1' is disabled").arg(printer);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && QByteArray(accepting) == "false")
        return QStringLiteral("printer '%1' is not accepting jobs").arg(printer);
    return {};
}

int resolutionOf(const QString& printer) {
    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
    if (!dest) return 0;
    const std::unique_ptr<cups_dinfo_t, decltype(&cupsFreeDestInfo)> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()), &cupsFreeDestInfo);
    if (!info) return 0;
    ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (!resolution || ippGetValueTag(resolution) != IPP_TAG_RESOLUTION) return 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = ippGetResolution(resolution, 0, &y, &units);
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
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

// The file's bytes as the job's one document; false with CUPS's cause.
bool sendDocument(const QByteArray& printer, int job, const QString& pdfFile) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, nullptr, CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    char buffer[64 * 1024];
    for (qint64 n; (n = file.read(buffer, sizeof buffer)) > 0;)
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, std::size_t(n)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
            return false;
        }
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK &&
           file.error() == QFile::NoError;
}

}  // namespace

int sendPdf(const QString& printer, const QString& pdfFile, const QString& title, PrintCopies copies,
            const JobOptions& extra, QString* error) {
    OptionList options;
    for (const auto& [name, value] : extra) options.add(name.toUtf8().constData(), value.toUtf8());
    options.add("copies", QByteArray::number(std::max(1, copies.copies)));
    options.add("collate", copies.collate ? "true" : "false");
    options.add("media", "A4");
    const QByteArray name = printer.toUtf8();
    int job = 0;
    // A job created but not yet whole is cancelled when a signal ends the program: the
    // scheduler would otherwise hold it, empty, for many minutes.
    std::optional<reports::InterruptUndo> undo;
    reports::unlessInterrupted([&] {
        job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), options.count,
                            options.options);
        if (job) undo.emplace([name, job] { cancelJob(name, job); });
        return job != 0;
    });
    if (job && !sendDocument(name, job, pdfFile)) {
        const QString cause = lastCupsError();
        cancelJob(name, job);
        if (error) *error = QStringLiteral("printer '%1': %2").arg(printer, cause);
        return 0;
    }
    if (job == 0 && error) *error = QStringLiteral("printer '%1': %2").arg(printer, lastCupsError());
    return job;
}

}  // namespace brovik::tickets::cups
