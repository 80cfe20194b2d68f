#pragma once

#include "firebird/ClientError.h"
#include "firebird/FailureCause.h"

namespace brovik::firebird {

// A failure reported by the Firebird client library. The message is the primary error's
// text in the form older clients gave it, without a closing full stop ("Error reading data
// from the connection"), which is what the failure log matches; statusText() keeps every
// line of the status vector as the library formats it.
class IBError : public ClientError {
public:
    IBError(const QString& message, long code, QString statusText = {}, FailureCause cause = FailureCause::Other)
        : ClientError(message), code_(code), statusText_(std::move(statusText)), cause_(cause) {}
    const QString& statusText() const { return statusText_; }
    // The first error code of the status vector (isc_network_error, isc_lock_conflict ...).
    long code() const { return code_; }
    FailureCause cause() const { return cause_; }
    const char* className() const override { return "EIBInterBaseError"; }
    // Every entry of the status vector: "Dynamic SQL Error; SQL error code = -206; Column unknown; T21".
    QString fullText() const override;

private:
    long code_;
    QString statusText_;
    FailureCause cause_;
};

}  // namespace brovik::firebird
