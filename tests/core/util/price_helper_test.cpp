/*
 * Checks how stored amounts become shown text and how typed text becomes stored amounts. Amounts
 * are stored in toman, and in rial mode they are multiplied by ten when shown and divided by ten
 * when read. The currency is a setting shared by the whole helper, so each conversion depends on
 * the last setCurrency call.
 */
#include <gtest/gtest.h>

#include "util/bidi_text.h"
#include "util/price_helper.h"

using mezalo::Currency;
using mezalo::PriceHelper;

namespace {

class PriceHelperTest : public ::testing::Test {
protected:
  // The currency outlives a test, so it is put back to toman here; a test that ends in rial would
  // otherwise change the amounts of the next one.
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }
};

TEST_F(PriceHelperTest, ShownAmountsInTomanAndRial) {
  // Rounding comes after the currency factor, with halves going away from zero: 12500.05 toman is
  // 125000.5 rial, shown as 125,001. An amount that rounds to zero, such as -0.4, loses its minus
  // and so gets no isolate marks.
  const struct {
    Currency currency;
    const char* amount;
    const char* price;
  } cases[] = {
      // [ and ] stand for the isolate marks around a signed amount, which
      // keep its minus at the left of its digits in right-to-left text.
      {Currency::toman, "0", "0 تومان"},
      {Currency::toman, "-1500", "[-1,500] تومان"},
      {Currency::toman, "1234.6", "1,235 تومان"},
      {Currency::toman, "1234.5", "1,235 تومان"},
      {Currency::toman, "1234.4999", "1,234 تومان"},
      {Currency::toman, "-1234.5", "[-1,235] تومان"},
      {Currency::toman, "-0.4", "0 تومان"},
      {Currency::toman, "12500", "12,500 تومان"},
      {Currency::rial, "12500", "125,000 ریال"},
      {Currency::rial, "12500.05", "125,001 ریال"},
      {Currency::rial, "-1250000.55", "[-12,500,006] ریال"},
      {Currency::rial, "999999999", "9,999,999,990 ریال"},
  };
  const auto marked = [](const char* text) {
    // The brackets keep the invisible marks readable in the table and are swapped for the real
    // characters before comparing.
    return QString::fromUtf8(text)
        .replace(QLatin1Char('['), QChar(mezalo::kLeftToRightIsolate))
        .replace(QLatin1Char(']'), QChar(mezalo::kPopDirectionalIsolate));
  };
  for (const auto& c : cases) {
    PriceHelper::setCurrency(c.currency);
    const mezalo::Money amount = *mezalo::Money::parse(c.amount);
    EXPECT_EQ(PriceHelper::getPrice(amount), marked(c.price)) << c.amount;
    // The plain form (a field to edit, a workbook's cell) has no marks.
    EXPECT_EQ(PriceHelper::format(amount),
              mezalo::withoutDirectionMarks(marked(c.price)).section(QLatin1Char(' '), 0, 0))
        << c.amount;
  }
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(PriceHelper::getPrice(Money::whole(-1500)), marked("[-1,500] تومان"));
  EXPECT_EQ(PriceHelper::formatShown(Money::whole(-1500)), marked("[-1,500]"));
  EXPECT_EQ(PriceHelper::formatShown(Money::whole(1500)), QStringLiteral("1,500"));
  PriceHelper::setCurrency(Currency::rial);
  // The plain form also follows the currency: 12500 stored is 125,000 in rial, though no unit is
  // written.
  EXPECT_EQ(PriceHelper::format(Money::whole(12500)), QStringLiteral("125,000"));
  EXPECT_EQ(PriceHelper::currencySymbol(), QStringLiteral("ریال"));
}

TEST_F(PriceHelperTest, AmountsInWords) {
  PriceHelper::setCurrency(Currency::rial);
  // The words name the shown amount, so 12500 toman is spelled as 125 thousand rial.
  EXPECT_EQ(PriceHelper::getPriceWord(Money::whole(12500)), QStringLiteral("صد و بیست و پنج هزار ریال"));
  PriceHelper::setCurrency(Currency::toman);
  // Groups of zero are skipped, as in 1200300400, which ends at four hundred. One thousand keeps
  // its leading "one", and a negative number gets a word in front.
  const struct {
    std::int64_t value;
    const char* words;
  } cases[] = {
      {0, "صفر"},
      {7, "هفت"},
      {15, "پانزده"},
      {40, "چهل"},
      {101, "صد و یک"},
      {1000, "یک هزار"},
      {2005, "دو هزار و پنج"},
      {1000000, "یک میلیون"},
      {36065, "سی و شش هزار و شصت و پنج"},
      {1200300400, "یک میلیارد و دویست میلیون و سیصد هزار و چهارصد"},
      {-250, "منفی دویست و پنجاه"},
  };
  for (const auto& c : cases) EXPECT_EQ(mezalo::persianNumberWords(c.value), QString::fromUtf8(c.words)) << c.value;
  // Words cut the fraction where the digits round it: 36065.9 is spelled as 36065.
  EXPECT_EQ(PriceHelper::getPriceWord(*mezalo::Money::parse("36065.9")),
            QStringLiteral("سی و شش هزار و شصت و پنج تومان"));
}

TEST_F(PriceHelperTest, TypedTextBackToStoredAmounts) {
  using mezalo::Money;
  // Text without a number gives zero in these two readers; storedMoneyOf, checked below, returns
  // nothing instead, so a caller can tell a bad entry from a typed zero.
  for (const char* text : {"", "abc", ",", " "}) {
    EXPECT_EQ(PriceHelper::typedNumber(QString::fromUtf8(text)), Money()) << text;
    EXPECT_EQ(PriceHelper::toStoredWholeMoney(QString::fromUtf8(text)), Money()) << text;
  }
  EXPECT_EQ(PriceHelper::typedNumber(QStringLiteral("1,234.5")), *Money::parse("1234.5"));
  EXPECT_EQ(PriceHelper::toStoredWholeMoney(QStringLiteral("125,000")), Money::whole(125000));
  PriceHelper::setCurrency(Currency::rial);
  // In rial the typed amount is divided by ten, so 125,000 is stored as 12500 toman.
  EXPECT_EQ(PriceHelper::toStoredWholeMoney(QStringLiteral("125,000")), Money::whole(12500));
  EXPECT_EQ(PriceHelper::toStoredWholeMoney(QStringLiteral("125,009")), Money::whole(12500));  // cut toward zero
  // -15 rial is -1.5 toman, and cutting toward zero gives -1, not -2.
  EXPECT_EQ(PriceHelper::toStoredWholeMoney(QStringLiteral("-15")), Money::whole(-1));
  // Exact money keeps the fraction the factor leaves: no 123.45000000000002.
  EXPECT_EQ(PriceHelper::toStoredMoney(QStringLiteral("1,234.5")).text(), "123.45");
  EXPECT_EQ(PriceHelper::toStoredMoney(QStringLiteral("125,005")).text(), "12500.5");
  EXPECT_EQ(PriceHelper::toStoredMoney(QStringLiteral("-15")).text(), "-1.5");
  EXPECT_FALSE(PriceHelper::storedMoneyOf(QStringLiteral("12a")));
  EXPECT_FALSE(PriceHelper::storedMoneyOf(QStringLiteral(" ")));
  // This form has no separators and keeps the fraction: 12500.5 toman times ten is 125005 rial.
  EXPECT_EQ(PriceHelper::plainShown(*mezalo::Money::parse("12500.5")), QStringLiteral("125005"));
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(PriceHelper::plainShown(*mezalo::Money::parse("12500.5")), QStringLiteral("12500.5"));
  // What is shown reads back as the stored amount.
  EXPECT_EQ(PriceHelper::toStoredWholeMoney(PriceHelper::format(Money::whole(12500))), Money::whole(12500));
}

}  // namespace
