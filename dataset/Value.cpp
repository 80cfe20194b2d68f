/*
 * Groups field types into the integer and text kinds that callers test for.
 */
#include "dataset/Value.h"

namespace brovik::dataset {

bool isIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt;
}

bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::FixedText; }

}  // namespace brovik::dataset
