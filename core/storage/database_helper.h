#pragma once
// DatabaseHelper: the one owner of the local SQLite database.
//
// Its size (about 65 methods) follows from that: every access to the
// connection (reads, writes, transactions, the full-disk state, the statement
// log) goes through here and shares its state. What needs no connection state
// lives beside it: the schema and its steps (database_schema*,
// database_upgrade.cpp), the sums (sales_sums.*), the orders list's table
// (order_list_table.*).
//
// The file is "<data>/databases/mezalo_db.db" (appPaths().databaseDir()).
// Opening creates the tables in a new file, upgrades a file of an older
// schema version step by step keeping every row (a file older than
// kFirstSteppedVersion is rebuilt, keeping the device settings, the request
// queue and the stored login), and refuses a file from a newer release. The
// connection runs in WAL mode with synchronous=FULL and a busy timeout.
//
// Everything runs synchronously on the calling (UI) thread and returns
// std::expected: nothing throws. Every operation opens the database on first
// use, so callers need not call initializeDatabase() first.
//
// Values
//   Rows are Json objects, one per row, keys in the column order of the
//   statement. INTEGER values read as whole numbers, REAL as decimals, TEXT as
//   text, NULL as null (BLOBs as text of their bytes).
//   Bound parameters: null -> NULL; bool -> 0/1; whole numbers -> INTEGER;
//   decimals -> REAL; text -> TEXT; a list or map -> its compact JSON text.
//   SQL always binds values: never splice a value into a statement.
//
// Typical use: an object is given the helper it works on where it is made
// (the registration hands the process's helper to each service; a test, a
// tool or a benchmark its own), and keeps it:
//   explicit LineStore(DatabaseHelper& db) : db_(db) {}   // a class of its own
//   auto rows = db_.query("SELECT * FROM orders WHERE id = ?", {orderId});
//   if (!rows) report(rows.error().message);
//
//   // An order, its lines and its queue request, all or nothing:
//   auto tx = db_.transaction();
//   if (!tx) return std::unexpected(tx.error());
//   if (auto r = db_.insert("orders", order.toJson()); !r) return std::unexpected(r.error());
//   if (auto r = db_.insertAll("order_details", lineRows); !r) return std::unexpected(r.error());
//   if (auto r = RequestStore(db_).addRequest(QueueOperation::PlaceOrder, order.id, body); !r) ...;
//   if (auto r = tx->commit(); !r) ...;   // leaving the scope without commit() rolls back

#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/error.h"
#include "util/json.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace mezalo {

class StorageSpace;

// The storage layer's results carry the one error type (util/error.h).
using DbError = Error;
template <class T>
using DbResult = Result<T>;

using DbRows = std::vector<Json>;
using DbParams = std::vector<Json>;

// The outcome of a batch that stores the good rows and reports the bad ones.
struct BatchReport {
  struct Failure {
    std::size_t index;  // position of the row in the given list
    DbError error;
  };
  std::size_t stored = 0;
  std::vector<Failure> failures;
  bool ok() const { return failures.empty(); }
};

// A value SQLite hands to a function the program registers, as JSON: an
// integer, a real, a text, or null for anything else.
Json sqlValueJson(sqlite3_value* v);

class DatabaseHelper {
public:
  // The name of the database file under the database folder.
  static constexpr const char* kFileName = "mezalo_db.db";
  // The write-ahead log is folded into the database and cut back to nothing
  // once a commit leaves this many pages in it: with the page size of 4 KiB
  // the log holds at most about 1 MiB and the last transaction.
  static constexpr int kWalCheckpointPages = 256;
  // Installs that folding on a connection (every connection that writes the
  // file has it; the benchmarks' bare connections too, to compare on equal
  // terms).
  static void foldWriteAheadLogOn(sqlite3* db);
  // The bytes SQLite holds in this process (page caches and statements of
  // every connection), for the operator's log.
  static std::int64_t memoryInUse();

  // A helper for the database file at `filePath` (tests, tools, benchmarks).
  // Nothing is opened until first use.
  explicit DatabaseHelper(QString filePath);
  // A second connection that only reads, for work off the window's thread
  // (the dashboard's year report): it opens an existing file of the current
  // schema version and never creates, upgrades or writes it. One thread
  // uses it at a time.
  enum class Access { ReadWrite, ReadOnly };
  DatabaseHelper(QString filePath, Access access);
  ~DatabaseHelper();
  DatabaseHelper(const DatabaseHelper&) = delete;
  DatabaseHelper& operator=(const DatabaseHelper&) = delete;

  // The process's helper, on appPaths().databaseDir() + "/mezalo_db.db". It
  // lives until the process ends; sign-out empties tables, never closes it.
  // Only the registration and the composition root call this: everything
  // else is given its helper.
  static DatabaseHelper& instance();
  // Closes and forgets the process's helper, so the next instance() opens the
  // file under the current appPaths() again. For tests.
  static void resetInstance();
  // appPaths().databaseDir() + "/mezalo_db.db".
  static QString defaultFilePath();

  // ---- Opening ---------------------------------------------------------------

  // Opens the file (creating the folder and the file when missing) and brings
  // the schema to kSchemaVersion: creates every table and index in a new file,
  // runs the upgrade steps on a file of an older version (rebuilding the
  // tables of one older than kFirstSteppedVersion). A file of a newer version is refused
  // (Kind::NewerSchema) and left unchanged. A failed creation or upgrade rolls
  // the whole step back (Kind::Schema): the file keeps its old tables and
  // version. Returns at once once open; after a failure the next call tries again.
  DbResult<void> initializeDatabase();
  bool isOpen() const { return db_ != nullptr; }
  // Whether the store cannot write for lack of space or an I/O error
  // (SQLite's SQLITE_FULL, SQLITE_IOERR): begun by such a failure, ended by
  // the next write that stores a row. The state, logged once per change and
  // followed by the window's notice, is storageSpace() (storage_space.h).
  bool outOfSpace() const;
  StorageSpace& storageSpace() const { return *space_; }
  QString filePath() const { return path_; }
  // The file's user version (the schema version).
  DbResult<int> userVersion();

  // ---- Generic SQL -----------------------------------------------------------

  // Runs one statement with positional "?" parameters.
  DbResult<void> execute(std::string_view sql, const DbParams& params = {});
  // Runs a query; every row as a Json map in column order.
  DbResult<DbRows> query(std::string_view sql, const DbParams& params = {});
  // A row of forEachRow, read where it lies: valid only during the visit.
  class RowView {
  public:
    int size() const;
    bool isNull(int column) const;
    bool isInteger(int column) const;  // stored as an INTEGER value
    bool isText(int column) const;
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;  // the value's text form
    Json value(int column) const;             // as query() reads it

  private:
    friend class DatabaseHelper;
    explicit RowView(sqlite3_stmt* stmt) : stmt_(stmt) {}
    sqlite3_stmt* stmt_;
  };
  // Runs a query and hands its rows to `visit` one at a time, keeping none:
  // for passes over many rows (the reports). `visit` returns false to stop.
  DbResult<void> forEachRow(std::string_view sql, const DbParams& params,
                            const std::function<bool(const RowView&)>& visit);
  // The first row of a query, or none.
  DbResult<std::optional<Json>> queryFirst(std::string_view sql, const DbParams& params = {});
  // Rows changed by the last statement.
  std::int64_t changes() const;
  // The rows query(), queryFirst() and forEachRow() have handed out since the
  // helper was made: what a screen's read costs, for the tests that check no
  // screen reads a whole table that grows with the history.
  std::uint64_t rowsRead() const { return rowsRead_; }
  // What each statement query(), queryFirst() and forEachRow() ran cost, for
  // the query sweep: its text as prepared (values bound, never in it), its
  // values and the virtual machine's steps it took (SQLite's
  // SQLITE_STMTSTATUS_VM_STEP), exact whatever the machine's load. Kept
  // while a list is given (setStatementLog), nothing otherwise.
  struct StatementRun {
    std::string sql;
    DbParams params;
    std::uint64_t vmSteps = 0;
  };
  void setStatementLog(std::vector<StatementRun>* log) { statementLog_ = log; }

  // A deterministic SQL function of one value, for the value of a list
  // column that SQL cannot compute itself (a Jalali date): registered on the
  // connection now and again at each opening. It must not use the database.
  // A name registered again keeps its first function.
  using SqlFunction = std::function<Json(const Json& value)>;
  DbResult<void> addFunction(const std::string& name, SqlFunction function);

  // The column names of a table in declaration order (PRAGMA table_info,
  // cached). Kind::UnknownTable when the database has no such table.
  DbResult<std::vector<std::string>> columnsOf(std::string_view table);
  // The tables of the database in SQLite's order, internal tables left out.
  DbResult<std::vector<std::string>> tableNames();

  // ---- Transactions ----------------------------------------------------------

  // A write transaction: rolls back when destroyed without commit(). Nests: a
  // transaction begun inside another is a savepoint of the outer one, and only
  // the outermost commit() makes the work durable.
  class Transaction {
  public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();
    DbResult<void> commit();
    void rollback();
    bool active() const { return helper_ != nullptr; }

  private:
    friend class DatabaseHelper;
    Transaction(DatabaseHelper* helper, int depth) : helper_(helper), depth_(depth) {}
    DatabaseHelper* helper_;
    int depth_;
  };
  DbResult<Transaction> transaction();
  bool inTransaction() const { return txDepth_ > 0; }

  // ---- Rows ------------------------------------------------------------------

  // INSERT OR REPLACE of one row (a Json map from column to value) into a table
  // of the database. Every key must be a column of that table (PRAGMA
  // table_info): an unknown key refuses the whole row and nothing runs
  // (Kind::UnknownColumn). Identifiers are quoted, values bound; a null value
  // writes NULL. A row with an existing key replaces the whole row. Returns the
  // row id of the written row. Rows of "apps_sessions" never keep a login
  // token: their "session_id" is written as NULL.
  DbResult<std::int64_t> insert(std::string_view table, const Json& row);

  // All rows or none: one transaction (a savepoint when inside one). The first
  // failing row rolls back the list and its error is returned, with its index
  // at the front of the message.
  DbResult<void> insertAll(std::string_view table, const std::vector<Json>& rows);

  // Stores every good row and reports each failing one (live updates, the
  // first-run import): one transaction; a row that fails is left out and
  // listed, the others are committed. An error only when the transaction
  // itself cannot be begun or committed.
  DbResult<BatchReport> insertEach(std::string_view table, const std::vector<Json>& rows);

  // UPDATE table SET column = value WHERE id = id. Kind::UnknownColumn for a
  // column that the table does not have.
  DbResult<void> updateColumn(std::string_view table, std::int64_t id, std::string_view column, const Json& value);

  // Renumbers rows: UPDATE table SET column = map["id"], updated_at =
  // map["date"], created_at = map["date"] WHERE column = oldValue (a missing
  // key writes NULL). The queue uses it to move a placed order and its lines
  // to the service's id and date.
  DbResult<void> updateData(std::string_view table, const Json& map, std::int64_t oldValue, std::string_view column);

  // ---- Sync state ------------------------------------------------------------

  // {"restId": currentRestId() as text, then per table with an update_code
  // column, in the database's order: the highest update_code as text, "0"
  // when the table has none}.
  DbResult<Json> getLastUpdate();
  // Removes the rows that the service has not confirmed (update_code NULL)
  // from every table with an update_code column, except "requests",
  // "apps_sessions" and "vendors"; "local_configs" has no such column. Rows
  // that a queued request still refers to stay: an order (or other row) whose
  // id is a request's data_id, and the order lines of such an order.
  DbResult<void> deleteRowsWithNullUpdateCode();

  // ---- Session ---------------------------------------------------------------

  // Sign-out: empties every table but "local_configs" (the device's settings
  // stay); the tables themselves stay. Refused (Kind::PendingRequests, nothing
  // deleted) while queued requests remain: they must be sent first.
  DbResult<void> deleteDataBase();
  // All rows of "apps_sessions".
  DbResult<DbRows> getdata();
  // The first "apps_sessions" row's rest_id as a whole number (number or
  // text); 0 when there is no row or it is not a whole number.
  DbResult<std::int64_t> getRestId();
  // The login token: the credential store's "login_token"; none when it is
  // empty or missing. Kind::Credential when the store does not answer.
  static DbResult<std::optional<QString>> getToken();
  static constexpr const char* kTokenKey = "login_token";

  // ---- Device settings ("local_configs") -------------------------------------

  // The rows of that name, in id order (the last one is the current one).
  DbResult<DbRows> localConfigRows(std::string_view name);
  // Writes the settings of the row of that name: replaces the last such row
  // (keeping its id) or adds one. `settings` is stored as text (JSON text of a
  // list or map, unless it is text already). Returns the row id.
  DbResult<std::int64_t> saveLocalConfig(std::string_view name, const Json& settings);

  // Hands back the page cache's memory and the heap's free pages to the
  // system (after a wholesale write, and once the first page after it shows:
  // the import's batches were made and freed on worker threads, whose heaps
  // keep what they freed until asked).
  void releaseMemory();

private:
  friend class Transaction;
  struct Statement;
  DbResult<void> open();
  DbResult<void> applySchema(int storedVersion);
  DbResult<void> createTables();
  DbResult<void> upgradeTables();
  DbResult<void> upgradeStep(int fromVersion);
  DbResult<void> createIndexes();
  DbResult<void> createSalesSums();
  DbResult<void> execStatements(const std::vector<std::string>& statements, const QString& what);
  // The sales sums (storage/sales_sums.h): built anew from the orders when
  // the time zone they were kept in is not this process's; filled again.
  DbResult<void> ensureSalesSumsZone();
  DbResult<void> refillSalesSums();
  DbResult<void> createIndex(std::string_view name);
  DbResult<void> scrubSecrets();
  DbResult<void> mendUpdateCodes();
  DbResult<void> exec(const char* sql);
  DbResult<sqlite3_stmt*> prepareCached(const std::string& sql);
  // A statement prepared and bound, owned by the caller; nullptr for a blank one.
  DbResult<sqlite3_stmt*> prepareBound(std::string_view sql, const DbParams& params);
  DbResult<std::int64_t> insertRow(std::string_view table, const Json& row);
  // The statement of `sql` from the cache (prepared on its first use), its
  // values bound; none for a blank statement. The caller resets it.
  DbResult<sqlite3_stmt*> cachedBound(std::string_view sql, const DbParams& params);
  DbResult<const std::vector<std::string>*> cachedColumns(std::string_view table);
  void clearStatementCache();
  DbResult<void> ensureOpen();
  int registerFunctions();
  DbError sqlError(int code, std::string_view context);
  // A write ended with this result code (`changedRows`: it stored at least
  // one row): notes running out of space and coming back from it.
  void noteWrite(int code, bool changedRows);
  void endTransaction(int depth, bool commit, DbResult<void>* result);

  QString path_;
  Access access_ = Access::ReadWrite;
  sqlite3* db_ = nullptr;
  int txDepth_ = 0;
  std::int64_t txStartChanges_ = 0;  // total changes when the outer transaction began
  std::uint64_t rowsRead_ = 0;
  std::vector<StatementRun>* statementLog_ = nullptr;
  void noteRun(sqlite3_stmt* stmt, std::string_view sql, const DbParams& params);
  std::unordered_map<std::string, std::unique_ptr<SqlFunction>> functions_;
  std::unique_ptr<StorageSpace> space_;
  std::unordered_map<std::string, std::vector<std::string>> columnCache_;
  std::unordered_map<std::string, sqlite3_stmt*> stmtCache_;
  // The statements query() and execute() ran, prepared once.
  std::unordered_map<std::string, sqlite3_stmt*> queryCache_;
  // The last insert statement per table with the keys it was built for: rows
  // of one batch share their keys, so they skip building and checking again.
  struct LastInsert {
    std::vector<std::string> keys;
    sqlite3_stmt* stmt = nullptr;
  };
  std::unordered_map<std::string, LastInsert> lastInsert_;
};

}  // namespace mezalo
