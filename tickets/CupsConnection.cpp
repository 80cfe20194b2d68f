/*
 * Wraps one libcups HTTP connection whose every wait is capped by a process-wide bound kept in an
 * atomic. The constructor connects and registers giveUp as the timeout callback, so a stalled
 * scheduler ends the pending call and sets timedOut_. printer, createJob and sendDocument each
 * build an IPP request with queueRequest and send it to the queue's resource on http_. A caller
 * creates the job first and then sends its document under the returned id.
 */
#include "tickets/CupsConnection.h"

#include <cups/cups.h>

#include <QFile>

#include <atomic>
#include <cmath>
#include <iterator>
#include <chrono>
#include <memory>

namespace brovik::tickets::cups {
namespace {

// Lets requests and responses go through std::unique_ptr, so every exit path frees them with
// ippDelete.
struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// A request about the queue `name`, addressed as libcups addresses its own.
Ipp queueRequest(ipp_op_t operation, const QByteArray& name) {
    Ipp request(ippNewRequest(operation));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The path cupsDoRequest posts to; for example, "lab" gives "/printers/lab".
QByteArray resourceOf(const QByteArray& name) { return "/printers/" + name; }

constexpr qint64 kChunk = 64 * 1024;

// Atomic so that setAnswerBound and the reads made while constructing connections never race. It
// is stored as a millisecond count and defaults to 60000.
std::atomic<std::chrono::milliseconds::rep> g_bound{std::chrono::milliseconds(std::chrono::seconds(60)).count()};

}  // namespace

void setAnswerBound(std::chrono::milliseconds bound) { g_bound = bound.count(); }

std::chrono::milliseconds answerBound() { return std::chrono::milliseconds(g_bound.load()); }

CupsConnection::CupsConnection() {
    const auto started = std::chrono::steady_clock::now();
    // The bound also caps the connect itself: the last-but-one argument is the connect wait in
    // milliseconds.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(answerBound().count()),
                         nullptr);
    if (http_) {
        own_ = true;
        // Converts the bound to seconds for libcups; for example, 60000 ms becomes 60.0.
        httpSetTimeout(http_, double(answerBound().count()) / 1000.0, &CupsConnection::giveUp, this);
        return;
    }
    // A failed connect counts as timed out only when it took the whole bound, which separates a
    // stall from an immediate refusal. http_ stays null and own_ stays false.
    timedOut_ = std::chrono::steady_clock::now() - started >= answerBound();
}

CupsConnection::~CupsConnection() {
    if (own_) httpClose(http_);
}

// Returning 0 tells libcups to stop waiting, so the request in progress fails.
int CupsConnection::giveUp(http_t*, void* self) {
    static_cast<CupsConnection*>(self)->timedOut_ = true;
    return 0;
}

std::optional<PrinterFacts> CupsConnection::printer(const QByteArray& name) {
    // Asks only for the three attributes this method reads.
    static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-resolution-default"};
    Ipp request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(kWanted)),
                  nullptr, kWanted);
    // request.release() is used because cupsDoRequest takes ownership of the request and frees it.
    const Ipp response(cupsDoRequest(http_, request.release(), resourceOf(name).constData()));
    // An unknown queue is an answer rather than a failure, so it yields facts with found false.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return PrinterFacts{};
    // Any status above IPP_STATUS_OK_CONFLICTING is an error.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
    PrinterFacts facts{.found = true};
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        facts.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        facts.accepting = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        const int x = ippGetResolution(a, 0, &y, &units);
        // Only the horizontal resolution is used. A per-centimetre value is converted to per inch;
        // for example, 118 gives lround(299.72) = 300.
        facts.dotsPerInch = units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
    }
    return facts;
}

int CupsConnection::createJob(const QByteArray& printer, const QByteArray& title, int optionCount,
                              cups_option_t* options) {
    Ipp request = queueRequest(IPP_OP_CREATE_JOB, printer);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    // Each call encodes only the options that libcups assigns to the given group, so encoding once
    // per group places every option.
    cupsEncodeOptions2(request.get(), optionCount, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), optionCount, options, IPP_TAG_JOB);
    const Ipp created(cupsDoRequest(http_, request.release(), resourceOf(printer).constData()));
    ipp_attribute_t* id = created ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    // Returns 0 when the response has no job-id or carries an error status.
    if (!id || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return 0;
    return ippGetInteger(id, 0);
}

bool CupsConnection::sendDocument(const QByteArray& printer, int job, const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // The 1 marks this PDF as the job's last document. Success is HTTP_STATUS_CONTINUE.
    bool sent = cupsStartDocument(http_, printer.constData(), job, nullptr, CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    while (sent && !in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // An empty read before atEnd signals a read failure, which stops the loop just as a failed
        // write does.
        sent = !chunk.isEmpty() &&
               cupsWriteRequestData(http_, chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    // Finished even after a failed write, so the scheduler hears the document is over.
    return cupsFinishDocument(http_, printer.constData()) <= IPP_STATUS_OK_CONFLICTING && sent &&
           in.error() == QFile::NoError;
}

// The bound is truncated to whole seconds; for example, 1500 ms reads "1 s".
QString CupsConnection::noAnswerText() const {
    return QStringLiteral("CUPS at %1 did not answer within %2 s")
        .arg(QString::fromUtf8(cupsServer()))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(answerBound()).count());
}

}  // namespace brovik::tickets::cups
