#include "util/money.h"

#include <charconv>
#include <limits>

namespace mezalo {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr int kScaleDigits = 6;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Money> Money::parse(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The digits of the mantissa, the position of its point, then the exponent.
  std::string digits;
  std::int64_t pointAt = -1;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits.push_back(c);
    } else if (c == '.' && pointAt < 0) {
      pointAt = static_cast<std::int64_t>(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  if (pointAt < 0) pointAt = static_cast<std::int64_t>(digits.size());
  std::int64_t exponent = 0;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    std::string_view rest = text.substr(i + 1);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    if (exponent > 40 || exponent < -400) {
      if (exponent < 0) return Money();  // far below a millionth
      // Past the range unless the digits are all zeros.
      if (digits.find_first_not_of('0') == std::string::npos) return Money();
      return std::nullopt;
    }
  }
  // Digits before the millionths' point: the point moved by the exponent and
  // by the scale.
  const std::int64_t wholeCount = pointAt + exponent + kScaleDigits;
  std::uint64_t magnitude = 0;
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(kMax) + 1;  // the magnitude of kMin
  auto push = [&](int digit) {
    if (magnitude > (kLimit - static_cast<std::uint64_t>(digit)) / 10) return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit);
    return true;
  };
  const auto count = static_cast<std::int64_t>(digits.size());
  for (std::int64_t k = 0; k < wholeCount; ++k) {
    const int digit = k < count ? digits[static_cast<std::size_t>(k)] - '0' : 0;
    if (!push(digit)) return std::nullopt;
  }
  // The first dropped digit rounds half away from zero.
  const std::int64_t firstDropped = wholeCount < 0 ? -1 : wholeCount;
  if (wholeCount >= 0 && firstDropped < count && digits[static_cast<std::size_t>(firstDropped)] >= '5') {
    if (magnitude + 1 > kLimit) return std::nullopt;
    ++magnitude;
  }
  if (!negative && magnitude > static_cast<std::uint64_t>(kMax)) return std::nullopt;
  const std::int64_t value =
      negative ? static_cast<std::int64_t>(0ULL - magnitude) : static_cast<std::int64_t>(magnitude);
  return Money(value);
}

std::optional<Money> Money::fromJson(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(kMax / kScale)) return std::nullopt;
      return whole(static_cast<std::int64_t>(u));
    }
    const auto units = value.get<std::int64_t>();
    if (units > kMax / kScale || units < kMin / kScale) return std::nullopt;
    return whole(units);
  }
  // The library writes a decimal by its shortest text that reads back to the
  // same number, the text the service sent.
  if (value.is_number_float()) return parse(value.dump());
  if (value.is_string()) return parse(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::int64_t Money::roundedUnits() const {
  const std::int64_t units = millionths_ / kScale;
  const std::int64_t rest = millionths_ % kScale;
  if (rest >= kScale / 2) return units + 1;
  if (rest <= -kScale / 2) return units - 1;
  return units;
}

std::string Money::text() const {
  const bool negative = millionths_ < 0;
  const std::uint64_t magnitude =
      negative ? 0ULL - static_cast<std::uint64_t>(millionths_) : static_cast<std::uint64_t>(millionths_);
  const auto scale = static_cast<std::uint64_t>(kScale);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / scale);
  if (std::uint64_t fraction = magnitude % scale; fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<std::size_t>(kScaleDigits) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  return out;
}

std::string Money::decimalText() const {
  std::string out = text();
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

Json Money::json() const {
  // The one place an amount becomes the JSON library's decimal number: the
  // nearest one to the exact text, which the library writes back as that
  // text (the shortest form that reads back to the same number).
  return Json::parse(decimalText());
}

Money Money::dividedToWholeTowardZero(std::int64_t parts) const {
  if (parts < 1) return Money();
  // A whole unit's millionths over the parts, both cut toward zero, is the
  // amount over the parts cut toward zero: trunc(trunc(a / p) / s) = trunc(a / (p s)).
  return Money::whole(millionths_ / parts / kScale);
}

Money Money::dividedRoundingHalfAway(std::int64_t divisor) const {
  if (divisor == 0) return Money();
  if (divisor == -1) return -*this;
  const std::int64_t quotient = millionths_ / divisor;
  const std::int64_t rest = millionths_ % divisor;
  // |rest| * 2 >= |divisor| rounds away from zero.
  const std::uint64_t restMagnitude =
      rest < 0 ? 0ULL - static_cast<std::uint64_t>(rest) : static_cast<std::uint64_t>(rest);
  const std::uint64_t divisorMagnitude =
      divisor < 0 ? 0ULL - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
  if (restMagnitude * 2 >= divisorMagnitude)
    return Money(((millionths_ < 0) != (divisor < 0)) ? quotient - 1 : quotient + 1);
  return Money(quotient);
}

namespace {
// amount × percent / 100 in whole units: the two millionths multiplied in 128
// bits over 100 whole units of millionths squared, the quotient cut toward
// zero, and its rest (same sign as the product) for the rounding.
struct PercentQuotient {
  __int128 units;
  __int128 rest;
  __int128 divisor;
};
PercentQuotient percentQuotient(std::int64_t amount, std::int64_t percent) {
  const __int128 divisor = static_cast<__int128>(100) * Money::kScale * Money::kScale;
  const __int128 product = static_cast<__int128>(amount) * percent;
  return {product / divisor, product % divisor, divisor};
}
Money wholeSaturated(__int128 units) {
  constexpr __int128 kLimit = INT64_MAX / Money::kScale;
  if (units > kLimit) return Money::fromMillionths(INT64_MAX);
  if (units < -kLimit) return Money::fromMillionths(INT64_MIN);
  return Money::whole(static_cast<std::int64_t>(units));
}
}  // namespace

Money Money::percentToWholeTowardZero(Money percent) const {
  return wholeSaturated(percentQuotient(millionths_, percent.millionths_).units);
}

Money Money::percentToWholeRoundingHalfAway(Money percent) const {
  const PercentQuotient q = percentQuotient(millionths_, percent.millionths_);
  const __int128 restMagnitude = q.rest < 0 ? -q.rest : q.rest;
  if (restMagnitude * 2 < q.divisor) return wholeSaturated(q.units);
  return wholeSaturated(q.rest < 0 ? q.units - 1 : q.units + 1);
}

}  // namespace mezalo
