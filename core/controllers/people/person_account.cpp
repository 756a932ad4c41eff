/*
 * Reads one person's account for one page (sales, purchases or expenses) and settles the person's
 * open orders. Sales counts and totals come from sums kept per person, and their rows are read a
 * page at a time. The other two pages load all of the seller's records, fetch the ledger entries
 * those name and compare paid with due. PersonAccount reads once when made; later a signal from
 * the orders, the money or the stock leads through refresh() to a full read() and then changed().
 * Settling leaves the totals alone and relies on ordersChanged to bring them up to date.
 */
#include "controllers/people/person_account.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_details_view.h"
#include "controllers/orders/order_list_query.h"
#include "controllers/restaurant/ledger_query.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "platform/logging.h"
#include "records/orders/order_codes.h"
#include "routes/route_helper.h"
#include "storage/bound_sql.h"
#include "storage/local_records.h"
#include "storage/order_list_table.h"
#include "util/json_keys.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

std::string text(std::string_view v) { return std::string(v); }

// The condition of a filter over the orders table named `o`; false when the
// filter lists nothing.
bool appendOrderFilter(BoundSql& sql, std::int64_t personId, int filter) {
  // Tested before anything is appended. On false the caller's statement still ends in its bare
  // WHERE, so it must not be run.
  if (filter != account_filter::kUnpaid && filter != account_filter::kAll && filter != account_filter::kCanceled)
    return false;
  sql << "o.user_id = ";
  // IS NOT treats null as a value, so an order whose deleted is null is kept, where "<> 1" would
  // drop it. The same goes for a null order_status below.
  sql.bind(personId) << " AND o.deleted IS NOT 1";
  if (filter == account_filter::kUnpaid) {
    sql << " AND o.payment_status = ";
    sql.bind(text(payment_status::kUnpaid)) << " AND o.order_status IS NOT ";
    sql.bind(text(order_status::kCanceled));
  } else if (filter == account_filter::kCanceled) {
    sql << " AND o.order_status = ";
    sql.bind(text(order_status::kCanceled));
  }
  return true;
}

// The orders list's tab that holds the rows of a filter (the debts, every
// order, the canceled ones), whose condition the person's indexes declare.
int personListTab(int filter) {
  // These numbers are handed to orderListTabCondition and orderListCountColumn and must agree with
  // the tabs those know. An unknown filter would fall to the default as well, so callers ask only
  // once personIndexName has recognised it.
  switch (filter) {
    case account_filter::kUnpaid:
      return 0;
    case account_filter::kCanceled:
      return 3;
    default:
      return 2;
  }
}

// The name a filter's indexes carry ("order_list_person_<name>..."); none
// for a filter that lists nothing.
const char* personIndexName(int filter) {
  switch (filter) {
    case account_filter::kUnpaid:
      return "unpaid";
    case account_filter::kAll:
      return "all";
    case account_filter::kCanceled:
      return "canceled";
    default:
      return nullptr;
  }
}

// The column of "person_order_sums" that counts the orders a filter lists;
// none for a filter that lists nothing.
const char* keptCountColumn(int filter) {
  // The name is written into statements as a column, which cannot be a bound parameter, so it
  // comes only from this fixed set.
  switch (filter) {
    case account_filter::kUnpaid:
      return "unpaid";
    case account_filter::kAll:
      return "orders";
    case account_filter::kCanceled:
      return "canceled";
    default:
      return nullptr;
  }
}

// Serves the tables that link to a person by seller_id. `table` becomes part of the statement's
// text and has to be a literal; only the person's id is bound.
template <class R>
DbResult<std::vector<R>> sellerRecords(DatabaseHelper& db, const char* table, std::int64_t personId, const char* who) {
  BoundSql sql;
  sql << "SELECT * FROM " << table << " WHERE seller_id = ";
  sql.bind(personId) << " AND deleted IS NOT 1 ORDER BY id";
  return loadLocalRecords<R>(db, sql.text, who, sql.params);
}

}  // namespace

// ---- Texts ------------------------------------------------------------------------

QString accountTitle() { return QStringLiteral("لیست تمام تراکنش های کاربر"); }
QString statementButtonText() { return QStringLiteral("دریافت رسید"); }
QStringList accountTabLabels() {
  return {QStringLiteral("فروش"), QStringLiteral(" خرید انبار"), QStringLiteral("هزینه")};
}
QString filterHint() { return QStringLiteral("انتخاب نشده "); }
QStringList filterLabels(int page) {
  QStringList labels{QStringLiteral("پرداخت نشده"), QStringLiteral("همه")};
  // Only orders can be canceled here; under that filter listedUnderFilter lists nothing for the
  // other pages.
  if (page == account_page::kSales) labels << QStringLiteral("لغو شده");
  return labels;
}
QString accountEmptyText(int page) {
  switch (page) {
    case account_page::kPurchases:
      return QStringLiteral("خریدی وجود ندارد");
    case account_page::kExpenses:
      return QStringLiteral("هزینه ای برای شخص وجود ندارد");
    default:
      return QStringLiteral("سفارشی وجود ندارد");
  }
}
QString paidCardLabel() { return QStringLiteral("مجموع پرداختی: "); }
QString debtCardLabel() { return QStringLiteral("میزان بدهی: "); }
QString settleButtonText() { return QStringLiteral("تسویه"); }
QString settleDialogTitle() { return QStringLiteral("انتخاب نوع پرداخت"); }
QString settleWithDefaultAccountText() { return QStringLiteral("تکمیل با بانک پیشفرض"); }
// These are the pages with a statement reader, statementOrders and statementPurchases.
bool offersStatement(int page) { return page == account_page::kSales || page == account_page::kPurchases; }

// ---- Sales ------------------------------------------------------------------------

SqlList personOrderList(std::int64_t personId, int filter, int currencyMultiplier) {
  SqlList list;
  list.select = "o.*";
  // The person's rows of the orders list's own table (one row per order,
  // its values and the person), read along the filter's indexes, each
  // joined to its order.
  list.from = "order_list l";
  // CROSS JOIN keeps order_list as the outer table in SQLite, so its index sets the order of the
  // rows and each order is then fetched by its id.
  list.joins = " CROSS JOIN orders o ON o.id = l.id";
  const char* name = personIndexName(filter);
  if (!name) {
    // A condition of 0 holds for no row, so an unknown filter gives a valid statement with an
    // empty result.
    list.where << "0";
  } else {
    // The filter as the indexes declare it: the orders list's tab of the
    // same rows.
    list.where << "l.user_id = ";
    list.where.bind(personId) << " AND " << orderListTabCondition(personListTab(filter), "l.");
    list.orderIndex = std::string("order_list_person_") + name;
  }
  // The orders of each filter are counted as they are written.
  if (const char* column = keptCountColumn(filter)) {
    // The kept count replaces counting the rows, so its column and the condition above have to
    // describe the same orders.
    list.keptTotal << "SELECT " << column << " AS n FROM person_order_sums WHERE user_id = ";
    list.keptTotal.bind(personId);
  }
  auto column = [](std::string_view sql, ColumnKind kind) {
    SqlListColumn c;
    c.value << sql;
    c.kind = kind;
    return c;
  };
  // Each sorted column's index: the filter's, of (person, column, id); a
  // search reads its rows through it (a number, an amount, a day, the
  // customers and the statuses that hold the text), each status's rows of
  // the person counted as they are written.
  auto indexed = [&](SqlListColumn c, const char* sorted, ColumnSearch search) {
    if (!name) return c;
    // For unpaid orders sorted by date this gives "order_list_person_unpaid_date". The name must
    // be that of an existing index, so a new sorted column needs one for each of the three
    // filters.
    c.index = std::string("order_list_person_") + name + "_" + sorted;
    c.search = search;
    return c;
  };
  list.columns.push_back({});  // the eye
  SqlListColumn id = column("l.id", ColumnKind::number);
  if (name) {
    // The id sorts along the list's own index, the one for its default order, and so is set up by
    // hand instead of through `indexed`.
    id.sortValue << "l.id";
    id.index = list.orderIndex;
    id.search = ColumnSearch::key;
    id.factor = 1;
  }
  list.columns.push_back(std::move(id));
  list.columns.push_back(indexed(column("l.list_date", ColumnKind::text), "date", ColumnSearch::date));
  SqlListColumn customer = indexed(column("l.list_customer", ColumnKind::text), "customer", ColumnSearch::text);
  customer.fullText = "order_list_customer_search";
  customer.fullTextColumn = "list_customer";
  list.columns.push_back(std::move(customer));
  SqlListColumn amount;
  // The column's value is the amount as displayed: a stored 1500 with a multiplier of 10 gives
  // 15000. Sorting uses the stored amount, and `factor` carries the ratio between the two. With a
  // multiplier of 0 or below, only this expression is set and no index is named.
  amount.value << "(l.list_amount * ";
  amount.value.bind(currencyMultiplier) << ")";
  amount.kind = ColumnKind::number;
  // A positive factor keeps the stored amounts' order, which the index holds.
  if (currencyMultiplier > 0) {
    amount.sortValue << "l.list_amount";
    amount = indexed(std::move(amount), "amount", ColumnSearch::key);
    amount.factor = currencyMultiplier;
  }
  list.columns.push_back(std::move(amount));
  SqlListColumn status = indexed(column("l.list_status", ColumnKind::text), "status", ColumnSearch::choices);
  if (name) {
    const std::string counted(orderListCountColumn(personListTab(filter)));
    // The person and the column name are captured by value, because the callback runs after this
    // function has returned.
    status.choices = [personId, counted](DatabaseHelper& db, const QString& typed) -> DbResult<ListChoices> {
      ListChoices out;
      auto texts = orderListStatusesHolding(db, typed.toStdString());
      if (!texts) return std::unexpected(texts.error());
      out.values = std::move(*texts);
      // No status holds the typed text, so there is nothing to count and the query is skipped.
      if (out.values.empty()) return out;
      BoundSql sql;
      // SUM over no rows is null; COALESCE makes it 0, so a person without counted rows reads as
      // having none.
      sql << "SELECT COALESCE(SUM(" << counted << "), 0) AS n FROM order_list_counts WHERE id IN (SELECT "
          << "order_list_customer_key(";
      // The key is made of the prefix, the person's id, a blank and the status. The blank ends the
      // id: without it, person 4 with a status starting with "2" could share a key with person 42.
      sql.bind(std::string(kPersonStatusKeyPrefix) + std::to_string(personId) + " ") << " || value) FROM json_each(";
      sql.bind(encodeCompact(out.values)) << "))";
      auto n = countOf(db, sql);
      if (!n) return std::unexpected(n.error());
      out.rows = *n;
      return out;
    };
  }
  list.columns.push_back(std::move(status));
  list.columns.push_back({});  // the actions
  list.order = "l.id DESC";
  return list;
}

DbResult<ListRowsPage<OrderModel>> readPersonOrders(DatabaseHelper& db, std::int64_t personId, int filter,
                                                    const ListPageQuery& query, int currencyMultiplier) {
  auto read = readListPage(db, personOrderList(personId, filter, currencyMultiplier), query);
  if (!read) return std::unexpected(read.error());
  ListRowsPage<OrderModel> page;
  page.page = read->page;
  page.lastPage = read->lastPage;
  page.rows.reserve(read->rows.size());
  for (const Json& row : read->rows) {
    auto order = OrderModel::fromJson(row);
    // One unreadable row is logged and left out instead of failing the page. The last page number
    // still comes from the query, so the page is merely shorter.
    if (!order) {
      qCWarning(lcStorage).noquote() << "a person's order cannot be read:" << order.error().message;
      continue;
    }
    page.rows.push_back(std::move(*order));
  }
  return page;
}

DbResult<std::int64_t> countPersonOrders(DatabaseHelper& db, std::int64_t personId, int filter) {
  // Kept per person as the orders change (storage/sales_sums.h).
  const char* column = keptCountColumn(filter);
  // Agrees with personOrderList, which lists no rows for an unknown filter.
  if (!column) return 0;
  BoundSql sql;
  sql << "SELECT " << column << " AS n FROM person_order_sums WHERE user_id = ";
  sql.bind(personId);
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  // A person without a row in the sums has no counted orders, which is an answer of 0 and not an
  // error.
  return *row ? wholeAt(**row, "n").value_or(0) : 0;
}

DbResult<AccountTotals> personOrderTotals(DatabaseHelper& db, std::int64_t personId) {
  // Kept per person as the orders change: paid, and owed (neither paid nor
  // canceled), of the orders not deleted.
  BoundSql sql;
  sql << "SELECT paid, debt FROM person_order_sums WHERE user_id = ";
  sql.bind(personId);
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  AccountTotals totals;
  // Without a row the totals stay at their defaults, as for a person who never ordered.
  if (*row) {
    totals.paid = Money::whole(wholeAt(**row, "paid").value_or(0));
    totals.debt = Money::whole(wholeAt(**row, "debt").value_or(0));
  }
  return totals;
}

DbResult<std::vector<OrderToSettle>> ordersToSettle(DatabaseHelper& db, std::int64_t personId, int filter) {
  std::vector<OrderToSettle> out;
  BoundSql sql;
  sql << "SELECT o.id, CAST(o.order_amount AS INTEGER) FROM orders o WHERE ";
  if (!appendOrderFilter(sql, personId, filter)) return out;
  // A canceled order is never settled, whatever the filter lists.
  sql << " AND o.payment_status IS NOT ";
  // Under the canceled filter this contradicts the filter's own condition, so the result is empty.
  // Under "all" it drops the paid orders, while an order with a null payment status still counts
  // as one to settle.
  sql.bind(text(payment_status::kPaid)) << " AND o.order_status IS NOT ";
  sql.bind(text(order_status::kCanceled)) << " ORDER BY o.id DESC";
  auto done = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    // CAST leaves a null amount null, so the null test has to come before the column is read as an
    // integer.
    out.push_back({row.integer(0), row.isNull(1) ? Money() : Money::whole(row.integer(1))});
    return true;
  });
  if (!done) return std::unexpected(done.error());
  return out;
}

// A record without a creation time counts as made today, so it appears in each statement whose
// range includes today.
QDate statementDayOf(const std::optional<Timestamp>& createdAt) {
  if (createdAt) return localDayOf(*createdAt).gregorian;
  return fromJalali(jalaliToday());
}

// Both ends belong to the range, so the same day given twice selects that one day. An invalid date
// on any side matches nothing.
bool inStatementRange(QDate day, const JalaliDate& from, const JalaliDate& to) {
  const QDate first = fromJalali(from);
  const QDate last = fromJalali(to);
  if (!day.isValid() || !first.isValid() || !last.isValid()) return false;
  return first <= day && day <= last;
}

DbResult<std::vector<OrderModel>> personOrdersOnDays(DatabaseHelper& db, std::int64_t personId, int filter,
                                                     const JalaliDate& from, const JalaliDate& to) {
  std::vector<OrderModel> out;
  // A reversed range can hold no day, so the person's orders are not scanned for it.
  if (fromJalali(from) > fromJalali(to)) return out;
  // The ids and creation times first (the person's index, two columns), then
  // the orders in range whole.
  BoundSql sql;
  sql << "SELECT o.id, o.created_at FROM orders o WHERE ";
  if (!appendOrderFilter(sql, personId, filter)) return out;
  sql << " ORDER BY o.id DESC";
  std::vector<std::int64_t> ids;
  auto done = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    std::optional<Timestamp> created;
    if (!row.isNull(1)) created = Timestamp::parse(row.text(1));
    // The day is worked out here in local time and not in SQL, so orders and purchases go by the
    // same rule.
    if (inStatementRange(statementDayOf(created), from, to)) ids.push_back(row.integer(0));
    return true;
  });
  if (!done) return std::unexpected(done.error());
  // Returns before an IN list without ids would be built.
  if (ids.empty()) return out;
  BoundSql rows;
  rows << "SELECT * FROM orders WHERE id IN ";
  // IN does not keep the order in which the ids were gathered, so the sort is given again.
  rows.bindIdList(ids) << " ORDER BY id DESC";
  return loadLocalRecords<OrderModel>(db, rows.text, "the person's statement", rows.params);
}

// ---- Purchases and expenses ----------------------------------------------------------

DbResult<std::vector<Money>> paidAmounts(const LedgerQuery& ledger,
                                         std::span<const std::optional<std::string>> cycleIdTexts) {
  // One ledger lookup serves all records: their ids are gathered in `all`, fetched together and
  // then added up per record. The result has one amount for each input text, at the same position,
  // which bookTotals and read() depend on.
  std::vector<CycleIdList> named;
  named.reserve(cycleIdTexts.size());
  std::set<std::int64_t> all;
  for (const auto& text : cycleIdTexts) {
    CycleIdList ids = readCycleIdListTolerant(text);
    // unique() drops only equal neighbours, hence the sort. An id named twice in one record then
    // counts once: ids 7, 7 and 9 with entries of 100 and 50 give 150, not 250.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    all.insert(ids.begin(), ids.end());
    named.push_back(std::move(ids));
  }
  std::unordered_map<std::int64_t, Money> amountOf;
  // When no record names an entry the ledger is not asked, and every amount below comes out as
  // zero.
  if (!all.empty()) {
    const std::vector<std::int64_t> list(all.begin(), all.end());
    auto entries = ledger.entries(list);
    if (!entries) return std::unexpected(entries.error());
    for (const auto& e : *entries)
      if (e.id) amountOf[*e.id] = e.amount.value_or(Money{});
  }
  std::vector<Money> out;
  out.reserve(named.size());
  // An id the ledger does not return adds nothing. An entry named by two records counts in full
  // for both, since the duplicates were removed within each record only.
  for (const CycleIdList& ids : named) {
    Money paid{};
    for (std::int64_t id : ids)
      if (auto it = amountOf.find(id); it != amountOf.end()) paid += it->second;
    out.push_back(paid);
  }
  return out;
}

// Unpaid means strictly less paid than due: with 500 due, 200 paid is listed, while 500 or 600 is
// not.
bool listedUnderFilter(Money due, Money paid, int filter) {
  if (filter == account_filter::kAll) return true;
  if (filter == account_filter::kUnpaid) return paid < due;
  return false;
}

// Debt is added up record by record, so paying too much for one does not lower what is owed on
// another: due 100 and 50 with paid 120 and 20 gives 140 paid and a debt of 30. Should the lengths
// differ, the surplus is ignored.
AccountTotals bookTotals(std::span<const Money> due, std::span<const Money> paid) {
  AccountTotals totals;
  const std::size_t n = std::min(due.size(), paid.size());
  for (std::size_t i = 0; i < n; ++i) {
    totals.paid += paid[i];
    if (paid[i] < due[i]) totals.debt += due[i] - paid[i];
  }
  return totals;
}

DbResult<std::vector<InventoryModel>> personPurchases(DatabaseHelper& db, std::int64_t personId) {
  return sellerRecords<InventoryModel>(db, "inventory", personId, "the person's purchases");
}

DbResult<std::vector<VendorExpenseModel>> personExpenses(DatabaseHelper& db, std::int64_t personId) {
  return sellerRecords<VendorExpenseModel>(db, "vendor_expenses", personId, "the person's expenses");
}

// ---- Settling -------------------------------------------------------------------------

SettleResult settlePersonOrders(OrderController& orders, DatabaseHelper& db, std::int64_t personId, int filter,
                                const std::optional<BankModel>& account) {
  SettleResult result;
  // An account without an id counts as none, and the function returns before any order is read or
  // changed.
  if (!account || !account->id) {
    result.outcome = SettleResult::Outcome::NoAccount;
    result.error = noDefaultAccountText();
    return result;
  }
  // The orders are gathered in full before the first is changed, because each change alters the
  // very columns this query filters on.
  auto listed = ordersToSettle(db, personId, filter);
  if (!listed) {
    result.outcome = SettleResult::Outcome::Failed;
    result.error = listed.error().message;
    return result;
  }
  // As the order details' completion with the default account: no payment
  // line; the service books each amount into the default account.
  for (const OrderToSettle& o : *listed) {
    auto stored = orders.orderStatus(text(order_status::kDelivered), o.id, std::nullopt, std::nullopt);
    if (!stored) {
      // Stops at the first failure without taking back what was stored: if the third of five
      // orders fails, `changed` is 2 and those two stay settled. A new attempt lists only what is
      // still open.
      result.outcome = SettleResult::Outcome::Failed;
      result.error = stored.error().message;
      return result;
    }
    ++result.changed;
  }
  return result;
}

// ---- PersonAccount ------------------------------------------------------------------------

PersonAccount::PersonAccount(OrderController& orders, RestaurantMoney& money, RestaurantStock& stock,
                             DatabaseHelper& db, std::int64_t personId, int page, int filter, QObject* parent)
    : QObject(parent), orders_(orders), money_(money), db_(db), personId_(personId), page_(page), filter_(filter) {
  // Every stored change of an order (held or not), of the ledger, the
  // expenses and the stock purchases reads the page again.
  connect(&orders_, &OrderController::ordersChanged, this, [this] {
    if (page_ == account_page::kSales) refresh();
  });
  // What was paid for purchases and expenses comes from the ledger, so both pages follow the
  // money. Sales totals come from the order sums and do not need it.
  connect(&money_, &RestaurantMoney::changed, this, [this] {
    if (page_ != account_page::kSales) refresh();
  });
  // `stock` serves only this connection and is not kept as a member.
  connect(&stock, &RestaurantStock::changed, this, [this] {
    if (page_ == account_page::kPurchases) refresh();
  });
  // Calls read() and not refresh(), since nobody can be connected to changed() before the
  // constructor ends. A failure leaves an object that can still be read again by a later signal.
  if (auto r = read(); !r)
    qCWarning(lcStorage).noquote() << "the person's account cannot be read:" << r.error().message;
}

// A change of tab starts at the unpaid filter instead of keeping the current one, as the canceled
// filter has a label on the sales page only. filterRoute does the reverse and keeps the page.
QString PersonAccount::tabRoute(int page) const {
  return RouteHelper::getUserOrderRoute(personId_, account_filter::kUnpaid, page);
}

QString PersonAccount::filterRoute(int filter) const {
  return RouteHelper::getUserOrderRoute(personId_, filter, page_);
}

// Answers for the current filter, not for the person: someone with nothing but paid orders has no
// rows under unpaid.
bool PersonAccount::hasRows() const { return listed_ > 0; }

DbResult<ListRowsPage<OrderModel>> PersonAccount::ordersPage(const ListPageQuery& query) const {
  if (page_ != account_page::kSales) return ListRowsPage<OrderModel>{};
  // The multiplier is asked for on every call, so a changed currency setting shows on the next
  // page read.
  return readPersonOrders(db_, personId_, filter_, query, PriceHelper::multiplier());
}

SettleResult PersonAccount::settle(const std::optional<BankModel>& account) {
  SettleResult result;
  if (page_ != account_page::kSales) return result;
  // On this page each ordersChanged runs refresh(), so the totals can change, and changed() can
  // reach listeners, before this call returns.
  result = settlePersonOrders(orders_, db_, personId_, filter_, account);
  // The orders signalled each change; the cards follow them already.
  return result;
}

SettleResult PersonAccount::settleWithDefaultAccount() { return settle(money_.defaultBank()); }

DbResult<std::vector<OrderModel>> PersonAccount::statementOrders(const JalaliDate& from, const JalaliDate& to) const {
  if (page_ != account_page::kSales) return std::vector<OrderModel>{};
  return personOrdersOnDays(db_, personId_, filter_, from, to);
}

// Picks from purchases_, which read() has already narrowed to the filter, so it needs no query and
// has no error to report. statementOrders has to query, because no order rows are held here.
std::vector<InventoryModel> PersonAccount::statementPurchases(const JalaliDate& from, const JalaliDate& to) const {
  std::vector<InventoryModel> out;
  if (page_ != account_page::kPurchases) return out;
  for (const InventoryModel& p : purchases_)
    if (inStatementRange(statementDayOf(p.created_at), from, to)) out.push_back(p);
  return out;
}

// changed() goes out after a failed read as well, since read() has cleared the old results by then
// and the page must not go on showing them.
void PersonAccount::refresh() {
  if (auto r = read(); !r)
    qCWarning(lcStorage).noquote() << "the person's account cannot be read:" << r.error().message;
  Q_EMIT changed();
}

// Everything is cleared before the first query, so a failure cannot leave rows of an earlier read
// beside newer totals. reads_ counts the attempts, failed ones included.
DbResult<void> PersonAccount::read() {
  ++reads_;
  totals_ = {};
  listed_ = 0;
  purchases_.clear();
  expenses_.clear();
  if (page_ == account_page::kSales) {
    auto totals = personOrderTotals(db_, personId_);
    if (!totals) return std::unexpected(totals.error());
    totals_ = *totals;
    auto count = countPersonOrders(db_, personId_, filter_);
    if (!count) return std::unexpected(count.error());
    // The sales page keeps only the number of rows; the rows themselves are fetched by ordersPage.
    listed_ = *count;
    return {};
  }
  // Shared by purchases and expenses, with `due` picking the amount owed from a record. The texts,
  // the amounts owed and the amounts paid stay parallel to `records`, so index i is the same
  // record in all four.
  auto keep = [&](auto records, auto due) -> DbResult<void> {
    std::vector<std::optional<std::string>> texts;
    std::vector<Money> owed;
    for (const auto& r : records) {
      texts.push_back(r.cycle_ids);
      owed.push_back(due(r));
    }
    auto paid = paidAmounts(money_.ledger(), texts);
    if (!paid) return std::unexpected(paid.error());
    // The totals cover all the records, before the filter is applied, so the cards show the whole
    // account even when only unpaid rows are listed.
    totals_ = bookTotals(owed, *paid);
    using Record = typename decltype(records)::value_type;
    std::vector<Record> listed;
    for (std::size_t i = 0; i < records.size(); ++i)
      if (listedUnderFilter(owed[i], (*paid)[i], filter_)) listed.push_back(std::move(records[i]));
    listed_ = static_cast<std::int64_t>(listed.size());
    // The branch has to be chosen at compile time: `listed` is a vector of one record type, and
    // assigning it to the other member would not compile.
    if constexpr (std::is_same_v<Record, InventoryModel>)
      purchases_ = std::move(listed);
    else
      expenses_ = std::move(listed);
    return {};
  };
  if (page_ == account_page::kPurchases) {
    auto records = personPurchases(db_, personId_);
    if (!records) return std::unexpected(records.error());
    // A purchase without a price is taken as owing a default amount, so with nothing paid on it it
    // does not appear among the unpaid.
    return keep(std::move(*records), [](const InventoryModel& p) { return p.total_price.value_or(Money()); });
  }
  if (page_ == account_page::kExpenses) {
    auto records = personExpenses(db_, personId_);
    if (!records) return std::unexpected(records.error());
    return keep(std::move(*records), [](const VendorExpenseModel& e) { return e.amount.value_or(Money()); });
  }
  // A page number that is none of the three leaves the account empty and is not an error.
  return {};
}

}  // namespace mezalo
