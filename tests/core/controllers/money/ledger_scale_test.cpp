// Four years of books: with 200,000 ledger entries (and many cheques,
// expenses, stock purchases and sent messages) stored, the restaurant's
// start-up and the first page of every money screen read a handful of rows,
// never a whole table: counted by the rows the database hands out.
#include <gtest/gtest.h>

#include "api/user_repo.h"
#include "controllers/accounts/accounts.h"
#include "controllers/cheques/cheques.h"
#include "controllers/money/payment_parts_context.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"

namespace ledger_scale_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

constexpr std::int64_t kEntries = 200'000;
constexpr std::int64_t kOthers = 20'000;

class LedgerScaleTest : public RestaurantFixture {
protected:
  void SetUp() override {
    RestaurantFixture::SetUp();
    if (HasFatalFailure()) return;
    insert("restaurants", Json{{"id", 7}, {"name", "کافه"}, {"default_bank", 1}});
    for (std::int64_t id : {1, 2, 3})
      insert("banks", Json{{"id", id}, {"type", id - 1}, {"name", "حساب"}, {"balance", 1250000.5}, {"deleted", 0}});
    // The rows are made by SQLite itself: four years of entries, one in
    // four a transfer, with people, cheques and dates.
    const auto fill = [this](const std::string& count, const std::string& insertSelect) {
      execute(
          ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count + ") " + insertSelect)
              .c_str());
    };
    fill(std::to_string(kEntries),
         "INSERT INTO financial_cycle (id, type, bank_id, to_bank_id, user_id, cheque_id, amount, balance, date, "
         "deleted) SELECT i, i % 7, 1 + i % 3, CASE WHEN i % 4 = 1 THEN 2 END, CASE WHEN i % 4 > 1 THEN i % 900 END, "
         "CASE WHEN i % 10 = 6 THEN i % 20000 END, i * 1000.0 + 0.25, i * 10.0, "
         "strftime('%Y-%m-%dT%H:%M:%fZ', '2021-03-21', '+' || (i * 10) || ' minutes'), 0 FROM n");
    const std::string others = std::to_string(kOthers);
    fill(others,
         "INSERT INTO cheques (id, type, rest_id, status, amount, number, date, deleted) SELECT i, 1 + i % 2, 1, "
         "i % 2, i * 100.0, 'C' || i, strftime('%Y-%m-%dT%H:%M:%fZ', '2021-03-21', '+' || i || ' hours'), 0 FROM n");
    fill(
        others,
        "INSERT INTO vendor_expenses (id, rest_id, type, expense_type, amount, date, deleted) SELECT i, 1, i % 10 = 0, "
        "1, 350000, strftime('%Y-%m-%dT%H:%M:%fZ', '2021-03-21', '+' || (i * 2) || ' hours'), 0 FROM n");
    fill(others,
         "INSERT INTO inventory (id, rest_id, item_id, seller_id, amount, unit_price, total_price, total_discount, "
         "date, deleted) SELECT i, 1, 1 + i % 60, 800 + i % 25, 2.5, 40000 + i, 100000, 0, "
         "strftime('%Y-%m-%dT%H:%M:%fZ', '2021-03-21', '+' || (i * 2) || ' hours'), 0 FROM n");
    fill(others, "INSERT INTO smses (id, message) SELECT i, 'تولدت مبارک ' || i FROM n");
  }

  // The rows the database handed out while `work` ran.
  template <class F>
  std::uint64_t rowsReadBy(F&& work) {
    const std::uint64_t before = db_.rowsRead();
    work();
    return db_.rowsRead() - before;
  }

  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
};

TEST_F(LedgerScaleTest, StartUpAndTheFirstPageOfEachMoneyScreenReadAFewRows) {
  ASSERT_EQ(*db_.queryFirst("SELECT COUNT(*) AS n FROM financial_cycle"), (Json{{"n", kEntries}}));
  auto& money = c().money();

  EXPECT_LT(rowsReadBy([&] { ASSERT_TRUE(c().init()); }), 100u) << "start-up reads no book";
  ASSERT_EQ(money.banks().size(), 3u);
  EXPECT_EQ(money.defaultBank()->id, 1);

  ListPageQuery first;
  // An account's turnover: the page, the cheques it names, and its count.
  std::optional<LedgerRowsPage<TurnoverRow>> turnover;
  EXPECT_LE(rowsReadBy([&] { turnover = *turnoverPage(money, 1, first); }), 41u);
  ASSERT_EQ(turnover->rows.size(), 20u);
  EXPECT_EQ(turnover->total, 57'142) << "every third entry is the account's, type 5 left out";
  EXPECT_EQ(turnover->rows.front().entry.id, 199'998) << "newest first";
  // A search and a sort over the whole turnover still hand out one page.
  ListPageQuery searched;
  searched.search = {QString(), QString(), QString(), QString(), QString(), QStringLiteral("ندارد")};
  searched.sortColumn = static_cast<int>(TurnoverColumn::Debit);
  searched.sortOrder = SortOrder::dec;
  EXPECT_LE(rowsReadBy([&] { turnover = *turnoverPage(money, 1, searched); }), 41u);
  EXPECT_EQ(turnover->rows.front().entry.id, 199'998);

  std::optional<LedgerRowsPage<TransferRow>> transfers;
  ListPageQuery lastPage;
  lastPage.page = 100'000;
  EXPECT_LE(rowsReadBy([&] { transfers = *transferPage(money, lastPage); }), 21u);
  EXPECT_EQ(transfers->total, 14'286);
  EXPECT_EQ(transfers->page, transfers->lastPage);

  std::optional<ChequeRowsPage> cheques;
  EXPECT_LE(rowsReadBy([&] { cheques = *chequePage(money, 1, first); }), 21u);
  EXPECT_EQ(cheques->total, kOthers / 2);
  std::optional<SmsPage> messages;
  EXPECT_LE(rowsReadBy([&] { messages = *c().club().smsPage(first); }), 21u);
  EXPECT_EQ(messages->total, kOthers);

  // The people's lists, a person's entries summed, a month of the ledger.
  EXPECT_LE(
      rowsReadBy([&] { EXPECT_EQ(money.ledger().page(LedgerFilter::peopleList(true), first)->entries.size(), 20u); }),
      21u);
  std::optional<LedgerTotals> person;
  LedgerFilter ofPerson;
  ofPerson.person = 18;
  EXPECT_EQ(rowsReadBy([&] { person = *money.ledger().totals(ofPerson); }), 1u);
  EXPECT_EQ(person->count, 223);
  EXPECT_EQ(person->amount.text(), "22281714055.75") << "the sum of quarters comes out whole to the quarter";
  LedgerFilter january;
  january.types = {1};
  january.from = QDateTime(QDate(2022, 1, 1), QTime(0, 0));
  january.to = QDateTime(QDate(2022, 2, 1), QTime(0, 0));
  EXPECT_EQ(rowsReadBy([&] { EXPECT_GT(*money.ledger().count(january), 0); }), 1u);

  // The edits' look-ups and the documents' reads by id and period.
  ControllerPaymentPartsContext context(money, users_);
  EXPECT_EQ(rowsReadBy([&] { EXPECT_TRUE(context.ledgerEntry(123'456).has_value()); }), 1u);
  EXPECT_LE(rowsReadBy([&] { (void)context.feeEntryOf(123'456); }), 1u);
  EXPECT_EQ(rowsReadBy([&] { EXPECT_GT(c().stock().getLastItemPrice(7), Money::whole(40'000)); }), 1u);
  std::vector<VendorExpenseModel> month;
  EXPECT_LT(rowsReadBy([&] { month = *money.expenseQuery().forReport(QDate(2022, 1, 1), QDate(2022, 1, 31)); }),
            3'000u);
  EXPECT_GT(month.size(), 300u);
}

}  // namespace ledger_scale_test
