#pragma once

#include "reports/PageModel.h"

#include <QString>

namespace brovik::bench {

// What the pages of a document hold, kind by kind: how many primitives a page has and
// what they take in bytes with what each owns on the heap (text buffers shared between
// runs counted once).
void printPageMemory(const QString& layout, const reports::Document& document);

}  // namespace brovik::bench
