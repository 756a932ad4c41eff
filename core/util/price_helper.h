#pragma once

#include <QString>
#include <cstdint>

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
  // "125,000" in rial; -1500 gives "-1,500".
  static QString format(double amount);
  // format, a blank and the symbol: "12,500 تومان".
  static QString getPrice(double amount);
  // The whole part of the shown amount in Persian words, a blank and the
  // symbol: 12500 in rial gives "صد و بیست و پنج هزار ریال".
  static QString getPriceWord(double amount);
  // The text without its "," separators as a decimal; 0 when empty or not a
  // number ("1,234.5" gives 1234.5).
  static double priceToDouble(const QString& text);

  // The way back from a typed or shown text to a stored amount: the
  // separators removed and the value divided by the multiplier. Whole-number
  // money is cut toward zero ("125,000" in rial gives 12500); decimal
  // amounts (balances, payments) keep their fraction.
  static std::int64_t toStoredAmount(const QString& shownText);
  static double toStoredDecimal(const QString& shownText);
};

// A whole number written out in Persian words ("صد و بیست و پنج هزار");
// "صفر" for 0, "منفی ..." below 0.
QString persianNumberWords(std::int64_t value);

}  // namespace mezalo
