/*
 * Checks how one order's amount is divided among several payers, either by amounts typed for each
 * or by the units each one chooses. Short row tables are turned into order lines, and these, with
 * the order and the offered accounts, make the BillSplit under test. The order amount is first
 * spread over the units by weight, and each unit's amount is then spread over the payers who chose
 * it, both in whole units without loss. While a unit is chosen, typed amounts are ignored; they
 * count again once the last choice is gone. Sending needs a payer, nothing remaining and an
 * offered account for each payer.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "controllers/orders/bill_split.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

// An add-on without a quantity adds nothing to the weight: in the line of three below, 1000 × 2
// counts and the 500 does not.
struct AddOnRow {
  std::int64_t price;
  std::optional<std::int64_t> quantity;
};

// The discount is per unit, not per line. A null name leaves the line without product details, and
// the default order id matches that of makeOrder, so a row belongs to the order unless it says
// otherwise.
struct LineRow {
  const char* name;
  std::int64_t price;
  std::int64_t quantity;
  std::int64_t discount = 0;
  std::vector<AddOnRow> addOns = {};
  std::int64_t orderId = 70;
};

OrderDetailModel makeLine(const LineRow& row, std::int64_t id) {
  OrderDetailModel l;
  l.id = id;
  l.order_id = row.orderId;
  l.price = Money::whole(row.price);
  l.quantity = row.quantity;
  // Zero leaves the optional field unset, as with the add-ons below, so plain rows also exercise
  // lines that lack these values.
  if (row.discount) l.discount_on_food = Money::whole(row.discount);
  if (!row.addOns.empty()) {
    std::vector<AddOns> addOns;
    for (const AddOnRow& a : row.addOns) {
      AddOns addOn;
      addOn.price = Money::whole(a.price);
      addOn.quantity = a.quantity;
      addOns.push_back(addOn);
    }
    l.add_ons = addOns;
  }
  if (row.name) {
    Product p;
    p.name = row.name;
    l.food_details = p;
  }
  return l;
}

// Id 0 stands for an order that has no id of its own; the last test relies on it.
OrderModel makeOrder(std::int64_t amount, std::int64_t id = 70) {
  OrderModel o;
  o.id = id;
  o.orderAmount = Money::whole(amount);
  return o;
}

// The optional bank ends up as the payer's bankNameId in text form, "7" for account 4, and stays
// empty for account 5.
BankModel account(std::int64_t id, std::int64_t type, const char* name, std::optional<std::int64_t> bank = {}) {
  BankModel b;
  b.id = id;
  b.type = type;
  b.name = name;
  b.bank_id = bank;
  return b;
}

// Account 6 is left out on purpose: tests use it as one that a payer may hold but that is not
// offered.
std::vector<BankModel> offeredAccounts() { return {account(4, 0, "ملت مرکزی", 7), account(5, 1, "صندوق سالن")}; }

// Lines get the ids 1, 2, 3 in row order. Unless a test passes something else, the default account
// is 4, which is also among the offered ones.
BillSplit split(std::int64_t amount, const std::vector<LineRow>& rows,
                std::optional<BankModel> defaultAccount = account(4, 0, "ملت مرکزی", 7)) {
  std::vector<OrderDetailModel> lines;
  std::int64_t id = 0;
  for (const LineRow& r : rows) lines.push_back(makeLine(r, ++id));
  return BillSplit(makeOrder(amount), lines, offeredAccounts(), defaultAccount);
}

// The counter's example: A 12000 × 2, B 6000 with one add-on of 1000; a
// discount of 2500, 9 % tax and 5000 of service charge give 36065.
BillSplit counterOrder() { return split(36065, {{"A", 12000, 2}, {"B", 6000, 1, 0, {{1000, 1}}}}); }

std::vector<std::int64_t> shares(const BillSplit& s) {
  std::vector<std::int64_t> out;
  for (const SpendModel& p : s.payers()) out.push_back(p.amount.wholeUnits());
  return out;
}

// The display currency is global state, so it is put back after each test; otherwise the rial test
// would change the texts expected by the others.
class BillSplitTest : public ::testing::Test {
protected:
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }
};

// Each part is first rounded down, then the missing units go one by one to the largest fractions.
// For 36065 over 12000, 12000 and 7000 the exact parts are 13960.65, 13960.65 and 8143.71. Rounded
// down they add up to 36063, so the third part gets one unit and the first, winning the tie, gets
// the other.
TEST(SplitByWeights, PartsAddUpAndTheRestGoesToTheLargestFractions) {
  struct Case {
    const char* name;
    std::int64_t total;
    std::vector<std::int64_t> weights;
    std::vector<std::int64_t> expected;
  };
  // In the last case a plain product such as 9e12 × 3e9 = 2.7e22 would exceed a 64-bit integer, so
  // the division has to be done without that overflow.
  const Case cases[] = {
      {"the counter's units", 36065, {12000, 12000, 7000}, {13961, 13960, 8144}},
      {"ties to the earlier", 10, {1, 1, 1}, {4, 3, 3}},
      {"larger fraction first", 100, {1, 2}, {33, 67}},
      {"every weight 0: equal parts", 10, {0, 0, 0}, {4, 3, 3}},
      {"a negative weight counts as 0", 10, {-5, 5}, {0, 10}},
      {"a negative total", -10, {1, 1, 1}, {-4, -3, -3}},
      {"nothing to split", 0, {3, 4}, {0, 0}},
      {"no weights", 7, {}, {}},
      {"no overflow on large amounts",
       9'000'000'000'000,
       {1'000'000'000, 3'000'000'000},
       {2'250'000'000'000, 6'750'000'000'000}},
  };
  // Lets the table hold plain integers while the comparison is made on exact Money values.
  const auto whole = [](const std::vector<std::int64_t>& units) {
    std::vector<Money> out;
    for (std::int64_t u : units) out.push_back(Money::whole(u));
    return out;
  };
  for (const Case& c : cases) {
    const auto parts = splitByWeights(Money::whole(c.total), whole(c.weights));
    EXPECT_EQ(parts, whole(c.expected)) << c.name;
    // Without weights there are no parts, so the total of 7 has nowhere to go and the sum can't
    // match.
    if (!c.weights.empty()) {
      EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), Money()), Money::whole(c.total)) << c.name;
    }
  }
  // The total's fraction is cut; the weights' fractions count.
  EXPECT_EQ(splitByWeights(*Money::parse("10.9"), whole({1, 1})), whole({5, 5}));
  // Weights of 0.5 and 1.5 give 1 and 3. Cut to whole numbers they would be 0 and 1, and the
  // second part would take all 4.
  EXPECT_EQ(splitByWeights(Money::whole(4), std::vector{*Money::parse("0.5"), *Money::parse("1.5")}), whole({1, 3}));
}

// A line gives one unit per copy. Its weight is the price less the unit discount plus an even
// share of the line's add-ons, and the order amount is then divided by these weights, so tax,
// service charge and order discount spread in proportion.
TEST_F(BillSplitTest, UnitsAreTheLinesCopiesWeighedAndSpreadOverTheOrderAmount) {
  struct Case {
    const char* name;
    std::int64_t amount;
    std::vector<LineRow> lines;
    std::vector<const char*> names;
    std::vector<std::int64_t> weights;
    std::vector<std::int64_t> amounts;
  };
  // For the line of three, the add-ons come to 2000, divided as 667, 667 and 666 on top of 10000.
  // For D, 5000 less 1000 gives 4000 per copy. The free items all weigh 0, so 100 is shared
  // equally as 34, 33 and 33.
  const Case cases[] = {
      {"the counter's order",
       36065,
       {{"A", 12000, 2}, {"B", 6000, 1, 0, {{1000, 1}}}},
       {"A", "A", "B"},
       {12000, 12000, 7000},
       {13961, 13960, 8144}},
      {"add-ons of a line of three divided evenly, the odd one first",
       32000,
       {{"C", 10000, 3, 0, {{1000, 2}, {500, std::nullopt}}}},
       {"C", "C", "C"},
       {10667, 10667, 10666},
       {10667, 10667, 10666}},
      {"the discount per unit comes off its weight only",
       10000,
       {{"D", 5000, 2, 1000}, {"E", 2000, 1}},
       {"D", "D", "E"},
       {4000, 4000, 2000},
       {4000, 4000, 2000}},
      {"free items and a service charge: equal parts",
       100,
       {{"F", 0, 2}, {nullptr, 0, 1}},
       {"F", "F", ""},
       {0, 0, 0},
       {34, 33, 33}},
      {"detached lines, empty lines and another order's lines are no units",
       5000,
       {{"G", 5000, 1}, {"H", 3000, -1}, {"I", 3000, 0}, {"J", 3000, 1, 0, {}, 71}},
       {"G"},
       {5000},
       {5000}},
  };
  for (const Case& c : cases) {
    const BillSplit s = split(c.amount, c.lines);
    // Must be fatal: the loop below indexes the expected lists by unit number.
    ASSERT_EQ(s.unitCount(), c.names.size()) << c.name;
    std::int64_t sum = 0;
    for (std::size_t u = 0; u < s.unitCount(); ++u) {
      EXPECT_EQ(s.unitName(u), QString::fromUtf8(c.names[u])) << c.name << " unit " << u;
      EXPECT_EQ(s.units()[u].weight.wholeUnits(), c.weights[u]) << c.name << " unit " << u;
      EXPECT_EQ(s.units()[u].amount.wholeUnits(), c.amounts[u]) << c.name << " unit " << u;
      sum += s.units()[u].amount.wholeUnits();
    }
    // Whatever the rounding, the units together make up the order amount exactly.
    EXPECT_EQ(sum, c.amount) << c.name;
  }
}

// A unit's amount is divided equally among its choosers. B's 8144 shared by two is 4072 each, so
// the payers owe 13961 + 4072 = 18033 and 13960 + 4072 = 18032. A1 shared by three gives 4654,
// 4654 and 4653.
TEST_F(BillSplitTest, SharesByChosenUnits) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::size_t>> choices;  // per payer
    std::vector<std::int64_t> shares;
    std::int64_t remaining;
  };
  const Case cases[] = {
      {"every unit chosen, B shared", {{0, 2}, {1, 2}}, {18033, 18032}, 0},
      {"B chosen by nobody", {{0}, {1}}, {13961, 13960}, 8144},
      {"one payer takes all", {{2, 1, 0}}, {36065}, 0},
      {"A1 by three payers: ties to the earlier", {{0}, {0}, {0, 1, 2}}, {4654, 4654, 4653 + 13960 + 8144}, 0},
      {"a payer without units while others have some", {{0, 1, 2}, {}}, {36065, 0}, 0},
  };
  for (const Case& c : cases) {
    BillSplit s = counterOrder();
    // All payers exist before the first choice. The first one starts with the whole amount, which
    // the choices then replace; a payer without units ends at 0.
    for (std::size_t p = 0; p < c.choices.size(); ++p) s.addPayer();
    for (std::size_t p = 0; p < c.choices.size(); ++p)
      for (std::size_t u : c.choices[p]) ASSERT_TRUE(s.chooseUnit(p, u)) << c.name;
    EXPECT_FALSE(s.canEdit()) << c.name;
    EXPECT_EQ(shares(s), c.shares) << c.name;
    EXPECT_EQ(s.remaining().wholeUnits(), c.remaining) << c.name;
    // A unit that nobody chose stays in the remaining amount and blocks sending, with the same
    // notice as a typed shortfall.
    EXPECT_EQ(s.canSend(), c.remaining == 0) << c.name;
    EXPECT_EQ(s.sendRefusal(), c.remaining == 0 ? std::nullopt : std::optional(BillSplit::remainingNotice())) << c.name;
  }
}

TEST_F(BillSplitTest, UnitListsCountTheChoosersAndKeepEachPayersCopies) {
  BillSplit s = counterOrder();
  for (int i = 0; i < 3; ++i) s.addPayer();
  ASSERT_TRUE(s.chooseUnit(0, 0));
  ASSERT_TRUE(s.chooseUnit(0, 2));
  ASSERT_TRUE(s.chooseUnit(1, 1));
  ASSERT_TRUE(s.chooseUnit(1, 2));
  EXPECT_FALSE(s.chooseUnit(1, 2));  // once per payer
  // Three payers and three units exist, so payer 5 and unit 9 are out of range. Such calls return
  // false and change nothing, as the counts below confirm.
  EXPECT_FALSE(s.chooseUnit(5, 0));
  EXPECT_FALSE(s.chooseUnit(0, 9));

  // The third payer is offered all three, A twice, with their counts.
  EXPECT_EQ(s.offeredUnits(2), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(s.unitLabel(0), QStringLiteral("A (انتخاب شده با 1 نفر)"));
  EXPECT_EQ(s.unitLabel(1), QStringLiteral("A (انتخاب شده با 1 نفر)"));
  EXPECT_EQ(s.unitLabel(2), QStringLiteral("B (انتخاب شده با 2 نفر)"));
  // A payer is not offered units it already has, but still sees those taken by others: unit 1
  // belongs to payer 1 and can be shared.
  EXPECT_EQ(s.offeredUnits(0), (std::vector<std::size_t>{1}));

  // The chosen units are the payer's orderUnits, and never part of its map.
  ASSERT_EQ(s.payer(1).orderUnits.size(), 2u);
  EXPECT_EQ(s.payer(1).orderUnits[1].food_details->name, "B");
  // The second argument is the unit's number in the order, not its position in the payer's list.
  // Removing unit 1 leaves B, which moves to the front of orderUnits.
  s.unchooseUnit(1, 1);
  EXPECT_EQ(s.chosenUnits(1), (std::vector<std::size_t>{2}));
  ASSERT_EQ(s.payer(1).orderUnits.size(), 1u);
  EXPECT_EQ(s.payer(1).orderUnits[0].food_details->name, "B");
  // Unit 1 has no chooser left, so its full 13960 is open again.
  EXPECT_EQ(s.remaining().wholeUnits(), 13960);

  const Json maps = s.payersMap();
  ASSERT_EQ(maps.size(), 3u);
  // Comparing the dumped text pins key order and value types as well: the bank name id is text,
  // the amount has a decimal point, and unset values are written as null instead of being dropped.
  // The amount is 13961 plus half of B, 4072.
  EXPECT_EQ(maps[0].dump(),
            R"({"type":0,"bankId":4,"bankName":"ملت مرکزی","bankNameId":"7","amount":18033.0,"fee":null,)"
            R"("referenceNumber":null})");
}

// Follows the remaining amount while payers are added and amounts typed: 36065 less 12500 leaves
// 23565, which the second payer then covers.
TEST_F(BillSplitTest, TypedAmounts) {
  BillSplit s = counterOrder();
  EXPECT_TRUE(s.canEdit());
  EXPECT_EQ(s.remainingText(), QStringLiteral("36,065 تومان"));
  EXPECT_EQ(s.sendRefusal(), BillSplit::noPayerNotice());

  // The first payer takes the whole amount and the default account; the next 0.
  s.addPayer();
  EXPECT_EQ(s.payer(0).amount.wholeUnits(), 36065);
  EXPECT_EQ(s.payer(0).bankId, 4);
  EXPECT_EQ(s.payer(0).bankName, "ملت مرکزی");
  EXPECT_EQ(s.payer(0).bankNameId, "7");
  EXPECT_EQ(s.amountText(0), QStringLiteral("36,065"));
  EXPECT_EQ(s.remaining().wholeUnits(), 0);
  EXPECT_FALSE(s.sendRefusal());
  s.addPayer();
  // A new payer gets what is still open, and the first one already took it all.
  EXPECT_EQ(s.payer(1).amount.wholeUnits(), 0);

  s.typeAmount(0, QStringLiteral("12,500"));
  EXPECT_EQ(s.payer(0).amount.wholeUnits(), 12500);
  EXPECT_EQ(s.amountText(0), QStringLiteral("12,500"));
  EXPECT_EQ(s.remaining().wholeUnits(), 23565);
  EXPECT_EQ(s.sendRefusal(), BillSplit::remainingNotice());
  // Text without group separators is read the same way as "12,500".
  s.typeAmount(1, QStringLiteral("23565"));
  EXPECT_EQ(s.remaining().wholeUnits(), 0);
  EXPECT_TRUE(s.canSend());

  // Overpaid: refused, not sent with a negative rest.
  s.typeAmount(1, QStringLiteral("40,000"));
  // 36065 − 12500 − 40000 = −16435. The negative rest is kept visible here, but sending needs
  // exactly 0.
  EXPECT_EQ(s.remaining().wholeUnits(), -16435);
  EXPECT_FALSE(s.canSend());
  EXPECT_EQ(s.sendRefusal(), BillSplit::remainingNotice());

  // Unreadable or empty text is 0; the field keeps what was typed.
  s.typeAmount(1, QString());
  EXPECT_EQ(s.payer(1).amount.wholeUnits(), 0);
  EXPECT_EQ(s.amountText(1), QString());

  // A payer added when nothing remains gets 0, never a negative amount.
  s.typeAmount(1, QStringLiteral("40000"));
  s.addPayer();
  // The rest is −16435 again at this point, so the new payer's amount is held at 0.
  EXPECT_EQ(s.payer(2).amount.wholeUnits(), 0);
}

// Rial shows ten times the stored amount: 36065 reads as 360,650, and typed text is divided by ten
// on its way back.
TEST_F(BillSplitTest, TypedAmountsInRialComeBackAsStoredAmounts) {
  PriceHelper::setCurrency(Currency::rial);
  BillSplit s = counterOrder();
  s.addPayer();
  // Typing 0 gives back the whole amount the first payer started with, so the remaining text shows
  // the full order.
  s.typeAmount(0, QStringLiteral("0"));
  EXPECT_EQ(s.remainingText(), QStringLiteral("360,650 ریال"));
  s.typeAmount(0, QStringLiteral("360,650"));
  EXPECT_EQ(s.payer(0).amount.wholeUnits(), 36065);
  EXPECT_EQ(s.remaining().wholeUnits(), 0);
  EXPECT_EQ(s.amountText(0), QStringLiteral("360,650"));
  // A payer added now shows its stored amount in the display currency.
  s.typeAmount(0, QStringLiteral("300,000"));
  s.addPayer();
  // 300,000 rial is 30000 stored, which leaves 6065 for the new payer, shown as 60,650.
  EXPECT_EQ(s.payer(1).amount.wholeUnits(), 6065);
  EXPECT_EQ(s.amountText(1), QStringLiteral("60,650"));
}

TEST_F(BillSplitTest, PayersComeAndGoWithTheirOwnAmountsAccountsAndUnits) {
  BillSplit s = counterOrder();
  for (int i = 0; i < 3; ++i) s.addPayer();
  s.typeAmount(0, QStringLiteral("10000"));
  s.typeAmount(1, QStringLiteral("20000"));
  s.typeAmount(2, QStringLiteral("6065"));
  s.setAccount(2, account(5, 1, "صندوق سالن"));
  // Removing the middle payer moves the third one to index 1, and its amount, account and typed
  // text must move along.
  s.removePayer(1);
  ASSERT_EQ(s.payerCount(), 2u);
  EXPECT_EQ(s.payer(0).amount.wholeUnits(), 10000);
  EXPECT_EQ(s.payer(0).bankId, 4);
  EXPECT_EQ(s.payer(1).amount.wholeUnits(), 6065);
  EXPECT_EQ(s.payer(1).bankId, 5);
  EXPECT_EQ(s.payer(1).bankNameId, std::nullopt);
  // The text comes back as it was typed, without a separator, so it was carried over and not
  // formatted anew.
  EXPECT_EQ(s.amountText(1), QStringLiteral("6065"));

  // Units chosen while there were several payers stay when the others go;
  // the amounts stay computed from units.
  ASSERT_TRUE(s.chooseUnit(0, 0));
  ASSERT_TRUE(s.chooseUnit(1, 1));
  EXPECT_FALSE(s.canEdit());
  s.typeAmount(0, QStringLiteral("5"));  // ignored while units are chosen
  EXPECT_EQ(shares(s), (std::vector<std::int64_t>{13961, 13960}));
  // With units chosen, the field shows the computed share in grouped form and not the ignored "5".
  EXPECT_EQ(s.amountText(0), QStringLiteral("13,961"));
  s.removeLastPayer();
  EXPECT_FALSE(s.canEdit());
  EXPECT_EQ(shares(s), (std::vector<std::int64_t>{13961}));
  // The removed payer's unit goes back to the rest together with B, so only the first payer's
  // 13961 is covered.
  EXPECT_EQ(s.remaining().wholeUnits(), 36065 - 13961);
  // A payer added in the units mode starts at its share, 0.
  s.addPayer();
  EXPECT_EQ(s.payer(1).amount.wholeUnits(), 0);

  // The last unit taken off: typed amounts again, each payer keeping its amount.
  s.unchooseUnit(0, 0);
  EXPECT_TRUE(s.canEdit());
  // Leaving the units mode turns the last computed shares into typed amounts; payer 0 keeps 13961
  // although its unit is gone.
  EXPECT_EQ(shares(s), (std::vector<std::int64_t>{13961, 0}));
  // 22,104 is 36065 − 13961, the part left open by payer 0.
  s.typeAmount(1, QStringLiteral("22,104"));
  EXPECT_EQ(s.remaining().wholeUnits(), 0);
  s.removeLastPayer();
  s.removeLastPayer();
  s.removeLastPayer();  // none left: nothing happens
  EXPECT_EQ(s.payerCount(), 0u);
}

TEST_F(BillSplitTest, EveryPayerNeedsAnOfferedAccountOfItsOwn) {
  BillSplit s = counterOrder();
  s.addPayer();
  s.addPayer();
  s.setAccount(1, account(5, 1, "صندوق سالن"));
  EXPECT_EQ(s.payer(0).bankId, 4);  // payer 1's pick leaves payer 0's account
  // The amounts are 36065 and 0, so nothing remains and the account is the only thing that can
  // refuse from here on.
  EXPECT_FALSE(s.sendRefusal());
  // Clearing drops the name along with the id, so no stale name stays beside an empty account.
  s.clearAccount(0);
  EXPECT_EQ(s.payer(0).bankId, std::nullopt);
  EXPECT_EQ(s.payer(0).bankName, std::nullopt);
  EXPECT_EQ(s.sendRefusal(), BillSplit::accountNotice());
  // An account no longer offered (deleted, or a petty-cash fund) is refused too.
  s.setAccount(0, account(6, 2, "تنخواه آشپزخانه"));
  EXPECT_EQ(s.sendRefusal(), BillSplit::accountNotice());
  // The check uses the list as it is at that moment: payer 0 still holds account 6, and offering
  // it is enough to lift the refusal.
  s.setAccounts({account(4, 0, "ملت مرکزی", 7), account(5, 1, "صندوق سالن"), account(6, 2, "تنخواه")});
  EXPECT_FALSE(s.sendRefusal());

  // A default account that is not offered is not given to a new payer.
  BillSplit other = split(1000, {{"A", 1000, 1}}, account(6, 2, "تنخواه آشپزخانه"));
  other.addPayer();
  EXPECT_EQ(other.payer(0).bankId, std::nullopt);
  EXPECT_EQ(other.sendRefusal(), BillSplit::accountNotice());
  // Having no default account at all gives the same result as a default that is not offered: the
  // payer starts without one.
  BillSplit none = split(1000, {{"A", 1000, 1}}, std::nullopt);
  none.addPayer();
  EXPECT_EQ(none.payer(0).bankId, std::nullopt);

  // An order without an id of its own is never completed from here.
  BillSplit noId(makeOrder(1000, 0), {}, offeredAccounts(), std::nullopt);
  noId.addPayer();
  noId.setAccount(0, account(5, 1, "صندوق سالن"));
  // Payer, amount and account are all in order here, which leaves the order id of 0 as the reason
  // for the refusal.
  EXPECT_EQ(noId.sendRefusal(), BillSplit::noOrderNotice());
}

}  // namespace
