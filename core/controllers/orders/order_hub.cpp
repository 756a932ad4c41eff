/*
 * Prepares the order hub's data: the open orders, a tile for each table with the order that
 * occupies it, and a table model listing the orders. hubTiles() matches tables to orders through
 * getOrderIndex(). OpenOrdersModel::setOrders() merges a new list into the held rows and signals
 * just the differences, so that attached views can keep their selection, and data() makes the
 * cells from the held orders.
 */
#include "controllers/orders/order_hub.h"

#include <algorithm>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_rows.h"
#include "util/elapsed_text.h"
#include "util/price_helper.h"

namespace mezalo {

std::vector<OrderModel> hubOpenOrders(const OrderController& orders) {
  // The reversal works on a local copy, so the controller's own list keeps its order.
  std::vector<OrderModel> open = orders.orderNotDelivered();
  std::reverse(open.begin(), open.end());
  return open;
}

// The first match wins, so of two open orders on one table the one nearer the front is taken. An
// order without a table number matches none, because an empty optional never equals a number.
int getOrderIndex(std::span<const OrderModel> open, std::int64_t tableNumber) {
  for (std::size_t i = 0; i < open.size(); ++i)
    if (open[i].tableNumber == tableNumber) return static_cast<int>(i);
  return -1;
}

std::vector<HubTile> hubTiles(const std::vector<RestTableModel>& tables, std::span<const OrderModel> open) {
  std::vector<HubTile> out;
  out.reserve(tables.size());
  for (const RestTableModel& table : tables) {
    HubTile tile;
    tile.tableNumber = table.table_number.value_or(0);
    tile.description = QString::fromStdString(table.table_description.value_or(std::string()));
    // A table without a number is not looked up, so it cannot pick up an order stored with table 0
    // although its tile shows 0.
    const int k = table.table_number ? getOrderIndex(open, *table.table_number) : -1;
    if (k >= 0) {
      const OrderModel& order = open[static_cast<std::size_t>(k)];
      tile.busy = true;
      tile.orderId = order.id.value_or(0);
      // Converted once here, so a tick reads a plain instant.
      if (order.createdAt) tile.createdAt = order.createdAt->toUtc();
    }
    out.push_back(std::move(tile));
  }
  return out;
}

QString hubTileElapsed(const HubTile& tile, std::int64_t nowMs) {
  return tile.busy ? elapsedText(tile.createdAt, nowMs, ElapsedStyle::TableGrid) : QString();
}

// ---- OpenOrdersModel -----------------------------------------------------------

OpenOrdersModel::OpenOrdersModel(QObject* parent) : QAbstractTableModel(parent) {}

namespace {

// Whether ids run strictly downwards (each order has an id).
bool strictlyNewestFirst(const std::vector<OrderModel>& orders) {
  // Equal ids fail as well as rising ones, since the merge in setOrders() dereferences every id
  // and needs each to be unique. An empty list passes.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (!orders[i].id) return false;
    if (i > 0 && !(*orders[i].id < *orders[i - 1].id)) return false;
  }
  return true;
}

}  // namespace

void OpenOrdersModel::setOrders(std::vector<OrderModel> orders) {
  // The held list is tested too, because an earlier reset may have stored one that is out of
  // order.
  if (!strictlyNewestFirst(orders_) || !strictlyNewestFirst(orders)) {
    beginResetModel();
    orders_ = std::move(orders);
    endResetModel();
    Q_EMIT ordersReplaced();
    return;
  }
  // A merge of two lists ordered by id, highest first.
  bool changed = false;
  // Rows before i already match the new list. With 9, 7, 5 held and 10, 7, 5 incoming, 10 is
  // inserted at row 0, then 9 is removed from row 1, and 7 and 5 are compared in place.
  std::size_t i = 0;
  for (OrderModel& incoming : orders) {
    const std::int64_t id = *incoming.id;
    // Rows whose order is gone: every held id above the incoming one.
    std::size_t gone = i;
    while (gone < orders_.size() && *orders_[gone].id > id) ++gone;
    if (gone > i) {
      // Qt expects the last row itself here, while erase() takes the position after it, hence gone
      // - 1.
      beginRemoveRows({}, static_cast<int>(i), static_cast<int>(gone - 1));
      orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(i),
                    orders_.begin() + static_cast<std::ptrdiff_t>(gone));
      endRemoveRows();
      changed = true;
    }
    if (i < orders_.size() && *orders_[i].id == id) {
      if (!(orders_[i] == incoming)) {
        orders_[i] = std::move(incoming);
        Q_EMIT dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), ColumnCount - 1));
        changed = true;
      }
    } else {
      // Larger held ids are gone by now, so the row at i, if there is one, has a smaller id and
      // the new order belongs before it.
      beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
      orders_.insert(orders_.begin() + static_cast<std::ptrdiff_t>(i), std::move(incoming));
      endInsertRows();
      changed = true;
    }
    ++i;
  }
  // What remains has ids below the last incoming one. An empty new list removes every row here.
  if (i < orders_.size()) {
    beginRemoveRows({}, static_cast<int>(i), static_cast<int>(orders_.size() - 1));
    orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(i), orders_.end());
    endRemoveRows();
    changed = true;
  }
  if (changed) Q_EMIT ordersReplaced();
}

// A table has no child rows, so a valid parent reports none.
int OpenOrdersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(orders_.size());
}

int OpenOrdersModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString OpenOrdersModel::text(const OrderModel& order, Column column) {
  switch (column) {
    case Number:
      return orderNumberText(order);
    case Date:
      return getJalali(order.createdAt);
    case Time:
      return orderTimeText(order.createdAt);
    case Customer:
      return customerName(order);
    case Amount:
      return PriceHelper::getPrice(order.orderAmount);
    case Payment:
      return paymentText(order);
    case Status:
      return statusText(order);
    case Place:
      return placeText(order);
    case Table:
      return tableLine(order, TableZero::TakeAway).value_or(QString());
    // Listed so that the switch names every enumerator and a compiler can warn when a new column
    // has no case.
    case ColumnCount:
      break;
  }
  return {};
}

QVariant OpenOrdersModel::data(const QModelIndex& index, int role) const {
  // Rejects invalid and out-of-range indexes, which keeps the row subscript and the column cast
  // below within bounds.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const OrderModel& order = orders_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return text(order, static_cast<Column>(index.column()));
    case OrderIdRole:
      return QVariant::fromValue<qlonglong>(order.id.value_or(0));
    case ColourRole:
      return index.column() == Payment ? QVariant(paymentColour(order)) : QVariant();
    default:
      return {};
  }
}

QVariant OpenOrdersModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Date:
      return QStringLiteral("تاریخ سفارش");
    case Amount:
      return QStringLiteral("مجموع مبلغ");
    case Status:
      return QStringLiteral("وضعیت سفارش");
    default:
      return {};
  }
}

}  // namespace mezalo
