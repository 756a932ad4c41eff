#pragma once

#include <QDebug>
#include <QString>
#include <expected>

namespace mezalo {

// Why an operation failed: the one error type that crosses the layers
// (storage, the service, the platform's stores, start-up). `message` is for
// the log or, where a screen shows it, for the user; never a secret in it.
struct Error {
  enum class Kind {
    Open,             // a folder or a file cannot be opened
    NewerSchema,      // the database file was made by a newer release: refused, left unchanged
    Schema,           // creating or upgrading the tables failed (rolled back)
    Sql,              // SQLite reported an error (missing table, constraint, ...)
    UnknownTable,     // a table name that the schema does not have
    UnknownColumn,    // a column name that the table does not have
    BadRow,           // a row or input that is not what it must be
    NotFound,         // the thing to change or read does not exist
    PendingRequests,  // sign-out refused: queued requests remain
    Credential,       // the credential store did not answer
    Network,          // the service could not be reached, or refused
    Io,               // a file could not be read or written
    Format,           // a file or a text is not in the form expected
  };
  Kind kind = Kind::Sql;
  QString message;
  int code = 0;  // the SQLite result code or the HTTP status; 0 when there is none

  static Error of(Kind kind, QString message, int code = 0) { return Error{kind, std::move(message), code}; }
  bool operator==(const Error&) const = default;
};

// A failed result of that kind.
inline std::unexpected<Error> failure(Error::Kind kind, QString message, int code = 0) {
  return std::unexpected(Error::of(kind, std::move(message), code));
}

template <class T>
using Result = std::expected<T, Error>;

// Logs the message (the kind and code are for callers that decide on them).
QDebug operator<<(QDebug debug, const Error& error);

}  // namespace mezalo
