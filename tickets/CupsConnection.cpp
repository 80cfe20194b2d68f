#include "tickets/CupsConnection.h"

#include <cups/cups.h>

#include <atomic>
#include <chrono>

namespace brovik::tickets::cups {
namespace {

std::atomic<std::chrono::milliseconds::rep> g_bound{std::chrono::milliseconds(std::chrono::seconds(60)).count()};

}  // namespace

void setAnswerBound(std::chrono::milliseconds bound) { g_bound = bound.count(); }

std::chrono::milliseconds answerBound() { return std::chrono::milliseconds(g_bound.load()); }

CupsConnection::CupsConnection() {
    const auto started = std::chrono::steady_clock::now();
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(answerBound().count()),
                         nullptr);
    if (http_) {
        own_ = true;
        httpSetTimeout(http_, double(answerBound().count()) / 1000.0, &CupsConnection::giveUp, this);
        return;
    }
    timedOut_ = std::chrono::steady_clock::now() - started >= answerBound();
}

CupsConnection::~CupsConnection() {
    if (own_) httpClose(http_);
}

int CupsConnection::giveUp(http_t*, void* self) {
    static_cast<CupsConnection*>(self)->timedOut_ = true;
    return 0;
}

QString CupsConnection::noAnswerText() const {
    return QStringLiteral("CUPS at %1 did not answer within %2 s")
        .arg(QString::fromUtf8(cupsServer()))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(answerBound()).count());
}

}  // namespace brovik::tickets::cups
