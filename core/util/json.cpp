/*
 * Turns JSON values into readable or compact text, and text back into JSON values or numbers.
 * textForm and recordText call each other to walk nested lists and maps, so the recursion goes as
 * deep as the value. The number readers drop the blanks at both ends and then insist that the rest
 * is used up to its last character. Unreadable text comes back as a Format error or an empty
 * optional.
 */
#include "util/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mezalo {

namespace {

std::string_view trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string textForm(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::string:
      return value.get_ref<const std::string&>();
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return value.dump();
    case Json::value_t::object:
      return recordText(value);
    case Json::value_t::array: {
      std::string out = "[";
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ", ";
        first = false;
        out += textForm(element);
      }
      out += "]";
      return out;
    }
    default:
      return value.dump();
  }
}

std::string recordText(const Json& map) {
  if (!map.is_object()) return textForm(map);
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : map.items()) {
    if (!first) out += ", ";
    first = false;
    // Keys and texts go in unquoted and unescaped, so the result is for reading and cannot be
    // parsed back reliably.
    out += key;
    out += ": ";
    out += textForm(value);
  }
  out += "}";
  return out;
}

std::string encodeCompact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Result<Json> decodeJson(std::string_view text) {
  // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return failure(Error::Kind::Format, QStringLiteral("not JSON text"));
  return parsed;
}

std::optional<double> parseDecimal(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes no leading "+", hence its removal; without this test "+-3" would then be
    // read as -3.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  // from_chars accepts "inf" and "nan", so they are refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading "12.0" stops at the ".", short of the end, and gives none; a number too large sets
  // `ec`.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int64_t truncateToWhole(double value) {
  if (std::isnan(value)) return 0;
  // Casting a double outside the int64 range is undefined, so clamping starts a little below 2^63
  // (about 9.223e18). Infinities clamp too, while NaN fails both comparisons and needs its own
  // test above.
  constexpr double kMax = 9.2e18;
  if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(value));
}

Json asStoredText(const Json& value) {
  if (value.is_string() || value.is_null()) return value;
  // The number 5 and the text "5" both end up as "5", so the original kind is lost.
  return Json(encodeCompact(value));
}

}  // namespace mezalo
