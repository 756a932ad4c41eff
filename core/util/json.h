#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "util/error.h"

namespace mezalo {

// Ordered JSON: keeps key order and the whole/decimal kind of numbers, and
// writes 5.0 as "5.0". Every record, table row and request body uses it.
using Json = nlohmann::ordered_json;

// The plain text form of a value: texts without quotes, numbers as written
// (10 and 10.0 stay apart), null as "null", maps in the record text form and
// lists as "[a, b]".
std::string textForm(const Json& value);

// The record text form of a map: "{a: 1, b: x}".
std::string recordText(const Json& map);

// Compact JSON text without blanks, non-ASCII letters kept as they are.
// Invalid UTF-8 is replaced rather than thrown on.
std::string encodeCompact(const Json& value);

// A value as a TEXT column keeps it: text and null as they are, anything
// else as its compact JSON text (a list kept as "[...]").
Json asStoredText(const Json& value);

// Decodes JSON text; a Format error when the text is not JSON.
Result<Json> decodeJson(std::string_view text);

// A decimal number from text ("12500.75", " -3.5 ", "+1e3"); none when the
// text is not a number. Infinity and NaN are refused.
std::optional<double> parseDecimal(std::string_view text);

// A whole number from text ("12", "-3"); none for "12.0", "12.5" or garbage.
std::optional<std::int64_t> parseWhole(std::string_view text);

// Cuts a decimal toward zero into a whole number; out-of-range values clamp.
std::int64_t truncateToWhole(double value);

}  // namespace mezalo
