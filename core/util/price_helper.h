#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "util/money.h"

namespace mezalo {

// The display currency: a stored amount times the multiplier is the amount
// shown, followed by the symbol.
enum class Currency { toman, rial };

struct CurrencyInfo {
  const char* symbol;  // UTF-8
  int multiplier;
};
CurrencyInfo currencyInfo(Currency currency);

// Every amount of money shown or typed goes through here. Amounts are stored
// in the base unit (toman); the current display currency (toman at every
// start; the venue settings may choose rial for the running program) decides
// the factor and the symbol.
class PriceHelper {
public:
  static Currency currency();
  static void setCurrency(Currency currency);
  static int multiplier();
  static QString currencySymbol();

  // The amount times the multiplier, rounded half away from zero, grouped in
  // thousands with "," (ASCII digits): 12500 gives "12,500" in toman and
  // "125,000" in rial; -1500 gives "-1,500". Money only: a whole number or a
  // floating-point number does not convert to it.
  static QString format(Money amount);
  // format for a label, a cell or a document line: a negative amount is one
  // left-to-right run (leftToRightRun, util/bidi_text.h), so its minus stays
  // at the left of its digits in right-to-left text. Never for a field to
  // edit or a file's cell (format).
  static QString formatShown(Money amount);
  // formatShown, a blank and the symbol: "12,500 تومان".
  static QString getPrice(Money amount);
  // The whole part of the shown amount in Persian words, a blank and the
  // symbol: 12500 in rial gives "صد و بیست و پنج هزار ریال".
  static QString getPriceWord(Money amount);
  // The text without its "," separators, read exactly as Money (a
  // percentage typed in a price field: an order's or a menu item's
  // discount); 0 when empty or not a number ("1,234.5" gives 1234.5).
  static Money typedNumber(const QString& text);

  // The way back from a typed or shown text to a stored amount: the
  // separators removed and the value divided by the multiplier. Whole-number
  // money is cut toward zero ("125,000" in rial gives 12500); exact money
  // keeps its fraction ("125,005" in rial gives 12500.5), none when the text
  // is empty or not a number, where whole-number money is 0. Whole-number
  // money: an order's amounts, a transfer's or a payment part's fee, a
  // purchase's discount, a wallet (whole units in their bodies).
  static Money toStoredWholeMoney(const QString& shownText);
  static std::optional<Money> storedMoneyOf(const QString& shownText);
  static Money toStoredMoney(const QString& shownText) { return storedMoneyOf(shownText).value_or(Money()); }
  // The stored amount times the multiplier, exact and without separators,
  // for a field to edit: 12500.5 gives "12500.5" in toman, "125005" in rial.
  static QString plainShown(Money amount);
  // The stored amount times the multiplier (the value a list sorts and
  // searches by).
  static Money shown(Money amount) { return amount * multiplier(); }
};

// A whole number written out in Persian words ("صد و بیست و پنج هزار");
// "صفر" for 0, "منفی ..." below 0.
QString persianNumberWords(std::int64_t value);

}  // namespace mezalo
