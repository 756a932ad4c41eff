/*
 * Keeps the held orders and their lines in step with the database. load() reads everything for the
 * clock's current day, while refresh() and refreshLines() apply changes to named orders and fall
 * back to load() when nothing is loaded yet or the day has turned. Both load() and refresh() let
 * holds() decide which orders belong. The orders stay sorted by id and the lines by line id,
 * because the search, the merges and the comparisons here depend on that order.
 */
#include "controllers/orders/order_working_set.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "controllers/orders/order_report_query.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "storage/bound_sql.h"
#include "storage/database_schema.h"

namespace mezalo {

namespace {

// A missing status matches nothing, so isOpen counts an order without a status as open.
bool statusIs(const std::optional<std::string>& value, std::string_view expected) {
  return value && *value == expected;
}

// Runs `read(sqlTail, params)` once over the ids: one bound list read by
// json_each, so the statement is the same (and prepared once) whatever the
// number of held orders.
template <class Read>
DbResult<void> withIdList(std::span<const std::int64_t> ids, Read read) {
  // An empty list succeeds without running `read`, so the callers return an empty result and no
  // query is made.
  if (ids.empty()) return {};
  BoundSql list;
  list.bindIdList(ids);
  return read(list.text, list.params);
}

QDate clockDay() { return appClock().now().date(); }

}  // namespace

bool OrderWorkingSet::isOpen(const OrderModel& order) {
  return !order.isDeleted() && !statusIs(order.orderStatus, order_status::kDelivered) &&
         !statusIs(order.orderStatus, order_status::kCanceled);
}

bool OrderWorkingSet::holds(const OrderModel& order, QDate today, const LocalTimeMap& local) {
  // This test comes first, so an unconfirmed order is held even when it is deleted or was closed
  // on an earlier day.
  if (!order.updateCode) return true;  // not confirmed by the service yet
  if (order.isDeleted()) return false;
  if (isOpen(order)) return true;
  // A closed order without a creation time cannot be matched to a day and is not held.
  return order.createdAt && local.localDayOf(*order.createdAt).gregorian == today;
}

bool OrderWorkingSet::dayChanged() const { return clockDay() != day_; }

// A binary search, which works only while orders_ is sorted by id. The pointer refers into
// orders_, so do not keep it across a load or refresh.
const OrderModel* OrderWorkingSet::find(std::int64_t orderId) const {
  auto it = std::lower_bound(orders_.begin(), orders_.end(), orderId,
                             [](const OrderModel& o, std::int64_t id) { return o.id.value_or(0) < id; });
  return it != orders_.end() && it->id == orderId ? &*it : nullptr;
}

// Rows keep the order the query gave them. Each order returned has an id, which lets the callers
// dereference it without a check.
DbResult<std::vector<OrderModel>> OrderWorkingSet::readOrders(std::string_view sql, const DbParams& params) {
  auto rows = db_.query(sql, params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<OrderModel> out;
  out.reserve(rows->size());
  for (const Json& row : *rows) {
    auto order = OrderModel::fromJson(row);
    if (!order || !order->id) {
      qCDebug(lcOrders).noquote() << "OrderController: an unreadable order:"
                                  << (order ? QStringLiteral("no id") : order.error().message);
      continue;
    }
    out.push_back(std::move(*order));
  }
  return out;
}

DbResult<std::vector<OrderModel>> OrderWorkingSet::readOrders(std::span<const std::int64_t> orderIds) {
  std::vector<OrderModel> out;
  auto done = withIdList(orderIds, [&](const std::string& list, const DbParams& params) -> DbResult<void> {
    auto chunk = readOrders("SELECT * FROM orders WHERE id IN " + list, params);
    if (!chunk) return std::unexpected(chunk.error());
    std::move(chunk->begin(), chunk->end(), std::back_inserter(out));
    return {};
  });
  if (!done) return std::unexpected(done.error());
  // IN promises no order, and refresh() and find() need ascending ids. An id without a row is
  // simply absent from the result; it is not an error.
  std::sort(out.begin(), out.end(), [](const OrderModel& a, const OrderModel& b) { return *a.id < *b.id; });
  return out;
}

DbResult<std::vector<OrderDetailModel>> OrderWorkingSet::readLines(std::span<const std::int64_t> orderIds) {
  std::vector<OrderDetailModel> out;
  std::unordered_set<std::int64_t> seen;
  auto done = withIdList(orderIds, [&](const std::string& list, const DbParams& params) -> DbResult<void> {
    // COALESCE lets rows with a null deleted or quantity through; a plain comparison with null
    // would drop them. A quantity of -1 marks a detached line.
    auto rows = db_.query("SELECT * FROM order_details WHERE order_id IN " + list +
                              " AND COALESCE(deleted, 0) = 0 AND COALESCE(quantity, 0) != -1",
                          params);
    if (!rows) return std::unexpected(rows.error());
    for (const Json& row : *rows) {
      auto line = OrderDetailModel::fromJson(row);
      if (!line) {
        qCDebug(lcOrders).noquote() << "OrderController: an unreadable order line:" << line.error().message;
        continue;
      }
      // Lines without an id bypass this test, so all of them are kept and sort as id 0.
      if (line->id && !seen.insert(*line->id).second) continue;  // one per line id
      out.push_back(std::move(*line));
    }
    return {};
  });
  if (!done) return std::unexpected(done.error());
  std::stable_sort(out.begin(), out.end(), [](const OrderDetailModel& a, const OrderDetailModel& b) {
    return a.id.value_or(0) < b.id.value_or(0);
  });
  return out;
}

DbResult<OrderSetChange> OrderWorkingSet::load() {
  // The day is read once, so the candidates, holds() and day_ agree even if midnight passes during
  // the load.
  const QDate day = clockDay();
  LocalTimeMap local(day.addDays(-2), day.addDays(2));
  // The open and the unconfirmed orders, each through its own index.
  std::vector<std::int64_t> candidates;
  // With INDEXED BY, SQLite refuses the statement if orders_open is missing or cannot serve the
  // condition, so the index and kOpenOrderCondition have to change together.
  auto open = db_.forEachRow("SELECT id FROM orders INDEXED BY orders_open WHERE " + std::string(kOpenOrderCondition) +
                                 " UNION SELECT id FROM orders WHERE update_code IS NULL",
                             {}, [&](const DatabaseHelper::RowView& row) {
                               if (row.isInteger(0)) candidates.push_back(row.integer(0));
                               return true;
                             });
  if (!open) return std::unexpected(open.error());
  // The orders created on the business day, by their creation times alone.
  auto today = forOrdersCreatedAround(db_, day, day, "", [&](std::int64_t id, const Timestamp& created) {
    if (local.localDayOf(created).gregorian == day) candidates.push_back(id);
  });
  if (!today) return std::unexpected(today.error());
  // An order can be found twice, for instance when it is open and was created today. unique drops
  // only neighbouring duplicates, hence the sort: 7, 9, 7 becomes 7, 7, 9 and then 7, 9.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  auto read = readOrders(candidates);
  if (!read) return std::unexpected(read.error());
  std::vector<OrderModel> held;
  std::vector<std::int64_t> ids;
  for (OrderModel& order : *read) {
    // Candidates are tested again on their full rows: a confirmed order created today but since
    // deleted is dropped here.
    if (!holds(order, day, local)) continue;
    ids.push_back(*order.id);
    held.push_back(std::move(order));
  }
  auto lines = readLines(ids);
  if (!lines) return std::unexpected(lines.error());
  // The members change only after all reads have succeeded. A failed load keeps the previous set
  // and the previous day_, so dayChanged() still reports a turned day.
  day_ = day;
  local_.emplace(std::move(local));
  orders_ = std::move(held);
  lines_ = std::move(*lines);
  OrderSetChange change;
  change.reloaded = true;
  return change;
}

DbResult<OrderSetChange> OrderWorkingSet::refresh(std::span<const std::int64_t> orderIds) {
  // When the day turns, orders closed yesterday must leave the set although the caller does not
  // name them, which takes a full load. The result then has `reloaded` set and no id lists.
  if (!local_ || dayChanged()) return load();
  std::vector<std::int64_t> ids(orderIds.begin(), orderIds.end());
  // The merge below needs the ids ascending and without duplicates.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  auto rows = readOrders(ids);
  if (!rows) return std::unexpected(rows.error());
  std::unordered_map<std::int64_t, OrderModel*> stored;
  // The map points into *rows, so that vector must not be resized or reordered while the merge
  // runs.
  for (OrderModel& row : *rows) stored.emplace(*row.id, &row);

  OrderSetChange change;
  std::vector<std::int64_t> heldNow;
  // One merge of the held orders with the rows read (both ascending id): a
  // batch of renumbered orders costs one pass, not one shift per order.
  std::vector<OrderModel> merged;
  merged.reserve(orders_.size() + ids.size());
  // With 3, 5, 8 held and 5, 6, 8 to refresh, where 5 no longer belongs, 6 is new and 8 is
  // unchanged: 3 is carried over, 5 is noted as removed, 6 is inserted and 8 is kept, giving 3, 6,
  // 8.
  auto at = orders_.begin();
  for (std::int64_t id : ids) {
    while (at != orders_.end() && at->id.value_or(0) < id) merged.push_back(std::move(*at++));
    const bool had = at != orders_.end() && at->id == id;
    auto found = stored.find(id);
    // An order whose row is gone or unreadable is not in `stored` and leaves the set just like one
    // that holds() rejects.
    const bool keep = found != stored.end() && holds(*found->second, day_, *local_);
    if (keep) {
      heldNow.push_back(id);
      if (!had) {
        merged.push_back(std::move(*found->second));
        change.inserted.push_back(id);
      } else if (!(*at == *found->second)) {
        merged.push_back(std::move(*found->second));
        change.updated.push_back(id);
      } else {
        merged.push_back(std::move(*at));
      }
    } else if (had) {
      change.removed.push_back(id);
    }
    // Step past the held order only when it was the one handled; otherwise it still waits for its
    // own id or for the final move.
    if (had) ++at;
  }
  std::move(at, orders_.end(), std::back_inserter(merged));
  orders_ = std::move(merged);

  // Passing all ids, not just those still held, also drops the lines of the orders that were
  // removed.
  if (auto r = rereadLines(ids, heldNow, change); !r) return std::unexpected(r.error());
  return change;
}

DbResult<OrderSetChange> OrderWorkingSet::refreshLines(std::span<const std::int64_t> orderIds) {
  if (!local_ || dayChanged()) return load();
  std::vector<std::int64_t> ids(orderIds.begin(), orderIds.end());
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<std::int64_t> held;
  // Orders outside the set are skipped, so lines_ never gains lines without a held order through
  // this call.
  for (std::int64_t id : ids)
    if (find(id)) held.push_back(id);
  OrderSetChange change;
  // No order leaves the set here, so the same list says whose lines to drop and whose to read.
  if (auto r = rereadLines(held, held, change); !r) return std::unexpected(r.error());
  return change;
}

// Drops the held lines of the orders `ids` and reads those of `heldNow`
// (the ones of them still held) again, noting whose lines changed.
DbResult<void> OrderWorkingSet::rereadLines(const std::vector<std::int64_t>& ids,
                                            const std::vector<std::int64_t>& heldNow, OrderSetChange& change) {
  // Reading comes first, so a failure leaves lines_ untouched.
  auto lines = readLines(heldNow);
  if (!lines) return std::unexpected(lines.error());
  const std::unordered_set<std::int64_t> refreshed(ids.begin(), ids.end());
  // These maps hold pointers into lines_ and *lines, so the comparison must be finished before the
  // erase and the move below.
  std::unordered_map<std::int64_t, std::vector<const OrderDetailModel*>> before, after;
  for (const OrderDetailModel& line : lines_)
    if (refreshed.contains(line.order_id.value_or(0))) before[*line.order_id].push_back(&line);
  for (const OrderDetailModel& line : *lines) after[line.order_id.value_or(0)].push_back(&line);
  for (std::int64_t id : heldNow) {
    const auto& a = before[id];
    const auto& b = after[id];
    // Both sides are in line id order, so comparing pair by pair is enough; an added or missing
    // line makes the lengths differ and counts as a change.
    const bool same = std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                 [](const OrderDetailModel* x, const OrderDetailModel* y) { return *x == *y; });
    if (!same) change.linesChanged.push_back(id);
  }
  // The other orders' lines stay where they are; the new ones (in id order)
  // are merged in, which costs nothing when they come after the rest.
  const auto byId = [](const OrderDetailModel& a, const OrderDetailModel& b) {
    return a.id.value_or(0) < b.id.value_or(0);
  };
  lines_.erase(
      std::remove_if(lines_.begin(), lines_.end(),
                     [&](const OrderDetailModel& line) { return refreshed.contains(line.order_id.value_or(0)); }),
      lines_.end());
  // Marks the boundary between the lines kept and the lines appended, each part sorted by itself.
  const auto kept = static_cast<std::ptrdiff_t>(lines_.size());
  std::move(lines->begin(), lines->end(), std::back_inserter(lines_));
  // A merge is needed only if the first new line sorts before the last kept one: 4, 9 followed by
  // 6, 12 becomes 4, 6, 9, 12, while 4, 9 followed by 10, 12 is already in order. The two checks
  // on `kept` come first because with either part empty there is no pair to compare.
  if (kept > 0 && kept < static_cast<std::ptrdiff_t>(lines_.size()) && byId(lines_[kept], lines_[kept - 1]))
    std::inplace_merge(lines_.begin(), lines_.begin() + kept, lines_.end(), byId);
  return {};
}

}  // namespace mezalo
