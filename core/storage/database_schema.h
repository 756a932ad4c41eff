#pragma once
// The local database's tables: names, columns, declared types, defaults and
// keys, in creation order, and the statements built from them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mezalo {

// The schema version kept in the file's user version.
inline constexpr int kSchemaVersion = 75;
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

// Every table of the local database, in creation order (44 tables).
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

// The tables an upgrade drops and creates anew, in drop order: every table
// but "local_configs".
const std::vector<std::string_view>& upgradeDropOrder();

// An SQL identifier in double quotes, inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

}  // namespace mezalo
