#pragma once

// A stock correction of one item (table `inventory_update`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InventoryUpdateModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> item_id;
  double amount;  // the corrected amount; required
  std::optional<std::int64_t> confirmed;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InventoryUpdateModel)
};

}  // namespace mezalo
