#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "fake_service/paid_parts.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The expense endpoints as the service carries them out, ahead of the plain
// answers of installRestaurantRoutes, writing through QueueRoutes::putRow so
// that the live channel brings the rows back:
//  - "accounting/store_expense" stores the expense (`vendor_expenses`; a new
//    one from id 801, "id" rewrites that one) with the ids of its part
//    entries in `cycle_ids`; the parts' ledger rows as PaidParts writes them
//    (entries of type 7, an expense, from id 74001; cheques from id 9701);
//    the entries of an edited expense that no part names any more are
//    deleted, their money given back.
//  - "accounting/delete_expense" brings the expense back with `deleted` 1.
// Without `amount` or `date`, with `parts` that is no list, or for an id the
// service does not hold, the reply is a 422 and nothing is written.
class ExpenseRoutes {
public:
  ExpenseRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply store(const RecordedRequest& request);
  Reply remove(const RecordedRequest& request);

  QueueRoutes& data_;
  PaidParts ledger_;
};

}  // namespace fake
