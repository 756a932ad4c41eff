/*
 * Reads single keys of JSON maps without making callers check for the map or the key, and reads
 * hexadecimal text. valueAt does the lookup and turns absence into null; the readers built on it
 * differ in which kinds of value they accept.
 */
#include "util/json_keys.h"

namespace mezalo {

std::optional<std::int64_t> wholeOf(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return parseWhole(value.get_ref<const std::string&>());
  return std::nullopt;
}

// The reference points into `map` or at one shared null, so it must not outlive the map or a
// change to it.
const Json& valueAt(const Json& map, std::string_view key) {
  static const Json kNull;
  if (!map.is_object()) return kNull;
  const auto it = map.find(key);
  return it == map.end() ? kNull : *it;
}

QString textAt(const Json& map, std::string_view key) {
  const Json& value = valueAt(map, key);
  // Without this test textForm would give the word "null".
  if (value.is_null()) return {};
  return QString::fromStdString(value.is_string() ? value.get_ref<const std::string&>() : textForm(value));
}

QString stringAt(const Json& map, std::string_view key) {
  const Json& value = valueAt(map, key);
  return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : QString();
}

std::optional<std::int64_t> wholeAt(const Json& map, std::string_view key) { return wholeOf(valueAt(map, key)); }

std::optional<std::int64_t> integerAt(const Json& map, std::string_view key) {
  const Json& value = valueAt(map, key);
  if (!value.is_number_integer()) return std::nullopt;
  return value.get<std::int64_t>();
}

std::optional<std::uint32_t> hexDigit(int c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

std::optional<std::uint32_t> parseHex(std::string_view text) {
  // Eight digits fill the 32 bits; a ninth would push the first one out.
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    // The cast keeps bytes above 127 from reaching hexDigit as negative numbers.
    const auto digit = hexDigit(static_cast<unsigned char>(c));
    if (!digit) return std::nullopt;
    value = value * 16 + *digit;
  }
  return value;
}

}  // namespace mezalo
