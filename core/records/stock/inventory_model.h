#pragma once

// A purchase of a stock item (table `inventory`), with the ledger entries that pay it.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InventoryModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> item_id;    // the stock item bought
  std::optional<std::int64_t> seller_id;  // the supplier
  std::optional<double> amount;           // quantity bought, in the item's unit
  std::optional<Money> unit_price;        // money, typed as a whole number
  std::optional<Money> total_price;
  std::optional<Money> total_discount;
  std::optional<Timestamp> date;         // the day of purchase
  std::optional<std::string> cycle_ids;  // the paying ledger entries as text: "[12,15]"
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InventoryModel)
};

}  // namespace mezalo
