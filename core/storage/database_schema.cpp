#include "storage/database_schema.h"

#include <algorithm>

#include "storage/database_schema_tables.h"

namespace mezalo {

namespace {

std::vector<TableDef> buildTables() {
  std::vector<TableDef> all;
  for (const auto& t : schema_tables::venueMenuAndOrderTables()) all.push_back(t);
  for (const auto& t : schema_tables::peopleMoneyStockTables()) all.push_back(t);
  std::vector<TableDef> ordered;
  ordered.reserve(all.size());
  for (const TableEntry& entry : kTables) {
    auto it = std::find_if(all.begin(), all.end(), [&](const TableDef& t) { return t.name == entry.name; });
    if (it != all.end()) ordered.push_back(*it);
  }
  return ordered;
}

}  // namespace

bool TableDef::hasColumn(std::string_view column) const {
  return std::any_of(columns.begin(), columns.end(), [&](const ColumnDef& c) { return c.name == column; });
}

const std::vector<TableDef>& schemaTables() {
  static const std::vector<TableDef> tables = buildTables();
  return tables;
}

const TableDef* findTableDef(std::string_view name) {
  for (const auto& t : schemaTables())
    if (t.name == name) return &t;
  return nullptr;
}

std::string quoteIdentifier(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out.push_back('"');
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string createTableStatement(const TableDef& table) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdentifier(table.name) + " (";
  bool first = true;
  for (const auto& c : table.columns) {
    if (!first) sql += ", ";
    first = false;
    sql += quoteIdentifier(c.name);
    sql += ' ';
    sql += c.type;
    if (!c.defaultValue.empty()) {
      sql += " DEFAULT ";
      sql += c.defaultValue;
    }
    if (!c.constraints.empty()) {
      sql += ' ';
      sql += c.constraints;
    }
  }
  if (!table.tableConstraint.empty()) {
    sql += ", ";
    sql += table.tableConstraint;
  }
  sql += ')';
  return sql;
}

const std::vector<IndexDef>& schemaIndexes() {
  static const std::vector<IndexDef> indexes{
      // The reports and the business day: a range of creation times, the
      // statuses read from the index itself.
      {"orders_created", "orders", "created_at, order_status, payment_status, deleted", ""},
      {"orders_odd_created", "orders", "id", kOddCreatedAtCondition},
      // The open orders the counter holds.
      {"orders_open", "orders", "id", kOpenOrderCondition},
      // Orders the service has not confirmed, and the highest update code.
      {"orders_update_code", "orders", "update_code", ""},
      {"orders_table", "orders", "table_number", ""},
      {"orders_user", "orders", "user_id", ""},
      // An order's lines, and the reports' sums read from the index itself.
      {"order_details_order", "order_details", "order_id, deleted, quantity, food_id, price", ""},
      {"order_details_update_code", "order_details", "update_code", ""},
      {"calling_waiters_status", "calling_waiters", "status", ""},
      // The ledger, the cheques, the expenses, the stock purchases and the
      // sent messages are read by page, account, person, type, period or id,
      // never whole (controllers/restaurant/ledger_query.h).
      {"financial_cycle_bank", "financial_cycle", "bank_id, id", ""},
      {"financial_cycle_user", "financial_cycle", "user_id, id", ""},
      {"financial_cycle_type", "financial_cycle", "type, id", ""},
      {"financial_cycle_cheque", "financial_cycle", "cheque_id", ""},
      {"financial_cycle_relation", "financial_cycle", "relation_id", ""},
      {"financial_cycle_date", "financial_cycle", "date", ""},
      {"cheques_type", "cheques", "type, id", ""},
      {"vendor_expenses_date", "vendor_expenses", "date", ""},
      {"vendor_expenses_seller", "vendor_expenses", "seller_id, id", ""},
      {"inventory_item", "inventory", "item_id, date, id", ""},
      {"inventory_seller", "inventory", "seller_id, id", ""},
      {"inventory_date", "inventory", "date", ""},
      // The highest update code of each table, which every start of the live
      // channel asks for (DatabaseHelper::getLastUpdate): without an index
      // the tables that grow with the books are read whole.
      {"financial_cycle_update_code", "financial_cycle", "update_code", ""},
      {"cheques_update_code", "cheques", "update_code", ""},
      {"vendor_expenses_update_code", "vendor_expenses", "update_code", ""},
      {"inventory_update_code", "inventory", "update_code", ""},
      {"smses_update_code", "smses", "update_code", ""},
      {"users_update_code", "users", "update_code", ""},
  };
  return indexes;
}

std::string createIndexStatement(const IndexDef& index) {
  std::string sql = "CREATE INDEX IF NOT EXISTS " + quoteIdentifier(index.name) + " ON " +
                    quoteIdentifier(index.table) + " (" + std::string(index.columns) + ")";
  if (!index.where.empty()) {
    sql += " WHERE ";
    sql += index.where;
  }
  return sql;
}

const std::vector<std::string_view>& upgradeDropOrder() {
  static const std::vector<std::string_view> order = [] {
    std::vector<std::string_view> out;
    for (auto entry = kTables.rbegin(); entry != kTables.rend(); ++entry)
      if (entry->name != "local_configs") out.push_back(entry->name);
    return out;
  }();
  return order;
}

}  // namespace mezalo
