#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

#include "util/money.h"

using mezalo::Json;
using mezalo::Money;

namespace {

static_assert(!std::is_constructible_v<Money, double>);
static_assert(!std::is_constructible_v<Money, float>);
static_assert(!std::is_convertible_v<double, Money>);

TEST(MoneyTest, ParsesDecimalTextExactly) {
  const struct {
    const char* text;
    std::optional<std::int64_t> millionths;
  } cases[] = {
      {"1500000", 1'500'000'000'000},
      {"1500000.0", 1'500'000'000'000},
      {"1.5e+06", 1'500'000'000'000},
      {"1e+07", 10'000'000'000'000},
      {"  -12.5 ", -12'500'000},
      {"+0.1", 100'000},
      {".25", 250'000},
      {"7.", 7'000'000},
      {"0.000001", 1},
      {"0.0000005", 1},  // half a millionth rounds away from zero
      {"-0.0000005", -1},
      {"0.00000049", 0},
      {"2.5E-1", 250'000},
      {"1e-30", 0},
      {"9223372036854.775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854.775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854.775808", std::nullopt},  // one millionth past the range
      {"1e40", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1,500", std::nullopt},
      {"12a", std::nullopt},
      {"1e", std::nullopt},
      {"+-1", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = Money::parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.millionths.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->millionths(), *c.millionths) << c.text;
    }
  }
}

TEST(MoneyTest, WritesTheShortestExactText) {
  const struct {
    std::int64_t millionths;
    const char* text;
    const char* decimal;
    std::int64_t whole;
    std::int64_t rounded;
  } cases[] = {
      {0, "0", "0.0", 0, 0},
      {1'500'000'000'000, "1500000", "1500000.0", 1'500'000, 1'500'000},
      {10'000'000'000'000, "10000000", "10000000.0", 10'000'000, 10'000'000},
      {12'500'000, "12.5", "12.5", 12, 13},
      {-12'500'000, "-12.5", "-12.5", -12, -13},
      {-250'000, "-0.25", "-0.25", 0, 0},
      {1, "0.000001", "0.000001", 0, 0},
      {12'490'000, "12.49", "12.49", 12, 12},
  };
  for (const auto& c : cases) {
    const Money m = Money::fromMillionths(c.millionths);
    EXPECT_EQ(m.text(), c.text);
    EXPECT_EQ(m.decimalText(), c.decimal);
    EXPECT_EQ(m.wholeUnits(), c.whole) << c.text;
    EXPECT_EQ(m.roundedUnits(), c.rounded) << c.text;
    EXPECT_EQ(Money::parse(m.text()), m) << c.text;
  }
}

// A decimal amount read from a row, a body or a backup and written back
// gives the same bytes, whatever the kind it came as.
TEST(MoneyTest, JsonAmountsReadAndWrittenBackByteForByte) {
  for (const char* row :
       {"1500000.0", "10000000.0", "12500.5", "-0.25", "0.1", "123456789.123456", "0.0", "99999999999.99"}) {
    const Json value = Json::parse(row);
    const auto m = Money::fromJson(value);
    ASSERT_TRUE(m) << row;
    EXPECT_EQ(m->json().dump(), row);
    EXPECT_TRUE(m->json().is_number_float()) << row;
  }
  EXPECT_EQ(Money::fromJson(Json(1500000))->millionths(), 1'500'000'000'000);
  EXPECT_EQ(Money::fromJson(Json("12500.75"))->text(), "12500.75");
  EXPECT_FALSE(Money::fromJson(Json()));
  EXPECT_FALSE(Money::fromJson(Json("abc")));
  EXPECT_FALSE(Money::fromJson(Json(true)));
  EXPECT_FALSE(Money::fromJson(Json::parse("1e+16")));  // past the range
  EXPECT_FALSE(Money::fromJson(Json(std::numeric_limits<std::int64_t>::max())));
}

TEST(MoneyTest, ArithmeticIsExactAndSaturates) {
  // A tenth of a toman ten thousand times is a thousand tomans, no drift.
  const Money tenth = *Money::parse("0.1");
  Money sum;
  for (int i = 0; i < 10'000; ++i) sum += tenth;
  EXPECT_EQ(sum, Money::whole(1000));
  EXPECT_EQ(tenth * 10'000, Money::whole(1000));
  EXPECT_EQ(*Money::parse("0.3") - *Money::parse("0.1") - *Money::parse("0.2"), Money());
  EXPECT_EQ(-Money::whole(5), Money::whole(-5));
  EXPECT_LT(Money::whole(-1), *Money::parse("0.000001"));

  // The currency factor's way back: rounded half away at the millionth.
  EXPECT_EQ(Money::whole(125005).dividedRoundingHalfAway(10).text(), "12500.5");
  EXPECT_EQ(Money::fromMillionths(15).dividedRoundingHalfAway(10).millionths(), 2);
  EXPECT_EQ(Money::fromMillionths(-15).dividedRoundingHalfAway(10).millionths(), -2);
  EXPECT_EQ(Money::fromMillionths(14).dividedRoundingHalfAway(10).millionths(), 1);
  EXPECT_EQ(Money::whole(1).dividedRoundingHalfAway(0), Money());

  // Shares in whole units, the rest dropped toward zero, however fine the amount.
  const struct {
    const char* amount;
    std::int64_t parts;
    std::int64_t share;
  } shares[] = {{"1000", 3, 333},      {"1000", 36, 27}, {"999.999999", 1, 999}, {"-1000", 3, -333},
                {"336666", 30, 11222}, {"29", 30, 0},    {"1000", 0, 0},         {"1000", -3, 0}};
  for (const auto& k : shares)
    EXPECT_EQ(Money::parse(k.amount)->dividedToWholeTowardZero(k.parts), Money::whole(k.share))
        << k.amount << " / " << k.parts;

  const Money top = Money::fromMillionths(std::numeric_limits<std::int64_t>::max());
  const Money bottom = Money::fromMillionths(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(top + tenth, top);
  EXPECT_EQ(bottom - tenth, bottom);
  EXPECT_EQ(top * -2, bottom);
  EXPECT_EQ(-bottom, top);
  EXPECT_EQ(Money::whole(std::numeric_limits<std::int64_t>::max()), top);
}

// A percentage of an amount in whole units, both roundings. For whole
// amounts and whole percentages each must give what the whole-number
// formula gave before: amount × percent / 100 cut toward zero, and with
// ±50 added first for the half away from zero.
TEST(MoneyTest, PercentOfAnAmountNamesItsRounding) {
  const struct {
    const char* amount;
    const char* percent;
    std::int64_t towardZero;
    std::int64_t halfAway;
  } cases[] = {
      {"1999", "10", 199, 200},                            // a fraction of .9
      {"1995", "10", 199, 200},                            // exactly a half
      {"1994", "10", 199, 199},                            // below a half
      {"-1995", "10", -199, -200},                         // negative: the half away from zero, the cut toward it
      {"-1994", "10", -199, -199},                         //
      {"12345", "0", 0, 0},                                //
      {"12345", "100", 12345, 12345},                      //
      {"25000000", "9", 2250000, 2250000},                 // over a million rials
      {"987654321987", "33", 325925926255, 325925926256},  // large: exact in 128 bits
      {"10000", "12.5", 1250, 1250},                       // a percentage with a fraction (the club's)
      {"333", "12.5", 41, 42},                             // 41.625
      {"100.5", "50", 50, 50},                             // a fractional amount: 50.25
      {"101", "50", 50, 51},                               // 50.5
      {"10000", "0.000001", 0, 0},                         // a millionth of a per cent
  };
  for (const auto& k : cases) {
    const Money amount = *Money::parse(k.amount);
    const Money percent = *Money::parse(k.percent);
    EXPECT_EQ(amount.percentToWholeTowardZero(percent), Money::whole(k.towardZero)) << k.amount << " at " << k.percent;
    EXPECT_EQ(amount.percentToWholeRoundingHalfAway(percent), Money::whole(k.halfAway))
        << k.amount << " at " << k.percent;
  }
  // Whole amounts and whole percentages against the whole-number formulas they replace.
  for (std::int64_t a : {0LL, 1LL, 49LL, 50LL, 99LL, 149LL, 150LL, 1'234'567LL, -1'234'567LL, 98'765'432'109LL})
    for (std::int64_t p : {0LL, 1LL, 7LL, 9LL, 33LL, 50LL, 99LL, 100LL}) {
      const __int128 scaled = static_cast<__int128>(a) * p;
      EXPECT_EQ(Money::whole(a).percentToWholeTowardZero(Money::whole(p)),
                Money::whole(static_cast<std::int64_t>(scaled / 100)))
          << a << " at " << p;
      EXPECT_EQ(Money::whole(a).percentToWholeRoundingHalfAway(Money::whole(p)),
                Money::whole(static_cast<std::int64_t>((scaled + (scaled < 0 ? -50 : 50)) / 100)))
          << a << " at " << p;
    }
  // Past the range the result saturates at its end.
  const Money top = Money::fromMillionths(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(top.percentToWholeTowardZero(Money::whole(1000)), top);
  EXPECT_EQ((-top).percentToWholeTowardZero(Money::whole(1000)),
            Money::fromMillionths(std::numeric_limits<std::int64_t>::min()));
}

}  // namespace
