#pragma once

// What the dashboard, the waiter-call page and the side bar read of the
// orders and ask of them, in one place: the open orders, the pending waiter
// calls, the best sellers of the selected report period, and the few order
// actions these pages start. Every read goes through OrderController's public
// functions here and nowhere else in these pages.

#include <QMetaObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "reports/order_reports.h"
#include "storage/database_helper.h"
#include "util/json.h"
#include "util/timestamp.h"

namespace mezalo {

class OrderController;
class WaiterCalls;

// An order that is neither delivered nor canceled.
struct OpenOrder {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> table;  // the table number; none or 0 when the order has no table
  std::optional<Timestamp> createdAt;
  bool operator==(const OpenOrder&) const = default;
};

// A pending waiter call.
struct PendingCall {
  std::int64_t id = 0;
  std::optional<std::int64_t> table;  // compared with a dining table's table_number
  std::optional<Timestamp> createdAt;
  bool operator==(const PendingCall&) const = default;
};

// The orders as these pages see them, in the order controller's order.
struct OrdersSnapshot {
  std::vector<OpenOrder> openOrders;
  std::vector<PendingCall> calls;
  OrderedCounts bestSelling;  // menu item -> quantity, best first
};

namespace DashboardOrders {

OrdersSnapshot read(const OrderController& orders, const WaiterCalls& waiterCalls);

// Calls `fn` whenever the orders or the calls change, while `context` lives.
QMetaObject::Connection onChange(OrderController& orders, WaiterCalls& waiterCalls, QObject* context,
                                 std::function<void()> fn);

// Loads the order and pushes its details page.
void openOrderDetails(OrderController& orders, std::int64_t orderId);
// Reloads the pending calls and replaces all pages with the waiter-call page.
void openWaiterCalls(WaiterCalls& waiterCalls);
// Marks the call done, queues its request and reloads the calls.
DbResult<void> finishCall(WaiterCalls& waiterCalls, std::int64_t callId);
// Clears the customer of the next order.
void clearOrderCustomer(OrderController& orders);

}  // namespace DashboardOrders

}  // namespace mezalo
