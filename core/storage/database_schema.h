#pragma once
// The local database's tables: names, columns, declared types, defaults and
// keys, in creation order, and the statements built from them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mezalo {

// The schema version kept in the file's user version.
inline constexpr int kSchemaVersion = 79;
// The oldest version that is brought up to date step by step, keeping its
// rows; an older file is rebuilt (see DatabaseHelper::initializeDatabase).
inline constexpr int kFirstSteppedVersion = 68;

// One column declaration: name, declared type (used as written), default
// expression ("" for none) and key or constraints ("" for none).
struct ColumnDef {
  std::string_view name;
  std::string_view type;
  std::string_view defaultValue;
  std::string_view constraints;
};

struct TableDef {
  std::string_view name;
  std::span<const ColumnDef> columns;
  std::string_view tableConstraint;  // after the columns, "" for none

  // Whether the table has a column of that name.
  bool hasColumn(std::string_view column) const;
};

// What a stored update of a table reads again: who holds its rows in memory.
// The registration (core/registration.cpp) gives each its reload, in a switch
// over every value.
enum class Reload : std::uint8_t {
  NotSynced,  // the device's own table: the service sends no updates for it
  NextStart,  // synced, read at the next start (translations, settings)
  Orders,     // the order controller's working set
  WaiterCalls,
  Menu,  // the product controller
  VenueSetting,
  VenueTables,
  AppUpdate,
  Stock,
  People,
  Roles,  // the roles and the signed-in user's rights
  Employees,
  Expenses,
  ExpenseTypes,
  BankNames,
  Banks,
  Ledger,
  Cheques,
  CrmConfig,
  InfoAreas,
  CrmWallet,
  Smses,
  Tickets,  // tickets and their replies
  Attachments,
};

// One table of the local database. A synced table's update type, the name
// the service gives its rows in the live channel's frames and in the backup,
// is the table's name.
struct TableEntry {
  std::string_view name;
  Reload reload;

  constexpr bool synced() const { return reload != Reload::NotSynced; }
};

// Every table of the local database, in creation order: the one list that the
// schema's creation and drop orders, the update types (core/sync/update_types.h)
// and their reloads are read from. A table's layout (its columns) is declared
// in database_schema_*_tables.cpp.
inline constexpr auto kTables = std::to_array<TableEntry>({
    {"vendors", Reload::NotSynced},
    {"vendor_employees", Reload::Employees},
    {"employee_roles", Reload::Roles},
    {"data_settings", Reload::NextStart},
    {"app_update", Reload::AppUpdate},
    {"restaurant_configs", Reload::NotSynced},
    {"expenses_type", Reload::ExpenseTypes},
    {"vendor_expenses", Reload::Expenses},
    {"calling_waiters", Reload::WaiterCalls},
    {"apps_sessions", Reload::NotSynced},
    {"inventory_items", Reload::Stock},
    {"inventory_update", Reload::Stock},
    {"inventory_list", Reload::Stock},
    {"product_usage", Reload::Menu},
    {"inventory", Reload::Stock},
    {"inventory_brands", Reload::Stock},
    {"inventory_units", Reload::Stock},
    {"requests", Reload::NotSynced},
    {"add_ons", Reload::Menu},
    {"rest_tables", Reload::VenueTables},
    {"currencies", Reload::NotSynced},
    {"business_settings", Reload::NextStart},
    {"restaurant_schedule", Reload::VenueSetting},
    {"categories", Reload::Menu},
    {"translations", Reload::NextStart},
    {"users", Reload::People},
    {"financial_cycle", Reload::Ledger},
    {"bank_names", Reload::BankNames},
    {"banks", Reload::Banks},
    {"owners", Reload::NotSynced},
    {"cheques", Reload::Cheques},
    {"crm_config", Reload::CrmConfig},
    {"restaurants", Reload::VenueSetting},
    {"orders", Reload::Orders},
    {"order_transactions", Reload::NotSynced},
    {"order_details", Reload::Orders},
    {"food", Reload::Menu},
    {"local_configs", Reload::NotSynced},
    {"info_areas", Reload::InfoAreas},
    {"crm_wallet", Reload::CrmWallet},
    {"smses", Reload::Smses},
    {"tickets", Reload::Tickets},
    {"ticket_replies", Reload::Tickets},
    {"attachments", Reload::Attachments},
});

// Every table of the local database, in the order of kTables.
const std::vector<TableDef>& schemaTables();

// One index: its name, its table, the indexed columns as SQL (names from
// the table's own columns) and, for a partial index, its condition.
struct IndexDef {
  std::string_view name;
  std::string_view table;
  std::string_view columns;
  std::string_view where;  // "" for an index over every row
};

// The indexes of the local database: what the counter, the order lists and
// the reports filter and sort on, and the update codes the live channel sends.
const std::vector<IndexDef>& schemaIndexes();

// The condition of an open order (neither completed nor canceled, not
// deleted), written exactly as the partial index "orders_open" declares it,
// so that a query using it can use the index.
inline constexpr std::string_view kOpenOrderCondition =
    "order_status IS NOT 'delivered' AND order_status IS NOT 'canceled' AND deleted IS NOT 1";

// Creation times kept as ISO text ("2024-03-20T21:00:00.000000Z", a local
// time, or one with an offset) are found by a range of their text over the
// index "orders_created"; the few kept in any other form (another text, a
// number) by the partial index "orders_odd_created", which declares this
// condition exactly as written here.
inline constexpr std::string_view kIsoCreatedAtCondition =
    "created_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'";
inline constexpr std::string_view kOddCreatedAtCondition =
    "created_at IS NOT NULL AND (typeof(created_at) != 'text' OR "
    "NOT created_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')";

// The table of that name; nullptr when the schema has none.
const TableDef* findTableDef(std::string_view name);

// "CREATE TABLE IF NOT EXISTS "name" (...)" for one table; identifiers quoted.
std::string createTableStatement(const TableDef& table);

// "CREATE INDEX IF NOT EXISTS "name" ON "table" (...) [WHERE ...]".
std::string createIndexStatement(const IndexDef& index);

// The tables an upgrade drops and creates anew, in drop order (the reverse
// of kTables): every table but "local_configs".
const std::vector<std::string_view>& upgradeDropOrder();

// An SQL identifier in double quotes, inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

}  // namespace mezalo
