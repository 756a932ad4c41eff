// The people's payments and receipts lists and the turnover grid without a
// window: which entries each list takes and in which column their amounts
// stand, the searches and sorts in SQL against the values the rows show, the
// edit steps (the form type a row opens with and the selections it makes),
// the deletion body, and the grid's rows beside the account's turnover.
// Run with TZ=Asia/Tehran.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <variant>

#include "api/user_repo.h"
#include "controllers/money/user_cycles.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace user_cycles_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

// 2024-09-21 10:00 in Tehran: 1403/6/31.
const std::int64_t kNow = QDateTime(QDate(2024, 9, 21), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

class CurrencyScope {
public:
  explicit CurrencyScope(Currency c) { PriceHelper::setCurrency(c); }
  ~CurrencyScope() { PriceHelper::setCurrency(Currency::toman); }
};

std::vector<std::int64_t> idsOf(const std::vector<UserCycleRow>& rows) {
  std::vector<std::int64_t> out;
  for (const auto& r : rows) out.push_back(r.entry.id.value_or(0));
  return out;
}

class UserCyclesTest : public RestaurantFixture {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    if (HasFatalFailure()) return;
    account(4, 0, "ملت مرکزی");
    account(5, 1, "صندوق اصلی");
    insert("users", Json{{"id", 15}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    insert("users", Json{{"id", 16}, {"f_name", "مینا"}, {"l_name", "کریمی"}, {"deleted", 0}});
    insert("cheques", Json{{"id", 9}, {"type", 1}, {"deleted", 0}});   // issued
    insert("cheques", Json{{"id", 11}, {"type", 2}, {"deleted", 0}});  // received
    // The lists' entries: a payment, a receipt, a transfer between accounts
    // (type 1 without a person), the movements of an issued and a received
    // cheque, and ones of neither list.
    entry(Json{{"id", 101},
               {"type", 1},
               {"user_id", 15},
               {"bank_id", 4},
               {"amount", 1250000.5},
               {"description", "پرداخت اجاره"},
               {"reference_number", "R-77"},
               {"date", "2024-04-29T00:00:00.000"}});
    entry(Json{{"id", 102}, {"type", 2}, {"user_id", 16}, {"bank_id", 5}, {"amount", 70000.0}});
    entry(Json{{"id", 103}, {"type", 1}, {"bank_id", 4}, {"to_bank_id", 5}, {"amount", 10.0}});
    entry(Json{{"id", 104}, {"type", 6}, {"user_id", 15}, {"bank_id", 4}, {"cheque_id", 9}, {"amount", -300.25}});
    entry(Json{{"id", 105}, {"type", 6}, {"bank_id", nullptr}, {"cheque_id", 11}, {"amount", 4000.0}});
    entry(Json{{"id", 106}, {"type", 6}, {"user_id", 15}, {"cheque_id", 99}, {"amount", 1.0}});  // no such cheque
    entry(Json{{"id", 107}, {"type", 3}, {"user_id", 15}, {"bank_id", 4}, {"amount", 2.0}});     // a fee
    entry(Json{{"id", 108}, {"type", 2}, {"user_id", 16}, {"bank_id", 77}, {"amount", 3.0}});    // account not loaded
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(c().money().getCheques().has_value());
    ASSERT_TRUE(c().money().getFinancialCycles().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
  }
  void TearDown() override {
    RestaurantFixture::TearDown();
    setAppClock(nullptr);
  }
  void account(std::int64_t id, std::int64_t kind, const char* name) {
    insert("banks", Json{{"id", id}, {"type", kind}, {"name", name}, {"balance", 0.0}, {"deleted", 0}});
  }
  void entry(Json row) {
    row["deleted"] = 0;
    insert("financial_cycle", row);
  }
  std::vector<UserCycleRow> rows(bool receipts, const ListPageQuery& q = {}) {
    auto page = userCyclePage(c().money(), receipts, q);
    EXPECT_TRUE(page.has_value());
    return page ? page->rows : std::vector<UserCycleRow>{};
  }

  ManualClock clock_{kNow};
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
};

// Each list takes its own side's entries with a person and every cheque
// movement; both show the amount under debit and 0 under credit.
TEST_F(UserCyclesTest, EachListTakesItsSideAndEveryMovementWithTheAmountInDebit) {
  CurrencyScope rial(Currency::rial);
  const auto payments = rows(false);
  const auto receipts = rows(true);
  // The transfer and the fee are in neither list; every cheque movement in
  // both, with or without a person, its cheque stored or not; 108 (a receipt
  // whose account is not loaded) still lists.
  EXPECT_EQ(idsOf(payments), (std::vector<std::int64_t>{101, 104, 105, 106}));
  EXPECT_EQ(idsOf(receipts), (std::vector<std::int64_t>{102, 104, 105, 106, 108}));

  const UserCycleRow& paid = payments[0];
  EXPECT_EQ(paid.date, QStringLiteral(" 1403/2/10"));
  EXPECT_EQ(paid.dateValue, QStringLiteral("2024-04-29 00:00:00.000"));
  EXPECT_EQ(paid.description, QStringLiteral("پرداخت اجاره"));
  EXPECT_EQ(paid.debit, QStringLiteral("12,500,005 ریال"));
  EXPECT_EQ(paid.credit, QStringLiteral("0 ریال"));
  EXPECT_EQ(paid.debitValue, *Money::parse("12500005"));
  EXPECT_EQ(paid.creditValue, Money());
  EXPECT_EQ(paid.reference, QStringLiteral("R-77"));
  // A movement, whatever its sign or its cheque's kind: debit, in both lists.
  for (const auto* list : {&payments, &receipts}) {
    const auto movement = std::find_if(list->begin(), list->end(), [](const UserCycleRow& r) {
      return r.entry.id == std::optional<std::int64_t>(104);
    });
    ASSERT_NE(movement, list->end());
    EXPECT_EQ(movement->debit, leftToRightRun(QStringLiteral("-3,003")) + QStringLiteral(" ریال"));
    EXPECT_EQ(movement->debitValue, *Money::parse("-3002.5"));
    EXPECT_EQ(movement->credit, QStringLiteral("0 ریال"));
    EXPECT_EQ(movement->creditValue, Money());
  }

  // A receipt's amount stands in debit too, 0 in credit; without a date:
  // today, searched as "null".
  const UserCycleRow& got = receipts[0];
  EXPECT_EQ(got.debit, QStringLiteral("700,000 ریال"));
  EXPECT_EQ(got.credit, QStringLiteral("0 ریال"));
  EXPECT_EQ(got.debitValue, Money::whole(700000));
  EXPECT_EQ(got.creditValue, Money());
  EXPECT_EQ(got.date, QStringLiteral(" 1403/6/31"));
  EXPECT_EQ(got.dateValue, QStringLiteral("null"));
  EXPECT_EQ(got.description, QString());
  EXPECT_EQ(got.reference, QStringLiteral("ندارد"));
  EXPECT_EQ(receipts[2].debit, QStringLiteral("40,000 ریال"));
  EXPECT_EQ(receipts[2].credit, QStringLiteral("0 ریال"));

  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(rows(true)[0].debit, QStringLiteral("70,000 تومان"));
  EXPECT_EQ(rows(true)[0].credit, QStringLiteral("0 تومان"));

  // A deleted entry leaves both lists.
  execute("UPDATE financial_cycle SET deleted = 1 WHERE id = 104");
  EXPECT_EQ(idsOf(rows(false)), (std::vector<std::int64_t>{101, 105, 106}));
  EXPECT_EQ(idsOf(rows(true)), (std::vector<std::int64_t>{102, 105, 106, 108}));
}

// Searches and sorts run in SQL with the data table's rules over the values
// the rows show (a text contains the typed text, a number equals it, ties
// keep the list's order), on either list.
TEST_F(UserCyclesTest, SearchesAndSortsInSqlAsTheTableDoesOverItsRows) {
  CurrencyScope rial(Currency::rial);
  const char* dates[] = {"2024-03-20T21:00:00.000Z", "2024-04-01T08:30:00.000", nullptr};
  for (int i = 0; i < 30; ++i) {
    Json row{{"id", 200 + i},
             {"type", i % 2 ? 2 : 1},
             {"user_id", 15},
             {"bank_id", 4},
             {"amount", 1000.0 * (i % 5) + 0.5},
             {"description", i % 3 ? "خرید نان" : "Rent"}};
    if (const char* d = dates[i % 3]) row["date"] = d;
    if (i % 5) row["reference_number"] = "R" + std::to_string(i % 3);
    entry(row);
  }
  using Value = std::variant<QString, Money>;
  const std::function<Value(const UserCycleRow&)> values[] = {
      [](const UserCycleRow& r) { return r.dateValue; },  [](const UserCycleRow& r) { return r.description; },
      [](const UserCycleRow& r) { return r.debitValue; }, [](const UserCycleRow& r) { return r.creditValue; },
      [](const UserCycleRow& r) { return r.reference; },
  };
  struct Search {
    int column;
    QString text;
  };
  const Search searches[] = {{0, "2024-04-01"}, {0, "null"}, {1, "نان"}, {1, "rent"}, {2, "10005"},
                             {3, "20005"},      {3, "0"},    {2, "0"},   {4, "R2"},   {4, "ندارد"}};
  ListPageQuery all;
  all.pageSize = 1000;
  for (bool receipts : {false, true}) {
    const auto held = rows(receipts, all);
    ASSERT_GE(held.size(), 15u);
    for (const Search& k : searches) {
      ListPageQuery q = all;
      q.search.assign(6, QString());
      q.search[static_cast<std::size_t>(k.column)] = k.text;
      std::vector<UserCycleRow> expected;
      for (const auto& r : held) {
        const Value v = values[k.column](r);
        const bool match = std::holds_alternative<QString>(v)
                               ? std::get<QString>(v).contains(k.text, Qt::CaseSensitive)
                               : parseSearchMoney(k.text) == std::optional<Money>(std::get<Money>(v));
        if (match) expected.push_back(r);
      }
      EXPECT_EQ(idsOf(rows(receipts, q)), idsOf(expected))
          << receipts << " " << k.column << " " << k.text.toStdString();
    }
    for (int column = 0; column < 5; ++column) {
      for (SortOrder order : {SortOrder::inc, SortOrder::dec}) {
        ListPageQuery q = all;
        q.sortColumn = column;
        q.sortOrder = order;
        auto expected = held;
        std::stable_sort(expected.begin(), expected.end(), [&](const UserCycleRow& a, const UserCycleRow& b) {
          return order == SortOrder::inc ? values[column](a) < values[column](b)
                                         : values[column](b) < values[column](a);
        });
        EXPECT_EQ(idsOf(rows(receipts, q)), idsOf(expected)) << receipts << " " << column << " " << order.index();
      }
    }
  }
  // Pages of twenty.
  ListPageQuery second;
  second.page = 1;
  const auto page = userCyclePage(c().money(), false, second);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->total, 19);  // 101, the three movements and 15 payments
  EXPECT_EQ(page->lastPage, 0);
  EXPECT_EQ(page->page, 0);
}

TEST_F(UserCyclesTest, EditOpensTheFormOfTheEntrysKindWithItsSelections) {
  struct Case {
    std::int64_t entry;
    int formType;
    std::optional<std::int64_t> person;
    std::optional<std::int64_t> account;
  };
  // A payment, a receipt, the movements of an issued and of a received
  // cheque (never an account payment or receipt), a transfer.
  const Case cases[] = {{101, 0, 15, 4},
                        {102, 1, 16, 5},
                        {104, 3, 15, 4},
                        {105, 4, std::nullopt, std::nullopt},
                        {103, 0, std::nullopt, 4}};
  for (const Case& k : cases) {
    c().money().setBank(0, 5);  // chosen on another screen
    c().money().setBank(1, 4);
    users_.setItem(users_.getUserById(16));
    const auto target = selectUserCycleForEdit(c().money(), users_, k.entry);
    ASSERT_TRUE(target) << k.entry;
    EXPECT_EQ(target->formType, k.formType) << k.entry;
    EXPECT_EQ(target->entryId, k.entry);
    EXPECT_EQ(c().money().selectedCycle()->id, k.entry);
    EXPECT_EQ(users_.selectedUser() ? users_.selectedUser()->id : std::nullopt, k.person) << k.entry;
    EXPECT_EQ(c().money().selectedBank() ? c().money().selectedBank()->id : std::nullopt, k.account) << k.entry;
    EXPECT_EQ(c().money().selectedToBank()->id, 4);  // the destination is not the form's
  }

  // Nothing opens and nothing is selected for a movement whose cheque is not
  // stored, a fee, an account that is not loaded, an entry not stored.
  for (std::int64_t id : {106, 107, 108, 999}) {
    c().money().setCycle(101);
    c().money().setBank(0, 5);
    users_.setItem(users_.getUserById(16));
    EXPECT_EQ(selectUserCycleForEdit(c().money(), users_, id), std::nullopt) << id;
    EXPECT_EQ(c().money().selectedCycle()->id, 101) << id;
    EXPECT_EQ(c().money().selectedBank()->id, 5) << id;
    EXPECT_EQ(users_.selectedUser()->id, 16) << id;
  }
  EXPECT_EQ(userCycleDeletionBody(101).dump(), R"({"id":"101"})");
}

// The grid's rows are the account's turnover: a transfer out in debit, one in
// (its destination entry) once in credit, type 5 left out, newest first, the
// amounts with the currency symbol between blanks.
TEST_F(UserCyclesTest, TurnoverGridRowsAreTheAccountsTurnover) {
  CurrencyScope rial(Currency::rial);
  account(7, 0, "ملی");
  ASSERT_TRUE(c().money().getBanks().has_value());
  // 4 to 7, 100,000: the source entry on 4, the destination entry on 7.
  entry(Json{{"id", 301},
             {"type", 1},
             {"bank_id", 4},
             {"to_bank_id", 7},
             {"amount", 100000.0},
             {"balance", 1900000.5},
             {"date", "2024-05-01T10:00:00.000"}});
  entry(Json{{"id", 302}, {"type", 2}, {"bank_id", 7}, {"to_bank_id", 4}, {"relation_id", 301}, {"amount", 100000.0}});
  // 7 to 4, 50,000.
  entry(Json{{"id", 303}, {"type", 1}, {"bank_id", 7}, {"to_bank_id", 4}, {"amount", 50000.0}});
  entry(Json{{"id", 304},
             {"type", 2},
             {"bank_id", 4},
             {"to_bank_id", 7},
             {"relation_id", 303},
             {"amount", 50000.0},
             {"balance", 1950000.5},
             {"reference_number", "T-9"}});
  entry(Json{{"id", 305}, {"type", 5}, {"bank_id", 4}, {"amount", 9.0}});

  const DataGridRows grid = turnoverGridRows(c().money(), 4);
  QStringList keys, titles;
  for (const auto& col : grid.columns) {
    keys << col.key;
    titles << col.title;
  }
  EXPECT_EQ(keys, (QStringList{"date", "description", "debit", "credit", "money", "number", "action"}));
  EXPECT_EQ(titles, (QStringList{"تاریخ", "شرح", "بدهکار", "بستانکار", "تراز", "ارجاع", "عملیات"}));
  EXPECT_EQ(grid.columns[6].kind, DataGridColumn::Kind::actions);
  ASSERT_EQ(grid.columns[6].actions.size(), 2u);
  EXPECT_EQ(grid.columns[6].actions[0].label, QStringLiteral("ویرایش"));
  EXPECT_EQ(grid.columns[6].actions[1].label, QStringLiteral("پاک کردن"));

  // Of account 4, newest first: 304, 301 and the fixture's fee, cheque
  // movement, transfer and payment.
  EXPECT_EQ(grid.keys, (std::vector<std::int64_t>{304, 301, 107, 104, 103, 101}));
  const auto text = [&](const char* key, std::size_t row) {
    return grid.texts[static_cast<std::size_t>(keys.indexOf(QString::fromUtf8(key)))][row];
  };
  EXPECT_EQ(text("credit", 0), QStringLiteral("500,000 ریال "));
  EXPECT_EQ(text("debit", 0), QStringLiteral("0 ریال "));
  EXPECT_EQ(text("money", 0), QStringLiteral("19,500,005 ریال "));
  EXPECT_EQ(text("number", 0), QStringLiteral("T-9"));
  EXPECT_EQ(text("date", 0), QString());
  EXPECT_EQ(text("debit", 1), QStringLiteral("1,000,000 ریال "));
  EXPECT_EQ(text("credit", 1), QStringLiteral("0 ریال "));
  EXPECT_EQ(text("date", 1), QStringLiteral("1403/2/12"));
  EXPECT_EQ(text("number", 1), QStringLiteral("ندارد"));

  // The same places and amounts as the account's turnover page.
  const auto turnover = turnoverPage(c().money(), 4, {});
  ASSERT_TRUE(turnover.has_value());
  ASSERT_EQ(turnover->rows.size(), grid.keys.size());
  for (std::size_t r = 0; r < grid.keys.size(); ++r) {
    const TurnoverRow& t = turnover->rows[r];
    EXPECT_EQ(t.entry.id, grid.keys[r]);
    EXPECT_EQ(text("debit", r).startsWith(QStringLiteral("0 ")), !t.place.debit || t.amountValue == Money()) << r;
    EXPECT_EQ(text("credit", r).startsWith(QStringLiteral("0 ")), !t.place.credit || t.amountValue == Money()) << r;
    EXPECT_EQ(text("money", r).trimmed(), t.balance) << r;
  }
  // Filters read the amounts as numbers: more than 600,000 keeps the transfer out.
  EXPECT_TRUE(passesFilter(grid.values[2], 1, {FilterOperator::greaterThan, QStringLiteral("600000")}));
  EXPECT_FALSE(passesFilter(grid.values[3], 1, {FilterOperator::greaterThan, QStringLiteral("0")}));

  // No id, an account without entries: the columns and no row.
  const DataGridRows none = turnoverGridRows(c().money(), 0);
  EXPECT_EQ(none.columns.size(), 7u);
  EXPECT_TRUE(none.keys.empty());
}

TEST_F(UserCyclesTest, TurnoverGridHoldsOnlyTheNewestEntries) {
  for (int i = 0; i < kTurnoverGridLimit + 5; ++i)
    entry(Json{{"id", 1000 + i}, {"type", 0}, {"bank_id", 5}, {"amount", 1.0}});
  const DataGridRows grid = turnoverGridRows(c().money(), 5);
  ASSERT_EQ(grid.keys.size(), static_cast<std::size_t>(kTurnoverGridLimit));
  EXPECT_EQ(grid.keys.front(), 1000 + kTurnoverGridLimit + 4);
  EXPECT_EQ(grid.keys.back(), 1005);
}

}  // namespace user_cycles_test
