#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The payments of a stock purchase as the service writes them:
//  - "inventory/update_cycles" (`bank_type` "8", `user_id`, `item_id`,
//    `parts` as JSON text): one ledger entry of type 8 per part (the
//    supplier in `user_id`) and, for a part with a non-zero `fee`, one of
//    type 3 related to it; the part's account pays both; the purchase's
//    `cycle_ids` is extended by the parts' entries. A purchase it does not
//    hold, or a part without an account or an amount above 0, is refused
//    with a 422 and nothing is written;
//  - "add_transaction" with a part of `type` "8" and an `id` (change): the
//    entry is rewritten from the part, its old money given back first; its
//    fee entry (`fee_id`) is rewritten, written anew, or deleted when the
//    fee is gone.
// Every row is stored through QueueRoutes::putRow, so the live channel
// brings it back.
class PurchasePaymentRoutes {
public:
  PurchasePaymentRoutes(FakeService& service, QueueRoutes& data);

  // The change of one purchase payment (MoneyRoutes hands over the
  // "add_transaction" bodies of `type` "8").
  Reply change(const mezalo::Json& part);

private:
  Reply updateCycles(const RecordedRequest& request);
  std::optional<mezalo::Json> heldRow(const std::string& table, std::int64_t id) const;
  std::int64_t freeId(const std::string& table, std::int64_t from) const;
  double moveBalance(std::int64_t accountId, double delta);

  QueueRoutes& data_;
};

}  // namespace fake
