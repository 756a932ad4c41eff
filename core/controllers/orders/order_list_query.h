#pragma once

// The orders list over the whole history, read from the database a page at a
// time: the list type (the tabs), each column's search and one column's sort
// run in SQL, and only the page's rows are read.
//
// The columns that have a value are the ones the list searches and sorts by;
// orderListValue() is that value for one order, and the SQL computes the
// same from the stored row (the tests compare both on a table of cases).
// A text value matches a search text it contains (case-sensitive); a number
// matches a search text that reads as the same number; rows that tie in the
// sort keep the list's own order, newest (highest id) first.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// The columns of the orders list that carry a value.
enum class OrderListColumn : int {
  Number = 0,  // order_number when present and not 0, otherwise id
  Date,        // created_at as "2024-03-20 21:00:00.000Z", "null" when absent
  Customer,    // the address's contact name (or "بدون اطلاعات"), a blank, its number (or a blank)
  Amount,      // order_amount times the display currency's multiplier
  Status,      // the status label, the order type, and for an indoor order its table
};
inline constexpr std::size_t kOrderListColumns = 5;

enum class SortOrder : int { None = 0, Inc = 1, Dec = 2 };

struct OrderListQuery {
  int type = static_cast<int>(OrderListType::Unpaid);  // any other value lists nothing
  std::array<std::string, kOrderListColumns> search;   // by column; empty for none
  std::optional<OrderListColumn> sortColumn;
  SortOrder sortOrder = SortOrder::None;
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

DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query);
DbResult<OrderTabCounts> countOrderTabs(DatabaseHelper& db);

// The value of a column for one order, and whether it matches a search text.
using OrderListValue = std::variant<std::int64_t, std::string>;
OrderListValue orderListValue(const OrderModel& order, OrderListColumn column, int currencyMultiplier);
bool matchesSearch(const OrderListValue& value, const std::string& text);
// Whether an order belongs to a tab.
bool inOrderList(const OrderModel& order, int type);

}  // namespace mezalo
