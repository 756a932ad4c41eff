#include "storage/order_list_table.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <utility>

#include "records/orders/order_list_values.h"
#include "util/json.h"

namespace mezalo {

namespace {

// The tabs that are a part of the list, by the name of their indexes.
constexpr std::pair<int, const char*> kPartTabs[] = {{0, "unpaid"}, {1, "open"}, {3, "canceled"}};

Json valueOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Json(sqlite3_value_double(v));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* p = sqlite3_value_type(v) == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v))
                                                           : sqlite3_value_blob(v);
      const int n = sqlite3_value_bytes(v);
      return Json(std::string(static_cast<const char*>(p ? p : ""), static_cast<std::size_t>(n)));
    }
    default:
      return Json();
  }
}

void resultText(sqlite3_context* context, const std::string& text) {
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void numberFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_int64(context, storedOrderListNumber(valueOf(args[0]), valueOf(args[1])));
}
void dateFunction(sqlite3_context* context, int, sqlite3_value** args) {
  resultText(context, storedOrderListDate(valueOf(args[0])));
}
void customerFunction(sqlite3_context* context, int, sqlite3_value** args) {
  resultText(context, storedOrderListCustomer(valueOf(args[0])));
}
void amountFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // Whole units: the record reads an order's amount cut to them.
  sqlite3_result_int64(context, storedOrderAmount(valueOf(args[0])).wholeUnits());
}
void statusFunction(sqlite3_context* context, int, sqlite3_value** args) {
  resultText(context, storedOrderListStatus(valueOf(args[0]), valueOf(args[1]), valueOf(args[2])));
}

// order_list_customer_key(text): the key of a customer's counts, 1 to
// 2^63 - 1 (the tabs' own row is 0): the text's 64-bit FNV-1a hash, the same
// in every build, so that a file keeps its keys. Two texts of one key would
// share their counts; among even a million customers the odds are below one
// in ten million.
void customerKeyFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(args[0]));
  const int n = sqlite3_value_bytes(args[0]);
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < n; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  const auto key = static_cast<std::int64_t>(hash & 0x7fffffffffffffffull);
  sqlite3_result_int64(context, key == 0 ? 1 : key);
}

struct Function {
  const char* name;
  int arguments;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
};

constexpr std::array<Function, 6> kFunctions{{
    {"order_list_number", 2, numberFunction},
    {"order_list_date", 1, dateFunction},
    {"order_list_customer", 1, customerFunction},
    {"order_list_amount", 1, amountFunction},
    {"order_list_status", 3, statusFunction},
    {"order_list_customer_key", 1, customerKeyFunction},
}};

// The derived columns from the columns of an orders row named by `row`
// ("new." in a trigger, "" in a SELECT over orders).
std::string derivedValues(const std::string& row) {
  const auto c = [&](const char* column) { return row + column; };
  return c("id") + ", order_list_number(" + c("order_number") + ", " + c("id") + "), order_list_date(" +
         c("created_at") + "), order_list_customer(" + c("delivery_address") + "), order_list_amount(" +
         c("order_amount") + "), order_list_status(" + c("order_status") + ", " + c("order_type") + ", " +
         c("table_number") + "), " + c("order_status") + ", " + c("payment_status") + ", " + c("deleted") + ", " +
         c("user_id");
}

constexpr const char* kColumns =
    "id, list_number, list_date, list_customer, list_amount, list_status, order_status, payment_status, deleted, "
    "user_id";

}  // namespace

std::string orderListTabCondition(int tab, std::string_view row) {
  const std::string r(row);
  const std::string notDeleted = r + "deleted IS NOT 1";
  switch (tab) {
    case 0:
      return r + "payment_status = 'unpaid' AND " + r + "order_status IS NOT 'canceled' AND " + notDeleted;
    case 1:
      // As kOpenOrderCondition, so that "orders_open" serves it on "orders".
      return r + "order_status IS NOT 'delivered' AND " + r + "order_status IS NOT 'canceled' AND " + notDeleted;
    case 2:
      return notDeleted;
    case 3:
      return r + "order_status = 'canceled' AND " + notDeleted;
    default:
      return {};
  }
}

std::string orderListIndexName(int tab, std::string_view column) {
  std::string name = "order_list";
  for (const auto& [t, tabName] : kPartTabs)
    if (t == tab) name += std::string("_") + tabName;
  if (!column.empty()) name += "_" + std::string(column);
  return name;
}

std::string_view orderListCountColumn(int tab) {
  static constexpr std::string_view kCountColumns[kOrderListTabs] = {"unpaid", "incomplete", "all_orders", "canceled"};
  return tab >= 0 && tab < kOrderListTabs ? kCountColumns[tab] : std::string_view();
}

int registerOrderListFunctions(sqlite3* db) {
  for (const Function& f : kFunctions) {
    const int rc =
        sqlite3_create_function_v2(db, f.name, f.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, f.call, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

namespace {

// Adds (or, with "-", takes) the row `row` to the counts of its tabs: one
// row of counts, made again when a sign-out emptied the table.
std::string countStatement(const std::string& row, const char* sign, const std::string& id = "0") {
  std::string columns, values, sums;
  for (int tab = 0; tab < kOrderListTabs; ++tab) {
    const std::string column(orderListCountColumn(tab));
    columns += ", " + column;
    values += std::string(", ") + sign + "(CASE WHEN " + orderListTabCondition(tab, row) + " THEN 1 ELSE 0 END)";
    sums += (tab ? ", " : "") + column + " = " + column + " + excluded." + column;
  }
  return "INSERT INTO order_list_counts (id" + columns + ") VALUES (" + id + values +
         ") ON CONFLICT (id) DO UPDATE SET " + sums + ";";
}

// Adds (or, with "-", takes) the row `row` to its customer's counts: the
// row of "order_list_counts" whose id is the customer's key. A customer's
// row lives while it counts an order that is not deleted (all_orders): made
// with the first, and its text put in the customers' search then; removed
// with the last.
std::string customerCountStatements(const std::string& row, const char* sign) {
  const bool adding = std::string_view(sign).empty();
  const std::string key = "order_list_customer_key(" + row + "list_customer)";
  std::string out = countStatement(row, sign, key);
  const std::string rowOfCustomer =
      " FROM order_list_counts WHERE id = " + key + " AND all_orders = " + (adding ? "1" : "0");
  if (adding) {
    out += "INSERT INTO order_list_customer_search (rowid, list_customer) SELECT id, " + row + "list_customer" +
           rowOfCustomer + ";";
  } else {
    out += "DELETE FROM order_list_customer_search WHERE rowid IN (SELECT id" + rowOfCustomer + ");";
    out += "DELETE" + rowOfCustomer + ";";
  }
  return out;
}

// The sorted columns, by the name of their indexes.
constexpr std::pair<const char*, const char*> kSortColumns[] = {{"number", "list_number"},
                                                                {"date", "list_date"},
                                                                {"customer", "list_customer"},
                                                                {"amount", "list_amount"},
                                                                {"status", "list_status"}};

// A person's account's filters (the tabs' conditions), by the name of their
// indexes; its sorts: the date, the customer, the amount and the status (the
// order's id is the filter's own index).
constexpr std::pair<int, const char*> kPersonFilters[] = {{0, "unpaid"}, {2, "all"}, {3, "canceled"}};

// Adds (or, with "-", takes) the row `row` to the counts of its status text:
// the row of "order_list_counts" whose id is the text's key, so a search of
// the status counts its rows from the few statuses it finds.
std::string statusCountStatement(const std::string& row, const char* sign) {
  return countStatement(row, sign,
                        "order_list_customer_key('" + std::string(kStatusKeyPrefix) + "' || " + row + "list_status)");
}

// Adds (or, with "-", takes) the row `row` to its person's counts of its
// status text; a row that counts nothing more goes.
std::string personStatusCountStatements(const std::string& row, const char* sign) {
  const std::string key = "order_list_customer_key('" + std::string(kPersonStatusKeyPrefix) + "' || " + row +
                          "user_id || ' ' || " + row + "list_status)";
  std::string out = countStatement(row, sign, key);
  if (!std::string_view(sign).empty())
    out += "DELETE FROM order_list_counts WHERE id = " + key +
           " AND all_orders = 0 AND unpaid = 0 AND incomplete "
           "= 0 AND canceled = 0;";
  return out;
}

// Whether a row counts for its customer: one named, of an order not deleted.
std::string countsForCustomer(const std::string& row) {
  return row + "list_customer IS NOT NULL AND " + row + "list_customer != '' AND " + row + "deleted IS NOT 1";
}

}  // namespace

const std::vector<std::string>& orderListTableStatements() {
  static const std::vector<std::string> statements = [] {
    // The list row of an order: any row of its id goes first, so that the
    // counts' triggers see it leave (a REPLACE would remove it unseen).
    const std::string insert = "DELETE FROM order_list WHERE id = new.id; INSERT INTO order_list (" +
                               std::string(kColumns) + ") VALUES (" + derivedValues("new.") + ");";
    std::vector<std::string> out{
        // An index of every row's customer that earlier files kept.
        "DROP TABLE IF EXISTS order_list_search",
        "DROP TABLE IF EXISTS order_list",
        "DROP TABLE IF EXISTS order_list_counts",
        "DROP TABLE IF EXISTS order_list_customer_search",
        "CREATE TABLE order_list (id INTEGER PRIMARY KEY, list_number INTEGER, list_date TEXT, list_customer TEXT, "
        "list_amount INTEGER, list_status TEXT, order_status, payment_status, deleted, user_id INTEGER)",
        "CREATE TABLE order_list_counts (id INTEGER PRIMARY KEY, unpaid INTEGER NOT NULL, incomplete INTEGER NOT "
        "NULL, all_orders INTEGER NOT NULL, canceled INTEGER NOT NULL)",
        // The customers' texts by their key, in a trigram index: a customer
        // search finds its customers there and counts its rows from theirs.
        "CREATE VIRTUAL TABLE order_list_customer_search USING fts5(list_customer, tokenize='trigram')",
        // The tabs.
        "CREATE INDEX order_list_payment ON order_list (payment_status, order_status, deleted)",
        "CREATE INDEX order_list_state ON order_list (order_status, deleted)",
    };
    // The sorts: a page is read along the column's index. Ties keep the
    // list's own order, newest first, in either direction: a sort
    // descending reads (column, id) backwards, one ascending reads
    // (column, id DESC) forwards, and the page read from the list's end
    // each of them the other way; so every column has both, or a page
    // would sort a whole run of equal values (the customer of the orders
    // that name none, an amount, a status). Each holds "deleted" too: the
    // whole list's page is then read from the index alone, and a page
    // far from either end steps over the rows before it without reading
    // theirs.
    for (const auto& [name, column] : kSortColumns) {
      out.push_back("CREATE INDEX order_list_" + std::string(name) + " ON order_list (" + column + ", id, deleted)");
      out.push_back("CREATE INDEX order_list_" + std::string(name) + "_ties ON order_list (" + column +
                    ", id DESC, deleted)");
    }
    // The tabs that hold a part of the list (the debts, the open orders, the
    // canceled ones) each have the same indexes over their own rows alone,
    // partial on the tab's condition: a page of a tab is read along them
    // whatever the share of the history the tab holds, and a tab of few
    // rows (the open orders) never walks the whole list to find them.
    for (const auto& [tab, tabName] : kPartTabs) {
      const std::string where = " WHERE " + orderListTabCondition(tab);
      const std::string prefix = "CREATE INDEX " + orderListIndexName(tab, {});
      out.push_back(prefix + " ON order_list (id)" + where);
      for (const auto& [name, column] : kSortColumns) {
        out.push_back("CREATE INDEX " + orderListIndexName(tab, name) + " ON order_list (" + column + ", id)" + where);
        out.push_back("CREATE INDEX " + orderListIndexName(tab, name) + "_ties ON order_list (" + column +
                      ", id DESC)" + where);
      }
    }
    // A person's account: the person's orders under each filter, in the
    // order's id and along each sort.
    for (const auto& [filter, filterName] : kPersonFilters) {
      const std::string where = " WHERE user_id IS NOT NULL AND " + orderListTabCondition(filter);
      const std::string base = "order_list_person_" + std::string(filterName);
      out.push_back("CREATE INDEX " + base + " ON order_list (user_id, id)" + where);
      for (const auto& [name, column] : kSortColumns) {
        if (std::string_view(name) == "number") continue;
        out.push_back("CREATE INDEX " + base + "_" + name + " ON order_list (user_id, " + column + ", id)" + where);
        out.push_back("CREATE INDEX " + base + "_" + name + "_ties ON order_list (user_id, " + column + ", id DESC)" +
                      where);
      }
    }
    const std::vector<std::string> rest{
        // A customer search's page: the orders of each customer found along
        // the sort, in both orders of the ties (id descending within a sort
        // ascending, and the same direction), so that a page reads its rows
        // and no more whatever the customers' histories.
        "CREATE INDEX order_list_customer_number ON order_list (list_customer, list_number, id, deleted) WHERE list_customer != ''",
        "CREATE INDEX order_list_customer_number_ties ON order_list (list_customer, list_number, id DESC, deleted) WHERE "
        "list_customer != ''",
        "CREATE INDEX order_list_customer_date ON order_list (list_customer, list_date, id, deleted) WHERE list_customer != ''",
        "CREATE INDEX order_list_customer_date_ties ON order_list (list_customer, list_date, id DESC, deleted) WHERE "
        "list_customer != ''",
        "CREATE INDEX order_list_customer_amount ON order_list (list_customer, list_amount, id, deleted) WHERE list_customer != ''",
        "CREATE INDEX order_list_customer_amount_ties ON order_list (list_customer, list_amount, id DESC, deleted) WHERE "
        "list_customer != ''",
        "CREATE INDEX order_list_customer_status ON order_list (list_customer, list_status, id, deleted) WHERE list_customer != ''",
        "CREATE INDEX order_list_customer_status_ties ON order_list (list_customer, list_status, id DESC, deleted) WHERE "
        "list_customer != ''",
        "CREATE TRIGGER order_list_counts_insert AFTER INSERT ON order_list BEGIN " + countStatement("new.", "") +
            " END",
        "CREATE TRIGGER order_list_counts_delete AFTER DELETE ON order_list BEGIN " + countStatement("old.", "-") +
            " END",
        "CREATE TRIGGER order_list_customers_insert AFTER INSERT ON order_list WHEN " + countsForCustomer("new.") +
            " BEGIN " + customerCountStatements("new.", "") + " END",
        "CREATE TRIGGER order_list_customers_delete AFTER DELETE ON order_list WHEN " + countsForCustomer("old.") +
            " BEGIN " + customerCountStatements("old.", "-") + " END",
        "CREATE TRIGGER order_list_statuses_insert AFTER INSERT ON order_list BEGIN " +
            statusCountStatement("new.", "") + " END",
        "CREATE TRIGGER order_list_statuses_delete AFTER DELETE ON order_list BEGIN " +
            statusCountStatement("old.", "-") + " END",
        "CREATE TRIGGER order_list_person_statuses_insert AFTER INSERT ON order_list WHEN new.user_id IS NOT NULL "
        "BEGIN " +
            personStatusCountStatements("new.", "") + " END",
        "CREATE TRIGGER order_list_person_statuses_delete AFTER DELETE ON order_list WHEN old.user_id IS NOT NULL "
        "BEGIN " +
            personStatusCountStatements("old.", "-") + " END",
        "DROP TRIGGER IF EXISTS order_list_insert",
        "DROP TRIGGER IF EXISTS order_list_update",
        "DROP TRIGGER IF EXISTS order_list_delete",
        "CREATE TRIGGER order_list_insert AFTER INSERT ON orders BEGIN " + insert + " END",
        "CREATE TRIGGER order_list_update AFTER UPDATE OF id, order_number, created_at, delivery_address, "
        "order_amount, order_status, payment_status, order_type, table_number, deleted, user_id ON orders BEGIN "
        "DELETE FROM order_list WHERE id = old.id; " +
            insert + " END",
        "CREATE TRIGGER order_list_delete AFTER DELETE ON orders BEGIN DELETE FROM order_list WHERE id = old.id; END",
        // The first update code each order had here: automatic printing
        // takes the orders confirmed before it was turned on as printed by
        // their first code, without holding their ids. A row replaced keeps
        // its first code; a renumbered order gets its own.
        "DROP TRIGGER IF EXISTS order_first_codes_insert",
        "DROP TRIGGER IF EXISTS order_first_codes_update",
        "DROP TABLE IF EXISTS order_first_codes",
        "CREATE TABLE order_first_codes (id INTEGER PRIMARY KEY, code INTEGER NOT NULL)",
        "CREATE TRIGGER order_first_codes_insert AFTER INSERT ON orders WHEN new.update_code IS NOT NULL BEGIN "
        "INSERT OR IGNORE INTO order_first_codes (id, code) VALUES (new.id, new.update_code); END",
        "CREATE TRIGGER order_first_codes_update AFTER UPDATE OF id, update_code ON orders WHEN new.update_code IS NOT "
        "NULL BEGIN INSERT OR IGNORE INTO order_first_codes (id, code) VALUES (new.id, new.update_code); END",
        "INSERT INTO order_first_codes (id, code) SELECT id, update_code FROM orders WHERE update_code IS NOT NULL",
        std::string("INSERT INTO order_list (") + kColumns + ") SELECT " + derivedValues("") + " FROM orders",
    };
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }();
  return statements;
}

}  // namespace mezalo
