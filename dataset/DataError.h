#pragma once

#include "dataset/DatabaseError.h"

namespace brovik::dataset {

// A failure of the data layer itself: a field or parameter that is not there, a value
// that cannot be converted.
class DataError : public DatabaseError {
public:
    explicit DataError(const QString& message) : DatabaseError(message) {}
    const char* className() const override { return "EDataError"; }
};

}  // namespace brovik::dataset
