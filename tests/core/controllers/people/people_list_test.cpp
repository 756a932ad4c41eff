// What the people list computes without a window: its pages (every person,
// or the debtors kept from the orders), the time since the last order, its
// sort key, and the alias suggestions of the person dialog.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <set>

#include "controllers/people/people_list.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "storage/database_helper.h"
#include "storage/sales_sums.h"
#include "support/temp_paths.h"

using namespace mezalo;

namespace {

// The user id and payment status are Json so that a case can pass null or a text in place of the
// usual value. Amount and creation time are fixed, since these tests only ask who owes.
Json order(std::int64_t id, Json userId, Json payment, const char* status, int deleted = 0) {
  return Json{{"id", id},
              {"user_id", std::move(userId)},
              {"payment_status", std::move(payment)},
              {"order_status", status},
              {"deleted", deleted},
              {"order_amount", 52000},
              {"created_at", "2024-05-01T10:00:00.000"}};
}

// The deleted flag marks a person as gone while the row stays. Removing the row itself is a
// separate step in the tests.
Json person(std::int64_t id, const char* first, const char* last, int deleted = 0) {
  return Json{{"id", id}, {"f_name", first}, {"l_name", last}, {"deleted", deleted}, {"status", 1}};
}

// Gives each test a database of its own under a temporary directory, with helpers that write rows
// and read the debtors in two independent ways.
class PeoplePagesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(db_.initializeDatabase().has_value()); }
  // Storing a row whose id is already there replaces it. Several steps below depend on this to
  // change an order or a person.
  void insert(const char* table, const Json& row) { ASSERT_TRUE(db_.insert(table, row).has_value()) << row.dump(); }
  void run(const std::string& sql) { ASSERT_TRUE(db_.execute(sql).has_value()) << sql; }

  // The debtors worked out afresh from the people and every order: a listed
  // person owing an order that is not paid (an empty payment status is not
  // paid), not canceled and not deleted; in person order.
  std::vector<std::int64_t> freshDebtors() {
    // A set keeps a person with several owed orders from being listed more than once.
    std::set<std::int64_t> owing;
    const DbRows orders = *db_.query("SELECT user_id, payment_status, order_status, deleted FROM orders");
    for (const Json& o : orders) {
      // A user id that does not read back as an integer, such as null, belongs to nobody.
      if (!o["user_id"].is_number_integer() || o["deleted"] == 1) continue;
      // A null or empty payment status differs from "paid" and therefore counts as owed, unless
      // the order is canceled.
      if (o["payment_status"] == "paid" || o["order_status"] == "canceled") continue;
      owing.insert(o["user_id"].get<std::int64_t>());
    }
    std::vector<std::int64_t> out;
    // Going through the people, not the owing ids, drops debts of ids that have no person or a
    // deleted one, and gives the order by id.
    const DbRows people = *db_.query("SELECT id FROM users WHERE deleted = 0 ORDER BY id");
    for (const Json& p : people)
      if (owing.contains(p["id"].get<std::int64_t>())) out.push_back(p["id"].get<std::int64_t>());
    return out;
  }

  // Every page of a tab in turn, two people a page (the later pages read
  // from the list's end); the total each page reports.
  std::vector<std::int64_t> paged(PeopleTab tab, std::int64_t* total = nullptr) {
    std::vector<std::int64_t> out;
    // Runs one page past the end on purpose. With five people, pages 0 to 2 hold them all, and
    // page 3 must come back as page 2.
    for (int page = 0;; ++page) {
      auto read = readPeoplePage(db_, tab, ListPageQuery{{}, -1, SortOrder::none, page, 2});
      EXPECT_TRUE(read.has_value()) << read.error().message.toStdString();
      if (!read) break;
      EXPECT_EQ(read->page, std::min(page, read->lastPage));
      if (total) *total = read->total;
      // Leaves before the rows are added, because a page past the end repeats the last page and
      // its people would be collected twice.
      if (page > read->lastPage) break;
      for (const UserModel& p : read->rows) out.push_back(p.id.value_or(0));
    }
    return out;
  }

  testing_support::TempPaths paths_;
  // Built from paths_, so it must stay declared after it. Members are destroyed in reverse, which
  // closes the database before the directory object goes.
  DatabaseHelper db_{paths_.root() + QStringLiteral("/people.db")};
};

}  // namespace

// The debtors' page and their kept count agree with a fresh computation
// from the orders after every kind of write of the orders and the people.
TEST_F(PeoplePagesTest, TheDebtorsAndTheirCountFollowEveryWriteOfOrdersAndPeople) {
  for (std::int64_t id = 1; id <= 9; ++id) insert("users", person(id, "شخص", std::to_string(id).c_str()));
  // The steps build on each other, so their order matters. For example, person 1 owes orders 101
  // and 102, still owes after 101 is paid, and stops owing when 102 moves to person 4, who then
  // becomes the debtor.
  const struct {
    const char* what;
    std::function<void()> write;
  } steps[] = {
      {"orders owed, paid, canceled, deleted, of nobody",
       [&] {
         // After this step persons 2 and 8 owe plainly, and 5 and 6 owe through a null and an
         // empty payment status. Person 1 has paid, person 3 has one canceled and one paid order,
         // and the order of person 7 is deleted.
         insert("orders", order(101, 1, "paid", "delivered"));
         insert("orders", order(201, 2, "unpaid", "delivered"));
         insert("orders", order(301, 3, "unpaid", "canceled"));
         insert("orders", order(302, 3, "paid", "delivered"));
         insert("orders", order(501, 5, nullptr, "pending"));
         insert("orders", order(601, 6, "", "confirmed"));
         insert("orders", order(701, 7, "unpaid", "delivered", 1));
         insert("orders", order(801, 8, "unpaid", "delivered"));
         // The id is given as text here. The fresh computation judges it by the type it reads back
         // with, and the list has to agree.
         insert("orders", order(901, Json("9"), "unpaid", "delivered"));
         insert("orders", order(999, nullptr, "unpaid", "delivered"));
         insert("orders", order(1001, 40, "unpaid", "delivered"));  // no such person
       }},
      {"an owed order paid", [&] { run("UPDATE orders SET payment_status = 'paid' WHERE id = 201"); }},
      {"an owed order canceled", [&] { run("UPDATE orders SET order_status = 'canceled' WHERE id = 501"); }},
      {"an owed order deleted", [&] { run("UPDATE orders SET deleted = 1 WHERE id = 601"); }},
      {"a deleted order back", [&] { run("UPDATE orders SET deleted = 0 WHERE id = 701"); }},
      {"an order removed", [&] { run("DELETE FROM orders WHERE id = 801"); }},
      {"an order stored over itself, now owed", [&] { insert("orders", order(101, 1, "unpaid", "pending")); }},
      {"a second owed order", [&] { insert("orders", order(102, 1, "unpaid", "pending")); }},
      {"one of two paid", [&] { run("UPDATE orders SET payment_status = 'paid' WHERE id = 101"); }},
      {"an order moved to another person", [&] { run("UPDATE orders SET user_id = 4 WHERE id = 102"); }},
      {"the person who owes deleted", [&] { insert("users", person(4, "شخص", "4", 1)); }},
      {"and back", [&] { run("UPDATE users SET deleted = 0 WHERE id = 4"); }},
      {"a person of an owed order arrives", [&] { insert("users", person(40, "تازه", "وارد")); }},
      {"a debtor stored again", [&] { insert("users", person(40, "تازه", "وارد")); }},
      {"a person's row removed", [&] { run("DELETE FROM users WHERE id = 7"); }},
      {"every order paid", [&] { run("UPDATE orders SET payment_status = 'paid'"); }},
      {"new orders owed",
       [&] {
         // Writes orders for persons 1, 3, 5, 7 and 9. The row of person 7 was removed earlier, so
         // four debtors are expected from five orders.
         for (std::int64_t id = 1; id <= 9; id += 2) insert("orders", order(2000 + id, id, "unpaid", "pending"));
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.write();
    const std::vector<std::int64_t> fresh = freshDebtors();
    // Starts at -1 so that a total that was never filled in cannot pass for an empty list.
    std::int64_t total = -1;
    EXPECT_EQ(paged(PeopleTab::debtors, &total), fresh);
    EXPECT_EQ(total, static_cast<std::int64_t>(fresh.size()));
    // The count taken from the list's description must match the total that the pages report.
    EXPECT_EQ(countListRows(db_, peopleList(db_, PeopleTab::debtors)), static_cast<std::int64_t>(fresh.size()));
    const Json people = (*db_.queryFirst("SELECT COUNT(*) AS n FROM users WHERE deleted = 0"))->at("n");
    EXPECT_EQ(countListRows(db_, peopleList(db_, PeopleTab::all)), people.get<std::int64_t>());
  }
  // The kept counts are those built afresh.
  const Json kept = **db_.queryFirst("SELECT people, debtors FROM people_list_counts");
  // The counts were read just before this refill rebuilds them. Any drift gathered over the steps
  // would show as a difference in the comparison that follows.
  for (const std::string& statement : salesSumsRefillStatements()) run(statement);
  EXPECT_EQ(**db_.queryFirst("SELECT people, debtors FROM people_list_counts"), kept);
}

// A page of debtors reads them along their index from the kept count, never
// every debtor: it costs the same whatever the history.
TEST_F(PeoplePagesTest, ADebtorsPageReadsAlongTheirIndex) {
  const SqlList list = peopleList(db_, PeopleTab::debtors);
  // Later pages are read from the list's end in reverse order, so the same index has to serve both
  // directions.
  for (const bool fromTheEnd : {false, true}) {
    std::string sql = "EXPLAIN QUERY PLAN SELECT " + list.select + " FROM " + list.from + " WHERE " + list.where.text +
                      " ORDER BY " + (fromTheEnd ? "debts.user_id DESC" : list.order) + " LIMIT 20";
    auto plan = db_.query(sql, list.where.params);
    ASSERT_TRUE(plan.has_value());
    // The whole plan becomes one text, so a name is found whichever row of the plan mentions it.
    const std::string text = encodeCompact(*plan);
    EXPECT_NE(text.find("person_order_sums_owed"), std::string::npos) << text;
    // SQLite reports a separate sorting step with these words. With such a step, the LIMIT would
    // not help: every debtor would be read and sorted before the first 20 came out.
    EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
  }
  // The total has to come from the kept counts too, since counting the debtors would again grow
  // with their number.
  EXPECT_NE(list.keptTotal.text.find("people_list_counts"), std::string::npos);
}

// Each column searches and sorts as the list's table does over held rows:
// a text contains the typed text, a number equals it, ties keep person order.
TEST_F(PeoplePagesTest, ColumnsSearchAndSortAsTheTableDoes) {
  // The hour is the same for every row, so the stored dates differ by day alone.
  const auto at = [](int day) {
    return Timestamp::fromDateTime(QDateTime(QDate(2024, 1, day), QTime(9, 0), Qt::LocalTime)).toIso();
  };
  insert("users", Json{{"id", 1},
                       {"f_name", "علی"},
                       {"l_name", "رضایی"},
                       {"phone", "0912"},
                       {"order_count", 3},
                       {"last_perches", at(5)},
                       {"status", 1},
                       {"deleted", 0}});
  // Has no last name, order count or last date, which makes this the row for the cases about
  // absent values.
  insert("users", Json{{"id", 2}, {"f_name", "سارا"}, {"phone", "0935"}, {"status", 0}, {"deleted", 0}});
  insert("users", Json{{"id", 3},
                       {"f_name", "Ali"},
                       {"l_name", "Rad"},
                       {"order_count", 12},
                       {"last_perches", at(2)},
                       {"status", 1},
                       {"deleted", 0}});
  insert("users", Json{{"id", 4}, {"f_name", "ali"}, {"order_count", 3}, {"status", 1}, {"deleted", 0}});
  // Shares its name and count with other rows but is deleted, so it would turn up in several cases
  // if the list let deleted people through.
  insert("users", Json{{"id", 5}, {"f_name", "علی"}, {"order_count", 3}, {"status", 1}, {"deleted", 1}});
  // Positions of the columns in the query's search list, which has seven entries. The two
  // positions not named here stay empty.
  enum : int { kName = 1, kPhone = 2, kCount = 3, kLast = 4, kStatus = 5 };
  // Expected ids come in the order of the page. In the ascending name case, "Ali" precedes "ali"
  // because capitals have lower codes, and the Persian names follow the Latin ones. Absent dates
  // rank after every date, so they come last ascending and first descending, and persons 2 and 4
  // stay in that order both ways. "3.0" finds a count of 3 as a number, while "3a" is no number
  // and finds nothing.
  const struct {
    int column;
    const char* search;
    SortOrder order;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {kName, "", SortOrder::none, {1, 2, 3, 4}},
      {kName, "Ali", SortOrder::none, {3}},  // letter case counts
      {kName, "علی ر", SortOrder::none, {1}},
      {kName, " ", SortOrder::inc, {3, 4, 2, 1}},  // the name is "first last", compared by code
      {kPhone, "09", SortOrder::none, {1, 2}},
      {kPhone, "", SortOrder::inc, {3, 4, 1, 2}},  // none is an empty text
      {kCount, "3", SortOrder::none, {1, 4}},
      {kCount, "3.0", SortOrder::none, {1, 4}},
      {kCount, "0", SortOrder::none, {2}},  // none counts 0
      {kCount, "3a", SortOrder::none, {}},
      {kCount, "", SortOrder::inc, {2, 1, 4, 3}},
      {kCount, "", SortOrder::dec, {3, 1, 4, 2}},  // ties keep person order
      {kLast, "", SortOrder::inc, {3, 1, 2, 4}},   // none after every date
      {kLast, "", SortOrder::dec, {2, 4, 1, 3}},
      {kLast, "2024-01-05", SortOrder::none, {1}},
      {kStatus, "0", SortOrder::none, {2}},
      {kStatus, "", SortOrder::dec, {1, 3, 4, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.search);
    ListPageQuery q;
    // One text per column, and an empty one does not filter.
    q.search.assign(7, QString());
    q.search[static_cast<std::size_t>(c.column)] = QString::fromUtf8(c.search);
    if (c.order != SortOrder::none) {
      q.sortColumn = c.column;
      q.sortOrder = c.order;
    }
    auto read = readPeoplePage(db_, PeopleTab::all, q);
    ASSERT_TRUE(read.has_value());
    std::vector<std::int64_t> ids;
    for (const UserModel& p : read->rows) ids.push_back(p.id.value_or(0));
    EXPECT_EQ(ids, c.ids);
    // The total counts the rows that match the search, not the whole table.
    EXPECT_EQ(read->total, static_cast<std::int64_t>(c.ids.size()));
  }
}

TEST(LastOrderText, FromTheDifferenceToNow) {
  const QDateTime now(QDate(2024, 5, 10), QTime(12, 0), Qt::LocalTime);
  // Counts back from now, so a negative number of seconds gives a time ahead of it.
  const auto before = [&](std::int64_t seconds) {
    return Timestamp::localFromMsecs(now.toMSecsSinceEpoch() - seconds * 1000);
  };
  // Parts are cut off, not rounded: 59 seconds is still 0 minutes, and 3 hours, 5 minutes and 59
  // seconds shows 3 hours and 5 minutes. From one day on only days are shown, so 26 hours reads as
  // 1 day.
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
  // Every field has a fixed width and the largest unit comes first, so comparing the texts
  // compares the times.
  EXPECT_EQ(newer, QStringLiteral("2024-01-02 09:00:00.000"));
  EXPECT_LT(older, newer);
  // Someone without an order needs a key that sorts after a real date, not an empty text, which
  // would come first.
  EXPECT_LT(newer, none);
}

TEST(AliasSuggestions, InOrderFromCompanyTitleAndNames) {
  // The full row gives eleven suggestions; without a title the four that contain it drop out,
  // leaving seven. Everything but the bare company needs a last name, so a first name alone
  // suggests nothing. An empty company is not suggested by itself, but its separator still stands
  // before the last name.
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
  // Installed before the ticker exists, so that its timer runs on this clock and the test decides
  // when time passes.
  setAppClock(&clock);
  {
    // The inner block ends the ticker's life while the clock is still installed.
    SecondTicker ticker;
    EXPECT_FALSE(ticker.isRunning());
    // Each object is the receiver of one connection. Qt drops a connection when its receiver is
    // destroyed, so the listeners can be removed by clearing this vector.
    std::vector<std::unique_ptr<QObject>> cells;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) {
      cells.push_back(std::make_unique<QObject>());
      QObject::connect(&ticker, &SecondTicker::ticked, cells.back().get(), [&] { ++ticks; });
    }
    EXPECT_EQ(clock.pendingTimers(), 1u);
    // Stops one millisecond short of the second, so that the next step pins down the exact moment
    // of the tick.
    clock.advance(999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 100);
    clock.advance(2000);
    // Two more seconds reach 100 listeners each, which adds 200 to the first 100.
    EXPECT_EQ(ticks, 300);
    EXPECT_EQ(clock.pendingTimers(), 1u);
    cells.clear();
    // Time moves on by another second before the timer is expected to be gone, so the ticker may
    // stop at its next tick and need not do so at once.
    clock.advance(1000);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_FALSE(ticker.isRunning());
  }
  // The clock is local to this test, so the global pointer to it must be cleared before it goes
  // out of scope.
  setAppClock(nullptr);
}
