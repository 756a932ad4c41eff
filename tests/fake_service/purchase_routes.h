#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// "inventory/store" as the service carries a stock purchase out, ahead of the
// plain answer of installRestaurantRoutes, writing through QueueRoutes::putRow
// so that the live channel brings the rows back:
//  - the purchase (`inventory`, from id 9001) with the ids of its ledger
//    entries in `cycle_ids`;
//  - one ledger entry per payment part (`financial_cycle`, from id 73001):
//    an account part gives an entry of type 8 (a stock purchase) and, with a
//    fee, a fee entry (type 3) naming it by `relation_id`; a cheque part gives
//    an issued cheque (`cheques`, from id 9501) and its entry (type 6);
//  - the item's stock row (`inventory_list`), raised by the quantity (a new
//    row for an item without one).
// An account the service holds (seeded with QueueRoutes::putRow("banks", ...))
// loses the money paid from it; other accounts are left alone.
class PurchaseRoutes {
public:
  PurchaseRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply store(const RecordedRequest& request);
  std::int64_t nextIdIn(const std::string& table, std::int64_t from) const;
  // Takes `amount` from the account when it is held; its balance afterwards.
  std::optional<double> pay(std::optional<std::int64_t> accountId, double amount);
  void raiseStock(std::int64_t itemId, double quantity);

  QueueRoutes& data_;
};

}  // namespace fake
