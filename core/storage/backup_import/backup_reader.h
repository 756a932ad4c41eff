#pragma once

#include <QString>
#include <functional>
#include <string>

#include "util/error.h"
#include "util/json.h"

namespace mezalo {

// Reads a restaurant backup (one JSON object: update type -> list of rows)
// as a stream, so memory stays bounded by what the caller keeps, not by the
// file. Keys are reported in the order they stand in the file.
class BackupReader {
public:
  struct Handler {
    // Whether `key` is an update type the caller stores; the value of any
    // other key is skipped whatever it holds.
    std::function<bool(const std::string& key)> isKnown;
    // A known key's list begins / ends. Returning an error stops the read,
    // and the read fails with that error as it is.
    std::function<Result<void>(const std::string& key)> beginKey;
    std::function<Result<void>(const std::string& key, Json row)> row;
    std::function<Result<void>(const std::string& key)> endKey;
    // A key that is not an update type (reported, then skipped).
    std::function<void(const std::string& key)> unknownKey;
  };

  // Reads the file at `path`. The error says what went wrong: a file that
  // cannot be opened (Error::Kind::Open); text that is not a JSON object or a
  // known key whose value is not a list of maps (Error::Kind::Format, the
  // message naming the byte or the key); or the first error a handler
  // returned, unchanged.
  static Result<void> readFile(const QString& path, const Handler& handler);
  // The same over text in memory (tests, fuzzing).
  static Result<void> readText(std::string_view text, const Handler& handler);
};

}  // namespace mezalo
