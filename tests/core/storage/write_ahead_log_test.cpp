// The room the store needs: the write-ahead log is folded into the database
// and cut back once it holds DatabaseHelper::kWalCheckpointPages pages, so the
// store never needs much more free space than its own size.
#include <QFileInfo>
#include <cstdio>

#include "core/storage/db_fixture.h"
#include "storage/storage_space.h"

using namespace mezalo;
using dbtest::DbTest;

namespace {

class WriteAheadLogTest : public DbTest {
protected:
  QString path() const { return dbtest::dbPathIn(dir_); }
  std::int64_t walBytes() const { return QFileInfo(path() + QStringLiteral("-wal")).size(); }
  std::int64_t storeBytes() const {
    return QFileInfo(path()).size() + walBytes() + QFileInfo(path() + QStringLiteral("-shm")).size();
  }
  // An order as the counter saves it: the row, three lines and its request.
  void saveOrder(std::int64_t id) {
    auto tx = db().transaction();
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db().insert("orders", Json{{"id", id},
                                           {"order_amount", 360000},
                                           {"order_status", "pending"},
                                           {"order_note", std::string(200, 'n')},
                                           {"created_at", "2024-05-20T21:00:00.000Z"}}));
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(db().insert("order_details", Json{{"id", id * 10 + i},
                                                    {"order_id", id},
                                                    {"quantity", 2},
                                                    {"price", 120000},
                                                    {"food_details", std::string(400, 'f')}}));
    ASSERT_TRUE(db().insert(
        "requests", Json{{"id", id}, {"data_id", id}, {"name", "add_new_order"}, {"data", std::string(900, 'd')}}));
    ASSERT_TRUE(tx->commit());
  }
};

TEST_F(WriteAheadLogTest, TheLogStaysWithinItsBoundAndABigTransactionLeavesItCutBack) {
  const std::int64_t page = 4096 + 24;  // a page and its frame header
  const std::int64_t bound = (DatabaseHelper::kWalCheckpointPages + 64) * page;
  std::int64_t peakLog = 0, peakOver = 0;
  for (std::int64_t id = 1; id <= 3000; ++id) {
    saveOrder(id);
    peakLog = std::max(peakLog, walBytes());
    peakOver = std::max<std::int64_t>(peakOver, storeBytes() - QFileInfo(path()).size());
  }
  EXPECT_LE(peakLog, bound);
  EXPECT_GT(peakLog, 0);

  // A transaction of many pages (a first run's import) leaves no log behind.
  {
    auto tx = db().transaction();
    ASSERT_TRUE(tx);
    for (std::int64_t id = 100'000; id < 104'000; ++id)
      ASSERT_TRUE(db().insert("food", Json{{"id", id}, {"name", std::string(1000, 'x')}, {"update_code", id}}));
    ASSERT_TRUE(tx->commit());
  }
  EXPECT_EQ(walBytes(), 0);
  std::printf(
      "[ figures  ] write-ahead log: at most %.2f MB over 3000 orders (bound %.2f MB); the store at most %.2f MB "
      "above its database file (%.2f MB); free space asked for on a full disk %.0f MB\n",
      double(peakLog) / 1e6, double(bound) / 1e6, double(peakOver) / 1e6, double(QFileInfo(path()).size()) / 1e6,
      double(kFreeSpaceNeededBytes) / (1024 * 1024));
  EXPECT_LE(peakOver, kFreeSpaceNeededBytes);
}

}  // namespace
