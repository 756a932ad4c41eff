#pragma once

// A recipe row: the stock item and amount a menu item uses (table `product_usage`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct ProductUsageModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> item_id;  // the stock item
  std::optional<std::int64_t> food_id;  // the menu item
  double amount = 0;                    // in the stock item's unit
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(ProductUsageModel)

  // A recipe row built on this device: the same keys, plus a `new` marker
  // (text or empty) that the record does not keep.
  static Result<ProductUsageModel> fromJsonSend(const Json& map);
};

}  // namespace mezalo
