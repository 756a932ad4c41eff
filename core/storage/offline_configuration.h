#pragma once

#include <expected>
#include <optional>
#include <string>

#include "util/error.h"
#include "util/json.h"

namespace mezalo {

class DatabaseHelper;

// Builds the service configuration from the local tables, so start-up needs
// no network once the restaurant's data is stored: the same map as the body
// of GET "/api/v1/config". Nothing when the owner account (table "vendors")
// is missing. The map always reads back through ConfigModel::fromJson: stored
// texts are turned into the numbers, flags and texts the record expects.
class GetData {
public:
  static GetData& instance();

  Result<std::optional<Json>> getConfig(DatabaseHelper& db);

  // The first data_settings row of that key ({key, value}), or 0 / "" when
  // there is none (numeric / text).
  enum class SettingKind { Numeric, Text };
  Result<Json> getsetting(DatabaseHelper& db, const std::string& key, SettingKind kind);

  // The English name (with its own name) of a language code; "en" when unknown.
  static std::string languageName(const std::string& code);
};

}  // namespace mezalo
