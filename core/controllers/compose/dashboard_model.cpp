/*
 * Gathers what the dashboard shows of orders and waiter calls into one snapshot and passes the
 * dashboard's actions on to the two controllers. The read without arguments looks both up in the
 * registry and hands them to the one that builds the snapshot. A change signal brings no data with
 * it, so a listener has to read again to get the new state.
 */
#include "controllers/compose/dashboard_model.h"

#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "records/venue/calling_waiter_model.h"

namespace mezalo::DashboardOrders {

OrdersSnapshot read(const OrderController& orders, const WaiterCalls& waiterCalls) {
  OrdersSnapshot out;
  for (const OrderModel& o : orders.orderNotDelivered()) out.openOrders.push_back({o.id, o.tableNumber, o.createdAt});
  for (const Json& row : waiterCalls.waiterCalls()) {
    auto call = CallingWaiterModel::fromJson(row);
    // finishCall finds a call by its id, so a row without one is of no use here; only that row is
    // dropped and the loop goes on.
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

OrdersSnapshot read() { return read(find<OrderController>(), find<WaiterCalls>()); }

QMetaObject::Connection onChange(QObject* context, std::function<void()> fn) {
  // The function is copied into this connection and moved into the next, so this one has to come
  // first. Both end with the context object.
  QObject::connect(&find<WaiterCalls>(), &WaiterCalls::changed, context, fn);
  return QObject::connect(&find<OrderController>(), &OrderController::changed, context, std::move(fn));
}

void openOrderDetails(std::int64_t orderId) {
  if (auto r = find<OrderController>().getOrderDetails(orderId, true); !r)
    qCWarning(lcOrders).noquote() << "the order could not be opened:" << r.error().message;
}

void openWaiterCalls() {
  if (auto r = find<WaiterCalls>().getWaiterCalls(true); !r)
    qCWarning(lcOrders).noquote() << "the waiter calls could not be reloaded:" << r.error().message;
}

DbResult<void> finishCall(std::int64_t callId) { return find<WaiterCalls>().finishCall(Json{{"id", callId}}); }

void clearOrderCustomer() { find<OrderController>().setUser(Json()); }

}  // namespace mezalo::DashboardOrders
