#pragma once

// The SQL of the counter's order work and its queued request. Each write
// stores its rows and adds its request in one transaction, or stores nothing
// when a step fails; the request queue sends the request later. The request
// store is given (the registration's); OrderController and WaiterCalls write
// through this one store.

#include <cstdint>
#include <vector>

#include "records/orders/order_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RequestStore;

class OrderStore {
public:
  OrderStore(DatabaseHelper& db, RequestStore& requests) : db_(db), requests_(requests) {}

  // A new or edited order: its row (without the keys `orders` has no column
  // for), its former lines marked with quantity -1, the new lines in the
  // given order under ids of their own, and QueueOperation::PlaceOrder with `body`.
  DbResult<void> placeOrder(std::int64_t orderId, const Json& row, const std::vector<Json>& lineRows, const Json& body);
  // The order's row as changed, and QueueOperation::OrderStatus with `body`.
  DbResult<void> orderStatus(const OrderModel& order, const Json& body);
  // A waiter call marked done, and QueueOperation::FinishCall with the call's map.
  DbResult<void> finishCall(std::int64_t callId, const Json& call);
  // The id of a new order saved at the counter (RequestStore::nextOrderId).
  DbResult<std::int64_t> newOrderId() const;

private:
  DatabaseHelper& db_;
  RequestStore& requests_;
};

}  // namespace mezalo
