#pragma once

#include "firebird/IBError.h"

namespace brovik::firebird {

// The database did not answer within the connection's bound: a stalled server, a network
// that swallows packets, a listener that accepts and never speaks.
class NoAnswerError : public IBError {
public:
    NoAnswerError(const QString& message, long code, QString statusText, QString server, QString database, int seconds)
        : IBError(message, code, std::move(statusText)),
          server_(std::move(server)),
          database_(std::move(database)),
          seconds_(seconds) {}
    // What the library says of the aborted call is only the abort's echo.
    QString fullText() const override { return message(); }
    const QString& server() const { return server_; }  // host:port; empty for a local database
    const QString& database() const { return database_; }
    int seconds() const { return seconds_; }

private:
    QString server_;
    QString database_;
    int seconds_;
};

// A wait for the database ended on purpose, by Connection::interrupt (the window's Cancelar).
class WaitInterrupted : public IBError {
public:
    using IBError::IBError;
    QString fullText() const override { return message(); }
};

// Another program's engine holds the local database file, and kept it past the retries of
// the attach.
class DatabaseInUseError : public IBError {
public:
    using IBError::IBError;
};

}  // namespace brovik::firebird
