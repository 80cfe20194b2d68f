#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

typedef struct _http_s http_t;
typedef struct cups_option_s cups_option_t;

namespace brovik::tickets::cups {

// How long one exchange with CUPS may wait: the connect, each answer, each write of a job.
// Process-wide, as libcups keeps its server; set from the configuration.
void setAnswerBound(std::chrono::milliseconds bound);
std::chrono::milliseconds answerBound();

// What the scheduler says of one of its queues.
struct PrinterFacts {
    bool found = false;
    int state = 0;  // ipp_pstate_t
    bool accepting = true;
    int dotsPerInch = 0;  // its default resolution; 0 when it names none
};

// A connection to the CUPS server (CUPS_SERVER, else the system's) on which no wait outlasts
// the bound: a stalled scheduler makes the request fail and timedOut() true. When the
// server cannot be reached at once, http() is libcups' default connection, which says why.
class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return http_; }
    // The queue's facts; nullopt when CUPS failed the request (cupsLastErrorString() says
    // why). Asked of this connection only: libcups' destination calls fall back to its
    // default connection, whose waits know no bound of ours.
    std::optional<PrinterFacts> printer(const QByteArray& name);
    // A new job of `printer` and its id; 0 when CUPS refused it or did not answer,
    // cupsLastErrorString() saying why.
    int createJob(const QByteArray& printer, const QByteArray& title, int optionCount, cups_option_t* options);
    // The file's bytes as the job's one document; false with CUPS's cause.
    bool sendDocument(const QByteArray& printer, int job, const QString& file);
    bool timedOut() const { return timedOut_; }
    // "CUPS at /run/cups/cups.sock did not answer within 60 s"
    QString noAnswerText() const;

private:
    static int giveUp(http_t* http, void* self);

    http_t* http_ = nullptr;
    bool own_ = false;
    bool timedOut_ = false;
};

}  // namespace brovik::tickets::cups
