#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// "add_user_transaction" as the service does it, ahead of the plain answer of
// installRestaurantRoutes, so that the live channel brings the rows back.
// One ledger entry per part of `parts`, naming the person (`user_id`):
//  - an account part (kind 0 to 2): a payment (type 1, `type` "1") takes the
//    amount out of the account, a receipt (type 2, `type` "2") puts it in;
//    a non-zero `fee` writes the fee entry (type 3, relation_id the part's
//    entry) and takes it out of the account too;
//  - a cheque part (kind 3 issued, 4 received): the cheque (kind 1 or 2, not
//    passed) and its entry (type 6, `cheque_id`); no balance moves until the
//    cheque is passed.
// A part carrying `id` (and `fee_id`, `cheque_id`) rewrites those rows, the
// money of the old entries given back first. Parts of any other kind write
// nothing. Without `type` or `user_id`, or with `parts` that is no list, the
// reply is a 422 and nothing is written.
class PersonTransactionRoutes {
public:
  PersonTransactionRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply addUserTransaction(const RecordedRequest& request);
  void writePart(const mezalo::Json& part, bool receipt, const mezalo::Json& person, const mezalo::Json& date);
  std::optional<mezalo::Json> heldRow(const std::string& table, std::int64_t id) const;
  std::int64_t freeId(const std::string& table, std::int64_t from) const;
  // Adds `delta` to the account's balance and stores it; returns the new balance.
  double moveBalance(std::int64_t accountId, double delta);
  // Gives back the money of an entry being rewritten.
  void giveBack(std::optional<std::int64_t> entryId);

  QueueRoutes& data_;
};

}  // namespace fake
