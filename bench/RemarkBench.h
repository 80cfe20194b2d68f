#pragma once

#include <QString>

namespace brovik::bench {

// The flow layout's page for one ticket with remarks of growing length, as a clerk may paste
// them into the remark box (up to its 32,767 characters): the cost of laying a text out
// must grow no faster than the text.
void benchRemarks(const QString& database);

}  // namespace brovik::bench
