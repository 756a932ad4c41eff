#include "controllers/orders/order_report_query.h"

#include <algorithm>

#include "records/orders/order_codes.h"
#include "storage/database_schema.h"
#include "util/record.h"

namespace mezalo {

namespace {

// Which orders a report counts.
enum class Basis {
  Delivered,  // the month report: delivered, not deleted
  Paid,       // the category report: paid, neither canceled nor deleted
  Either,     // both reports in one pass: the orders of either, each marked
};

struct CountedOrder {
  std::int64_t id;
  std::int64_t key;       // the sub-period
  bool delivered = true;  // counted by the month report
  bool paid = true;       // counted by the category report
};

constexpr std::string_view kDeliveredCondition = "+deleted IS NOT 1 AND +order_status = 'delivered'";
constexpr std::string_view kPaidCondition =
    "+deleted IS NOT 1 AND +payment_status = 'paid' AND +order_status IS NOT 'canceled'";
constexpr std::string_view kEitherCondition =
    "+deleted IS NOT 1 AND (+order_status = 'delivered' OR (+payment_status = 'paid' AND +order_status IS NOT "
    "'canceled'))";

// Up to this many counted orders, their lines are read by their ids;
// beyond, one range over the index of the lines' orders is cheaper.
constexpr std::size_t kLineOrdersByList = 2000;
constexpr std::size_t kLineOrdersPerStatement = 500;

constexpr const char* kLineFilter = " AND COALESCE(deleted, 0) = 0 AND COALESCE(quantity, 0) != -1";

std::string isoDayText(QDate day) { return day.toString(Qt::ISODate).toStdString(); }

// A column read as the order records read it: TypedWhole (null gives
// `absent`; anything but a whole number makes the row unreadable).
std::optional<std::int64_t> typedWhole(const DatabaseHelper::RowView& row, int column, std::int64_t absent) {
  if (row.isInteger(column)) return row.integer(column);
  if (row.isNull(column)) return absent;
  return std::nullopt;
}

// The orders of the period that the report counts, ascending id, each with
// its sub-period (and, for both reports, which of them counts it).
DbResult<void> forOrderRowsCreatedAround(
    DatabaseHelper& db, QDate first, QDate last, std::string_view columns, std::string_view condition,
    const std::function<void(const DatabaseHelper::RowView& row, const Timestamp& created)>& visit);

DbResult<std::vector<CountedOrder>> countedOrders(DatabaseHelper& db, const SalesPeriod& period, Basis basis) {
  std::vector<CountedOrder> out;
  const auto days = period.days();
  if (!days) return out;
  const LocalTimeMap local(days->first.addDays(-2), days->second.addDays(2));
  // The unary + keeps the planner on the index of creation times, which
  // also holds the statuses: the pass never reads an order's row.
  const std::string_view condition = basis == Basis::Delivered ? kDeliveredCondition
                                     : basis == Basis::Paid    ? kPaidCondition
                                                               : kEitherCondition;
  const std::string_view columns = basis == Basis::Either ? ", order_status, payment_status" : "";
  auto done = forOrderRowsCreatedAround(db, days->first, days->second, columns, condition,
                                        [&](const DatabaseHelper::RowView& row, const Timestamp& created) {
                                          const auto key = period.keyOf(local.localDayOf(created));
                                          if (!key) return;
                                          CountedOrder order{row.integer(0), *key};
                                          if (basis == Basis::Either) {
                                            // The two conditions above, as SQL reads them (a missing status
                                            // is neither delivered nor canceled).
                                            const bool statusKnown = row.isText(2);
                                            order.delivered = statusKnown && row.text(2) == "delivered";
                                            order.paid = row.isText(3) && row.text(3) == "paid" &&
                                                         !(statusKnown && row.text(2) == "canceled");
                                          }
                                          out.push_back(order);
                                        });
  if (!done) return std::unexpected(done.error());
  std::sort(out.begin(), out.end(), [](const CountedOrder& a, const CountedOrder& b) { return a.id < b.id; });
  return out;
}

// One line of a counted order, as the order line record reads it.
struct CountedLine {
  const CountedOrder* order;
  std::int64_t id;
  std::int64_t foodId;
  std::int64_t quantity;
  std::int64_t price;
};

// Visits the lines of the counted orders (not deleted, not detached), in no
// particular order: the tallies keep the order in which each key was first met.
template <class Visit>
DbResult<void> forLinesOf(DatabaseHelper& db, const std::vector<CountedOrder>& counted, Visit visit) {
  if (counted.empty()) return {};
  auto onRow = [&](const DatabaseHelper::RowView& row) {
    const auto orderId = typedWhole(row, 0, 0);
    const auto id = typedWhole(row, 1, 0);
    const auto food = typedWhole(row, 2, 0);
    const auto quantity = typedWhole(row, 3, 0);
    if (!orderId || !id || !food || !quantity) return true;  // a line its record cannot read
    auto it = std::lower_bound(counted.begin(), counted.end(), *orderId,
                               [](const CountedOrder& o, std::int64_t v) { return o.id < v; });
    if (it == counted.end() || it->id != *orderId) return true;
    const std::int64_t price = row.isInteger(4) ? row.integer(4) : rule::WholeMoney{}.read(row.value(4)).value_or(0);
    visit(CountedLine{&*it, *id, *food, *quantity, price});
    return true;
  };
  static const std::string select = "SELECT order_id, id, food_id, quantity, price FROM order_details WHERE ";
  if (counted.size() > kLineOrdersByList) {
    return db.forEachRow(select + "order_id >= ? AND order_id <= ?" + kLineFilter,
                         {Json(counted.front().id), Json(counted.back().id)}, onRow);
  }
  for (std::size_t start = 0; start < counted.size(); start += kLineOrdersPerStatement) {
    const std::size_t end = std::min(counted.size(), start + kLineOrdersPerStatement);
    std::string sql = select + "order_id IN (";
    DbParams ids;
    for (std::size_t i = start; i < end; ++i) {
      sql += i == start ? "?" : ", ?";
      ids.push_back(counted[i].id);
    }
    sql += std::string(")") + kLineFilter;
    if (auto r = db.forEachRow(sql, ids, onRow); !r) return r;
  }
  return {};
}

// Sums per key that remember where each key was first met: the lowest
// (order id, line id), which is the order of a walk over the orders by
// ascending id and each order's lines by ascending line id.
class FirstMetTally {
public:
  void add(std::int64_t key, std::int64_t quantity, std::int64_t amount, const CountedLine& line) {
    const std::pair<std::int64_t, std::int64_t> at{line.order->id, line.id};
    auto [it, inserted] = tallies_.try_emplace(key, Tally{0, 0, at});
    it->second.quantity += quantity;
    it->second.amount += amount;
    if (!inserted && at < it->second.first) it->second.first = at;
  }
  OrderedCounts quantities() const { return counts(&Tally::quantity); }
  OrderedCounts amounts() const { return counts(&Tally::amount); }

private:
  struct Tally {
    std::int64_t quantity;
    std::int64_t amount;
    std::pair<std::int64_t, std::int64_t> first;
  };
  OrderedCounts counts(std::int64_t Tally::*field) const {
    std::vector<const std::pair<const std::int64_t, Tally>*> order;
    order.reserve(tallies_.size());
    for (const auto& entry : tallies_) order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->second.first < b->second.first; });
    std::vector<OrderedCounts::Entry> entries;
    entries.reserve(order.size());
    for (auto* entry : order) entries.emplace_back(entry->first, entry->second.*field);
    return OrderedCounts::fromEntries(std::move(entries));
  }
  std::unordered_map<std::int64_t, Tally> tallies_;
};

}  // namespace

namespace {

// Visits the rows "id, created_at" + `columns` of every order that meets
// `condition` and may have been created on a local day from `first` to
// `last`, with its creation time read as rule::LenientDate reads it.
DbResult<void> forOrderRowsCreatedAround(
    DatabaseHelper& db, QDate first, QDate last, std::string_view columns, std::string_view condition,
    const std::function<void(const DatabaseHelper::RowView& row, const Timestamp& created)>& visit) {
  const auto [from, to] = createdAtRange(first, last);
  const std::string also = condition.empty() ? std::string() : " AND " + std::string(condition);
  const std::string select = "SELECT id, created_at" + std::string(columns) + " FROM orders ";
  auto onRow = [&](const DatabaseHelper::RowView& row) {
    if (!row.isInteger(0)) return true;
    const auto created =
        row.isText(1) ? Timestamp::parse(row.text(1)) : rule::LenientDate{}.read(row.value(1)).value_or(std::nullopt);
    if (created) visit(row, *created);
    return true;
  };
  const std::string iso =
      select + "WHERE created_at >= ? AND created_at < ? AND " + std::string(kIsoCreatedAtCondition) + also;
  if (auto r = db.forEachRow(iso, {Json(from), Json(to)}, onRow); !r) return r;
  const std::string odd = select + "INDEXED BY orders_odd_created WHERE " + std::string(kOddCreatedAtCondition) + also;
  return db.forEachRow(odd, {}, onRow);
}

}  // namespace

DbResult<void> forOrdersCreatedAround(DatabaseHelper& db, QDate first, QDate last, std::string_view condition,
                                      const std::function<void(std::int64_t id, const Timestamp& created)>& visit) {
  return forOrderRowsCreatedAround(
      db, first, last, "", condition,
      [&](const DatabaseHelper::RowView& row, const Timestamp& created) { visit(row.integer(0), created); });
}

DbResult<std::vector<ReportOrder>> queryPaidOrders(DatabaseHelper& db, QDate first, QDate last) {
  std::vector<ReportOrder> out;
  const LocalTimeMap local(first.addDays(-2), last.addDays(2));
  auto done = forOrderRowsCreatedAround(
      db, first, last, ", order_status, order_amount",
      "+deleted IS NOT 1 AND +payment_status = 'paid' AND +order_status IS NOT 'canceled'",
      [&](const DatabaseHelper::RowView& row, const Timestamp& created) {
        ReportOrder o;
        o.id = row.integer(0);
        o.orderStatus = row.isText(2) ? row.text(2) : std::string();
        o.paymentStatus = payment_status::kPaid;
        o.day = local.localDayOf(created);
        o.amount = row.isInteger(3) ? row.integer(3) : rule::WholeMoney{}.read(row.value(3)).value_or(0);
        out.push_back(std::move(o));
      });
  if (!done) return std::unexpected(done.error());
  std::sort(out.begin(), out.end(), [](const ReportOrder& a, const ReportOrder& b) { return a.id < b.id; });
  return out;
}

std::pair<std::string, std::string> createdAtRange(QDate first, QDate last) {
  return {isoDayText(first.addDays(-2)), isoDayText(last.addDays(3))};
}

DbResult<OrderMonthReport> queryOrderMonthReport(DatabaseHelper& db, const ReportFilter& filter) {
  const SalesPeriod period(filter);
  auto counted = countedOrders(db, period, Basis::Delivered);
  if (!counted) return std::unexpected(counted.error());
  OrderMonthReport out;
  // Ascending id is the order in which the in-memory report meets the orders.
  if (!period.isDateRange())
    for (const CountedOrder& order : *counted) out.report.add(order.key, 1);
  FirstMetTally foods;
  auto lines = forLinesOf(db, *counted, [&](const CountedLine& line) {
    foods.add(line.foodId, line.quantity, line.price * line.quantity, line);
  });
  if (!lines) return std::unexpected(lines.error());
  out.allSells = foods.quantities();
  out.count = foods.amounts();
  std::vector<OrderedCounts::Entry> best = out.allSells.sortedByValue();
  if (best.size() > kBestSellingLimit) best.resize(kBestSellingLimit);
  out.bestSelling = OrderedCounts::fromEntries(std::move(best));
  return out;
}

DbResult<CategoryReport> queryCategoryReport(DatabaseHelper& db,
                                             const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                             const ReportFilter& filter) {
  const SalesPeriod period(filter);
  auto counted = countedOrders(db, period, Basis::Paid);
  if (!counted) return std::unexpected(counted.error());
  FirstMetTally categories;
  auto lines = forLinesOf(db, *counted, [&](const CountedLine& line) {
    auto it = categoryOfFood.find(line.foodId);
    categories.add(it == categoryOfFood.end() ? 0 : it->second, line.quantity, line.price * line.quantity, line);
  });
  if (!lines) return std::unexpected(lines.error());
  CategoryReport out;
  out.bestSelling = categories.quantities();
  out.count = categories.amounts();
  return out;
}

DbResult<SalesReports> querySalesReports(DatabaseHelper& db,
                                         const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                         const ReportFilter& filter) {
  const SalesPeriod period(filter);
  auto counted = countedOrders(db, period, Basis::Either);
  if (!counted) return std::unexpected(counted.error());
  SalesReports out;
  if (!period.isDateRange())
    for (const CountedOrder& order : *counted)
      if (order.delivered) out.items.report.add(order.key, 1);
  FirstMetTally foods;
  FirstMetTally categories;
  auto lines = forLinesOf(db, *counted, [&](const CountedLine& line) {
    const std::int64_t amount = line.price * line.quantity;
    if (line.order->delivered) foods.add(line.foodId, line.quantity, amount, line);
    if (line.order->paid) {
      auto it = categoryOfFood.find(line.foodId);
      categories.add(it == categoryOfFood.end() ? 0 : it->second, line.quantity, amount, line);
    }
  });
  if (!lines) return std::unexpected(lines.error());
  out.items.allSells = foods.quantities();
  out.items.count = foods.amounts();
  std::vector<OrderedCounts::Entry> best = out.items.allSells.sortedByValue();
  if (best.size() > kBestSellingLimit) best.resize(kBestSellingLimit);
  out.items.bestSelling = OrderedCounts::fromEntries(std::move(best));
  out.categories.bestSelling = categories.quantities();
  out.categories.count = categories.amounts();
  return out;
}

}  // namespace mezalo
