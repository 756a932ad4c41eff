#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The cheque endpoints that write the service's rows, ahead of the plain
// answers of installRestaurantRoutes, so that the live channel brings the
// rows back:
//  - "status_cheque" ({"id", "status"}, and for a deposit "bank_name",
//    "bank_name_id", "bank_id", "date") sets the cheque's status; a pass into
//    an account writes the deposit entry (type 6, naming the cheque, with the
//    account's balance after it); setting a passed cheque back to 0 marks
//    its deposit entries deleted and takes the money back out;
//  - "delete_cheque" ({"id"}) marks the cheque deleted.
// A cheque the service does not hold is refused (404); seed the cheques (and
// the accounts whose balances move) with QueueRoutes::putRow.
class ChequeRoutes {
public:
  ChequeRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply statusCheque(const RecordedRequest& request);
  Reply deleteCheque(const RecordedRequest& request);
  std::optional<mezalo::Json> held(const std::string& table, std::int64_t id) const;
  // Adds `delta` to a held account's balance; none for an account not held.
  std::optional<double> moveBalance(std::int64_t accountId, double delta);

  QueueRoutes& data_;
};

}  // namespace fake
