#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The expense endpoints as the service carries them out, ahead of the plain
// answers of installRestaurantRoutes, writing through QueueRoutes::putRow so
// that the live channel brings the rows back:
//  - "accounting/store_expense" stores the expense (`vendor_expenses`; a new
//    one from id 801, "id" rewrites that one) with the ids of its part
//    entries in `cycle_ids`; one ledger entry per part (`financial_cycle`,
//    from id 74001): an account part an entry of type 7 (an expense) and,
//    with a fee, a fee entry (type 3) naming it by `relation_id`; a cheque
//    part an issued cheque (`cheques`, from id 9701) and its entry (type 6).
//    A part carrying `id` (`fee_id`, `cheque_id`) rewrites those rows; the
//    entries of an edited expense that no part names any more are deleted.
//    An account the service holds loses the money paid from it and gets back
//    that of an entry rewritten or deleted.
//  - "accounting/delete_expense" brings the expense back with `deleted` 1.
// Without `amount` or `date`, with `parts` that is no list, or for an id the
// service does not hold, the reply is a 422 and nothing is written.
class ExpenseRoutes {
public:
  ExpenseRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply store(const RecordedRequest& request);
  Reply remove(const RecordedRequest& request);
  std::optional<mezalo::Json> held(const std::string& table, std::int64_t id) const;
  std::int64_t nextIdIn(const std::string& table, std::int64_t from) const;
  // Adds `delta` to the account's balance when it is held; its balance afterwards.
  std::optional<double> move(std::optional<std::int64_t> accountId, double delta);
  // Gives an entry's money back to its account and marks it deleted.
  void drop(std::int64_t entryId);
  // Gives an entry's money back to its account (the entry is rewritten next).
  void giveBack(std::optional<std::int64_t> entryId);

  QueueRoutes& data_;
};

}  // namespace fake
