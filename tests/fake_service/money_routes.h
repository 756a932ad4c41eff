#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "fake_service/person_transaction_routes.h"
#include "fake_service/purchase_payment_routes.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The money endpoints that write the service's rows, ahead of the plain
// answers of installRestaurantRoutes, so that the live channel brings the
// rows back:
//  - "add_bank" stores the account (a new one gets the next id; "id" updates
//    it, keeping its balance); "delete_bank" marks it deleted;
//  - "add_transaction" writes the source entry (type 1), the destination
//    entry (type 2) and, with a "fee", the fee entry (type 3), the last two
//    naming the source by relation_id, each with the account's balance after
//    it; with "id" (and "fee_id", "to_cycle_id") it rewrites those entries;
//  - "delete_transaction" marks the entry and its related entries deleted
//    and gives the money back.
//  - "inventory/update_cycles" and an "add_transaction" part of `type` "8"
//    pay a stock purchase (PurchasePaymentRoutes).
//  - "add_user_transaction" writes a person's payment or receipt
//    (PersonTransactionRoutes).
// An account the service does not hold starts at a balance of 0; seed it
// with QueueRoutes::putRow("banks", ...).
class MoneyRoutes {
public:
  MoneyRoutes(FakeService& service, QueueRoutes& data);

private:
  Reply addBank(const RecordedRequest& request);
  Reply deleteBank(const RecordedRequest& request);
  Reply addTransaction(const RecordedRequest& request);
  Reply deleteTransaction(const RecordedRequest& request);
  std::optional<mezalo::Json> held(const std::string& table, std::int64_t id) const;
  std::int64_t nextId(const std::string& table, std::int64_t from) const;
  // Adds `delta` to the account's balance and stores it; returns the new balance.
  double move(std::int64_t accountId, double delta);

  QueueRoutes& data_;
  PersonTransactionRoutes personTransactions_;
  PurchasePaymentRoutes purchasePayments_;
};

}  // namespace fake
