#pragma once

// The orders the counter holds in memory: its working set. What it holds
// does not grow with the history:
//   - the open orders (neither delivered nor canceled, not deleted),
//   - the orders created on the current business day (the local calendar
//     day of the application clock), whatever their status, deleted ones left out,
//   - the orders the service has not confirmed yet (no update code),
// with their lines (not deleted, not detached by an edit). Everything else
// is read from the database when asked (order_list_query.h, the reports).
//
// The set follows the database by change: refresh() reads the given orders
// again and inserts, updates or removes them, and says what changed.

#include <QDate>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "reports/order_reports.h"
#include "storage/database_helper.h"

namespace mezalo {

// What one change did to the held orders, by order id, ascending: enough for
// a list model to insert, update and remove its rows. `stored` names every
// order whose row or lines were written, held or not: a screen over the whole
// history (the orders list, its tab counts) reads again when it is not empty,
// so an order of last week paid from another device shows too.
struct OrderSetChange {
  std::vector<std::int64_t> inserted;      // held now, not before
  std::vector<std::int64_t> updated;       // held before and now, with another row
  std::vector<std::int64_t> removed;       // held before, not now
  std::vector<std::int64_t> linesChanged;  // held now, with other lines than before
  std::vector<std::int64_t> stored;        // written, whether held or not
  bool reloaded = false;                   // the whole set was read again (start, a new day, an import)

  // Nothing held changed.
  bool heldUnchanged() const {
    return !reloaded && inserted.empty() && updated.empty() && removed.empty() && linesChanged.empty();
  }
  bool empty() const { return heldUnchanged() && stored.empty(); }
};

class OrderWorkingSet {
public:
  explicit OrderWorkingSet(DatabaseHelper& db) : db_(db) {}

  // Whether the set holds `order` on the business day `today`; `local` gives
  // the local day of its creation time.
  static bool holds(const OrderModel& order, QDate today, const LocalTimeMap& local);
  // Whether an order is open: neither delivered nor canceled, and not deleted.
  static bool isOpen(const OrderModel& order);

  // Reads the whole set for the business day of the application clock.
  DbResult<OrderSetChange> load();
  // Reads these orders and their lines again and applies them to the set.
  DbResult<OrderSetChange> refresh(std::span<const std::int64_t> orderIds);
  // Reads the lines of these orders again, for those the set holds.
  DbResult<OrderSetChange> refreshLines(std::span<const std::int64_t> orderIds);
  // Whether the application clock has moved to another local day since the
  // set was read (the set is then to be loaded again).
  bool dayChanged() const;

  // The held orders, ascending id.
  const std::vector<OrderModel>& orders() const { return orders_; }
  // The lines of the held orders, ascending line id.
  const std::vector<OrderDetailModel>& lines() const { return lines_; }
  const OrderModel* find(std::int64_t orderId) const;
  QDate businessDay() const { return day_; }

  // Reads the lines of these orders (not deleted, not detached), ascending
  // line id, one per line id.
  DbResult<std::vector<OrderDetailModel>> readLines(std::span<const std::int64_t> orderIds);
  // Reads orders by id; an unreadable row is reported and left out.
  DbResult<std::vector<OrderModel>> readOrders(std::span<const std::int64_t> orderIds);

private:
  DbResult<std::vector<OrderModel>> readOrders(std::string_view sql, const DbParams& params);
  DbResult<void> rereadLines(const std::vector<std::int64_t>& ids, const std::vector<std::int64_t>& heldNow,
                             OrderSetChange& change);

  DatabaseHelper& db_;
  QDate day_;
  std::optional<LocalTimeMap> local_;
  std::vector<OrderModel> orders_;
  std::vector<OrderDetailModel> lines_;
};

}  // namespace mezalo
