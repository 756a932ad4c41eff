/*
 * Holds one stock brand as a plain record in which each column may be empty, so a missing number
 * stays distinct from 0 and missing text from "".
 */
#pragma once

// A brand of stock items (table `inventory_brands`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InventoryBrandModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::string> name;
  std::optional<std::int64_t> code;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InventoryBrandModel)
};

}  // namespace mezalo
