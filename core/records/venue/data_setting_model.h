/*
 * Holds one data setting with typed dates and a text value; each member is optional, so an absent
 * column stays distinct from 0.
 */
#pragma once

// One key-value data setting (table `data_settings`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct DataSettingModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> key;
  std::optional<std::string> value;
  std::optional<std::string> type;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(DataSettingModel)
};

}  // namespace mezalo
