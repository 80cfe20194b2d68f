#pragma once

#include <QString>

namespace brovik::dataset {
class DatabaseError;
}

namespace brovik::app {

// A short Portuguese cause of a database failure for the clerk ("arquivo não
// encontrado"); empty when the failure is none of the common ones.
QString portugueseCause(const dataset::DatabaseError& failure);

}  // namespace brovik::app
