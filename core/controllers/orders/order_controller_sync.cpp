// What the queue, the live channel and the local writes changed, applied to
// the held orders order by order: never a reload of the history.

#include <algorithm>

#include "controllers/orders/order_controller.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {}  // namespace

DbResult<void> OrderController::refreshOrders(std::span<const std::int64_t> orderIds) {
  if (orderIds.empty()) return {};
  auto change = workingSet_.refresh(orderIds);
  if (!change) return std::unexpected(change.error());
  return applyChange(orderIds, *change);
}

DbResult<void> OrderController::applyChange(std::span<const std::int64_t> orderIds, const OrderSetChange& change) {
  if (change.reloaded) {  // a new day, or the first read
    orderDetails_ = workingSet_.lines();
    scheduleDayRoll();
  }
  // The selected order follows its row.
  bool selectionChanged = false;
  if (selectedOrder_ && selectedOrder_->id &&
      std::find(orderIds.begin(), orderIds.end(), *selectedOrder_->id) != orderIds.end()) {
    const std::int64_t id = *selectedOrder_->id;
    auto order = findOrder(id);
    if (!order) return std::unexpected(order.error());
    if (*order) {
      const std::int64_t ids[] = {id};
      auto lines = workingSet_.readLines(ids);
      if (!lines) return std::unexpected(lines.error());
      selectionChanged = !(**order == *selectedOrder_) || *lines != orderDetails_;
      selectedOrder_ = std::move(**order);
      orderDetails_ = std::move(*lines);
    }
  }
  // Every order read again was written: held or not, the lists over the
  // history read it again.
  OrderSetChange full = change;
  full.stored.assign(orderIds.begin(), orderIds.end());
  std::sort(full.stored.begin(), full.stored.end());
  full.stored.erase(std::unique(full.stored.begin(), full.stored.end()), full.stored.end());
  if (!full.empty() || selectionChanged) announce(full);
  return {};
}

DbResult<void> OrderController::applyStoredRows(const std::string& type, const std::vector<Json>& rows) {
  std::vector<std::int64_t> ids;
  if (type == "orders") {
    for (const Json& row : rows) {
      if (auto id = integerAt(row, "id")) ids.push_back(*id);
      // The local id the order had here: its unconfirmed row may just have been superseded.
      if (auto local = integerAt(row, "timestamp")) ids.push_back(*local);
    }
    return refreshOrders(ids);
  }
  if (type == "order_details") {
    std::vector<std::int64_t> lineIds;
    for (const Json& row : rows) {
      if (auto order = integerAt(row, "order_id")) ids.push_back(*order);
      if (auto id = integerAt(row, "id")) lineIds.push_back(*id);
    }
    // A stored line replaces any line of that id, and supersedes unconfirmed
    // lines of that id: the held orders that had such a line change too.
    std::sort(lineIds.begin(), lineIds.end());
    for (const OrderDetailModel& line : allOrderDetails()) {
      if (line.id && line.order_id && std::binary_search(lineIds.begin(), lineIds.end(), *line.id))
        ids.push_back(*line.order_id);
    }
    // The orders' rows came with their own update: the lines alone are read.
    if (ids.empty()) return {};
    auto change = workingSet_.refreshLines(ids);
    if (!change) return std::unexpected(change.error());
    return applyChange(ids, *change);
  }
  return {};
}

void OrderController::followPlacements(SyncEvents& events) {
  auto warn = [](const DbResult<void>& done, const char* what) {
    if (!done) qCWarning(lcOrders).noquote() << what << "failed:" << done.error().message;
  };
  connect(&events, &SyncEvents::ordersPlaced, this, [this, warn](const std::vector<PlacedOrder>& placed) {
    warn(ordersRenumbered(placed), "moving placed orders to their new ids");
  });
  // The turn's renumbered orders came with ordersPlaced; a new local day
  // changes which orders are held.
  connect(&events, &SyncEvents::ordersSettled, this, [this, warn] { warn(rollBusinessDay(), "reading a new day"); });
}

DbResult<void> OrderController::ordersRenumbered(std::span<const PlacedOrder> placed) {
  std::vector<std::int64_t> ids;
  ids.reserve(placed.size() * 2);
  for (const PlacedOrder& order : placed) {
    if (selectedOrder_ && selectedOrder_->id == order.localId) {
      qCDebug(lcOrders) << "the selected order" << order.localId << "is now" << order.serverId;
      selectedOrder_->id = order.serverId;
    }
    ids.push_back(order.localId);
    ids.push_back(order.serverId);
  }
  // Read again together: one pass over the held set for the whole batch.
  return refreshOrders(ids);
}

void OrderController::scheduleDayRoll() {
  if (dayRollTimer_) appClock().cancel(dayRollTimer_);
  const QDateTime now = appClock().now();
  const QDateTime midnight(now.date().addDays(1), QTime(0, 0), Qt::LocalTime);
  // A second past midnight, so that the clock reads the new day.
  const std::int64_t delay = std::max<std::int64_t>(now.msecsTo(midnight), 0) + 1000;
  dayRollTimer_ = appClock().callLater(delay, this, [this] {
    dayRollTimer_ = 0;
    if (auto rolled = rollBusinessDay(); !rolled)
      qCWarning(lcOrders).noquote() << "reading the orders of the new day failed:" << rolled.error().message;
    if (!dayRollTimer_) scheduleDayRoll();
  });
}

DbResult<void> OrderController::rollBusinessDay() {
  if (!workingSet_.dayChanged()) return {};
  qCDebug(lcOrders) << "a new business day: the held orders are read again";
  return getorders();
}

}  // namespace mezalo
