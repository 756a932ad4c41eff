/*
 * Opens one SQLite file on first use, brings it to the current schema and runs bound statements on
 * it, turning rows into Json and SQLite's codes into DbError. Reads and updates go through
 * query(), which borrows statements from a cache of prepared ones; row inserts keep a second cache
 * keyed by their generated SQL, and forEachRow() prepares a statement of its own. Transactions
 * nest through a depth counter, and those left uncommitted roll back when their object dies.
 * Writes that commit and errors that come back from SQLite are reported to space_, which tracks
 * whether the disk is full. Cached statements belong to the connection, so they are finalized
 * before it is closed.
 */
#include "storage/database_helper.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/app_settings.h"
#include "platform/credential_store.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "storage/database_schema.h"
#include "storage/list_tables.h"
#include "storage/order_list_table.h"
#include "storage/sales_sums.h"
#include "storage/storage_space.h"
#include "util/text.h"

namespace mezalo {

namespace {

// How long a statement waits for a lock held by another connection before it fails as busy.
constexpr int kBusyTimeoutMs = 5000;
// Applies to each of the two caches by itself. A full cache is emptied as a whole rather than
// entry by entry, so the 65th distinct statement finds it empty and the ones before it are
// prepared again when next used.
constexpr std::size_t kStatementCacheLimit = 64;

// A static inside a function is built at its first use, so instance() works whatever order the
// program's other statics are initialized in.
std::unique_ptr<DatabaseHelper>& instanceSlot() {
  static std::unique_ptr<DatabaseHelper> slot;
  return slot;
}

// The code stays 0 for errors found here rather than reported by SQLite, such as a wrong number of
// values or an unknown column.
DbError makeError(DbError::Kind kind, QString message, int code = 0) { return DbError{kind, std::move(message), code}; }

// Maps a Json value to the nearest SQLite type; index counts from 1, as SQLite's parameters do.
// Booleans are stored as 1 or 0 and come back as integers. The caller checks the returned code.
int bindValue(sqlite3_stmt* stmt, int index, const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return sqlite3_bind_null(stmt, index);
    case Json::value_t::boolean:
      return sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
      return sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      // SQLite integers are signed 64-bit. 2^63 does not fit and is bound as the real
      // 9223372036854775808.0, losing exactness but not turning negative; 2^63-1 and below stay
      // integers.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return sqlite3_bind_double(stmt, index, static_cast<double>(u));
      return sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(u));
    }
    case Json::value_t::number_float:
      return sqlite3_bind_double(stmt, index, v.get<double>());
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the Json may go away before the
      // statement is stepped. The explicit size keeps text that contains a zero byte whole.
      return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary: {
      // Structured values are stored as their compact JSON text and read back as a string: the
      // reader decodes them. The text is a local, so the copy made by SQLITE_TRANSIENT is required
      // here.
      std::string text = encodeCompact(v);
      return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  return sqlite3_bind_null(stmt, index);
}

// The inverse of bindValue() for one column of the current row. Text and blobs both become a
// string, so the caller cannot tell them apart; NULL becomes a null Json.
Json columnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return Json(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* p = sqlite3_column_type(stmt, i) == SQLITE_TEXT
                          ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                          : sqlite3_column_blob(stmt, i);
      // Asked only after the text or blob was fetched, because fetching may convert the value and
      // change its length. A zero-length blob gives a null pointer, which the next line replaces
      // with an empty string.
      int n = sqlite3_column_bytes(stmt, i);
      return Json(std::string(static_cast<const char*>(p ? p : ""), static_cast<std::size_t>(n)));
    }
    default:
      return Json();
  }
}

// Builds an object keyed by column name. Two result columns of the same name leave only the later
// one, so a join that needs both must give them aliases.
Json readRow(sqlite3_stmt* stmt) {
  Json row = Json::object();
  int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    row[name ? name : ""] = columnValue(stmt, i);
  }
  return row;
}

// Tells whether what follows the first statement can be ignored: "; \n" can, while "; SELECT 2"
// cannot, and neither can a trailing comment. The cast matters because isspace() is undefined for
// negative char values, which bytes of UTF-8 text can be.
bool onlyBlanks(const char* tail) {
  if (!tail) return true;
  for (; *tail; ++tail)
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') return false;
  return true;
}

// An owned statement, finalized on scope exit.
struct StmtGuard {
  // Finalizing null does nothing, so a function hands its statement on by copying the pointer out
  // and setting this to null, as prepareBound() does.
  sqlite3_stmt* stmt = nullptr;
  ~StmtGuard() { sqlite3_finalize(stmt); }
};

}  // namespace

// ---- Construction and the process's helper -----------------------------------

DatabaseHelper::DatabaseHelper(QString filePath)
    : path_(std::move(filePath)), space_(std::make_unique<StorageSpace>()) {}
DatabaseHelper::DatabaseHelper(QString filePath, Access access)
    : path_(std::move(filePath)), access_(access), space_(std::make_unique<StorageSpace>()) {}

// Statements go first: sqlite3_close_v2() keeps a connection alive in the background while any
// statement of it is left. A Transaction holds a plain pointer to its helper, so it must have
// ended before the helper is destroyed.
DatabaseHelper::~DatabaseHelper() {
  clearStatementCache();
  if (db_) {
    if (txDepth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
}

DatabaseHelper& DatabaseHelper::instance() {
  auto& slot = instanceSlot();
  if (!slot) slot = std::make_unique<DatabaseHelper>(defaultFilePath());
  return *slot;
}

// References obtained from instance() are dangling after this. The next call of instance() builds
// a new helper, which opens the file again on its first use.
void DatabaseHelper::resetInstance() { instanceSlot().reset(); }

QString DatabaseHelper::defaultFilePath() {
  return appPaths().databaseDir() + QLatin1Char('/') + QLatin1String(kFileName);
}

// Wraps a failed SQLite call. It also passes the code to noteWrite(), so an error that goes
// through here marks a full disk without the caller doing anything; exec() does not come this way,
// which is why endTransaction() reports its COMMIT itself.
DbError DatabaseHelper::sqlError(int code, std::string_view context) {
  noteWrite(code, false);
  QString msg = qstr(context);
  if (db_)
    msg += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
  else
    msg += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(code));
  return makeError(DbError::Kind::Sql, msg, code);
}

bool DatabaseHelper::outOfSpace() const { return space_->full(); }

void DatabaseHelper::noteWrite(int code, bool changedRows) {
  // Extended result codes are switched on at opening, and their low byte is the primary code.
  // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR; comparing the whole code would
  // miss it.
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
    // Reported once: while the space already counts as full, further failures change nothing until
    // a write is stored again.
    if (!space_->full()) space_->writeFailed(QString::fromUtf8(sqlite3_errstr(code)));
    return;
  }
  // Only a write that stored something shows there is room again: a
  // statement that changed no row, or an empty transaction, writes nothing
  // even on a full disk.
  if ((code == SQLITE_OK || code == SQLITE_DONE) && changedRows) space_->writeStored();
}

namespace {

// Folds the write-ahead log into the database once a commit leaves
// kWalCheckpointPages pages in it, and cuts the log file back to nothing: the
// store never needs much more room than the database's own size.
int foldWriteAheadLog(void*, sqlite3* db, const char* name, int pages) {
  // The outcome is left aside on purpose of the hook: if a reader blocks the checkpoint, the log
  // stays as it is and the next commit that finds it this long tries again.
  if (pages >= DatabaseHelper::kWalCheckpointPages)
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Any other value would be handed back as an error of the statement that committed, although its
  // data is already stored.
  return SQLITE_OK;
}

// The statement's text as written (its values are bound, never part of it),
// its time and the rows it stepped through a table read whole.
int logSlowStatement(unsigned, void*, void* statement, void* nanoseconds) {
  auto* stmt = static_cast<sqlite3_stmt*>(statement);
  const auto ns = *static_cast<const sqlite3_int64*>(nanoseconds);
  const int wholeReads = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
  // Logs statements of 1 ms or more, and faster ones too when they scanned a table: 2,500,000 ns
  // shows as "2.50 ms". A quick scan is worth seeing because it grows with the table.
  if (ns >= 1'000'000 || wholeReads > 0)
    qCDebug(lcSql).noquote() << QStringLiteral("%1 ms, %2 rows read whole: %3")
                                    .arg(double(ns) / 1e6, 0, 'f', 2)
                                    .arg(wholeReads)
                                    .arg(QString::fromUtf8(sqlite3_sql(stmt)));
  return 0;
}

}  // namespace

// SQLite holds one such hook per connection, and its automatic checkpoint uses the same place, so
// this replaces the automatic one. Setting another hook or wal_autocheckpoint afterwards would
// switch the folding off.
void DatabaseHelper::foldWriteAheadLogOn(sqlite3* db) { sqlite3_wal_hook(db, foldWriteAheadLog, nullptr); }

// Counts what SQLite has allocated in the whole process, across all connections, not just this
// helper's.
std::int64_t DatabaseHelper::memoryInUse() { return sqlite3_memory_used(); }

DbResult<void> DatabaseHelper::exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return std::unexpected(makeError(DbError::Kind::Sql, msg, rc));
  }
  return {};
}

// ---- Opening -----------------------------------------------------------------

DbResult<void> DatabaseHelper::ensureOpen() {
  // A failed open() leaves db_ null, so the next call tries again from the start instead of
  // remembering the error.
  if (db_) return {};
  return open();
}

DbResult<void> DatabaseHelper::initializeDatabase() { return ensureOpen(); }

// Sets up the connection in an order that matters: the SQL functions before any statement whose
// triggers may call them, the version check before the first write, and the schema before the
// steps that read its tables. Any failure closes the handle and leaves the helper as if it had not
// been opened.
DbResult<void> DatabaseHelper::open() {
  QFileInfo info(path_);
  const QString dir = info.absolutePath();
  qCDebug(lcStorage).noquote() << "database folder:" << dir;
  if (!ensureDir(dir))
    return std::unexpected(makeError(DbError::Kind::Open, QStringLiteral("cannot create the folder ") + dir));

  sqlite3* handle = nullptr;
  const QByteArray file = QFile::encodeName(path_);
  const bool readOnly = access_ == Access::ReadOnly;
  // A read-only helper does not create the file, so opening a missing one fails; the writing
  // helper creates it.
  int rc = sqlite3_open_v2(file.constData(), &handle,
                           readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    QString msg = QStringLiteral("cannot open ") + path_ + QStringLiteral(": ") +
                  QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    // SQLite usually gives a handle even when opening fails, for its error message, and that
    // handle must still be closed. Closing null is harmless.
    sqlite3_close_v2(handle);
    return std::unexpected(makeError(DbError::Kind::Open, msg, rc));
  }
  // Set before the setup is finished because query() calls ensureOpen(): with db_ still null,
  // reading the version below would start open() again without end.
  db_ = handle;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  // The triggers of the orders list's table call these.
  if (rc = registerOrderListFunctions(db_); rc != SQLITE_OK) {
    QString msg = QStringLiteral("cannot register the functions of ") + path_ + QStringLiteral(": ") +
                  QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return std::unexpected(makeError(DbError::Kind::Open, msg, rc));
  }
  if (rc = registerListFunctions(db_); rc != SQLITE_OK) {
    QString msg = QStringLiteral("cannot register the lists' functions of ") + path_ + QStringLiteral(": ") +
                  QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return std::unexpected(makeError(DbError::Kind::Open, msg, rc));
  }
  if (rc = registerSalesSumsFunctions(db_); rc != SQLITE_OK) {
    QString msg = QStringLiteral("cannot register the sales sums' functions of ") + path_ + QStringLiteral(": ") +
                  QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return std::unexpected(makeError(DbError::Kind::Open, msg, rc));
  }
  if (rc = registerFunctions(); rc != SQLITE_OK) {
    QString msg = QStringLiteral("cannot register the list functions of ") + path_ + QStringLiteral(": ") +
                  QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return std::unexpected(makeError(DbError::Kind::Open, msg, rc));
  }

  // Used from here on instead of a bare close, since the steps below go through query() and may
  // leave cached statements, column names or a transaction depth that belong to the closed
  // connection.
  auto fail = [this](DbError e) -> DbResult<void> {
    clearStatementCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    txDepth_ = 0;
    columnCache_.clear();
    return std::unexpected(std::move(e));
  };

  // Read the version before anything writes to the file: a file from a newer
  // release is left exactly as it is.
  auto version = userVersion();
  if (!version) {
    DbError e = version.error();
    e.kind = DbError::Kind::Open;
    e.message = QStringLiteral("cannot read ") + path_ + QStringLiteral(": ") + e.message;
    return fail(std::move(e));
  }
  if (readOnly) {
    // A reader of the file as the writing connection keeps it: nothing to set up.
    if (*version != kSchemaVersion)
      return fail(
          makeError(DbError::Kind::Open,
                    QStringLiteral("the database %1 is not of schema version %2").arg(path_).arg(kSchemaVersion)));
    // A negative size is in KiB, so a reader gets a page cache of 8 MiB.
    if (auto r = exec("PRAGMA cache_size=-8192"); !r) return fail(r.error());
    return {};
  }
  if (*version > kSchemaVersion) {
    return fail(makeError(DbError::Kind::NewerSchema,
                          QStringLiteral("the database %1 was made by a newer release (schema version %2, this "
                                         "release knows %3); it is left unchanged")
                              .arg(path_)
                              .arg(*version)
                              .arg(kSchemaVersion)));
  }

  // A saved order must survive a power cut: WAL with a full sync at commit.
  auto wal = query("PRAGMA journal_mode=WAL");
  if (!wal) return fail(wal.error());
  if (auto r = exec("PRAGMA synchronous=FULL"); !r) return fail(r.error());
  foldWriteAheadLogOn(db_);
  // Decided once per opening: turning the log category on later has no effect until the database
  // is opened again.
  if (lcSql().isDebugEnabled()) sqlite3_trace_v2(db_, SQLITE_TRACE_PROFILE, logSlowStatement, nullptr);
  // A log an earlier run left large is folded in and cut back now: the first
  // write of a run, which a disk still full refuses.
  noteWrite(sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), false);
  if (auto r = exec("PRAGMA foreign_keys=OFF"); !r) return fail(r.error());
  // A page cache of 32 MiB (the default is 2): a search of the orders list
  // reads its whole table, which then stays in memory.
  if (auto r = exec("PRAGMA cache_size=-32768"); !r) return fail(r.error());

  if (*version != kSchemaVersion) {
    if (auto r = applySchema(*version); !r) return fail(r.error());
  }
  if (auto r = scrubSecrets(); !r) return fail(r.error());
  if (auto r = ensureSalesSumsZone(); !r) return fail(r.error());
  return {};
}

// SQLite gives up cached pages it does not need at the moment, then glibc returns freed heap to
// the system; without the second step the process could keep that memory. The prepared statements
// stay, and pages are read again when needed.
void DatabaseHelper::releaseMemory() {
  if (db_) sqlite3_db_release_memory(db_);
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// The sales sums are kept by local hour: built in another time zone, they are
// built anew from the orders (storage/sales_sums.h).

DbResult<void> DatabaseHelper::ensureSalesSumsZone() {
  auto stored = queryFirst("SELECT zone FROM sales_sums_zone");
  if (!stored) return std::unexpected(stored.error());
  const std::string zone = salesSumsZone();
  // A missing row, or a zone that is null, also differs from the current zone's string, so sums
  // never built are filled by the same path.
  if (*stored && (**stored).value("zone", Json()) == Json(zone)) return {};
  qCInfo(lcStorage).noquote() << "the sales sums are built anew for the time zone" << qstr(zone);
  return refillSalesSums();
}

// All statements run in one transaction: a refill that fails or is cut short leaves the earlier
// sums in place, not half of the new ones.
DbResult<void> DatabaseHelper::refillSalesSums() {
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  for (const std::string& sql : salesSumsRefillStatements())
    if (auto r = execute(sql); !r) return r;
  return tx->commit();
}

// Earlier releases stored the rows of the live channel as they came, update
// codes of 2^63-1 or below zero included: the code the device reports for the
// table then stayed there, and no later change of the table reached it. Such
// a code (above the settings' bound, below zero, or no number) becomes 0: the
// table's code is again that of the rows that passed the rules, and any copy
// the service sends of the row replaces it. The rules keep such codes out of
// the file since, so this runs once, as the upgrade step from version 71
// (inside its transaction): each statement reads a whole table, which a
// start over years of history must not pay again.
DbResult<void> DatabaseHelper::mendUpdateCodes() {
  // The bound is passed as a Json value and so bound as a parameter, while the table name has to
  // be written into the text.
  const Json bound(serviceSettings().maxUpdateCode);
  for (const TableDef& table : schemaTables()) {
    if (!table.hasColumn("update_code")) continue;
    // In SQLite's ordering any text or blob is greater than any number, so the first comparison
    // also catches codes that are no number. A NULL code satisfies neither comparison and is left
    // as it is.
    const std::string sql =
        "UPDATE " + quoteIdentifier(table.name) + " SET update_code = 0 WHERE update_code > ? OR update_code < 0";
    if (auto r = execute(sql, {bound}); !r) return r;
    // Read straight after the update: changes() speaks of the latest insert, update or delete on
    // the connection, so another write in between would replace the number.
    if (const std::int64_t mended = changes(); mended > 0)
      qCWarning(lcStorage).noquote() << "mended" << mended << "rows of" << qstr(table.name)
                                     << "whose update code was out of bounds";
  }
  return {};
}

// Earlier releases kept the secrets the service sends with people and staff
// (password hashes, tokens) in their rows and in queued order bodies. No
// record holds them any more; this removes what a file still has, keeping
// every row. Runs at every open: cheap when there is nothing to remove, and
// safe to run again after an interrupted run.
DbResult<void> DatabaseHelper::scrubSecrets() {
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  // Each WHERE picks only rows that still hold something, so a repeated run rewrites none. For
  // vendor_employees the password becomes an empty string rather than NULL, and its test is <> ''
  // to match.
  static constexpr const char* kStatements[] = {
      "UPDATE users SET password = NULL, remember_token = NULL, temp_token = NULL "
      "WHERE password IS NOT NULL OR remember_token IS NOT NULL OR temp_token IS NOT NULL",
      "UPDATE vendors SET password = NULL, remember_token = NULL, auth_token = NULL "
      "WHERE password IS NOT NULL OR remember_token IS NOT NULL OR auth_token IS NOT NULL",
      "UPDATE vendor_employees SET password = '', remember_token = NULL, auth_token = NULL "
      "WHERE password <> '' OR remember_token IS NOT NULL OR auth_token IS NOT NULL",
  };
  for (const char* sql : kStatements) {
    if (auto r = execute(sql); !r) return r;
  }
  static constexpr const char* kSecretKeys[] = {"password", "remember_token", "temp_token"};
  // The LIKE tests are a coarse filter that spares decoding every request; they also match a key
  // that sits elsewhere in the text. The loop below decides by structure. All matches are read
  // before the first update, so changing requests in the loop does not disturb the reading.
  auto queued = query(
      "SELECT id, data FROM requests WHERE (data LIKE '%\"password\"%' "
      "OR data LIKE '%\"remember_token\"%' OR data LIKE '%\"temp_token\"%')");
  if (!queued) return std::unexpected(queued.error());
  for (const Json& row : *queued) {
    const Json& data = row["data"];
    if (!data.is_string()) continue;
    auto decoded = decodeJson(data.get_ref<const std::string&>());
    // Data that is not a JSON array is passed over unchanged: one undecodable request must not
    // keep the database from opening.
    if (!decoded || !decoded->is_array()) continue;
    bool changed = false;
    for (Json& body : *decoded) {
      if (!body.is_object() || !body.contains("user") || !body["user"].is_object()) continue;
      // erase() gives the number of keys removed, 0 or 1. The |= keeps an earlier hit, so one
      // changed body is enough to have the whole array written back.
      for (const char* key : kSecretKeys) changed |= body["user"].erase(key) > 0;
    }
    if (!changed) continue;
    if (auto r = execute("UPDATE requests SET data = ? WHERE id = ?", {Json(encodeCompact(*decoded)), row["id"]}); !r)
      return r;
  }
  return tx->commit();
}

DbResult<int> DatabaseHelper::userVersion() {
  if (!db_) {
    if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  }
  auto row = queryFirst("PRAGMA user_version");
  if (!row) return std::unexpected(row.error());
  // A new file has version 0, and an answer without a usable number is treated the same way, which
  // leads open() to apply the schema from the beginning.
  if (!*row || (*row)->empty()) return 0;
  const Json& v = (*row)->begin().value();
  return v.is_number_integer() ? static_cast<int>(v.get<std::int64_t>()) : 0;
}

// ---- Generic SQL ---------------------------------------------------------------

DbResult<sqlite3_stmt*> DatabaseHelper::cachedBound(std::string_view sql, const DbParams& params) {
  if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  // A statement run again and again (a read or an update by id, a delete of
  // a request) is prepared once: preparing a write also compiles the
  // triggers it fires.
  const std::string text(sql);
  sqlite3_stmt* stmt = nullptr;
  if (auto it = queryCache_.find(text); it != queryCache_.end()) {
    stmt = it->second;
  } else {
    const char* tail = nullptr;
    int rc =
        sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) return std::unexpected(sqlError(rc, "prepare"));
    if (!stmt) return nullptr;  // blank statement
    if (tail && *tail && !onlyBlanks(tail)) {
      sqlite3_finalize(stmt);
      return std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("one statement at a time")));
    }
    if (queryCache_.size() >= kStatementCacheLimit) {
      // No statement from this cache is halfway through its rows here as long as nothing calls
      // query() while another query() is stepping: query() reads to the end and resets before it
      // returns.
      for (auto& [t, cached] : queryCache_) sqlite3_finalize(cached);
      queryCache_.clear();
    }
    queryCache_.emplace(text, stmt);
  }
  // SQLite treats a parameter without a value as NULL, so a forgotten value would quietly match or
  // store the wrong thing. For "WHERE id = ? AND shop = ?" exactly two values are accepted.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
    return std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("the statement takes %1 values, %2 given")
                                                             .arg(sqlite3_bind_parameter_count(stmt))
                                                             .arg(params.size())));
  for (std::size_t i = 0; i < params.size(); ++i)
    if (int rc = bindValue(stmt, static_cast<int>(i + 1), params[i]); rc != SQLITE_OK) {
      // The statement stays in the cache, so the values bound before the failing one are dropped
      // rather than kept for its next use.
      sqlite3_clear_bindings(stmt);
      return std::unexpected(sqlError(rc, "bind"));
    }
  return stmt;
}

namespace {
// Leaves a cached statement ready for its next use.
struct ResetGuard {
  // Binding to a statement that was stepped and not reset fails as misuse, and an unfinished read
  // would keep its lock. The reset therefore has to happen on every way out of query(), the error
  // returns included.
  sqlite3_stmt* stmt;
  ~ResetGuard() {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};
}  // namespace

// Runs through query() so that writes get the same cache, value check and space report; rows the
// statement may return are dropped.
DbResult<void> DatabaseHelper::execute(std::string_view sql, const DbParams& params) {
  auto rows = query(sql, params);
  if (!rows) return std::unexpected(rows.error());
  return {};
}

// Like cachedBound(), but the statement belongs to the caller, who finalizes it. Needed where
// stepping is spread over foreign code, which may run the same SQL or cause the cache to be
// emptied.
DbResult<sqlite3_stmt*> DatabaseHelper::prepareBound(std::string_view sql, const DbParams& params) {
  if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  StmtGuard g;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &g.stmt, &tail);
  if (rc != SQLITE_OK) return std::unexpected(sqlError(rc, "prepare"));
  if (!g.stmt) return nullptr;  // blank statement
  // Here the SQL is not copied, so the tail may have no zero byte at its end; it is compared with
  // the end of the view first and copied only if something is left.
  if (tail && tail < sql.data() + sql.size() && !onlyBlanks(std::string(tail, sql.data() + sql.size()).c_str()))
    return std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("one statement at a time")));
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(g.stmt))
    return std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("the statement takes %1 values, %2 given")
                                                             .arg(sqlite3_bind_parameter_count(g.stmt))
                                                             .arg(params.size())));
  for (std::size_t i = 0; i < params.size(); ++i) {
    rc = bindValue(g.stmt, static_cast<int>(i + 1), params[i]);
    if (rc != SQLITE_OK) return std::unexpected(sqlError(rc, "bind"));
  }
  sqlite3_stmt* out = g.stmt;
  g.stmt = nullptr;
  return out;
}

// Reads the whole result into memory and returns once the statement has finished, so the caller
// may run other statements, even the same one, while walking the rows. An error partway discards
// the rows already read.
DbResult<DbRows> DatabaseHelper::query(std::string_view sql, const DbParams& params) {
  auto prepared = cachedBound(sql, params);
  if (!prepared) return std::unexpected(prepared.error());
  ResetGuard g{*prepared};
  if (!g.stmt) return DbRows{};
  DbRows rows;
  int rc = 0;
  // The running total also counts rows changed by triggers, so a statement whose only effect came
  // from its triggers still counts as a write.
  const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
  // Reading with the last argument 1 sets the counter to zero. A cached statement still carries
  // the steps of runs made before the log was on, which would otherwise be added to this one.
  if (statementLog_) sqlite3_stmt_status(g.stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
  while ((rc = sqlite3_step(g.stmt)) == SQLITE_ROW) rows.push_back(readRow(g.stmt));
  rowsRead_ += rows.size();
  if (statementLog_) noteRun(g.stmt, sql, params);
  if (rc != SQLITE_DONE) return std::unexpected(sqlError(rc, "step"));
  // Outside a transaction a write commits as part of its own step, so SQLITE_DONE means it reached
  // the file. Inside one nothing is settled until COMMIT, and endTransaction() reports that
  // instead.
  if (sqlite3_get_autocommit(db_) && !sqlite3_stmt_readonly(g.stmt))
    noteWrite(rc, sqlite3_total_changes64(db_) > changesBefore);
  return rows;
}

// Hands over rows one at a time without building Json, for results too large to hold. The RowView
// and any text taken from it are valid only during that call of visit, because the next step
// replaces the row. Returning false from visit ends the reading.
DbResult<void> DatabaseHelper::forEachRow(std::string_view sql, const DbParams& params,
                                          const std::function<bool(const RowView&)>& visit) {
  auto prepared = prepareBound(sql, params);
  if (!prepared) return std::unexpected(prepared.error());
  StmtGuard g{*prepared};
  if (!g.stmt) return {};
  const RowView row(g.stmt);
  int rc = 0;
  while ((rc = sqlite3_step(g.stmt)) == SQLITE_ROW) {
    ++rowsRead_;
    if (!visit(row)) break;
  }
  if (statementLog_) noteRun(g.stmt, sql, params);
  // After an early stop the last code is still SQLITE_ROW, which is a success here, not an error.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return std::unexpected(sqlError(rc, "step"));
  return {};
}

void DatabaseHelper::noteRun(sqlite3_stmt* stmt, std::string_view sql, const DbParams& params) {
  // Reads the step count and zeroes it, so the next run of a cached statement is counted by
  // itself. Callers check statementLog_ first, as it is used here without a test.
  const auto steps = static_cast<std::uint64_t>(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1));
  statementLog_->push_back({std::string(sql), params, steps});
}

// ---- Rows read in place ------------------------------------------------------------

int DatabaseHelper::RowView::size() const { return sqlite3_column_count(stmt_); }
bool DatabaseHelper::RowView::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
bool DatabaseHelper::RowView::isInteger(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_INTEGER; }
bool DatabaseHelper::RowView::isText(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_TEXT; }
std::int64_t DatabaseHelper::RowView::integer(int i) const { return sqlite3_column_int64(stmt_, i); }
std::string_view DatabaseHelper::RowView::text(int i) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  // The pointer is fetched before the length, so the length is that of the text form. NULL gives
  // an empty view, the same size as an empty string: isNull() tells them apart. The view points
  // into SQLite's memory, so copy it to keep it past the row.
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))) : std::string_view();
}
Json DatabaseHelper::RowView::value(int i) const { return columnValue(stmt_, i); }

// An empty optional means the statement ran and gave no row, which is not an error. All rows are
// read before the first is kept, so the cost is that of the full result unless the SQL limits it.
DbResult<std::optional<Json>> DatabaseHelper::queryFirst(std::string_view sql, const DbParams& params) {
  auto rows = query(sql, params);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Json>{};
  return std::optional<Json>{std::move(rows->front())};
}

// The counterpart of columnValue() for a function's argument, with one difference: a blob becomes
// null here, not a string.
Json sqlValueJson(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Json(sqlite3_value_double(v));
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return Json(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
    }
    default:
      return Json();
  }
}

namespace {

void callFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // The pointer given at registration comes back here, so this single callback serves all
  // functions in functions_. They are registered with exactly one argument, so args[0] exists.
  const auto* function = static_cast<const DatabaseHelper::SqlFunction*>(sqlite3_user_data(context));
  const Json result = (*function)(sqlValueJson(args[0]));
  if (result.is_string()) {
    const auto& text = result.get_ref<const std::string&>();
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else if (result.is_number_integer()) {
    sqlite3_result_int64(context, result.get<std::int64_t>());
  } else if (result.is_number()) {
    sqlite3_result_double(context, result.get<double>());
  } else {
    // Reached for null and for every other type not handled above: a boolean result becomes NULL,
    // so a function meant as a test has to return 1 or 0.
    sqlite3_result_null(context);
  }
}

}  // namespace

// Functions belong to a connection, not to the file, so those in functions_ are registered anew
// each time the database is opened.
int DatabaseHelper::registerFunctions() {
  for (const auto& [name, function] : functions_) {
    const int rc =
        sqlite3_create_function_v2(db_, name.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   function.get(), callFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

DbResult<void> DatabaseHelper::addFunction(const std::string& name, SqlFunction function) {
  if (functions_.contains(name)) return {};
  // SQLite keeps a bare pointer to the function. Holding it by unique_ptr keeps its address the
  // same when the container grows, and it must live as long as the connection. A name already
  // present keeps its first function.
  functions_.emplace(name, std::make_unique<SqlFunction>(std::move(function)));
  if (!db_) return {};
  const SqlFunction* held = functions_.at(name).get();
  const int rc = sqlite3_create_function_v2(db_, name.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            const_cast<SqlFunction*>(held), callFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlError(rc, "function"));
  return {};
}

// Rows changed by triggers are not counted, and the number stays the same until the next insert,
// update or delete.
std::int64_t DatabaseHelper::changes() const { return db_ ? sqlite3_changes64(db_) : 0; }

DbResult<std::vector<std::string>> DatabaseHelper::columnsOf(std::string_view table) {
  auto cols = cachedColumns(table);
  if (!cols) return std::unexpected(cols.error());
  return **cols;
}

// The returned pointer leads into columnCache_ and is good only until that cache is cleared;
// columnsOf() copies the names for callers that keep them. Columns added to a table after its
// names were read are not seen before the cache is cleared.
DbResult<const std::vector<std::string>*> DatabaseHelper::cachedColumns(std::string_view table) {
  if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  std::string key(table);
  if (auto it = columnCache_.find(key); it != columnCache_.end()) return &it->second;
  auto rows = query("SELECT name FROM pragma_table_info(?, 'main')", {Json(key)});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty())
    return std::unexpected(makeError(DbError::Kind::UnknownTable, QStringLiteral("no table named ") + qstr(table)));
  std::vector<std::string> names;
  names.reserve(rows->size());
  for (const auto& r : *rows) names.push_back(r["name"].get<std::string>());
  return &columnCache_.emplace(key, std::move(names)).first->second;
}

DbResult<std::vector<std::string>> DatabaseHelper::tableNames() {
  // Ordinary tables only: a full-text index and its shadow tables follow the
  // table they index.
  auto rows = query(
      "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND sql NOT LIKE "
      "'CREATE VIRTUAL TABLE%' AND name NOT IN (SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = "
      "'shadow')");
  if (!rows) return std::unexpected(rows.error());
  std::vector<std::string> names;
  for (const auto& r : *rows) names.push_back(r["name"].get<std::string>());
  return names;
}

// ---- Transactions ----------------------------------------------------------------

DbResult<DatabaseHelper::Transaction> DatabaseHelper::transaction() {
  if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  const int depth = txDepth_;
  // IMMEDIATE takes the write lock at the start, where the busy timeout can wait for it; a plain
  // BEGIN would ask for it at the first write, when SQLite may refuse at once. An inner
  // transaction is a savepoint: with one open, depth is 1, "SAVEPOINT tx_1" runs and txDepth_
  // becomes 2.
  DbResult<void> r = depth == 0 ? exec("BEGIN IMMEDIATE") : exec(("SAVEPOINT tx_" + std::to_string(depth)).c_str());
  if (!r) return std::unexpected(r.error());
  if (depth == 0) txStartChanges_ = sqlite3_total_changes64(db_);
  ++txDepth_;
  return Transaction(this, depth);
}

// Ends the level that transaction() opened with the same depth. Only the outermost COMMIT stores
// anything; releasing a savepoint merges its changes into the level around it, which can still
// undo them. result is null for a rollback, which reports no outcome.
void DatabaseHelper::endTransaction(int depth, bool commit, DbResult<void>* result) {
  if (depth != txDepth_ - 1) {
    // Transactions end innermost first; anything else is a wiring fault.
    qCWarning(lcStorage) << "database transactions ended out of order";
  }
  const std::string sp = "tx_" + std::to_string(depth);
  DbResult<void> r;
  if (depth == 0) {
    // Autocommit being on means SQLite holds no transaction any more. A COMMIT would fail, so the
    // caller who asked for one is told that the data was not stored, while a rollback has nothing
    // left to do.
    if (sqlite3_get_autocommit(db_)) {
      // SQLite already rolled the transaction back (disk full, I/O error).
      if (commit) r = std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("the transaction was rolled back")));
    } else if (commit) {
      r = exec("COMMIT");
      noteWrite(r ? SQLITE_OK : r.error().code, sqlite3_total_changes64(db_) > txStartChanges_);
      // A COMMIT that fails, for instance as busy, can leave the transaction open. It is undone so
      // that the next transaction() can begin.
      if (!r) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } else if (sqlite3_get_autocommit(db_)) {
    if (commit) r = std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("the transaction was rolled back")));
  } else if (commit) {
    r = exec(("RELEASE " + sp).c_str());
  } else {
    // ROLLBACK TO undoes the changes but keeps the savepoint open; the RELEASE after it removes
    // it.
    sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
  }
  // Set from the ended level, not counted down, so the depth is right again even after a failed
  // COMMIT.
  txDepth_ = depth;
  if (result) *result = std::move(r);
}

DatabaseHelper::Transaction::Transaction(Transaction&& other) noexcept : helper_(other.helper_), depth_(other.depth_) {
  // Only one object may end the transaction. Without this the moved-from one would roll it back in
  // its destructor, for instance on return from transaction().
  other.helper_ = nullptr;
}

// An early return between transaction() and commit() therefore undoes the work; after a commit the
// rollback finds helper_ null and does nothing.
DatabaseHelper::Transaction::~Transaction() { rollback(); }

DbResult<void> DatabaseHelper::Transaction::commit() {
  if (!helper_) return std::unexpected(makeError(DbError::Kind::Sql, QStringLiteral("the transaction has ended")));
  DbResult<void> r;
  DatabaseHelper* h = helper_;
  // Cleared before the end is attempted, so the transaction counts as over even if COMMIT fails:
  // endTransaction() has then rolled back, and a second commit() returns an error.
  helper_ = nullptr;
  h->endTransaction(depth_, true, &r);
  return r;
}

void DatabaseHelper::Transaction::rollback() {
  if (!helper_) return;
  DatabaseHelper* h = helper_;
  helper_ = nullptr;
  h->endTransaction(depth_, false, nullptr);
}

// ---- Rows ------------------------------------------------------------------------

void DatabaseHelper::clearStatementCache() {
  // lastInsert_ holds plain pointers to statements of stmtCache_. It is emptied along with them,
  // or insertRow() would step a finalized statement.
  lastInsert_.clear();
  for (auto& [text, stmt] : queryCache_) sqlite3_finalize(stmt);
  queryCache_.clear();
  for (auto& [text, stmt] : stmtCache_) sqlite3_finalize(stmt);
  stmtCache_.clear();
}

DbResult<sqlite3_stmt*> DatabaseHelper::prepareCached(const std::string& sql) {
  if (auto it = stmtCache_.find(sql); it != stmtCache_.end()) return it->second;
  // Empties both caches and lastInsert_, so references into lastInsert_ and statements taken
  // earlier are invalid after this call.
  if (stmtCache_.size() >= kStatementCacheLimit) clearStatementCache();
  sqlite3_stmt* stmt = nullptr;
  int rc =
      sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlError(rc, "prepare"));
  stmtCache_.emplace(sql, stmt);
  return stmt;
}

// Stores one row and gives its rowid; the database must be open already. OR REPLACE means a row
// whose key exists takes the old one's place entirely: columns missing from the Json get their
// defaults, not the old values.
DbResult<std::int64_t> DatabaseHelper::insertRow(std::string_view table, const Json& row) {
  if (!row.is_object() || row.empty())
    return std::unexpected(
        makeError(DbError::Kind::BadRow, QStringLiteral("a row must be a map with at least one column")));
  const bool isSession = table == "apps_sessions";

  // Rows with the same keys as the table's previous row reuse its statement.
  LastInsert& last = lastInsert_[std::string(table)];
  // The keys are compared in order because the values are bound by position. A second row {"id",
  // "name"} after a first with the same two keys skips both the column check and the building of
  // the SQL; one with a key more or fewer builds its own statement.
  bool same = last.stmt && last.keys.size() == row.size();
  if (same) {
    std::size_t i = 0;
    for (auto it = row.begin(); it != row.end() && same; ++it, ++i) same = it.key() == last.keys[i];
  }
  if (!same) {
    auto cols = cachedColumns(table);
    if (!cols) return std::unexpected(cols.error());
    std::string sql;
    sql.reserve(64 + row.size() * 24);
    sql += "INSERT OR REPLACE INTO ";
    sql += quoteIdentifier(table);
    sql += " (";
    bool first = true;
    for (auto it = row.begin(); it != row.end(); ++it) {
      const std::string& key = it.key();
      // Column names cannot be bound and go into the text, so each has to be a known column of the
      // table. It also gives a clear error before anything is prepared.
      if (std::find((*cols)->begin(), (*cols)->end(), key) == (*cols)->end())
        return std::unexpected(makeError(DbError::Kind::UnknownColumn,
                                         QStringLiteral("table %1 has no column %2").arg(qstr(table), qstr(key))));
      if (!first) sql += ", ";
      first = false;
      sql += quoteIdentifier(key);
    }
    // The first placeholder is fixed, since the row has at least one column; the loop adds the
    // rest, so three columns give "?, ?, ?".
    sql += ") VALUES (?";
    for (std::size_t i = 1; i < row.size(); ++i) sql += ", ?";
    sql += ')';
    auto stmt = prepareCached(sql);
    if (!stmt) return std::unexpected(stmt.error());
    LastInsert& slot = lastInsert_[std::string(table)];  // the cache may have been cleared
    slot.stmt = *stmt;
    slot.keys.clear();
    for (auto it = row.begin(); it != row.end(); ++it) slot.keys.push_back(it.key());
  }
  sqlite3_stmt* s = lastInsert_[std::string(table)].stmt;
  int index = 1;
  for (auto it = row.begin(); it != row.end(); ++it, ++index) {
    // For apps_sessions the row's own session_id is ignored and NULL is bound, whatever the Json
    // carries.
    int rc = (isSession && it.key() == "session_id") ? sqlite3_bind_null(s, index) : bindValue(s, index, it.value());
    if (rc != SQLITE_OK) {
      sqlite3_reset(s);
      return std::unexpected(sqlError(rc, "bind"));
    }
  }
  int rc = sqlite3_step(s);
  // Taken right after the step, before another insert on this connection can change it. It is
  // replaced by the error when the step failed.
  DbResult<std::int64_t> result = sqlite3_last_insert_rowid(db_);
  if (rc != SQLITE_DONE) {
    result = std::unexpected(sqlError(rc, "insert into " + std::string(table)));
  } else if (sqlite3_get_autocommit(db_)) {
    noteWrite(rc, sqlite3_changes64(db_) > 0);
  }
  // Needed after a failure too, as the statement is reused for the next row. It comes after
  // sqlError() has read the message, and clearing the bindings frees the copied values.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return result;
}

DbResult<std::int64_t> DatabaseHelper::insert(std::string_view table, const Json& row) {
  if (auto r = ensureOpen(); !r) return std::unexpected(r.error());
  return insertRow(table, row);
}

// Stores all rows or none. The index in the error counts from 0, so "row 3" is the fourth. An
// empty list commits an empty transaction and succeeds.
DbResult<void> DatabaseHelper::insertAll(std::string_view table, const std::vector<Json>& rows) {
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (auto r = insertRow(table, rows[i]); !r) {
      DbError e = r.error();
      e.message = QStringLiteral("row %1: ").arg(i) + e.message;
      return std::unexpected(e);  // the transaction rolls back
    }
  }
  return tx->commit();
}

// Unlike insertAll(), a bad row does not stop the others: its index and error go into the report
// and the rest is committed together.
DbResult<BatchReport> DatabaseHelper::insertEach(std::string_view table, const std::vector<Json>& rows) {
  auto tx = transaction();
  if (!tx) return std::unexpected(tx.error());
  BatchReport report;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A failed statement undoes only itself; the rows before it stay.
    if (auto r = insertRow(table, rows[i]); r) {
      ++report.stored;
    } else {
      report.failures.push_back({i, r.error()});
      // Some failures, such as a full disk, make SQLite roll back the whole transaction. The rows
      // counted as stored are then gone, and further inserts would each commit by themselves, so
      // the batch stops with the error instead of a report.
      if (sqlite3_get_autocommit(db_)) {
        tx->rollback();
        return std::unexpected(r.error());
      }
    }
  }
  if (auto c = tx->commit(); !c) return std::unexpected(c.error());
  return report;
}

// The column name is checked against the table because it becomes part of the SQL. An id that
// matches no row is still a success; changes() tells whether a row was updated.
DbResult<void> DatabaseHelper::updateColumn(std::string_view table, std::int64_t id, std::string_view column,
                                            const Json& value) {
  auto cols = columnsOf(table);
  if (!cols) return std::unexpected(cols.error());
  for (std::string_view needed : {column, std::string_view("id")})
    if (std::find(cols->begin(), cols->end(), needed) == cols->end())
      return std::unexpected(makeError(DbError::Kind::UnknownColumn,
                                       QStringLiteral("table %1 has no column %2").arg(qstr(table), qstr(needed))));
  const std::string sql =
      "UPDATE " + quoteIdentifier(table) + " SET " + quoteIdentifier(column) + " = ? WHERE \"id\" = ?";
  return execute(sql, {value, Json(id)});
}

// Rewrites every row whose column equals oldValue: the column takes the map's "id", and both
// timestamps take its "date". With oldValue 5 and {"id": 57, "date": d}, rows holding 5 hold 57
// afterwards. A key missing from the map is written as NULL.
DbResult<void> DatabaseHelper::updateData(std::string_view table, const Json& map, std::int64_t oldValue,
                                          std::string_view column) {
  auto cols = columnsOf(table);
  if (!cols) return std::unexpected(cols.error());
  for (std::string_view needed : {column, std::string_view("updated_at"), std::string_view("created_at")})
    if (std::find(cols->begin(), cols->end(), needed) == cols->end())
      return std::unexpected(makeError(DbError::Kind::UnknownColumn,
                                       QStringLiteral("table %1 has no column %2").arg(qstr(table), qstr(needed))));
  const Json id = map.is_object() && map.contains("id") ? map["id"] : Json();
  const Json date = map.is_object() && map.contains("date") ? map["date"] : Json();
  const std::string col = quoteIdentifier(column);
  const std::string sql = "UPDATE " + quoteIdentifier(table) + " SET " + col +
                          " = ?, \"updated_at\" = ?, \"created_at\" = ? WHERE " + col + " = ?";
  return execute(sql, {id, date, date, Json(oldValue)});
}

}  // namespace mezalo
