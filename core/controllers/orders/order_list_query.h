#pragma once

// The orders list over the whole history, read from the database a page at a
// time: the list type (the tabs), each column's search and one column's sort
// run in SQL over the list's derived table and its indexes
// (storage/order_list_table.h), and only the page's orders are read.
//
// The column values are those of records/orders/order_list_values.h; rows
// that tie in the sort keep the list's own order, newest (highest id) first.
// The result is the list an in-memory filter, search and stable sort by
// orderListValue would give over every order of the database; the tests
// compare both.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controllers/shell/sort_order.h"
#include "records/orders/order_list_values.h"
#include "records/orders/order_model.h"
#include "storage/database_helper.h"

namespace mezalo {

// The tabs of the orders list. Deleted orders are in none.
enum class OrderListType : int {
  Unpaid = 0,      // unpaid and not canceled
  Incomplete = 1,  // neither delivered nor canceled
  All = 2,
  Canceled = 3,
};

struct OrderListQuery {
  int type = static_cast<int>(OrderListType::Unpaid);  // any other value lists nothing
  std::array<std::string, kOrderListColumns> search;   // by column; empty for none
  std::optional<OrderListColumn> sortColumn;
  SortOrder sortOrder = SortOrder::none;
  int page = 0;
  int pageSize = 20;
  int currencyMultiplier = 1;
};

struct OrderPage {
  std::vector<OrderModel> orders;  // the page's rows, in list order
  int page = 0;                    // the page shown: the one asked, or the last one when beyond it
  int lastPage = 0;                // 0 when there are no rows
  std::int64_t total = 0;          // the rows of every page
};

struct OrderTabCounts {
  std::int64_t unpaid = 0;
  std::int64_t incomplete = 0;
  std::int64_t all = 0;
  std::int64_t canceled = 0;
};

// One page of the list, read along an index whatever the history: a tab's
// page along the tab's own indexes (the whole list's, or those partial on
// the tab's condition) in the sort's order; a search through its column's
// index (a number, an amount, a day's prefix of the date; a customer's and a
// status's texts looked up first, their rows counted from their counts),
// its matches sorted, or, where walking the sort finds a page of them
// sooner, along the sort. Nothing is kept between two pages.
DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query);

// The list's status texts that hold `text` (a JSON array of texts), read
// one by one along the status index: the statuses are few, whatever the
// history.
DbResult<Json> orderListStatusesHolding(DatabaseHelper& db, const std::string& text);
DbResult<OrderTabCounts> countOrderTabs(DatabaseHelper& db);

}  // namespace mezalo
