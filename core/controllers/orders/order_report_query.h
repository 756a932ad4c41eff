#pragma once

// The sales reports over the whole order history in the database, without
// holding its rows: one pass over the period's orders through the index of
// creation times, then one over their lines through the index of the lines'
// orders. Each order's local day comes from a LocalTimeMap of the period.
// The results are those of computeOrderMonthReport and computeCategoryReport
// (order_reports.h) on every order and line of the database, read by their
// records; the tests compare both on a table of cases.
//
// Creation times are found by their text in the ISO form the service and
// this program write ("2024-03-20T21:00:00.000000Z", a local time without
// the Z, or with an offset); a time in another form counts as none.

#include <cstdint>
#include <unordered_map>

#include "controllers/orders/order_reports.h"
#include "storage/database_helper.h"

namespace mezalo {

DbResult<OrderMonthReport> queryOrderMonthReport(DatabaseHelper& db, const ReportFilter& filter);

DbResult<CategoryReport> queryCategoryReport(DatabaseHelper& db,
                                             const std::unordered_map<std::int64_t, std::int64_t>& categoryOfFood,
                                             const ReportFilter& filter);

// The `created_at` texts to read for the local days `first` to `last`:
// from "YYYY-MM-DD" of two days before `first` (included) to that of three
// days after `last` (excluded). The margin holds every time kept in UTC or
// with an offset whose local day lies between them.
std::pair<std::string, std::string> createdAtRange(QDate first, QDate last);

}  // namespace mezalo
