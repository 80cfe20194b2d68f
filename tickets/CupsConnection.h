#pragma once

#include <QString>
#include <chrono>

typedef struct _http_s http_t;

namespace brovik::tickets::cups {

// How long one exchange with CUPS may wait: the connect, each answer, each write of a job.
// Process-wide, as libcups keeps its server; set from the configuration.
void setAnswerBound(std::chrono::milliseconds bound);
std::chrono::milliseconds answerBound();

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
