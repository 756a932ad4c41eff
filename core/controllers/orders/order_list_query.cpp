#include "controllers/orders/order_list_query.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QString>

#include "controllers/shell/sql_list_page.h"
#include "records/orders/order_codes.h"
#include "storage/bound_sql.h"
#include "storage/order_list_table.h"

namespace mezalo {

namespace {

using Sql = BoundSql;

// The search text as the whole number a number column could equal; none
// when no whole number equals it.
std::optional<std::int64_t> searchWhole(const std::string& text) {
  const auto number = orderListSearchNumber(text);
  if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9.0e18) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

// A column's value in "order_list".
void appendValue(Sql& sql, OrderListColumn column, int multiplier) {
  switch (column) {
    case OrderListColumn::Number:
      sql << "list_number";
      return;
    case OrderListColumn::Date:
      sql << "list_date";
      return;
    case OrderListColumn::Customer:
      sql << "list_customer";
      return;
    case OrderListColumn::Amount:
      sql << "(list_amount * ";
      sql.bind(multiplier) << ")";
      return;
    case OrderListColumn::Status:
      sql << "list_status";
      return;
  }
}

// The customers in the customers' search whose text holds `text`, as a
// condition over it: one of three characters or more is looked up in its
// trigram index, then matched exactly. Letter case counts, as in every
// column's search (matchesSearch): "Ali" finds "Ali Rezaei", "ALI" and "ali"
// do not. The trigram index ignores case, so the exact match (instr) is what
// keeps the rule; it also stands alone for a text under three characters,
// which the index cannot look up.
void appendCustomerMatch(Sql& sql, const std::string& text) {
  sql << " WHERE instr(list_customer, ";
  sql.bind(text) << ") > 0";
  if (QString::fromStdString(text).toUcs4().size() >= 3) {
    sql << " AND order_list_customer_search MATCH ";
    sql.bind(ftsPhrase(text));
  }
}

std::int64_t firstWhole(const std::optional<Json>& row) {
  if (!row || !row->is_object() || row->empty()) return 0;
  const Json& v = row->begin().value();
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

// The rows of a tab, kept by the list's triggers.
DbResult<std::int64_t> tabRows(DatabaseHelper& db, int tab) {
  const std::string_view column = orderListCountColumn(tab);
  if (column.empty()) return 0;
  auto counted = db.queryFirst("SELECT " + std::string(column) + " FROM order_list_counts WHERE id = 0");
  if (!counted) return std::unexpected(counted.error());
  return firstWhole(*counted);
}

// The orders of a page's ids, in the ids' order, into `page`.
DbResult<OrderPage> readPageOrders(DatabaseHelper& db, OrderPage page, const std::vector<std::int64_t>& ids) {
  Sql rows;
  rows << "SELECT * FROM orders WHERE id IN (";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) rows << ", ";
    rows.bind(ids[i]);
  }
  rows << ")";
  auto read = db.query(rows.text, rows.params);
  if (!read) return std::unexpected(read.error());
  std::vector<std::optional<OrderModel>> byPosition(ids.size());
  for (const Json& row : *read) {
    auto order = OrderModel::fromJson(row);
    if (!order || !order->id) continue;
    auto at = std::find(ids.begin(), ids.end(), *order->id);
    if (at != ids.end()) byPosition[static_cast<std::size_t>(at - ids.begin())] = std::move(*order);
  }
  page.orders.reserve(byPosition.size());
  for (auto& order : byPosition)
    if (order) page.orders.push_back(std::move(*order));
  return page;
}

// The name of a sorted column in the list's indexes.
std::string_view indexColumn(OrderListColumn column) {
  switch (column) {
    case OrderListColumn::Number:
      return "number";
    case OrderListColumn::Date:
      return "date";
    case OrderListColumn::Customer:
      return "customer";
    case OrderListColumn::Amount:
      return "amount";
    case OrderListColumn::Status:
      return "status";
  }
  return {};
}

// The customers a search of the customer finds, and the rows they hold in
// the query's tab (from their counts), in one look-up of the search.
struct Matches {
  Json texts = Json::array();
  std::int64_t rows = 0;     // in the tab
  std::int64_t allRows = 0;  // in the whole list
};

DbResult<Matches> customerMatches(DatabaseHelper& db, int tab, const std::string& text) {
  Matches out;
  const std::string_view column = orderListCountColumn(tab);
  if (column.empty()) return out;
  Sql sql;
  sql << "SELECT s.list_customer, c." << column
      << ", c.all_orders FROM order_list_customer_search s JOIN order_list_counts c ON c.id = s.rowid";
  appendCustomerMatch(sql, text);
  auto read = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    out.texts.push_back(std::string(row.text(0)));
    out.rows += row.integer(1);
    out.allRows += row.integer(2);
    return true;
  });
  if (!read) return std::unexpected(read.error());
  return out;
}

// The status texts that hold `text`, and the rows they hold in the tab
// (from their counts): the list's statuses are few (a state, the order's
// type and its table), read one by one along the status index.
DbResult<Matches> statusMatches(DatabaseHelper& db, int tab, const std::string& text) {
  Matches out;
  auto texts = orderListStatusesHolding(db, text);
  if (!texts) return std::unexpected(texts.error());
  out.texts = std::move(*texts);
  const std::string_view column = orderListCountColumn(tab);
  if (out.texts.empty() || column.empty()) return out;
  Sql sql;
  sql << "SELECT COALESCE(SUM(" << column << "), 0) FROM order_list_counts WHERE id IN (SELECT "
      << "order_list_customer_key(";
  sql.bind(std::string(kStatusKeyPrefix)) << " || value) FROM json_each(";
  sql.bind(encodeCompact(out.texts)) << "))";
  auto counted = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    out.rows = row.integer(0);
    return false;
  });
  if (!counted) return std::unexpected(counted.error());
  return out;
}

bool hasSearch(const OrderListQuery& query) {
  return std::any_of(query.search.begin(), query.search.end(), [](const std::string& s) { return !s.empty(); });
}

// A date search that can match only at the start of a value: a text that
// starts with a year's four digits and a dash, which a stored date holds at
// its start alone ("2025-03-10 20:00:00.000Z"), or after the sign of a year
// written otherwise ("-0001-", "+012345-"). Its rows are a range of the date
// index; the few values of such years, when the list holds any, a second one.
bool isDatePrefix(const std::string& text) {
  if (text.size() < 5 || text[4] != '-') return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// How a page is read: the list's rows as conditions, the index that reads
// them, and their number when it is known without counting.
struct Plan {
  Sql filter;
  bool none = false;  // no row can match
  // The searched column an index reads, the most telling one; none without.
  std::optional<OrderListColumn> key;
  std::optional<Matches> matches;  // a customer's or a status's, from their counts
  bool oneCustomer = false;
};

// The list's rows as WHERE conditions: its tab, then each column's search,
// each as a condition its column's index reads where it can.
DbResult<Plan> planOf(DatabaseHelper& db, const OrderListQuery& query) {
  Plan plan;
  const std::string tab = orderListTabCondition(query.type);
  if (tab.empty()) {
    plan.none = true;
    return plan;
  }
  Sql& sql = plan.filter;
  sql << " WHERE " << tab;
  // The key search, the most telling first.
  constexpr OrderListColumn kByTelling[] = {OrderListColumn::Number, OrderListColumn::Amount, OrderListColumn::Customer,
                                            OrderListColumn::Date, OrderListColumn::Status};
  auto keyed = [&](OrderListColumn column) {
    for (OrderListColumn c : kByTelling) {
      if (plan.key == c) return;
      if (c == column) {
        plan.key = column;
        return;
      }
    }
  };
  int searched = 0;
  for (std::size_t i = 0; i < kOrderListColumns; ++i) searched += !query.search[i].empty();
  for (std::size_t i = 0; i < kOrderListColumns; ++i) {
    const std::string& text = query.search[i];
    if (text.empty()) continue;
    const auto column = static_cast<OrderListColumn>(i);
    switch (column) {
      case OrderListColumn::Number:
      case OrderListColumn::Amount: {
        const auto whole = searchWhole(text);
        if (!whole) {
          plan.none = true;
          return plan;
        }
        if (column == OrderListColumn::Number) {
          sql << " AND list_number = ";
          sql.bind(*whole);
        } else if (query.currencyMultiplier > 0) {
          // The stored whole units the shown amount is: none when it is no
          // whole multiple of the factor.
          if (*whole % query.currencyMultiplier != 0) {
            plan.none = true;
            return plan;
          }
          sql << " AND list_amount = ";
          sql.bind(*whole / query.currencyMultiplier);
        } else {
          sql << " AND ";
          appendValue(sql, column, query.currencyMultiplier);
          sql << " = ";
          sql.bind(*whole);
          break;
        }
        keyed(column);
        break;
      }
      case OrderListColumn::Customer: {
        // The customers found (the empty customer matches no text), then
        // their orders along the indexes that start with the customer.
        auto found = customerMatches(db, query.type, text);
        if (!found) return std::unexpected(found.error());
        if (found->texts.empty()) {
          plan.none = true;
          return plan;
        }
        sql << " AND list_customer != ''";
        if (found->texts.size() == 1) {
          sql << " AND list_customer = ";
          sql.bind(found->texts.front());
          plan.oneCustomer = true;
        } else {
          sql << " AND list_customer IN (SELECT value FROM json_each(";
          sql.bind(encodeCompact(found->texts)) << "))";
        }
        if (searched == 1) plan.matches = std::move(*found);
        keyed(column);
        break;
      }
      case OrderListColumn::Status: {
        auto found = statusMatches(db, query.type, text);
        if (!found) return std::unexpected(found.error());
        if (found->texts.empty()) {
          plan.none = true;
          return plan;
        }
        sql << " AND list_status IN (SELECT value FROM json_each(";
        sql.bind(encodeCompact(found->texts)) << "))";
        if (searched == 1) plan.matches = std::move(*found);
        keyed(column);
        break;
      }
      case OrderListColumn::Date: {
        if (isDatePrefix(text)) {
          std::string after = text;
          ++after.back();
          auto odd = db.queryFirst("SELECT 1 AS odd FROM order_list WHERE list_date >= '+' AND list_date < '.'");
          if (!odd) return std::unexpected(odd.error());
          sql << (*odd ? " AND ((list_date >= " : " AND (list_date >= ");
          sql.bind(text) << " AND list_date < ";
          sql.bind(after) << ")";
          if (*odd) sql << " OR (list_date >= '+' AND list_date < '.'))";
          keyed(column);
        }
        sql << " AND instr(list_date, ";
        sql.bind(text) << ") > 0";
        break;
      }
    }
  }
  return plan;
}

DbResult<std::int64_t> countRows(DatabaseHelper& db, const Sql& filter, const std::string& index) {
  Sql sql;
  sql << "SELECT COUNT(*) FROM order_list";
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << filter;
  auto counted = db.queryFirst(sql.text, sql.params);
  if (!counted) return std::unexpected(counted.error());
  return firstWhole(*counted);
}

// The index of the tab that reads the list along `column` (none: by id),
// with ties newest first along an ascending read when `ties`; empty where
// the table itself does (the whole list by id).
std::string tabIndex(int tab, std::optional<OrderListColumn> column, bool ties) {
  const std::string name = orderListIndexName(tab, column ? indexColumn(*column) : std::string_view());
  if (name == kOrderListTable) return {};
  return column && ties ? name + "_ties" : name;
}

DbResult<OrderPage> readPageDirect(DatabaseHelper& db, const OrderListQuery& query) {
  OrderPage page;
  auto planned = planOf(db, query);
  if (!planned) return std::unexpected(planned.error());
  Plan& plan = *planned;
  if (plan.none) return page;
  const bool sorted = query.sortColumn && query.sortOrder != SortOrder::none;
  // An amount shown through a factor that is not positive sorts by a value
  // no index holds.
  const bool indexSorts = !sorted || *query.sortColumn != OrderListColumn::Amount || query.currencyMultiplier > 0;
  const std::optional<OrderListColumn> sortColumn = sorted ? query.sortColumn : std::nullopt;

  std::string keyIndex;
  if (plan.key) keyIndex = tabIndex(query.type, plan.key, false);
  auto tabTotal = tabRows(db, query.type);
  if (!tabTotal) return std::unexpected(tabTotal.error());
  if (!hasSearch(query)) {
    page.total = *tabTotal;
  } else if (plan.matches) {
    page.total = plan.matches->rows;
  } else {
    auto counted = countRows(db, plan.filter, keyIndex);
    if (!counted) return std::unexpected(counted.error());
    page.total = *counted;
  }
  const int size = std::max(1, query.pageSize);
  const PageWindow window = pageWindow(page.total, query.page, size);
  page.lastPage = window.lastPage;
  page.page = window.page;
  if (page.total == 0) return page;

  // The page's order as read: the sort (turned for a page read from the
  // end), then the ties, newest first (turned too).
  const bool reversed = window.fromTheEnd;
  const bool sortUp = sorted && (query.sortOrder == SortOrder::inc) != reversed;
  const bool tiesUp = reversed;
  const bool ties = sorted && sortUp != tiesUp;

  // The index that reads the page: along the sort, when the rows are the
  // whole tab or a search of the sorted column, or a search that finds so
  // many that walking the sort meets a page of them sooner than reading them
  // all; otherwise along the search, its matches then sorted.
  std::string index;
  if (indexSorts) {
    const std::string alongSort = tabIndex(query.type, sortColumn, ties);
    if (!plan.key || plan.key == sortColumn) {
      index = plan.key ? tabIndex(query.type, plan.key, ties) : alongSort;
    } else {
      // The cheapest of: the customer's orders along the sort (one
      // customer, from the indexes of (customer, column), stepping over its
      // orders of other tabs), the tab along the sort stepping over the
      // rows that do not match, or the matches read and sorted.
      const std::int64_t reach = window.offset + window.size;
      const std::int64_t matched = plan.matches ? plan.matches->rows : 0;
      std::int64_t best = matched > 0 ? matched : std::numeric_limits<std::int64_t>::max();
      index = keyIndex;
      if (matched > 0 && reach * *tabTotal / matched < best) {
        best = reach * *tabTotal / matched;
        index = alongSort;
      }
      if (plan.oneCustomer && matched > 0 && reach * plan.matches->allRows / matched < best)
        index = sortColumn ? "order_list_customer_" + std::string(indexColumn(*sortColumn)) + (ties ? "_ties" : "")
                           : std::string("order_list_customer");
    }
  } else if (plan.key) {
    index = keyIndex;
  }

  Sql sql;
  sql << "SELECT id FROM order_list";
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << plan.filter << " ORDER BY ";
  if (sorted) {
    // A positive multiplier keeps the order of the stored amounts: the
    // column's index then serves.
    if (*query.sortColumn == OrderListColumn::Amount && query.currencyMultiplier > 0)
      sql << "list_amount";
    else
      appendValue(sql, *query.sortColumn, query.currencyMultiplier);
    sql << (sortUp ? " ASC, " : " DESC, ");
  }
  sql << (tiesUp ? "id ASC" : "id DESC") << " LIMIT ";
  sql.bind(window.size) << " OFFSET ";
  sql.bind(window.offset);
  std::vector<std::int64_t> ids;
  auto done = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    ids.push_back(row.integer(0));
    return true;
  });
  if (!done) return std::unexpected(done.error());
  if (reversed) std::reverse(ids.begin(), ids.end());
  return readPageOrders(db, std::move(page), ids);
}

}  // namespace

DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query) { return readPageDirect(db, query); }

DbResult<Json> orderListStatusesHolding(DatabaseHelper& db, const std::string& text) {
  Json out = Json::array();
  auto read = db.forEachRow(
      "WITH RECURSIVE s(v) AS (SELECT (SELECT MIN(list_status) FROM order_list) UNION ALL SELECT (SELECT "
      "MIN(list_status) FROM order_list WHERE list_status > s.v) FROM s WHERE s.v IS NOT NULL) SELECT v FROM s "
      "WHERE v IS NOT NULL AND instr(v, ?) > 0",
      {text}, [&](const DatabaseHelper::RowView& row) {
        out.push_back(std::string(row.text(0)));
        return true;
      });
  if (!read) return std::unexpected(read.error());
  return out;
}

DbResult<OrderTabCounts> countOrderTabs(DatabaseHelper& db) {
  OrderTabCounts out;
  std::int64_t* slots[] = {&out.unpaid, &out.incomplete, &out.all, &out.canceled};
  for (int tab = 0; tab < kOrderListTabs; ++tab) {
    auto counted = tabRows(db, tab);
    if (!counted) return std::unexpected(counted.error());
    *slots[tab] = *counted;
  }
  return out;
}

}  // namespace mezalo
