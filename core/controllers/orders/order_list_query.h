#pragma once

// The orders list over the whole history, read from the database a page at a
// time: the list type (the tabs), each column's search and one column's sort
// run in SQL over the list's derived table (storage/order_list_table.h), and
// only the page's orders are read.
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

// What a list keeps between its page reads while the orders stay as they
// are: the ids of every order that matches the last query with a search, in
// list order, so paging through a search's results reads only the page's
// orders instead of searching the whole history again. The list empties it
// whenever the orders change.
struct OrderListMemo {
  std::optional<OrderListQuery> searched;  // its page plays no part
  std::vector<std::int64_t> ids;
  void clear() {
    searched.reset();
    ids.clear();
  }
};

// One page of the list. With a memo, a query with a search is run once over
// the whole history and its pages are read from the ids kept; a query
// without a search, or one that searches the customer alone (counted from the
// customers' counts, its page read along a customer index), reads each page
// through the list's indexes either way.
DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query, OrderListMemo* memo = nullptr);
DbResult<OrderTabCounts> countOrderTabs(DatabaseHelper& db);

}  // namespace mezalo
