#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <string>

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
    // A known key's list begins / ends. Returning an error stops the read.
    std::function<std::expected<void, std::string>(const std::string& key)> beginKey;
    std::function<std::expected<void, std::string>(const std::string& key, Json row)> row;
    std::function<std::expected<void, std::string>(const std::string& key)> endKey;
    // A key that is not an update type (reported, then skipped).
    std::function<void(const std::string& key)> unknownKey;
  };

  // Reads the file at `path`; the error names what went wrong (unreadable
  // file, not a JSON object, a known key whose value is not a list of maps,
  // or the first error a handler returned).
  static std::expected<void, std::string> readFile(const QString& path, const Handler& handler);
  // The same over text in memory (tests, fuzzing).
  static std::expected<void, std::string> readText(std::string_view text, const Handler& handler);
};

}  // namespace mezalo
