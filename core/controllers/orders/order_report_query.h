#pragma once

// The sales reports over the whole order history in the database, read from
// the sales sums (storage/sales_sums.h): the orders and the items sold per
// local month for the whole months inside a year or a range of days (the
// items per local year for the whole years inside them), per local hour and
// day around them (and for a month or a day, whose parts are days and
// hours), never the period's orders. The results are those
// of computeOrderMonthReport and computeCategoryReport (order_reports.h) on
// every order and line of the database read by their records; the tests
// compare both on a table of cases, and the sums with a fresh count after
// random writes.
//
// Creation times are found through the indexes of storage/database_schema.h:
// a range of their text for the ISO form the service and this program write,
// and a small partial index for any other form.

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reports/day_texts.h"
#include "reports/order_reports.h"
#include "storage/database_helper.h"
#include "util/money.h"

namespace mezalo {

DbResult<OrderMonthReport> queryOrderMonthReport(DatabaseHelper& db, const ReportFilter& filter);

DbResult<CategoryReport> queryCategoryReport(DatabaseHelper& db,
                                             const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                             const ReportFilter& filter);

// Both reports in one pass: the period's orders that either counts are read
// once through the index of creation times, and their lines once. Equal to
// queryOrderMonthReport and queryCategoryReport over the same filter.
struct SalesReports {
  OrderMonthReport items;
  CategoryReport categories;
};
DbResult<SalesReports> querySalesReports(DatabaseHelper& db,
                                         const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                         const ReportFilter& filter);

// The income (the paid orders' amounts, neither canceled nor deleted) of the
// local hours from `fromHour` to `toHour` (excluded), from the sums: the
// whole months of the span and the hours at its ends.
DbResult<Money> queryIncome(DatabaseHelper& db, std::int64_t fromHour, std::int64_t toHour);

// Visits the id and creation time of every order that meets `condition`
// (SQL over the columns of "orders"; "" for none) and may have been created
// on a local day from `first` to `last`: the caller checks the day. An order
// whose creation time cannot be read is not visited.
DbResult<void> forOrdersCreatedAround(DatabaseHelper& db, QDate first, QDate last, std::string_view condition,
                                      const std::function<void(std::int64_t id, const Timestamp& created)>& visit);

// The paid orders, neither canceled nor deleted, that may have been created
// on a local day from `first` to `last` (the caller checks the day), as the
// income report reads them, ascending id.
DbResult<std::vector<ReportOrder>> queryPaidOrders(DatabaseHelper& db, QDate first, QDate last);

}  // namespace mezalo
