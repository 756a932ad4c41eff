#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>
#include <string>

#include "storage/database_helper.h"
#include "storage/order_list_table.h"
#include "storage/sales_sums.h"

// The floor the benchmarks compare against: the application's tables and
// connection settings, opened straight through SQLite with nothing of ours
// between.
inline sqlite3* openBareDatabase(const QTemporaryDir& dir, benchmark::State& state) {
  const QString path = dir.path() + QStringLiteral("/databases/mezalo_db.db");
  sqlite3* db = nullptr;
  {  // the same tables, made by the application
    mezalo::DatabaseHelper schema(path);
    if (!schema.initializeDatabase()) state.SkipWithError("open failed");
    sqlite3_open(path.toUtf8().constData(), &db);
    // The same settings, read from the application's own connection, so the
    // floor follows them when they change (the page cache's size, the sync
    // at commit).
    for (const char* setting : {"journal_mode", "synchronous", "cache_size", "foreign_keys", "journal_size_limit"}) {
      auto value = schema.queryFirst(std::string("PRAGMA ") + setting);
      if (!value || !*value || (*value)->empty()) continue;
      const mezalo::Json& v = (*value)->begin().value();
      const std::string text = v.is_string() ? v.get<std::string>() : mezalo::encodeCompact(v);
      const std::string sql = std::string("PRAGMA ") + setting + "=" + text;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError(sql.c_str());
    }
  }
  // The write-ahead log folded back as the application folds it. (Its
  // checkpoints are a hook, not a setting: "PRAGMA wal_autocheckpoint" reads
  // 0 on a connection with a hook, and copying that would leave the floor
  // without a single checkpoint.)
  mezalo::DatabaseHelper::foldWriteAheadLogOn(db);
  // The triggers of the orders list and of the sales sums call these, on
  // every connection.
  if (mezalo::registerOrderListFunctions(db) != SQLITE_OK || mezalo::registerSalesSumsFunctions(db) != SQLITE_OK)
    state.SkipWithError("functions failed");
  return db;
}
