#pragma once

// The orders list's derived table "order_list": one narrow row per order
// with the values the list searches and sorts by (records/orders/
// order_list_values.h) and the columns its tabs filter on. Triggers on
// "orders" keep it, whatever writes the orders (a live update, the backup
// import, a local order, a renumbering, a sign-out); the list then searches,
// sorts and counts a table a tenth the size of "orders" without parsing a
// row's JSON. Beside it, "order_list_counts" keeps the number of rows of
// each tab (one row, id 0, a column per tab; none counts 0), kept by
// triggers on "order_list", so a tab's count does not grow with the history.
// The same table keeps those counts per customer text too, a row each under
// the text's key (`order_list_customer_key`, above 0; the empty text has
// none): made with the customer's first order that is not deleted, removed
// with its last. Their texts, under the same keys, are in a trigram index,
// "order_list_customer_search": a customer search finds its customers there,
// counts its rows from theirs and reads its page along the indexes of
// (customer, sort column), so that a page costs the same whatever the history.
//
// Its values are computed by SQL functions of this connection that call the
// same C++ as the in-memory values, so every connection to the file must
// register them (DatabaseHelper does, on opening). The table is built anew,
// from "orders", by every schema step, so a change of those functions comes
// with a new schema version.

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace mezalo {

inline constexpr std::string_view kOrderListTable = "order_list";

// The tabs of the orders list.
inline constexpr int kOrderListTabs = 4;
// The column of "order_list_counts" that counts a tab; empty for an unknown tab.
std::string_view orderListCountColumn(int tab);

// The index that reads a tab's rows along a sorted column ("number", "date",
// "customer", "amount", "status"; empty for the list's own order, by id):
// the whole list's (the tab of every order) or the tab's own, partial on its
// condition (the others). A name with "_ties" added reads ties newest first
// along an ascending sort. Empty column and the whole list: none (the table).
std::string orderListIndexName(int tab, std::string_view column);

// The key of a status text's counts in "order_list_counts" is
// order_list_customer_key of this prefix and the text.
inline constexpr std::string_view kStatusKeyPrefix = "status ";
// A person's counts of a status text (a person's account searched by its
// status) are under order_list_customer_key of this prefix, the person's id,
// a blank and the text; made with the person's first order of the status
// that is not deleted, removed with the last.
inline constexpr std::string_view kPersonStatusKeyPrefix = "person status ";

// The condition of a tab over the columns "order_list" shares with
// "orders", for the row named by `row` ("new.", "old.", "" for the table's
// own); an empty text for an unknown tab. Deleted orders are in no tab.
//   0: unpaid and not canceled   1: neither delivered nor canceled
//   2: all                       3: canceled
std::string orderListTabCondition(int tab, std::string_view row = {});

// Registers the table's SQL functions on a connection; an SQLite result code.
int registerOrderListFunctions(sqlite3* db);

// The statements that drop and create the table, its indexes and triggers,
// and fill it from "orders", in order.
const std::vector<std::string>& orderListTableStatements();

}  // namespace mezalo
