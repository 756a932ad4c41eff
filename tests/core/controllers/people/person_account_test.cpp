// A person's account without a window: the sales page's lists and totals
// read from the orders table (orders of last year included), the paid
// amounts of purchases and expenses by the ledger entries they name, settling
// with the default account, and the local days a statement takes.
// TZ=Asia/Tehran (+03:30), set for every test program.
#include <gtest/gtest.h>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_details_view.h"
#include "controllers/orders/order_rows.h"
#include "controllers/people/person_account.h"
#include "controllers/restaurant/ledger_query.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "reports/order_reports.h"
#include "support/temp_paths.h"

using namespace mezalo;

namespace {

// 2024-09-22 12:00 in Tehran: 1403/7/1.
constexpr std::int64_t kNow = 1'726'993'800'000;

// Runs each test on a fresh database, with a clock that stands at kNow and a host object in place
// of a window.
class PersonAccountTest : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  void TearDown() override {
    // Both globals point at members of this fixture, so they are cleared before the members are
    // destroyed.
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  void order(std::int64_t id, std::int64_t person, std::int64_t amount, Json payment, const char* status,
             const std::string& createdAt, int deleted = 0) {
    Json row{{"id", id},
             {"user_id", person},
             {"order_amount", amount},
             {"payment_status", std::move(payment)},
             {"order_status", status},
             {"order_type", "take_away"},
             {"deleted", deleted}};
    // An empty text leaves the field out of the row, which is how a test stores an order without a
    // creation time.
    if (!createdAt.empty()) row["created_at"] = createdAt;
    ASSERT_TRUE(db_.insert("orders", row).has_value());
  }
  // The acceptance's person 15: A to F, A and B of last year; and person 16's own order.
  void storePerson15() {
    order(101, 15, 100000, "paid", "delivered", "2023-05-01T10:00:00.000Z");   // A
    order(102, 15, 50000, "paid", "canceled", "2023-06-01T10:00:00.000Z");     // B
    order(103, 15, 30000, "unpaid", "delivered", "2024-09-20T08:00:00.000Z");  // C
    order(104, 15, 20000, "unpaid", "canceled", "2024-09-21T08:00:00.000Z");   // D
    order(105, 15, 10000, "", "pending", "2024-09-22T08:00:00.000Z");          // E
    order(106, 15, 5000, "unpaid", "pending", "2024-09-22T08:30:00.000Z", 1);  // F, deleted
    order(201, 16, 7000000, "unpaid", "pending", "2024-09-22T08:00:00.000Z");
  }
  // A failed read is reported as a failure and gives an empty list, so the caller can go on
  // comparing.
  std::vector<std::int64_t> listed(std::int64_t person, int filter, int page = 0, int pageSize = 20) {
    std::vector<std::int64_t> ids;
    auto read = readPersonOrders(db_, person, filter, ListPageQuery{{}, -1, SortOrder::none, page, pageSize});
    EXPECT_TRUE(read.has_value());
    if (read)
      for (const auto& o : read->rows) ids.push_back(o.id.value_or(0));
    return ids;
  }
  // The amount arrives as text and is parsed as JSON, so "2500.5" is stored as a fraction and
  // "1000000" as a whole number.
  void entry(std::int64_t id, const char* amount, int deleted = 0) {
    ASSERT_TRUE(db_.insert("financial_cycle",
                           Json{{"id", id}, {"type", 8}, {"amount", Json::parse(amount)}, {"deleted", deleted}})
                    .has_value());
  }
  DbRows requests() { return *db_.query("SELECT * FROM requests ORDER BY id"); }
  // The first star opens the result of the query and the second the row it found, so this is meant
  // for ids a test has stored.
  Json stored(std::int64_t id) { return **db_.queryFirst("SELECT * FROM orders WHERE id = ?", {id}); }

  testing_support::TempPaths paths_;
  // Stands still unless advanced, so "today" is the same day all through a test.
  ManualClock clock_{kNow};
  RecordingUiHost ui_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/account.db")};
};

BankModel account(std::int64_t id, const char* name) {
  BankModel b;
  b.id = id;
  b.name = name;
  b.bank_id = 12;
  return b;
}

}  // namespace

TEST_F(PersonAccountTest, SalesListsAndTotalsComeFromTheWholeHistoryOfThePerson) {
  storePerson15();
  const auto totals = personOrderTotals(db_, 15);
  ASSERT_TRUE(totals.has_value());
  // A and the canceled but paid B; C and E (an empty payment status is no payment); D and F nowhere.
  EXPECT_EQ(totals->paid, Money::whole(150000));
  // The paid total was 100000 of A plus 50000 of B. The debt is 30000 of C plus 10000 of E.
  EXPECT_EQ(totals->debt, Money::whole(40000));

  // The unpaid list holds 103 alone, although the debt also counts 105, whose payment status is
  // empty. An unknown filter such as 7 gives an empty list and does not fall back to all orders.
  const struct {
    int filter;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {account_filter::kUnpaid, {103}},
      {account_filter::kAll, {105, 104, 103, 102, 101}},
      {account_filter::kCanceled, {104, 102}},
      {7, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listed(15, c.filter), c.ids) << "filter " << c.filter;
    // The count is a query of its own, so it is held against the length of the list for the same
    // filter.
    EXPECT_EQ(*countPersonOrders(db_, 15, c.filter), static_cast<std::int64_t>(c.ids.size())) << c.filter;
  }
  // Another person's orders never show, and a person without orders has nothing.
  EXPECT_EQ(listed(16, account_filter::kAll), (std::vector<std::int64_t>{201}));
  EXPECT_EQ(*personOrderTotals(db_, 16), (AccountTotals{Money{}, Money::whole(7000000)}));
  EXPECT_TRUE(listed(99, account_filter::kAll).empty());
  EXPECT_EQ(*personOrderTotals(db_, 99), AccountTotals{});

  // The canceled ones offer no completion.
  auto all = readPersonOrders(db_, 15, account_filter::kAll, {});
  ASSERT_TRUE(all.has_value());
  // The paid and delivered 101 offers none either. That leaves 103, delivered but unpaid, and 105,
  // still pending.
  for (const auto& o : all->rows) EXPECT_EQ(offersCompletion(o), o.id != 102 && o.id != 104 && o.id != 101) << *o.id;
}

TEST_F(PersonAccountTest, SalesPagesSearchAndSortOverThePersonsOrdersOnly) {
  // Order 1000 + i has the amount 1000 * (i + 1), and every third one, starting with the first, is
  // paid. All share one creation time, so the expected newest-first order is that of descending
  // ids.
  for (std::int64_t i = 0; i < 45; ++i)
    order(1000 + i, 15, 1000 * (i + 1), i % 3 == 0 ? "paid" : "unpaid", "pending", "2024-09-20T08:00:00.000Z");
  // Has the same amount as order 1002 of person 15, so a search that forgot the person would find
  // two rows.
  order(5000, 16, 3000, "unpaid", "pending", "2024-09-20T08:00:00.000Z");
  // Newest first, 20 a page; a page beyond the last shows the last.
  EXPECT_EQ(listed(15, account_filter::kAll, 0).front(), 1044);
  // With 45 orders at 20 a page, pages 0 and 1 are full and page 2 holds the five oldest.
  EXPECT_EQ(listed(15, account_filter::kAll, 2), (std::vector<std::int64_t>{1004, 1003, 1002, 1001, 1000}));
  auto beyond = readPersonOrders(db_, 15, account_filter::kAll, ListPageQuery{{}, -1, SortOrder::none, 9, 20});
  ASSERT_TRUE(beyond.has_value());
  // The page asked for was 9. The result names the page really shown, so the caller can correct
  // its own position.
  EXPECT_EQ(beyond->page, 2);
  EXPECT_EQ(beyond->lastPage, 2);

  // The amount column (times the currency factor) finds 3000 of person 15 only.
  ListPageQuery search;
  search.search.assign(kPersonOrderColumns, QString());
  // The typed value is compared with the amount times the factor passed below: 3000 * 10 = 30000.
  search.search[static_cast<int>(PersonOrderColumn::Amount)] = QStringLiteral("30000");
  auto found = readPersonOrders(db_, 15, account_filter::kAll, search, 10);
  ASSERT_TRUE(found.has_value());
  // One hit also shows that the number must be equal. Order 1029 comes to 300000, which contains
  // the typed digits but must not match.
  ASSERT_EQ(found->rows.size(), 1u);
  EXPECT_EQ(found->rows[0].id, 1002);
  // Sorted by amount, ascending.
  ListPageQuery sorted{{}, static_cast<int>(PersonOrderColumn::Amount), SortOrder::inc, 0, 3};
  auto cheapest = readPersonOrders(db_, 15, account_filter::kUnpaid, sorted);
  ASSERT_TRUE(cheapest.has_value());
  std::vector<std::int64_t> ids;
  for (const auto& o : cheapest->rows) ids.push_back(*o.id);
  // Orders 1000 and 1003 are cheaper than some of these but paid, so the unpaid filter leaves them
  // out before the page of three is cut.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1001, 1002, 1004}));
}

TEST_F(PersonAccountTest, PaidAmountsSumTheNamedEntriesOnceEach) {
  entry(12, "2500.5");
  entry(13, "1000000");
  entry(14, "700", 1);  // deleted
  LedgerQuery ledger(db_);
  // Absent, empty and blank lists all come to zero. Naming entry 12 twice counts it once, and the
  // deleted 14 and the unknown 99 add nothing and cause no error.
  const struct {
    std::optional<std::string> ids;
    Money paid;
  } cases[] = {
      {std::nullopt, Money{}},
      {"", Money{}},
      {"[]", Money{}},
      {"[ ]", Money{}},
      {"[12, 13]", *Money::parse("1002500.5")},
      {"[12,12]", *Money::parse("2500.5")},
      {"[12,14]", *Money::parse("2500.5")},
      {"[99]", Money{}},
  };
  std::vector<std::optional<std::string>> texts;
  for (const auto& c : cases) texts.push_back(c.ids);
  // All the texts go in with one call, and the answers come back one per text in the same order,
  // which the loop below depends on.
  auto paid = paidAmounts(ledger, texts);
  ASSERT_TRUE(paid.has_value());
  ASSERT_EQ(paid->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ((*paid)[i], cases[i].paid) << cases[i].ids.value_or("(absent)");
}

TEST_F(PersonAccountTest, APurchasePaidInFullOrBeyondIsNotOwed) {
  const struct {
    const char* what;
    std::int64_t due;
    const char* paid;
    bool unpaidListed;
  } cases[] = {
      {"unpaid", 1200000, "0", true},
      {"paid in part", 1200000, "200000.25", true},
      {"paid exactly", 1200000, "1200000", false},
      {"paid beyond", 1200000, "1500000", false},
  };
  // Kept in step: index i in both lists belongs to the same purchase.
  std::vector<Money> due, paid;
  for (const auto& c : cases) {
    // Exactly paid is already settled: 1200000 against 1200000 is not listed, while 200000.25 paid
    // leaves a rest and is.
    EXPECT_EQ(listedUnderFilter(Money::whole(c.due), *Money::parse(c.paid), account_filter::kUnpaid), c.unpaidListed)
        << c.what;
    EXPECT_TRUE(listedUnderFilter(Money::whole(c.due), *Money::parse(c.paid), account_filter::kAll)) << c.what;
    // The totals checked after the loop add up as 0 + 200000.25 + 1200000 + 1500000 = 2900000.25
    // paid and 1200000 + 999999.75 = 2199999.75 owed. The 300000 paid beyond the last purchase
    // does not lower what the others owe.
    due.push_back(Money::whole(c.due));
    paid.push_back(*Money::parse(c.paid));
  }
  // Paid: every paid amount, the one beyond its total whole; owed: what the first two still owe.
  EXPECT_EQ(bookTotals(due, paid), (AccountTotals{*Money::parse("2900000.25"), *Money::parse("2199999.75")}));
}

TEST_F(PersonAccountTest, PurchasesAndExpensesOfThePersonAreReadBySeller) {
  // Id 3 is stored before id 1, so the expected result shows that the list is sorted by id and not
  // by insertion. Row 2 belongs to another seller and row 4 is deleted.
  for (const Json& row : {Json{{"id", 3}, {"seller_id", 15}, {"total_price", 900}, {"deleted", 0}},
                          Json{{"id", 1}, {"seller_id", 15}, {"total_price", 500}, {"deleted", 0}},
                          Json{{"id", 2}, {"seller_id", 16}, {"total_price", 500}, {"deleted", 0}},
                          Json{{"id", 4}, {"seller_id", 15}, {"total_price", 500}, {"deleted", 1}}})
    ASSERT_TRUE(db_.insert("inventory", row).has_value());
  ASSERT_TRUE(db_.insert("vendor_expenses", Json{{"id", 8}, {"seller_id", 15}, {"amount", 40}, {"deleted", 0}}));
  ASSERT_TRUE(db_.insert("vendor_expenses", Json{{"id", 9}, {"seller_id", 17}, {"amount", 40}, {"deleted", 0}}));
  auto purchases = personPurchases(db_, 15);
  ASSERT_TRUE(purchases.has_value());
  ASSERT_EQ(purchases->size(), 2u);
  EXPECT_EQ((*purchases)[0].id, 1);
  EXPECT_EQ((*purchases)[1].id, 3);
  auto expenses = personExpenses(db_, 15);
  ASSERT_TRUE(expenses.has_value());
  ASSERT_EQ(expenses->size(), 1u);
  EXPECT_EQ((*expenses)[0].id, 8);
}

TEST_F(PersonAccountTest, SettlingPaysEachListedOrderWithTheDefaultAccountAndNeverACanceledOne) {
  storePerson15();
  // Works on the same database as the checks, so what it writes can be read back directly.
  OrderController orders(db_);
  ASSERT_TRUE(orders.init().has_value());

  // No default account: nothing changes.
  auto none = settlePersonOrders(orders, db_, 15, account_filter::kAll, std::nullopt);
  EXPECT_EQ(none.outcome, SettleResult::Outcome::NoAccount);
  EXPECT_EQ(none.error, noDefaultAccountText());
  // Each settled order leaves a row in this table, so an empty one shows that nothing was queued.
  EXPECT_TRUE(requests().empty());
  // Under "لغو شده" only canceled orders are listed: none is settled.
  auto canceled = settlePersonOrders(orders, db_, 15, account_filter::kCanceled, account(4, "بانک ملت"));
  EXPECT_TRUE(canceled.ok());
  // Finding nothing to settle is a success with zero changes, not an error.
  EXPECT_EQ(canceled.changed, 0);
  EXPECT_TRUE(requests().empty());

  // Under "همه": E, then C, in listed order (newest first).
  auto all = settlePersonOrders(orders, db_, 15, account_filter::kAll, account(4, "بانک ملت"));
  ASSERT_TRUE(all.ok()) << all.error.toStdString();
  // Five orders are listed. 101 is paid already and 102 and 104 are canceled, which leaves 105 and
  // 103.
  EXPECT_EQ(all.changed, 2);
  const DbRows queued = requests();
  ASSERT_EQ(queued.size(), 2u);
  const std::int64_t expected[] = {105, 103};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(queued[i]["name"], "order_status_update");
    // The request keeps its body as JSON text holding an array, and the order's update is the
    // first element.
    const Json body = Json::parse(queued[i]["data"].get<std::string>())[0];
    EXPECT_EQ(body["status"], "delivered");
    EXPECT_EQ(body["order_id"], expected[i]);
    // No payment line: the service books the amount into the default account.
    EXPECT_EQ(body["cycle_ids"], "null");
    EXPECT_FALSE(body.contains("remaining")) << body.dump();
    // The stored order changes along with the queued request, so the page shows the settled state
    // without waiting for an answer.
    EXPECT_EQ(stored(expected[i])["order_status"], "delivered");
    EXPECT_EQ(stored(expected[i])["payment_status"], "paid");
  }
  // B and D as they were; the debt is gone.
  EXPECT_EQ(stored(102)["order_status"], "canceled");
  EXPECT_EQ(stored(104)["payment_status"], "unpaid");
  // The 40000 owed by C and E has moved over to the 150000 paid before, which gives 190000.
  EXPECT_EQ(*personOrderTotals(db_, 15), (AccountTotals{Money::whole(190000), Money{}}));
  EXPECT_TRUE(listed(15, account_filter::kUnpaid).empty());
}

TEST_F(PersonAccountTest, AStatementTakesTheLocalDaysOfTheRangeBothIncluded) {
  // 1403/7/1 is 2024-09-22 (Tehran +03:30).
  const JalaliDate day1{1403, 7, 1};
  const JalaliDate day2{1403, 7, 2};
  // A time ending in Z is UTC and moves by 3:30 before its day is taken, so 21:00 becomes 00:30 of
  // the next day. A time without a zone is already local and keeps its date.
  const struct {
    const char* created;
    JalaliDate day;
  } cases[] = {
      {"2024-09-21T21:00:00Z", day1},           // 00:30 local
      {"2024-09-21T20:29:59Z", {1403, 6, 31}},  // 23:59:59 local, the day before
      {"2024-09-22T23:59:00.000", day1},        // local 23:59
      {"2024-09-23T00:00:00.000", day2},        // local midnight
  };
  for (const auto& c : cases) {
    const QDate day = statementDayOf(Timestamp::parse(c.created));
    EXPECT_EQ(toJalali(day), c.day) << c.created;
  }
  // Without a creation time: today.
  EXPECT_EQ(toJalali(statementDayOf(std::nullopt)), day1);
  // Both ends are included, so a range from a day to itself holds that one day.
  EXPECT_TRUE(inStatementRange(fromJalali(day1), day1, day1));
  EXPECT_FALSE(inStatementRange(fromJalali(day1), day2, day1));  // from after to

  order(1, 15, 1000, "unpaid", "pending", "2024-09-22T23:59:00.000");
  order(2, 15, 2000, "unpaid", "pending", "2024-09-23T00:00:00.000");
  // Dated the 21st in UTC but 00:30 on the 22nd in Tehran, so it belongs to day1.
  order(3, 15, 3000, "unpaid", "pending", "2024-09-21T21:00:00Z");
  // Without a creation time the order falls on the clock's today, which is day1.
  order(4, 15, 4000, "unpaid", "pending", "");  // not confirmed yet: today
  order(5, 15, 5000, "paid", "pending", "2024-09-22T10:00:00.000");
  auto ids = [&](int filter, JalaliDate from, JalaliDate to) {
    std::vector<std::int64_t> out;
    auto read = personOrdersOnDays(db_, 15, filter, from, to);
    EXPECT_TRUE(read.has_value());
    if (read)
      for (const auto& o : *read) out.push_back(*o.id);
    return out;
  };
  // Order 5 is paid and missing here; order 2 was made at local midnight and belongs to day2.
  EXPECT_EQ(ids(account_filter::kUnpaid, day1, day1), (std::vector<std::int64_t>{4, 3, 1}));
  // The order is by descending id, not by time of day: order 1 was made at 23:59, later than order
  // 5 at 10:00, and still comes last.
  EXPECT_EQ(ids(account_filter::kAll, day1, day1), (std::vector<std::int64_t>{5, 4, 3, 1}));
  EXPECT_EQ(ids(account_filter::kAll, day2, day2), (std::vector<std::int64_t>{2}));
  // A range whose start lies after its end gives an empty list, and the read itself still
  // succeeds.
  EXPECT_TRUE(ids(account_filter::kAll, day2, day1).empty());
}
