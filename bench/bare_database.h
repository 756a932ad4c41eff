#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>

#include "storage/database_helper.h"
#include "storage/order_list_table.h"

// The floor the benchmarks compare against: the application's tables and
// file settings, opened straight through SQLite with nothing of ours between.
inline sqlite3* openBareDatabase(const QTemporaryDir& dir, benchmark::State& state) {
  const QString path = dir.path() + QStringLiteral("/databases/mezalo_db.db");
  {  // the same tables and file settings
    mezalo::DatabaseHelper schema(path);
    if (!schema.initializeDatabase()) state.SkipWithError("open failed");
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  // The triggers of the orders list call these, on every connection.
  if (mezalo::registerOrderListFunctions(db) != SQLITE_OK) state.SkipWithError("functions failed");
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  return db;
}
