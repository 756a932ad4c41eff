#pragma once

// An amount of money, exact: a whole count of millionths of the stored
// currency unit (the toman) in a signed 64-bit integer, so sums and
// differences of ledger amounts never drift. There is no way in from a
// floating-point number: amounts come from decimal text (what the service,
// the database and the backups write), from whole units, or from a JSON
// value, and go back out as the same decimal text.
//
// The display currency's factor is not applied here: PriceHelper does that,
// once, when an amount is shown or a typed text is read back.

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace mezalo {

class Money {
public:
  // Millionths in one stored unit: the finest fraction an amount keeps.
  static constexpr std::int64_t kScale = 1'000'000;

  constexpr Money() = default;
  Money(double) = delete;
  Money(float) = delete;
  Money(long double) = delete;

  static constexpr Money fromMillionths(std::int64_t millionths) { return Money(millionths); }
  // Whole stored units (an order's int64 amount): saturates at the range.
  static constexpr Money whole(std::int64_t units) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(units, kScale, &out)) return Money(saturated(units < 0));
    return Money(out);
  }

  // Decimal text: an optional sign, digits with an optional fraction and an
  // optional exponent ("1500000", "-12.5", "1500000.0", "1.5e+06"); blanks
  // around it are allowed. A fraction finer than a millionth is rounded half
  // away from zero. None for anything else (empty, "1,500", "inf", "nan") or
  // an amount outside the range.
  static std::optional<Money> parse(std::string_view text);
  // A JSON value: a whole or decimal number (the decimal by its shortest
  // round-trip text, as the JSON library writes it) or a text read by parse.
  // None for null, other kinds and unreadable text.
  static std::optional<Money> fromJson(const Json& value);

  constexpr std::int64_t millionths() const { return millionths_; }
  // The whole units, the fraction cut toward zero (12.9 gives 12, -12.9 gives -12).
  constexpr std::int64_t wholeUnits() const { return millionths_ / kScale; }
  // The whole units, rounded half away from zero (12.5 gives 13, -12.5 gives -13).
  std::int64_t roundedUnits() const;
  constexpr bool isZero() const { return millionths_ == 0; }
  constexpr bool isWhole() const { return millionths_ % kScale == 0; }

  // The shortest exact decimal text, without an exponent: "1500000", "12.5", "-0.25".
  std::string text() const;
  // The same with at least one fraction digit, as the service writes its
  // decimal amounts: "1500000.0", "12.5".
  std::string decimalText() const;
  // A JSON decimal number, the kind the service writes for ledger amounts,
  // balances and cheques: written back it gives decimalText().
  Json json() const;

  // Exact arithmetic. A result past the range saturates at its end (about
  // 9.2 million million units); a ledger never comes near.
  // Inline: the cart and the totals add amounts line by line.
  constexpr Money operator+(Money other) const {
    std::int64_t out = 0;
    if (__builtin_add_overflow(millionths_, other.millionths_, &out)) return Money(saturated(other.millionths_ < 0));
    return Money(out);
  }
  constexpr Money operator-(Money other) const {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(millionths_, other.millionths_, &out)) return Money(saturated(other.millionths_ > 0));
    return Money(out);
  }
  constexpr Money operator-() const { return millionths_ == kMin ? Money(kMax) : Money(-millionths_); }
  constexpr Money operator*(std::int64_t count) const {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(millionths_, count, &out)) {
      return Money(saturated((millionths_ < 0) != (count < 0)));
    }
    return Money(out);
  }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }
  // Divided by a whole divisor (the currency factor), the last millionth
  // rounded half away from zero; a divisor of 0 gives 0.
  Money dividedRoundingHalfAway(std::int64_t divisor) const;
  // Divided into `parts` equal shares of whole units, the remainder dropped
  // (the share cut toward zero): 1000 in 3 parts gives 333. A share over
  // several periods (a long-life expense's year and month, a day of a
  // month's expense) is taken so. Parts of 0 or below give 0.
  Money dividedToWholeTowardZero(std::int64_t parts) const;
  // `percent` per cent of the amount (amount × percent / 100), exact in 128
  // bits, then made whole units. Toward zero: the fraction cut (a line's
  // percent discount, the tax, the club's percentage, a tray item's price
  // after its discount); 1999 at 10 % gives 199, -1999 gives -199. Rounding
  // half away: the nearer whole unit, a half away from zero (the order's
  // discount typed as a percentage); 1995 at 10 % gives 200, -1995 gives -200.
  // A result past the range saturates at its end.
  Money percentToWholeTowardZero(Money percent) const;
  Money percentToWholeRoundingHalfAway(Money percent) const;

  constexpr auto operator<=>(const Money&) const = default;

private:
  static constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t saturated(bool negative) { return negative ? kMin : kMax; }

  constexpr explicit Money(std::int64_t millionths) : millionths_(millionths) {}
  std::int64_t millionths_ = 0;
};

inline Money operator*(std::int64_t count, Money money) { return money * count; }

}  // namespace mezalo
