// What the people list computes without a window: the debtors read from the
// orders table, the time since the last order, its sort key, and the alias
// suggestions of the person dialog.
#include <gtest/gtest.h>

#include <QDateTime>

#include "controllers/people/people_list.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"

using namespace mezalo;

namespace {

Json order(std::int64_t id, Json userId, Json payment, const char* status, int deleted = 0) {
  return Json{{"id", id},
              {"user_id", std::move(userId)},
              {"payment_status", std::move(payment)},
              {"order_status", status},
              {"deleted", deleted},
              {"order_amount", 52000},
              {"created_at", "2024-05-01T10:00:00.000"}};
}

class DebtorsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(db_.initializeDatabase().has_value()); }
  void insert(const Json& row) { ASSERT_TRUE(db_.insert("orders", row).has_value()); }

  testing_support::TempPaths paths_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/debtors.db")};
};

}  // namespace

TEST_F(DebtorsTest, ADebtorOwesAnOrderThatIsNeitherPaidNorCanceledNorDeleted) {
  // Person id: their orders, and whether they are a debtor.
  const struct {
    std::int64_t person;
    std::vector<Json> orders;
    bool debtor;
  } cases[] = {
      {1, {order(101, 1, "paid", "delivered"), order(102, 1, "paid", "canceled")}, false},
      {2, {order(201, 2, "unpaid", "delivered")}, true},
      {3, {order(301, 3, "unpaid", "canceled"), order(302, 3, "paid", "delivered")}, false},
      {4, {}, false},
      {5, {order(501, 5, nullptr, "pending")}, true},
      {6, {order(601, 6, "", "confirmed")}, true},
      {7, {order(701, 7, "unpaid", "delivered", 1)}, false},
      // A year back, far outside what the counter holds.
      {8, {order(801, 8, "unpaid", "delivered")}, true},
      {9, {order(901, Json("9"), "paid", "delivered")}, false},
  };
  for (const auto& c : cases)
    for (const Json& o : c.orders) insert(o);
  insert(order(999, nullptr, "unpaid", "delivered"));  // no person
  const auto ids = readDebtorIds(db_);
  ASSERT_TRUE(ids.has_value()) << ids.error().message.toStdString();
  for (const auto& c : cases) EXPECT_EQ(ids->contains(c.person), c.debtor) << c.person;
  EXPECT_EQ(ids->size(), 4u);  // 2, 5, 6 and 8
}

TEST_F(DebtorsTest, TheSetIsReadAgainOnlyAfterTheOrdersChanged) {
  insert(order(1, 15, "unpaid", "delivered"));
  DebtorSet set(db_);
  int changes = 0;
  QObject::connect(&set, &DebtorSet::changed, [&] { ++changes; });
  EXPECT_TRUE(set.isDebtor(15));
  EXPECT_FALSE(set.isDebtor(16));
  EXPECT_EQ(set.reads(), 1);  // every rebuild asks; one read serves them all

  ASSERT_TRUE(db_.execute("UPDATE orders SET payment_status = 'paid' WHERE id = 1").has_value());
  insert(order(2, 16, "unpaid", "pending"));
  EXPECT_TRUE(set.isDebtor(15));  // not told yet
  set.markStale();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(set.isDebtor(15));
  EXPECT_TRUE(set.isDebtor(16));
  EXPECT_EQ(set.reads(), 2);
}

TEST(LastOrderText, FromTheDifferenceToNow) {
  const QDateTime now(QDate(2024, 5, 10), QTime(12, 0), Qt::LocalTime);
  const auto before = [&](std::int64_t seconds) {
    return Timestamp::localFromMsecs(now.toMSecsSinceEpoch() - seconds * 1000);
  };
  const struct {
    std::optional<Timestamp> last;
    const char* text;
  } cases[] = {
      {std::nullopt, "در دسترس نیست"},
      {before(0), "0 دقیقه پیش"},
      {before(59), "0 دقیقه پیش"},
      {before(60), "1 دقیقه پیش"},
      {before(3 * 3600 + 5 * 60 + 59), "3 ساعت و 5 دقیقه پیش"},
      {before(23 * 3600 + 59 * 60), "23 ساعت و 59 دقیقه پیش"},
      {before(26 * 3600), "1 روز پیش"},
      {before(400 * 86400), "400 روز پیش"},
      // Ahead of now (a clock set wrong somewhere): as now.
      {before(-90 * 60), "0 دقیقه پیش"},
      {before(-3 * 86400), "0 دقیقه پیش"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastOrderText(c.last, now), QString::fromUtf8(c.text)) << c.text;
}

TEST(LastOrderText, SortKeysFollowTimeAndPutNoneLast) {
  const auto at = [](int year, int month, int day, int hour) {
    return Timestamp::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime));
  };
  const QString none = lastOrderSortText(std::nullopt);
  const QString older = lastOrderSortText(at(2023, 12, 30, 23));
  const QString newer = lastOrderSortText(at(2024, 1, 2, 9));
  EXPECT_EQ(newer, QStringLiteral("2024-01-02 09:00:00.000"));
  EXPECT_LT(older, newer);
  EXPECT_LT(newer, none);
}

TEST(AliasSuggestions, InOrderFromCompanyTitleAndNames) {
  const struct {
    const char *company, *title, *first, *last;
    QStringList expected;
  } cases[] = {
      {"پارس",
       "دکتر",
       "علی",
       "رضایی",
       {"پارس", "پارس - رضایی", "رضایی", "پارس - دکتر رضایی", "دکتر رضایی", "پارس - علی رضایی", "پارس - رضایی،علی",
        "علی رضایی", "رضایی،علی", "پارس - دکتر علی رضایی", "دکتر علی رضایی"}},
      {"", "", "", "رضایی", {" - رضایی", "رضایی"}},
      {"پارس", "", "علی", "", {"پارس"}},
      {"", "", "علی", "", {}},
      {"پارس",
       "",
       "علی",
       "رضایی",
       {"پارس", "پارس - رضایی", "رضایی", "پارس - علی رضایی", "پارس - رضایی،علی", "علی رضایی", "رضایی،علی"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(aliasSuggestions(QString::fromUtf8(c.company), QString::fromUtf8(c.title), QString::fromUtf8(c.first),
                               QString::fromUtf8(c.last)),
              c.expected)
        << c.company << "|" << c.title << "|" << c.first << "|" << c.last;
}

TEST(SecondTicker, OneTimerOnTheClockServesEveryListenerAndStopsWithoutThem) {
  ManualClock clock;
  setAppClock(&clock);
  {
    SecondTicker ticker;
    EXPECT_FALSE(ticker.isRunning());
    std::vector<std::unique_ptr<QObject>> cells;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) {
      cells.push_back(std::make_unique<QObject>());
      QObject::connect(&ticker, &SecondTicker::ticked, cells.back().get(), [&] { ++ticks; });
    }
    EXPECT_EQ(clock.pendingTimers(), 1u);
    clock.advance(999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 100);
    clock.advance(2000);
    EXPECT_EQ(ticks, 300);
    EXPECT_EQ(clock.pendingTimers(), 1u);
    cells.clear();
    clock.advance(1000);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_FALSE(ticker.isRunning());
  }
  setAppClock(nullptr);
}
