#pragma once
// The local database's tables: names, columns, declared types, defaults and
// keys, in creation order, and the statements built from them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mezalo {

// The schema version kept in the file's user version.
inline constexpr int kSchemaVersion = 68;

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

// The table of that name; nullptr when the schema has none.
const TableDef* findTableDef(std::string_view name);

// "CREATE TABLE IF NOT EXISTS "name" (...)" for one table; identifiers quoted.
std::string createTableStatement(const TableDef& table);

// The tables an upgrade drops and creates anew, in drop order: every table
// but "local_configs".
const std::vector<std::string_view>& upgradeDropOrder();

// An SQL identifier in double quotes, inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

}  // namespace mezalo
