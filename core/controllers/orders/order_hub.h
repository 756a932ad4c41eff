#pragma once

// What the order hub ("/orders-first") shows, without a window: the open
// orders (neither delivered nor canceled, newest first), one tile per dining
// table marked busy with the time since its open order was made, and the
// incomplete-orders list as an item model that follows each rebuild by row
// operations.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/orders/order_model.h"
#include "records/venue/rest_table_model.h"
#include "util/timestamp.h"

namespace mezalo {

class OrderController;

// The open orders of the held set, highest id first: orders saved here and
// not yet confirmed (their id is their creation time in milliseconds) before
// the service's, newest first. Deleted orders are left out.
std::vector<OrderModel> hubOpenOrders(const OrderController& orders);

// The index in `open` of the first order on that table, or -1: with `open`
// highest id first, a table's newest order.
int getOrderIndex(std::span<const OrderModel> open, std::int64_t tableNumber);

// One table of the hub's grid.
struct HubTile {
  std::int64_t tableNumber = 0;
  QString description;  // empty when the table has none
  bool busy = false;
  std::int64_t orderId = 0;            // the busy table's newest open order (0 when it has no id)
  std::optional<Timestamp> createdAt;  // that order's creation time, in UTC; none for a new local order
  bool operator==(const HubTile&) const = default;
};

// One tile per table, in the tables' order. A table without a number is
// never busy.
std::vector<HubTile> hubTiles(const std::vector<RestTableModel>& tables, std::span<const OrderModel> open);
// The time line of a busy tile at `nowMs` (the table grid's spelling); empty
// for a free tile. A missing or future creation time reads "همین الان".
QString hubTileElapsed(const HubTile& tile, std::int64_t nowMs);

// The incomplete-orders list: one row per open order, the columns the row's
// texts. Each setOrders turns the rows it holds into the given ones by
// removing, inserting and changing rows, never by a reset, when both lists
// are ordered highest id first without repeats.
class OpenOrdersModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column {
    Number,    // order number, else id
    Date,      // Jalali date (today for a local order)
    Time,      // local "HH:mm:ss" or "آفلاین"
    Customer,  // the address's contact name
    Amount,    // the amount as shown
    Payment,   // "پرداخت شده" / "پرداخت نشده"
    Status,    // the status label
    Place,     // "درون مجموعه" / "بیرون بر"
    Table,     // "شماره میز : n", "بیرون بر" for table 0, empty without a table line
    ColumnCount
  };
  enum Role {
    OrderIdRole = Qt::UserRole + 1,  // the order's id (0 when none), on every column
    ColourRole,                      // the payment column's colour, "#66BB6A" or "#EF5350"
  };

  explicit OpenOrdersModel(QObject* parent = nullptr);

  void setOrders(std::vector<OrderModel> orders);
  const std::vector<OrderModel>& orders() const { return orders_; }
  const OrderModel& orderAt(int row) const { return orders_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The text of one cell.
  static QString text(const OrderModel& order, Column column);

Q_SIGNALS:
  // After a setOrders that changed rows (once, after all its row operations).
  void ordersReplaced();

private:
  std::vector<OrderModel> orders_;
};

}  // namespace mezalo
