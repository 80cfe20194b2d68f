#pragma once

#include <cstdint>

namespace brovik::firebird {

// What a failure of the client library comes down to, for callers that must tell a
// failure of the values one statement was given from a database that cannot serve the
// statement at all, and for short texts that name the cause.
enum class FailureCause {
    Other,
    RowValues,       // arithmetic, conversion or an exception the database raised for the values given
    FileMissing,     // the database file does not exist
    NoPermission,    // a file, folder or database object this process or login may not use
    FileInUse,       // another program holds the database file
    ServerDown,      // no server answers at the address
    ConnectionLost,  // the connection broke off or the database was shut down
    LoginRefused,    // user name or password not accepted
    MissingRoutine,  // a procedure or function the statement calls is absent
    MissingObject,   // a table or column the statement names is absent
    DamagedFile,     // the file is no database or is damaged
};

// The cause the library's status vector names: its first code (or system error) that
// the table of causes knows.
FailureCause causeOf(const std::intptr_t* statusVector);

}  // namespace brovik::firebird
