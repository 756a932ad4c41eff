#pragma once

// One key-value business setting (table `business_settings`). Every column is carried, so storing a setting never
// resets its `type`; the dates stay the texts that came.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct BusinessSettingModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> key;
  std::optional<std::string> value;
  Json type;
  std::optional<std::string> created_at;
  std::optional<std::string> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(BusinessSettingModel)
};

}  // namespace mezalo
