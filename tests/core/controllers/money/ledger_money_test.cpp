// Sums over the ledger are exact: amounts are read as decimal text into whole
// millionths and added as integers, in SQL and in the documents alike.
#include <gtest/gtest.h>

#include "controllers/accounts/accounts.h"
#include "controllers/cheques/cheques.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "util/price_helper.h"

namespace ledger_money_test {

using namespace mezalo;
using restaurant_test::RestaurantFixture;

constexpr std::int64_t kEntries = 10'000;

class LedgerMoneyTest : public RestaurantFixture {
protected:
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    RestaurantFixture::TearDown();
  }
};

// Ten thousand fees of a few rials each (fractions of a toman, the stored
// unit) and a payment of 1,500,000 tomans each: summed as whole millionths
// the total is exact to the last fraction of a rial.
TEST_F(LedgerMoneyTest, TheSumOfTenThousandFractionalFeesIsExact) {
  insert("banks", Json{{"id", 1}, {"type", 0}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO financial_cycle (id, type, bank_id, amount, balance, date, deleted) "
      "SELECT i, 3, 1, CASE i % 3 WHEN 0 THEN 0.1 WHEN 1 THEN 0.7 ELSE 1.35 END, 0, "
      "strftime('%Y-%m-%dT%H:%M:%fZ', '2024-03-20', '+' || i || ' minutes'), 0 FROM n");
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO financial_cycle (id, type, bank_id, amount, balance, date, deleted) "
      "SELECT 100000 + i, 1, 1, 1500000.0, 0, "
      "strftime('%Y-%m-%dT%H:%M:%fZ', '2024-03-20', '+' || i || ' minutes'), 0 FROM n");
  // 3,333 fees of 0.1, 3,334 of 0.7 and 3,333 of 1.35 tomans.
  const Money fees = *Money::parse("0.1") * 3333 + *Money::parse("0.7") * 3334 + *Money::parse("1.35") * 3333;
  ASSERT_EQ(fees.text(), "7166.65");

  const LedgerQuery& ledger = c().money().ledger();
  LedgerFilter feeEntries;
  feeEntries.types = {3};
  const auto feeTotals = ledger.totals(feeEntries);
  ASSERT_TRUE(feeTotals) << feeTotals.error().message.toStdString();
  EXPECT_EQ(feeTotals->count, kEntries);
  EXPECT_EQ(feeTotals->amount, fees);
  const auto all = ledger.totals(LedgerFilter::ofAccount(1));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->amount, fees + Money::whole(1'500'000) * kEntries);
  EXPECT_EQ(all->amount.text(), "15000007166.65");
  PriceHelper::setCurrency(Currency::rial);
  EXPECT_EQ(PriceHelper::getPrice(feeTotals->amount), QStringLiteral("71,667 ریال"));
}

// The money columns of the lists search and sort by the exact amount as
// shown: a rial search for a fee of 12.5 rials finds it.
TEST_F(LedgerMoneyTest, AMoneyColumnSearchesTheExactShownAmount) {
  insert("banks", Json{{"id", 1}, {"type", 0}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
  for (const auto& [id, amount] : std::vector<std::pair<int, double>>{{1, 1.25}, {2, 1500000.0}, {3, 0.1}})
    insert("financial_cycle", Json{{"id", id},
                                   {"type", 2},
                                   {"bank_id", 1},
                                   {"amount", amount},
                                   {"balance", 0.0},
                                   {"date", "2024-03-20T10:00:00.000Z"},
                                   {"deleted", 0}});
  PriceHelper::setCurrency(Currency::rial);
  const auto search = [&](const char* text) {
    ListPageQuery q;
    q.search = {QString(), QString(), QString(), QString::fromUtf8(text)};  // the credit column
    auto page = turnoverPage(c().money(), 1, q);
    EXPECT_TRUE(page);
    std::vector<std::int64_t> ids;
    if (page)
      for (const auto& row : page->rows) ids.push_back(row.entry.id.value_or(0));
    return ids;
  };
  EXPECT_EQ(search("12.5"), std::vector<std::int64_t>{1});
  EXPECT_EQ(search("15000000"), std::vector<std::int64_t>{2});
  EXPECT_EQ(search("۱"), std::vector<std::int64_t>{3});  // Persian digits read as digits
  EXPECT_TRUE(search("12,5").empty());

  ListPageQuery sorted;
  sorted.sortColumn = 3;
  sorted.sortOrder = SortOrder::inc;
  auto page = turnoverPage(c().money(), 1, sorted);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->rows.size(), 3u);
  EXPECT_EQ(page->rows[0].entry.id, 3);
  EXPECT_EQ(page->rows[2].entry.id, 2);
  EXPECT_EQ(page->rows[0].amountValue, Money::whole(1));
}

}  // namespace ledger_money_test
