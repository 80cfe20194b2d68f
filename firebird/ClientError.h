#pragma once

#include "dataset/DatabaseError.h"

namespace brovik::firebird {

// A failure of the client layer that the library did not report itself: a parameter
// value the statement cannot take, a transaction used before it started.
class ClientError : public dataset::DatabaseError {
public:
    explicit ClientError(const QString& message) : dataset::DatabaseError(message) {}
    const char* className() const override { return "EIBClientError"; }
};

}  // namespace brovik::firebird
