#include "controllers/orders/order_list_query.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "controllers/shell/sql_list_page.h"
#include "records/orders/order_codes.h"
#include "storage/bound_sql.h"
#include "storage/order_list_table.h"

namespace mezalo {

namespace {

using Sql = BoundSql;

bool isNumberColumn(OrderListColumn column) {
  return column == OrderListColumn::Number || column == OrderListColumn::Amount;
}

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

// The text as one phrase of the full-text query language: in double quotes,
// each of its own doubled.
std::string ftsPhrase(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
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

// Whether the customer is the only column searched: the matches are then
// counted from the customers' counts, and a page read along a customer index.
bool searchesCustomerAlone(const OrderListQuery& query) {
  for (std::size_t i = 0; i < kOrderListColumns; ++i)
    if (!query.search[i].empty() && static_cast<OrderListColumn>(i) != OrderListColumn::Customer) return false;
  return !query.search[static_cast<std::size_t>(OrderListColumn::Customer)].empty();
}

// The index that reads a customer search's page in order: per sort column,
// the one whose ties (id) run the other way for an ascending sort; without
// a sort, or by customer, the ones of (customer, id). None for a sort no
// index holds (an amount shown through a factor that is not positive).
std::string_view customerPageIndex(const OrderListQuery& query) {
  const bool sorted = query.sortColumn && query.sortOrder != SortOrder::none;
  const bool ascending = sorted && query.sortOrder == SortOrder::inc;
  if (!sorted) return "order_list_customer";
  switch (*query.sortColumn) {
    case OrderListColumn::Number:
      return ascending ? "order_list_customer_number_ties" : "order_list_customer_number";
    case OrderListColumn::Date:
      return ascending ? "order_list_customer_date_ties" : "order_list_customer_date";
    case OrderListColumn::Customer:
      return ascending ? "order_list_customer_ties" : "order_list_customer";
    case OrderListColumn::Amount:
      if (query.currencyMultiplier <= 0) return {};
      return ascending ? "order_list_customer_amount_ties" : "order_list_customer_amount";
    case OrderListColumn::Status:
      return ascending ? "order_list_customer_status_ties" : "order_list_customer_status";
  }
  return {};
}

// The customers a search of the customer finds, and the rows they hold in
// the query's tab (from their counts), in one look-up of the search.
struct CustomerMatches {
  Json texts = Json::array();
  std::int64_t rows = 0;
};

DbResult<CustomerMatches> customerMatches(DatabaseHelper& db, const OrderListQuery& query) {
  CustomerMatches out;
  const std::string_view column = orderListCountColumn(query.type);
  if (column.empty()) return out;
  Sql sql;
  sql << "SELECT s.list_customer, c." << column
      << " FROM order_list_customer_search s JOIN order_list_counts c ON c.id = s.rowid";
  appendCustomerMatch(sql, query.search[static_cast<std::size_t>(OrderListColumn::Customer)]);
  auto read = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    out.texts.push_back(std::string(row.text(0)));
    out.rows += row.integer(1);
    return true;
  });
  if (!read) return std::unexpected(read.error());
  return out;
}

bool hasSearch(const OrderListQuery& query) {
  return std::any_of(query.search.begin(), query.search.end(), [](const std::string& s) { return !s.empty(); });
}

// The list's rows as WHERE conditions: its tab, then each column's search.
// False when no row can match.
bool appendFilter(Sql& sql, const OrderListQuery& query, const CustomerMatches* customers = nullptr) {
  const std::string tab = orderListTabCondition(query.type);
  if (tab.empty()) return false;
  sql << " WHERE " << tab;
  for (std::size_t i = 0; i < kOrderListColumns; ++i) {
    const std::string& text = query.search[i];
    if (text.empty()) continue;
    const auto column = static_cast<OrderListColumn>(i);
    if (isNumberColumn(column)) {
      const auto whole = searchWhole(text);
      if (!whole) return false;
      sql << " AND ";
      appendValue(sql, column, query.currencyMultiplier);
      sql << " = ";
      sql.bind(*whole);
    } else {
      if (column == OrderListColumn::Customer) {
        // The orders of the customers found (the empty customer matches no
        // text), along the indexes that start with the customer.
        sql << " AND list_customer != '' AND list_customer IN ";
        if (customers) {
          sql << "(SELECT value FROM json_each(";
          sql.bind(encodeCompact(customers->texts)) << "))";
        } else {
          sql << "(SELECT list_customer FROM order_list_customer_search";
          appendCustomerMatch(sql, text);
          sql << ")";
        }
        continue;
      }
      sql << " AND instr(";
      appendValue(sql, column, query.currencyMultiplier);
      sql << ", ";
      sql.bind(text) << ") > 0";
    }
  }
  return true;
}

std::int64_t firstWhole(const std::optional<Json>& row) {
  if (!row || !row->is_object() || row->empty()) return 0;
  const Json& v = row->begin().value();
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

// The ids of one page, in list order, and (with a search) the number of
// matching rows, counted in the same pass.
struct PageIds {
  std::vector<std::int64_t> ids;
  std::optional<std::int64_t> total;
};

// Reads `size` ids from row `offset` on. `reversed` reads the list from its
// end (the caller gives the offset from the end), for the pages past the
// middle: a sorted page is read along the sort's index, so the last page
// is as quick as the first.
DbResult<PageIds> readPageIds(DatabaseHelper& db, const OrderListQuery& query, const Sql& filter, std::int64_t offset,
                              int size, bool countToo, bool reversed, std::string_view index = {}) {
  const char* ascending = reversed ? " DESC" : " ASC";
  const char* descending = reversed ? " ASC" : " DESC";
  Sql sql;
  sql << (countToo ? "SELECT id, COUNT(*) OVER () FROM order_list" : "SELECT id FROM order_list");
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << filter.text;
  sql.params = filter.params;
  sql << " ORDER BY ";
  if (query.sortColumn && query.sortOrder != SortOrder::none) {
    // A positive multiplier keeps the order of the stored amounts: the
    // column's index then serves.
    if (*query.sortColumn == OrderListColumn::Amount && query.currencyMultiplier > 0)
      sql << "list_amount";
    else
      appendValue(sql, *query.sortColumn, query.currencyMultiplier);
    sql << (query.sortOrder == SortOrder::inc ? ascending : descending) << ", ";
  }
  sql << "id" << descending << " LIMIT ";
  sql.bind(size) << " OFFSET ";
  sql.bind(offset);
  PageIds out;
  auto done = db.forEachRow(sql.text, sql.params, [&](const DatabaseHelper::RowView& row) {
    out.ids.push_back(row.integer(0));
    if (countToo) out.total = row.integer(1);
    return true;
  });
  if (!done) return std::unexpected(done.error());
  if (reversed) std::reverse(out.ids.begin(), out.ids.end());
  return out;
}

DbResult<std::int64_t> countRows(DatabaseHelper& db, const Sql& filter) {
  auto counted = db.queryFirst("SELECT COUNT(*) FROM order_list" + filter.text, filter.params);
  if (!counted) return std::unexpected(counted.error());
  return firstWhole(*counted);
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

// Whether two queries list the same rows in the same order (pages aside).
bool sameList(const OrderListQuery& a, const OrderListQuery& b) {
  return a.type == b.type && a.search == b.search && a.sortColumn == b.sortColumn &&
         a.sortOrder.index() == b.sortOrder.index() && a.currencyMultiplier == b.currencyMultiplier;
}

DbResult<OrderPage> readPageDirect(DatabaseHelper& db, const OrderListQuery& query) {
  OrderPage page;
  // A search of the customer alone: counted from the customers' counts, its
  // page read along a customer index (each customer's orders in the sort's
  // order, only as far as the page needs).
  const std::string_view index = searchesCustomerAlone(query) ? customerPageIndex(query) : std::string_view();
  std::optional<CustomerMatches> customers;
  if (!index.empty() && !orderListTabCondition(query.type).empty()) {
    auto found = customerMatches(db, query);
    if (!found) return std::unexpected(found.error());
    customers = std::move(*found);
  }
  Sql filter;
  if (!appendFilter(filter, query, customers ? &*customers : nullptr)) return page;
  const int size = std::max(1, query.pageSize);
  std::optional<PageIds> ids;
  if (customers) {
    page.total = customers->rows;
  } else if (hasSearch(query)) {
    // A search reads the list's table once: the page and the count together.
    auto read = readPageIds(db, query, filter, std::int64_t{std::max(0, query.page)} * size, size, true, false);
    if (!read) return std::unexpected(read.error());
    ids = std::move(*read);
    if (ids->total) {
      page.total = *ids->total;
    } else {  // no row on that page: count, and show the last page
      auto counted = countRows(db, filter);
      if (!counted) return std::unexpected(counted.error());
      page.total = *counted;
    }
  } else {
    auto counted = tabRows(db, query.type);
    if (!counted) return std::unexpected(counted.error());
    page.total = *counted;
  }
  const PageWindow window = pageWindow(page.total, query.page, size);
  page.lastPage = window.lastPage;
  page.page = window.page;
  if (page.total == 0) return page;
  if (!ids || ids->ids.empty()) {
    auto read = readPageIds(db, query, filter, window.offset, static_cast<int>(window.size), false, window.fromTheEnd,
                            customers ? index : std::string_view());
    if (!read) return std::unexpected(read.error());
    ids = std::move(*read);
  }

  return readPageOrders(db, std::move(page), ids->ids);
}

}  // namespace

DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query, OrderListMemo* memo) {
  // A search of the customer alone reads each page as it is asked for: it
  // costs a page, not the search's results.
  if (!memo || !hasSearch(query) || (searchesCustomerAlone(query) && !customerPageIndex(query).empty()))
    return readPageDirect(db, query);
  if (!memo->searched || !sameList(*memo->searched, query)) {
    memo->clear();
    Sql filter;
    if (appendFilter(filter, query)) {
      // Every matching id, in list order (a negative limit reads them all).
      // Counted too, as a page of a search is: the count has SQLite filter
      // the list's table first and sort only the matches, rather than walk
      // a sort's index through every order.
      auto read = readPageIds(db, query, filter, 0, -1, true, false);
      if (!read) return std::unexpected(read.error());
      memo->ids = std::move(read->ids);
    }
    memo->searched = query;
  }
  OrderPage page;
  const int size = std::max(1, query.pageSize);
  page.total = static_cast<std::int64_t>(memo->ids.size());
  const PageWindow window = pageWindow(page.total, query.page, size);
  page.lastPage = window.lastPage;
  page.page = window.page;
  if (page.total == 0) return page;
  const auto first = memo->ids.begin() + static_cast<std::ptrdiff_t>(window.first);
  const std::vector<std::int64_t> ids(first, first + static_cast<std::ptrdiff_t>(window.size));
  return readPageOrders(db, std::move(page), ids);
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
