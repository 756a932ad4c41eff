#pragma once

// A unit of measure of the stock (table `inventory_units`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InventoryUnitModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::string> name;
  std::optional<std::string> symbol;  // the unit's short sign
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InventoryUnitModel)
};

}  // namespace mezalo
