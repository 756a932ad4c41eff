#pragma once

// The current stock of one item (table `inventory_list`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InventoryListModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> item_id;
  double amount;        // stock on hand
  double ghost_amount;  // the relative stock shown beside it
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InventoryListModel)
};

}  // namespace mezalo
