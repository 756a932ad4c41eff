#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "fake_service/paid_parts.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// "inventory/store" as the service carries a stock purchase out, ahead of the
// plain answer of installRestaurantRoutes, writing through QueueRoutes::putRow
// so that the live channel brings the rows back:
//  - the purchase (`inventory`, from id 9001) with the ids of its ledger
//    entries in `cycle_ids`;
//  - the parts' ledger rows as PaidParts writes them (entries of type 8, a
//    stock purchase, from id 73001; cheques from id 9501);
//  - the item's stock row (`inventory_list`), raised by the quantity (a new
//    row for an item without one).
// A part with an account (`bank_id`) whose `bank_name_id` is not text (its
// bank's id, or "null" for an account without a bank) is refused with 422.
// An account the service holds (seeded with QueueRoutes::putRow("banks", ...))
// loses the money paid from it; other accounts are left alone.
class PurchaseRoutes {
public:
  PurchaseRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply store(const RecordedRequest& request);
  void raiseStock(std::int64_t itemId, double quantity);

  QueueRoutes& data_;
  PaidParts ledger_;
};

}  // namespace fake
