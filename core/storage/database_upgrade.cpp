// Bringing the database file to the current schema: creating the tables of
// a new file, rebuilding those of a file too old to upgrade in place, and the
// upgrade steps that keep every row.
#include <sqlite3.h>

#include <algorithm>

#include "platform/credential_store.h"
#include "platform/logging.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"
#include "storage/list_tables.h"
#include "storage/order_list_table.h"
#include "storage/sales_sums.h"
#include "util/text.h"

namespace mezalo {

// A new file gets every table and index. A file of a version before
// kFirstSteppedVersion is rebuilt (its mirrored rows are fetched again from
// the service); a later one runs one step per version, each keeping every
// row. All of it is one transaction: a failure leaves the file as it was.
DbResult<void> DatabaseHelper::applySchema(int storedVersion) {
  if (auto r = exec("BEGIN EXCLUSIVE"); !r) return r;
  DbResult<void> step;
  if (storedVersion == 0) {
    step = createTables();
    if (step) step = createIndexes();
  } else if (storedVersion < kFirstSteppedVersion) {
    step = upgradeTables();
    if (step) step = createIndexes();
  } else {
    for (int version = storedVersion; step && version < kSchemaVersion; ++version) step = upgradeStep(version);
  }
  if (step) {
    std::string pragma = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    step = exec(pragma.c_str());
  }
  if (step) step = exec("COMMIT");
  if (!step) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    columnCache_.clear();
    DbError e = step.error();
    e.kind = DbError::Kind::Schema;
    e.message = (storedVersion == 0 ? QStringLiteral("creating the tables failed: ")
                                    : QStringLiteral("upgrading the tables failed: ")) +
                e.message;
    qCWarning(lcStorage).noquote() << e.message;
    return std::unexpected(e);
  }
  columnCache_.clear();
  return {};
}

// One version step; each keeps every row.
DbResult<void> DatabaseHelper::upgradeStep(int fromVersion) {
  switch (fromVersion) {
    case 68:  // the indexes of the counter, the reports and the update codes; the orders list's table
    case 69:  // the orders list's customer numbers fall back to the address's phone_number
    case 70:  // the ledger's, cheques', expenses' and stock purchases' indexes
      return createIndexes();
    case 71:  // update codes out of bounds, stored by earlier releases, become 0
      return mendUpdateCodes();
    case 72:  // a person's expenses, read by person on the person account
      return createIndex("vendor_expenses_seller");
    case 73:  // the highest update code of the tables that grow with the books
      for (const char* name : {"financial_cycle_update_code", "cheques_update_code", "vendor_expenses_update_code",
                               "inventory_update_code", "smses_update_code", "users_update_code"})
        if (auto r = createIndex(name); !r) return r;
      return {};
    case 74:  // the sales, people's and accounts' sums, built from the orders and the ledger; the customer search
    case 75:  // the orders list's counts per customer, their search and the customer indexes; the sales
              // sums by month, built with the others from the orders
      return createIndexes();
    case 76:  // the people list's counts of people and debtors, and the debtors' index; the sales sums by
              // year; all built with the other sums from the orders. The orders list's search of every
              // order's customer, read no more, dropped with its triggers
      if (auto r = execStatements(
              {"DROP TRIGGER IF EXISTS order_list_search_insert", "DROP TRIGGER IF EXISTS order_list_search_delete",
               "DROP TABLE IF EXISTS order_list_search"},
              QStringLiteral("the orders list's search: "));
          !r)
        return r;
      return createSalesSums();
    case 77:  // the orders list's indexes of each sort's ties, newest first; the counts of a person's account's
              // filters beside the person's sums; both built anew from the orders
    case 78:  // the orders list's person and the indexes of its tabs and of a person's account, the counts of its
              // statuses; the indexes, counts and text searches of the books' and the people's lists
      return createIndexes();
    default:
      return std::unexpected(
          DbError{DbError::Kind::Schema, QStringLiteral("no upgrade step from version %1").arg(fromVersion), 0});
  }
}

// The indexes, the derived table of the orders list built anew from the
// orders (storage/order_list_table.h), the sales sums, and the other lists'
// indexes, counts and searches built from their rows (storage/list_tables.h).
// Safe to run again.
DbResult<void> DatabaseHelper::createIndexes() {
  for (const auto& index : schemaIndexes())
    if (auto r = createIndex(index.name); !r) return r;
  for (const std::string& sql : orderListTableStatements()) {
    if (auto r = exec(sql.c_str()); !r) {
      DbError e = r.error();
      e.message = QStringLiteral("the orders list's table: ") + e.message;
      return std::unexpected(e);
    }
  }
  columnCache_.clear();
  if (auto r = createSalesSums(); !r) return r;
  return execStatements(listTablesStatements(), QStringLiteral("the lists' indexes and counts: "));
}

// The sales sums' tables and triggers, filled from the orders. Safe to run again.
DbResult<void> DatabaseHelper::createSalesSums() {
  return execStatements(salesSumsStatements(), QStringLiteral("the sales sums: "));
}

// Statements of the schema run in order; an error names what they make.
DbResult<void> DatabaseHelper::execStatements(const std::vector<std::string>& statements, const QString& what) {
  for (const std::string& sql : statements) {
    if (auto r = exec(sql.c_str()); !r) {
      DbError e = r.error();
      e.message = what + e.message;
      return std::unexpected(e);
    }
  }
  columnCache_.clear();
  return {};
}

// One of the schema's indexes, by its name.
DbResult<void> DatabaseHelper::createIndex(std::string_view name) {
  const auto& indexes = schemaIndexes();
  const auto index = std::ranges::find(indexes, name, &IndexDef::name);
  if (index == indexes.end())
    return std::unexpected(DbError{DbError::Kind::Schema, QStringLiteral("no index ") + qstr(name), 0});
  const std::string sql = createIndexStatement(*index);
  if (auto r = exec(sql.c_str()); !r) {
    DbError e = r.error();
    e.message = QStringLiteral("index ") + qstr(index->name) + QStringLiteral(": ") + e.message;
    return std::unexpected(e);
  }
  return {};
}

DbResult<void> DatabaseHelper::createTables() {
  for (const auto& table : schemaTables()) {
    const std::string sql = createTableStatement(table);
    if (auto r = exec(sql.c_str()); !r) {
      DbError e = r.error();
      e.message = QStringLiteral("table ") + qstr(table.name) + QStringLiteral(": ") + e.message;
      return std::unexpected(e);
    }
  }
  return {};
}

// Rebuilds every table but "local_configs". The request queue and the stored
// login are carried over the rebuild: unsent work is never lost and the user
// stays signed in.
DbResult<void> DatabaseHelper::upgradeTables() {
  static constexpr std::string_view kCarried[] = {"requests", "apps_sessions"};
  auto existing = tableNames();
  if (!existing) return std::unexpected(existing.error());
  std::vector<std::string_view> carried;
  for (std::string_view t : kCarried) {
    if (std::find(existing->begin(), existing->end(), t) == existing->end()) continue;
    std::string sql = "CREATE TEMP TABLE " + quoteIdentifier("carry_" + std::string(t)) + " AS SELECT * FROM main." +
                      quoteIdentifier(t);
    if (auto r = exec(sql.c_str()); !r) return r;
    carried.push_back(t);
  }
  for (std::string_view t : upgradeDropOrder()) {
    std::string sql = "DROP TABLE IF EXISTS main." + quoteIdentifier(t);
    if (auto r = exec(sql.c_str()); !r) return r;
  }
  columnCache_.clear();
  if (auto r = createTables(); !r) return r;

  for (std::string_view t : carried) {
    const std::string temp = "carry_" + std::string(t);
    auto oldCols = query("SELECT name FROM pragma_table_info(?, 'temp')", {Json(temp)});
    if (!oldCols) return std::unexpected(oldCols.error());
    const TableDef* def = findTableDef(t);
    std::string cols;
    for (const auto& c : *oldCols) {
      const std::string& name = c["name"].get_ref<const std::string&>();
      if (!def || !def->hasColumn(name)) continue;
      if (!cols.empty()) cols += ", ";
      cols += quoteIdentifier(name);
    }
    if (!cols.empty()) {
      std::string copy = "INSERT OR REPLACE INTO main." + quoteIdentifier(t) + " (" + cols + ") SELECT " + cols +
                         " FROM temp." + quoteIdentifier(temp);
      if (auto r = exec(copy.c_str()); !r) return r;
    }
    std::string drop = "DROP TABLE temp." + quoteIdentifier(temp);
    if (auto r = exec(drop.c_str()); !r) return r;
  }

  // An older file may hold the login token in the clear: move it to the
  // credential store (unless that already holds one) and wipe the column.
  if (std::find(carried.begin(), carried.end(), "apps_sessions") != carried.end()) {
    auto first = queryFirst(
        "SELECT session_id FROM apps_sessions WHERE session_id IS NOT NULL AND session_id <> '' "
        "ORDER BY rowid LIMIT 1");
    if (!first) return std::unexpected(first.error());
    if (*first) {
      const Json& token = (**first)["session_id"];
      const QString text = token.is_string() ? QString::fromStdString(token.get<std::string>())
                                             : QString::fromStdString(textForm(token));
      auto stored = credentialStore().read(QLatin1String(kTokenKey));
      if (stored && stored->isEmpty()) {
        if (!credentialStore().write(QLatin1String(kTokenKey), text))
          qCWarning(lcStorage) << "the stored login could not be moved to the credential store";
      }
    }
    if (auto r = exec("UPDATE apps_sessions SET session_id = NULL"); !r) return r;
  }
  return {};
}

}  // namespace mezalo
