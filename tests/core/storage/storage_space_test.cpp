// The store's one state of a full disk: fed by every kind of write the
// database helper runs, begun by the first that fails for lack of space,
// ended only by a write that stores a row; said once each way, in the log
// and by its signal.
#include <functional>
#include <memory>

#include "core/storage/db_fixture.h"
#include "storage/storage_space.h"
#include "support/full_disk.h"
#include "support/log_capture.h"

using namespace mezalo;

namespace {

class StorageSpaceTest : public dbtest::DbTest {
protected:
  // In place before the fixture's database opens, and until it closed.
  static void SetUpTestSuite() { disk = std::make_unique<testing_support::FullDisk>(); }
  static void TearDownTestSuite() { disk.reset(); }
  void TearDown() override {
    disk->setFull(false);
    db_.reset();
  }

  static Json food(std::int64_t id) { return Json{{"id", id}, {"name", "چای"}, {"price", 25000}, {"update_code", id}}; }

  static inline std::unique_ptr<testing_support::FullDisk> disk;
};

TEST_F(StorageSpaceTest, EveryKindOfWriteFeedsTheStateAndEachChangeIsSaidOnce) {
  ASSERT_TRUE(db().insert("food", food(1)));
  // Each kind of write, storing rows of its own (ids from `n`).
  struct Write {
    const char* name;
    std::function<bool(DatabaseHelper&, std::int64_t n)> run;
  };
  const std::vector<Write> writes{
      {"insert", [](DatabaseHelper& db, std::int64_t n) { return db.insert("food", food(n)).has_value(); }},
      {"execute",
       [](DatabaseHelper& db, std::int64_t n) {
         return db.execute("UPDATE food SET price = ? WHERE id = 1", {Json(1000 * n)}).has_value();
       }},
      {"transaction",
       [](DatabaseHelper& db, std::int64_t n) {
         auto tx = db.transaction();
         if (!tx || !db.insert("food", food(n)) || !db.insert("food", food(n + 1))) return false;
         return tx->commit().has_value();
       }},
      {"batch",
       [](DatabaseHelper& db, std::int64_t n) {
         auto report = db.insertEach("food", {food(n), food(n + 1), food(n + 2)});
         return report && report->stored == 3;
       }},
      {"query",
       [](DatabaseHelper& db, std::int64_t n) {
         auto rows = db.query("INSERT INTO food (id, name, update_code) VALUES (?, 'قهوه', ?) RETURNING id",
                              {Json(n), Json(n)});
         return rows && rows->size() == 1;
       }},
  };

  testing_support::LogCapture log;
  std::vector<bool> told;
  QObject::connect(&db().storageSpace(), &StorageSpace::fullChanged, [&](bool full) { told.push_back(full); });
  std::int64_t n = 100;
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    disk->setFull(true);
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(write.run(db(), n += 10));
    EXPECT_TRUE(db().outOfSpace());
    EXPECT_TRUE(db().storageSpace().full());

    // Room again, but nothing stored yet: a read, a statement that changes
    // no row and an empty transaction show nothing.
    disk->setFull(false);
    EXPECT_TRUE(db().query("SELECT COUNT(*) FROM food"));
    EXPECT_TRUE(db().execute("DELETE FROM food WHERE id = -1"));
    {
      auto tx = db().transaction();
      ASSERT_TRUE(tx);
      EXPECT_TRUE(tx->commit());
    }
    EXPECT_TRUE(db().outOfSpace());

    EXPECT_TRUE(write.run(db(), n += 10));
    EXPECT_FALSE(db().outOfSpace());
  }
  const std::size_t kinds = writes.size();
  ASSERT_EQ(told.size(), 2 * kinds) << "one signal each way per kind of write";
  for (std::size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], i % 2 == 0) << i;
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), int(kinds))
      << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("database or disk is full")), int(kinds)) << "the store's own words, once";
  EXPECT_EQ(log.count(QStringLiteral("writes succeed again")), int(kinds));
}

// The program stops while the disk is full (its write-ahead log not folded
// back) and starts again on the disk still full: the state stands from the
// opening, before anything else tries to write, and ends with the first
// write that stores.
TEST_F(StorageSpaceTest, AStartOnADiskStillFullBeginsFull) {
  for (std::int64_t id = 1; id <= 20; ++id) ASSERT_TRUE(db().insert("food", food(id)));
  disk->setFull(true);
  db_.reset();  // the close cannot fold the log back either

  testing_support::LogCapture log;
  DatabaseHelper again(dbtest::dbPathIn(dir_));
  ASSERT_TRUE(again.initializeDatabase());
  EXPECT_TRUE(again.outOfSpace());
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1);
  auto rows = again.queryFirst("SELECT COUNT(*) AS n FROM food");
  ASSERT_TRUE(rows && *rows);
  EXPECT_EQ((**rows)["n"], 20) << "nothing stored is lost";

  EXPECT_FALSE(again.insert("food", food(21)));
  EXPECT_TRUE(again.outOfSpace());
  disk->setFull(false);
  ASSERT_TRUE(again.insert("food", food(21)));
  EXPECT_FALSE(again.outOfSpace());
  EXPECT_EQ(log.count(QStringLiteral("the disk is full or failing")), 1);
  EXPECT_EQ(log.count(QStringLiteral("writes succeed again")), 1);
}

}  // namespace
