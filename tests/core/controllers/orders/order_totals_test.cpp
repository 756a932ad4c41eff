/*
 * Checks the arithmetic and the texts of the totals panel that calculateTotals builds from cart
 * lines, an input and the previous panel. Tables of cases feed it carts with line, typed,
 * percentage and club discounts, tax, service charge and payment, then compare the formatted
 * fields and the amounts behind them. The previous panel matters where a text must survive: a
 * discount being typed, or the other fields once the cart is empty. Formatting depends on a global
 * currency, so the test that switches it must switch it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controllers/orders/order_totals.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

// The total is price times count before any discount; the discount stays beside it as an amount
// per unit or a percentage, according to the type.
SelectedFood cartLine(std::int64_t price, std::int64_t count, std::int64_t discount = 0, const char* type = "amount") {
  SelectedFood l;
  l.id = 1;
  l.price = Money::whole(price);
  l.count = count;
  l.total = Money::whole(price * count);
  l.discount = Money::whole(discount);
  l.discount_type = type;
  return l;
}

// An add-on is an ordinary line with both option marks set, so it should add to the subtotal like
// any other.
SelectedFood addOnCartLine(std::int64_t price, std::int64_t count) {
  SelectedFood l = cartLine(price, count, 0, "percent");
  l.isOption = l.options = 1;
  return l;
}

CrmWalletModel clubDiscount(std::int64_t type, std::optional<double> amount) {
  CrmWalletModel w;
  w.id = 1;
  w.type = type;
  w.amount = amount ? Money::fromJson(Json(*amount)) : std::nullopt;  // read as the service's number is
  return w;
}

// Fields a case expects; nullptr leaves a field unchecked.
struct FieldTexts {
  // The order of these fields is relied on: the first case fills them by position, and designated
  // initializers must follow it too.
  const char* subtotal = nullptr;
  const char* discount = nullptr;
  const char* club = nullptr;
  const char* tax = nullptr;
  const char* payable = nullptr;
  const char* paid = nullptr;
  const char* remaining = nullptr;
  const char* applied = nullptr;  // "": none shown
};

// Compares just the texts a case names, but checks for every case that the rounding field stays
// empty.
void expectFieldTexts(const TotalsPanel& p, const FieldTexts& s) {
  const std::pair<const char*, const QString*> fields[] = {
      {s.subtotal, &p.subtotal},   {s.discount, &p.discount},
      {s.club, &p.club},           {s.tax, &p.tax},
      {s.payable, &p.payable},     {s.paid, &p.paid},
      {s.remaining, &p.remaining}, {s.applied, &p.appliedDiscount}};
  for (const auto& [want, got] : fields) {
    if (want) {
      EXPECT_EQ(*got, QString::fromUtf8(want));
    }
  }
  EXPECT_TRUE(p.rounding.isEmpty()) << "the rounding field is never written";
}

}  // namespace

// Payable is subtotal minus discount plus tax plus service charge minus club, and remaining is
// paid minus payable, so it is negative while money is owed. For the service charge case, 10,000 +
// 1,500 = 11,500 and 150,000 - 11,500 = 138,500.
TEST(OrderTotals, CartsGiveTheFieldTextsOfThePanel) {
  // Two at 10,000 less 10 percent: 20,000 - 2,000 = 18,000, tax at 9 percent 1,620, payable
  // 19,620. With 3,000 typed, the line's 2,000 is dropped and the tax is 9 percent of 17,000, or
  // 1,530.
  const std::vector<SelectedFood> percentLine{cartLine(10000, 2, 10, "percent")};
  // Chosen for its halves: 10 percent is 1234.5, which the order discount rounds up to 1,235 but
  // the club discount cuts to 1,234.
  const std::vector<SelectedFood> subtotal12345{cartLine(12345, 1)};
  // Tax is taken before the club discount: 9 percent of 12,345 is cut to 1,111, and 12,345 + 1,111
  // - 1,234 = 12,222.
  const CrmWalletModel tenPercent = clubDiscount(0, 10.0);
  // TotalsInput takes the club discount by pointer, so these must outlive the cases.
  const CrmWalletModel fixed2500 = clubDiscount(1, 2500.75);
  // Above the service charge of 2,000, so that payable would drop below zero without its floor;
  // the 500 below leaves 1,500.
  const CrmWalletModel fixed3000 = clubDiscount(1, 3000.0);
  const CrmWalletModel fixed500 = clubDiscount(1, 500.0);
  const struct Case {
    const char* name;
    std::vector<SelectedFood> lines;
    TotalsInput in;
    FieldTexts shown;
    // In whole units, after the cap: 150 percent of 12,345 counts as 12,345. The tax is then 0
    // even with a service charge, which is not taxed.
    std::int64_t discount;  // the discount counted
  } cases[] = {
      {"percent line discount",
       percentLine,
       {.taxRate = 9},
       {"20,000", "2,000", "0", "1,620", "19,620", "0", "-19,620"},
       2000},
      // An amount discount is per unit.
      {"amount discount times count", {cartLine(4000, 3, 500)}, {}, {.discount = "1,500", .payable = "10,500"}, 1500},
      {"typed amount replaces line discounts",
       percentLine,
       {.discount = Money::whole(3000), .taxRate = 9, .typedDiscount = true},
       {.discount = "3,000", .tax = "1,530", .payable = "18,530"},
       3000},
      {"percent mode 10, half rounds up",
       subtotal12345,
       {.discount = Money::whole(10), .percentMode = true, .keepDiscountText = true},
       {.payable = "11,110"},
       1235},
      {"percent mode 15",
       subtotal12345,
       {.discount = Money::whole(15), .percentMode = true, .keepDiscountText = true},
       {},
       1852},
      {"percent mode above 100: payable is service minus club",
       subtotal12345,
       {.discount = Money::whole(150),
        .serviceCharge = Money::whole(2000),
        .taxRate = 9,
        .club = &fixed500,
        .percentMode = true,
        .clubOn = true},
       {.tax = "0", .payable = "1,500", .applied = "12,345"},
       12345},
      {"percent mode above 100, club above service: payable 0",
       subtotal12345,
       {.discount = Money::whole(150),
        .serviceCharge = Money::whole(2000),
        .club = &fixed3000,
        .percentMode = true,
        .clubOn = true},
       {.payable = "0"},
       12345},
      {"tax cut toward zero", {cartLine(1111, 1)}, {.taxRate = 9}, {.tax = "99"}, 0},
      {"club percentage does not lower the tax",
       subtotal12345,
       {.taxRate = 9, .club = &tenPercent, .clubOn = true},
       {.club = "1,234", .tax = "1,111", .payable = "12,222"},
       0},
      {"fixed club amount cut", subtotal12345, {.club = &fixed2500, .clubOn = true}, {.club = "2,500"}, 0},
      {"club chosen but switched off", subtotal12345, {.club = &fixed2500}, {.club = "0", .payable = "12,345"}, 0},
      {"club on without a chosen discount", subtotal12345, {.clubOn = true}, {.club = "0"}, 0},
      // A discount above the subtotal applies as the subtotal (no negative
      // tax); the field keeps what was typed, the applied one beside it.
      {"typed discount above the subtotal",
       {cartLine(3000, 1)},
       {.discount = Money::whole(5000), .taxRate = 9, .typedDiscount = true},
       {.discount = "5,000", .tax = "0", .payable = "0", .applied = "3,000"},
       3000},
      {"negative typed discount counts as none",
       {cartLine(3000, 1)},
       {.discount = Money::whole(-500), .typedDiscount = true},
       {.discount = "-500", .payable = "3,000", .applied = "0"},
       0},
      {"add-on line counts in the subtotal",
       {cartLine(10000, 2), addOnCartLine(1000, 1)},
       {},
       {.subtotal = "21,000"},
       0},
      {"service charge and paid",
       {cartLine(10000, 1)},
       {.serviceCharge = Money::whole(1500), .paid = Money::whole(150000)},
       {.payable = "11,500", .paid = "150,000", .remaining = "138,500"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from an empty panel, so a case that keeps the discount text has no text to keep.
    const TotalsResult r = calculateTotals(c.lines, c.in, TotalsPanel{});
    expectFieldTexts(r.panel, c.shown);
    EXPECT_EQ(r.panel.discountAmount, Money::whole(c.discount));
    // These hold for every case, including discounts above the subtotal and negative ones.
    EXPECT_GE(r.panel.taxAmount, Money());
    EXPECT_GE(r.panel.payableAmount, Money());
  }
}

TEST(OrderTotals, TheDiscountFieldKeepsWhatWasTypedAndTheAppliedOneStandsBesideIt) {
  // The subtotal is 10,000 and the line has no discount of its own, so an input of 700 that is not
  // marked as typed gives way to 0.
  const std::vector<SelectedFood> cart{cartLine(10000, 1)};
  TotalsPanel typed;
  // Written without a separator, so that a kept text can be told from one written again as
  // "2,500".
  typed.discount = QStringLiteral("2500");
  const struct {
    const char* name;
    TotalsInput in;
    const char* text;
    // The value the field stands for, before the cap. It follows the input, not the text: with
    // 25,000 passed while typing, the old "2500" stays but the value is 25000.
    std::int64_t field;
    const char* applied;
  } cases[] = {
      {"written again in its shown form", {.discount = Money::whole(2500), .typedDiscount = true}, "2,500", 2500, ""},
      {"kept while typing",
       {.discount = Money::whole(2500), .typedDiscount = true, .keepDiscountText = true},
       "2500",
       2500,
       ""},
      // Typed above the subtotal: the field holds what was typed, the
      // discount that applies (and is stored) is the subtotal, shown beside it.
      {"above the subtotal while typing",
       {.discount = Money::whole(25000), .typedDiscount = true, .keepDiscountText = true},
       "2500",
       25000,
       "10,000"},
      {"above the subtotal, written again",
       {.discount = Money::whole(25000), .typedDiscount = true},
       "25,000",
       25000,
       "10,000"},
      {"the lines' own discounts are written in", {.discount = Money::whole(700)}, "0", 0, ""},
      {"percent mode keeps the percentage", {.discount = Money::whole(25), .percentMode = true}, "2500", 25, ""},
      {"percent mode above 100 keeps it, the subtotal applies",
       {.discount = Money::whole(101), .percentMode = true, .keepDiscountText = true},
       "2500",
       101,
       "10,000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TotalsResult r = calculateTotals(cart, c.in, typed);
    // Percent mode keeps the text even without keepDiscountText, since the field holds a
    // percentage and not an amount.
    EXPECT_EQ(r.panel.discount, QString::fromUtf8(c.text));
    EXPECT_EQ(r.discountField, Money::whole(c.field));
    EXPECT_EQ(r.panel.appliedDiscount, QString::fromUtf8(c.applied));
    // What counts is capped at the subtotal: 25,000 typed, or 101 percent, counts as 10,000.
    EXPECT_LE(r.panel.discountAmount, r.panel.subtotalAmount);
  }
}

TEST(OrderTotals, EmptyCartClearsTheTotalsAndLeavesTheOtherFields) {
  const TotalsInput in{.discount = Money::whole(700),
                       .serviceCharge = Money::whole(1000),
                       .paid = Money::whole(5000),
                       .typedDiscount = true};
  // This first run fills the panel with 9,000 - 700 + 1,000 = 9,300 payable, so there is something
  // to clear.
  const TotalsPanel before = calculateTotals(std::vector<SelectedFood>{cartLine(9000, 1)}, in, TotalsPanel{}).panel;
  TotalsPanel withService = before;
  // Set by hand to give the service charge field a text that must survive the empty cart.
  withService.serviceCharge = QStringLiteral("1,000");
  const TotalsResult r = calculateTotals({}, in, withService);
  for (const QString* cleared :
       {&r.panel.subtotal, &r.panel.discount, &r.panel.tax, &r.panel.payable, &r.panel.remaining})
    EXPECT_TRUE(cleared->isEmpty());
  EXPECT_EQ(r.panel.club, before.club);
  EXPECT_EQ(r.panel.paid, QStringLiteral("5,000"));
  EXPECT_EQ(r.panel.serviceCharge, QStringLiteral("1,000"));
  // Zero although the input still carries a typed 700.
  EXPECT_EQ(r.discountField, Money());  // the cleared field holds nothing
  // The service charge of 1,000 in the input is not charged on an empty cart.
  EXPECT_EQ(r.panel.payableAmount, Money::whole(0));
}

// Amounts stay in toman; the currency changes just the texts. 12,500 - 1,000 = 11,500 is shown as
// 115,000 while the amount remains 11500.
TEST(OrderTotals, RialShowsTenfoldAndCountsTheSame) {
  PriceHelper::setCurrency(Currency::rial);
  const TotalsResult r = calculateTotals(std::vector<SelectedFood>{cartLine(12500, 1)},
                                         {.discount = Money::whole(1000), .typedDiscount = true}, TotalsPanel{});
  // Put back before the checks, as the setting is global and other tests expect toman. The texts
  // were already formatted during the calculation.
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(r.panel.subtotal, QStringLiteral("125,000"));
  EXPECT_EQ(r.panel.discount, QStringLiteral("10,000"));
  EXPECT_EQ(r.panel.payable, QStringLiteral("115,000"));
  EXPECT_EQ(r.panel.payableAmount, Money::whole(11500));
}

TEST(OrderTotals, PercentOfRoundsHalvesAwayFromZero) {
  const auto rounded = [](std::int64_t amount, std::int64_t percent) {
    return Money::whole(amount).percentToWholeRoundingHalfAway(Money::whole(percent)).wholeUnits();
  };
  // 1234.5 goes up to 1235; the next, 1851.75, to 1852.
  EXPECT_EQ(rounded(12345, 10), 1235);
  EXPECT_EQ(rounded(12345, 15), 1852);
  // The half moves away from zero, so -1234.5 becomes -1235 and not -1234.
  EXPECT_EQ(rounded(-12345, 10), -1235);
  // 1234.4 is below the half and goes down.
  EXPECT_EQ(rounded(12344, 10), 1234);
  // No overflow on the product of two large amounts.
  EXPECT_EQ(rounded(4'000'000'000'000, 100), 4'000'000'000'000);
}
