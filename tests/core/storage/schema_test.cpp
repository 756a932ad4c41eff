// Opening the database: file location, tables and columns, version steps.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <set>

#include "core/storage/db_fixture.h"
#include "platform/credential_store.h"
#include "storage/database_schema.h"
#include "storage/database_schema_tables.h"
#include "support/temp_paths.h"
#include "sync/request_store.h"

using namespace mezalo;
using dbtest::DbTest;
using dbtest::rawExec;

namespace {

// NULL turns into the text "<null>", so a column without a default differs from one whose default
// is an empty string. Strings go in without JSON quotes, and other values through textForm.
std::string cell(const Json& v) { return v.is_null() ? "<null>" : v.is_string() ? v.get<std::string>() : textForm(v); }

// Every column of every table as "table|cid|name|type|notnull|dflt_value|pk".
std::vector<std::string> describe(DatabaseHelper& db) {
  // The lines follow the order of tableNames() and, inside a table, the order of its columns. A
  // caller that doesn't care about the order of tables has to sort them.
  std::vector<std::string> out;
  auto tables = db.tableNames();
  EXPECT_TRUE(tables);
  for (const auto& t : *tables) {
    auto cols = db.query("SELECT * FROM pragma_table_info(?)", {Json(t)});
    EXPECT_TRUE(cols);
    for (const auto& c : *cols)
      out.push_back(t + "|" + cell(c["cid"]) + "|" + cell(c["name"]) + "|" + cell(c["type"]) + "|" +
                    cell(c["notnull"]) + "|" + cell(c["dflt_value"]) + "|" + cell(c["pk"]));
  }
  return out;
}

// Reads the expected lines in the format describe() writes, leaving out empty lines and those
// starting with "#". A change of any table, column, type, default or key has to be made in
// schema_golden.txt too, or the tests comparing against it fail.
std::vector<std::string> golden() {
  QFile f(QStringLiteral(MEZALO_TEST_SOURCE_DIR "/tests/core/storage/schema_golden.txt"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  std::vector<std::string> lines;
  QTextStream in(&f);
  while (!in.atEnd()) {
    QString line = in.readLine();
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) lines.push_back(line.toStdString());
  }
  return lines;
}

// Hashes the bytes of the one file at the path; what SQLite keeps beside it, such as a "-wal"
// file, isn't covered.
QByteArray fileHash(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST(DatabaseOpen, FreshDataFolderGetsTheFileWithEveryTableAtTheCurrentVersion) {
  testing_support::TempPaths paths;
  // Drops an instance that an earlier test may have left, so that the one made next takes its path
  // from this test's `paths`.
  DatabaseHelper::resetInstance();
  auto& db = DatabaseHelper::instance();
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(db.filePath(), paths.paths().dataDir() + QStringLiteral("/databases/mezalo_db.db"));
  EXPECT_TRUE(QFileInfo::exists(db.filePath()));
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);

  // Tables, columns, declared types, NOT NULL, defaults and keys, in order.
  EXPECT_EQ(describe(db), golden());
  EXPECT_EQ(db.tableNames()->size(),
            58u);  // the 44 mirrored tables, the orders list's three, the ten sums and the lists' counts

  // Durability settings of the connection.
  EXPECT_EQ((*db.queryFirst("PRAGMA journal_mode"))->begin().value(), "wal");
  // WAL mode is remembered by the file, but `synchronous` belongs to the connection, so it has to
  // be asked through `db` itself; a second connection would report its own setting.
  EXPECT_EQ((*db.queryFirst("PRAGMA synchronous"))->begin().value(), 2);  // FULL
  // The shared instance outlives the test unless it is reset, and it has to let go of its file
  // before `paths` goes out of scope.
  DatabaseHelper::resetInstance();
}

// The one list of tables (kTables) and the tables' layouts agree: a table
// left out of the list would be neither created nor synced, a listed one
// without a layout never created.
TEST_F(DbTest, TheListOfTablesAndTheirLayoutsAgreeAndEveryListedTableIsCreated) {
  // The names are gathered as sets, so the comparison below fails on a name missing from either
  // side, whatever the order. A set would swallow a name listed twice, hence the check of each
  // insert into `listed`.
  std::set<std::string_view> layouts;
  for (const TableDef& t : schema_tables::venueMenuAndOrderTables()) layouts.insert(t.name);
  for (const TableDef& t : schema_tables::peopleMoneyStockTables()) layouts.insert(t.name);
  std::set<std::string_view> listed;
  for (const TableEntry& entry : kTables)
    EXPECT_TRUE(listed.insert(entry.name).second) << "listed twice: " << entry.name;
  EXPECT_EQ(listed, layouts);

  // Created in the list's order; dropped by an upgrade in its reverse, the
  // device's settings kept.
  auto created = db().query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  ASSERT_TRUE(created);
  // A new table gets the next rowid in sqlite_master, so in this fresh file the rows come in the
  // order of creation.
  std::vector<std::string> names;
  for (const Json& row : *created) names.push_back(row["name"].get<std::string>());
  std::vector<std::string> expected;
  for (const TableEntry& entry : kTables) expected.emplace_back(entry.name);
  // Names the missing table on its own, which is easier to read than the difference of two long
  // lists below.
  for (const std::string& name : expected) EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
  // The database also has tables that kTables doesn't list. Taking them out keeps the relative
  // order of the rest, which is what is compared.
  std::erase_if(names, [&](const std::string& name) { return std::ranges::find(expected, name) == expected.end(); });
  EXPECT_EQ(names, expected);
  // Sized beforehand because the transform writes through begin() and doesn't grow the vector.
  std::vector<std::string_view> dropped(kTables.size());
  std::ranges::transform(kTables, dropped.begin(), &TableEntry::name);
  std::ranges::reverse(dropped);
  std::erase(dropped, "local_configs");
  EXPECT_EQ(upgradeDropOrder(), dropped);
}

TEST_F(DbTest, ReopeningAFileOfTheCurrentVersionChangesNothing) {
  ASSERT_TRUE(db().insert("local_configs", {{"id", 1}, {"name", "printer_type"}, {"settings", "2"}}));
  ASSERT_TRUE(db().insert("orders", {{"id", 5}, {"update_code", 9}}));
  // Closes the fixture's connection while dir_ keeps the file, so `again` opens the same database.
  // db() can't be used after this.
  db_.reset();
  DatabaseHelper again(dbtest::dbPathIn(dir_));
  ASSERT_TRUE(again.initializeDatabase());
  // The order still being there shows that the mirrored tables weren't dropped and rebuilt, as an
  // upgrade would do.
  EXPECT_EQ((*again.query("SELECT id FROM orders")).size(), 1u);
  EXPECT_EQ((*again.query("SELECT id FROM local_configs")).size(), 1u);
}

TEST(DatabaseOpen, UpgradeRebuildsTablesButKeepsDeviceSettingsQueueAndLogin) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  MemoryCredentialStore store;
  // Has to be in place before the database is opened, since opening it moves the token into the
  // store.
  setCredentialStore(&store);
  // A file of an older release: fewer columns, an old token in the clear.
  rawExec(path,
          "CREATE TABLE orders (id INTEGER PRIMARY KEY, order_amount INTEGER, update_code INTEGER);"
          "INSERT INTO orders VALUES (1, 500, 3);"
          "CREATE TABLE local_configs (id INTEGER PRIMARY KEY, name TEXT, settings TEXT);"
          "INSERT INTO local_configs VALUES (7, 'printer_type', '1');"
          "CREATE TABLE requests (id INTEGER PRIMARY KEY, data_id INTEGER, name TEXT, data TEXT, old_col TEXT);"
          "INSERT INTO requests VALUES (1700000000001, 42, 'add_new_order', '[{\"a\":1}]', 'x');"
          "CREATE TABLE apps_sessions (id INTEGER PRIMARY KEY, rest_id INTEGER, session_id TEXT);"
          "INSERT INTO apps_sessions VALUES (1, 12, 'secret-token');"
          "PRAGMA user_version = 60;");

  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  // Every table rebuilt to the current layout (the kept table now comes first).
  auto now = describe(db), expected = golden();
  // Each line carries its table and column number, so sorting gives up only the order of the
  // tables; a column in the wrong place still shows.
  std::sort(now.begin(), now.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(now, expected);
  EXPECT_TRUE(db.query("SELECT * FROM orders")->empty()) << "mirrored rows are fetched again from the service";

  auto configs = *db.query("SELECT * FROM local_configs");
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0]["settings"], "1");

  // The queued row has to come through the rebuild of its table with its id, data_id and body
  // unchanged. The id is larger than 32 bits can hold, so a narrowed copy would show here.
  auto queue = *mezalo::RequestStore(db).isSync();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]["id"], 1700000000001);
  EXPECT_EQ(queue[0]["data_id"], 42);
  EXPECT_EQ(queue[0]["data"], "[{\"a\":1}]");

  EXPECT_EQ(*db.getRestId(), 12);
  // The token left the database for the credential store.
  EXPECT_TRUE((*db.getdata())[0]["session_id"].is_null());
  EXPECT_EQ(store.secrets.value(QStringLiteral("login_token")), QStringLiteral("secret-token"));
  // `store` is a local, so the global pointer must be cleared before it is destroyed.
  setCredentialStore(nullptr);
}

TEST(DatabaseOpen, FileFromANewerReleaseIsRefusedAndLeftUnchanged) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  // One above the current version is the lowest number that has to be refused.
  rawExec(path, "CREATE TABLE orders (id INTEGER PRIMARY KEY, future TEXT); PRAGMA user_version = " +
                    std::to_string(kSchemaVersion + 1) + ";");
  const QByteArray before = fileHash(path);

  DatabaseHelper db(path);
  auto opened = db.initializeDatabase();
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind, DbError::Kind::NewerSchema);
  EXPECT_TRUE(opened.error().message.contains(QStringLiteral("newer"))) << opened.error().message.toStdString();
  EXPECT_FALSE(db.isOpen());
  // Operations refuse as well, and the file is untouched.
  EXPECT_FALSE(db.insert("orders", {{"id", 1}}));
  EXPECT_EQ(fileHash(path), before);
  // The hash can't see a file beside the database, so this checks separately that the refused open
  // left no write-ahead log behind.
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

TEST(DatabaseOpen, FailedCreateRollsTheStepBackAndTheNextOpenTriesAgain) {
  QTemporaryDir dir;
  const QString path = dbtest::dbPathIn(dir);
  // An index already holds the name "restaurants": its CREATE TABLE fails.
  rawExec(path, "CREATE TABLE x (a INTEGER); CREATE INDEX restaurants ON x(a);");

  {
    // The inner scope closes this connection before the file is looked at and changed from
    // outside.
    DatabaseHelper db(path);
    auto opened = db.initializeDatabase();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, DbError::Kind::Schema);
    EXPECT_TRUE(opened.error().message.contains(QStringLiteral("restaurants"))) << opened.error().message.toStdString();
  }
  // 0 is what a file that was never given a version reports, so the next open takes the create
  // step again instead of counting it as done.
  EXPECT_EQ(dbtest::rawInt(path, "PRAGMA user_version"), 0);
  EXPECT_EQ(dbtest::rawInt(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'vendors'"), 0)
      << "tables created before the failure are rolled back";

  // Frees the name: in SQLite tables and indexes share one set of names, which is why the index
  // stood in the way of the table.
  rawExec(path, "DROP INDEX restaurants;");
  DatabaseHelper db(path);
  ASSERT_TRUE(db.initializeDatabase());
  EXPECT_EQ(*db.userVersion(), kSchemaVersion);
  EXPECT_EQ(db.tableNames()->size(), 59u);  // the 58 and the stranger "x"
}

TEST(DatabaseOpen, UnopenableFileIsReportedAndRetried) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/databases/mezalo_db.db");
  // A folder where the file should be: it cannot be opened as a database.
  ensureDir(path);
  DatabaseHelper db(path);
  auto opened = db.initializeDatabase();
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind, DbError::Kind::Open);
  // After a failed open a query returns an error too; the helper doesn't need to be open to be
  // called.
  EXPECT_FALSE(db.query("SELECT 1"));
  // Removes only the folder standing in the file's place; its parent "databases" stays. The same
  // helper object then opens, so a failed open must not leave it in a state that blocks a retry.
  QDir(path).removeRecursively();
  EXPECT_TRUE(db.initializeDatabase());
}

TEST_F(DbTest, SecretsLeftByEarlierReleasesAreRemovedAtOpenAndTheRowsKept) {
  // A file as an earlier release left it: a customer's password hash and
  // tokens in its row and in a queued order body, a staff member's hash.
  ASSERT_TRUE(db().insert(
      "users",
      mezalo::Json{
          {"id", 7}, {"f_name", "مریم"}, {"password", "$2y$10$hash"}, {"remember_token", "rt"}, {"temp_token", "tt"}}));
  ASSERT_TRUE(
      db().insert("vendor_employees",
                  mezalo::Json{{"id", 3}, {"f_name", "رضا"}, {"password", "$2y$10$staff"}, {"auth_token", "at"}}));
  // The secrets sit one level down, inside "user", so cleaning only the top level of a queued body
  // would miss them.
  const mezalo::Json body{{"order_id", 5},
                          {"user", {{"id", 7}, {"f_name", "مریم"}, {"password", "$2y$10$hash"}, {"temp_token", "tt"}}}};
  ASSERT_TRUE(mezalo::RequestStore(db()).addRequest(mezalo::QueueOperation::PlaceOrder, 5, body));
  // The file already has the current version when it is opened again, so the removal can't depend
  // on an upgrade step being run.
  db_.reset();

  const QString path = dbtest::dbPathIn(dir_);
  mezalo::DatabaseHelper reopened(path);
  ASSERT_TRUE(reopened.initializeDatabase());
  EXPECT_EQ(*reopened.queryFirst("SELECT COUNT(*) AS n FROM users WHERE password IS NOT NULL OR remember_token IS NOT "
                                 "NULL OR temp_token IS NOT NULL"),
            (mezalo::Json{{"n", 0}}));
  EXPECT_EQ(*reopened.queryFirst("SELECT f_name FROM users WHERE id = 7"), (mezalo::Json{{"f_name", "مریم"}}));
  // The staff password ends as an empty string while the token becomes NULL, so a query for staff
  // rows without a password can't test for NULL alone.
  EXPECT_EQ(*reopened.queryFirst("SELECT password, auth_token FROM vendor_employees WHERE id = 3"),
            (mezalo::Json{{"password", ""}, {"auth_token", nullptr}}));
  const auto queued = reopened.queryFirst("SELECT data FROM requests");
  ASSERT_TRUE(queued && *queued);
  const std::string data = (**queued)["data"].get<std::string>();
  // Searching the raw text finds a secret at any depth of the body. The name beside it must
  // survive, as readable UTF-8 and not as escapes, so dropping the whole "user" object would fail
  // the last check.
  EXPECT_EQ(data.find("hash"), std::string::npos) << data;
  EXPECT_EQ(data.find("temp_token"), std::string::npos) << data;
  EXPECT_NE(data.find("مریم"), std::string::npos) << data;
}
