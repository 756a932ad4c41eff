#pragma once
// A throwaway database file for one test, and direct SQLite access for
// preparing files as other releases left them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/paths.h"
#include "storage/database_helper.h"
#include "storage/database_schema.h"

namespace dbtest {

inline QString dbPathIn(const QTemporaryDir& dir) {
  return dir.path() + QStringLiteral("/databases/") + QLatin1String(mezalo::DatabaseHelper::kFileName);
}

// Runs SQL on a file with a connection of its own (the helper is closed or
// not yet opened). Creates the folder as needed.
inline void rawExec(const QString& path, const std::string& sql) {
  mezalo::ensureDir(path.left(path.lastIndexOf(QLatin1Char('/'))));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// The first column of the first row of a query, through a connection of its own.
inline std::int64_t rawInt(const QString& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* stmt = nullptr;
  std::int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

class DbTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<mezalo::DatabaseHelper>(dbPathIn(dir_));
    auto opened = db_->initializeDatabase();
    ASSERT_TRUE(opened) << opened.error().message.toStdString();
  }
  mezalo::DatabaseHelper& db() { return *db_; }
  std::int64_t count(const std::string& table) {
    auto r = db_->queryFirst("SELECT COUNT(*) AS n FROM " + mezalo::quoteIdentifier(table));
    EXPECT_TRUE(r);
    return r && *r ? (**r)["n"].get<std::int64_t>() : -1;
  }

  QTemporaryDir dir_;
  std::unique_ptr<mezalo::DatabaseHelper> db_;
};

}  // namespace dbtest
