/*
 * Copies the state of the order and waiter-call controllers into a plain snapshot and passes a few
 * actions back to them. The snapshot does not follow later changes, so a page reads it again when
 * the callback given to onChange runs. Failed opens are logged here, while finishCall hands its
 * result to the caller.
 */
#include "controllers/dashboard/dashboard_model.h"

#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "platform/logging.h"
#include "records/venue/calling_waiter_model.h"

namespace mezalo::DashboardOrders {

OrdersSnapshot read(const OrderController& orders, const WaiterCalls& waiterCalls) {
  OrdersSnapshot out;
  for (const OrderModel& o : orders.orderNotDelivered()) out.openOrders.push_back({o.id, o.tableNumber, o.createdAt});
  for (const Json& row : waiterCalls.waiterCalls()) {
    auto call = CallingWaiterModel::fromJson(row);
    // finishCall needs an id, so a row without one is skipped and is missing from the tiles and
    // the tableNeeds count as well.
    if (!call || !call->id) {
      qCDebug(lcOrders).noquote() << "a waiter call that cannot be read is left out:"
                                  << (call ? QStringLiteral("no id") : call.error().message);
      continue;
    }
    out.calls.push_back({*call->id, call->table_id, call->created_at});
  }
  out.bestSelling = orders.orderMonthReport().bestSelling;
  return out;
}

QMetaObject::Connection onChange(OrderController& orders, WaiterCalls& waiterCalls, QObject* context,
                                 std::function<void()> fn) {
  // fn is copied here and may be moved only in the last connect. The returned connection is the
  // one to the orders.
  QObject::connect(&waiterCalls, &WaiterCalls::changed, context, fn);
  return QObject::connect(&orders, &OrderController::changed, context, std::move(fn));
}

void openOrderDetails(OrderController& orders, std::int64_t orderId) {
  if (auto r = orders.getOrderDetails(orderId, true); !r)
    qCWarning(lcOrders).noquote() << "the order could not be opened:" << r.error().message;
}

void openWaiterCalls(WaiterCalls& waiterCalls) {
  if (auto r = waiterCalls.getWaiterCalls(true); !r)
    qCWarning(lcOrders).noquote() << "the waiter calls could not be reloaded:" << r.error().message;
}

DbResult<void> finishCall(WaiterCalls& waiterCalls, std::int64_t callId) {
  return waiterCalls.finishCall(Json{{"id", callId}});
}

void clearOrderCustomer(OrderController& orders) { orders.setUser(Json()); }

}  // namespace mezalo::DashboardOrders
