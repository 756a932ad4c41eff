#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "util/json.h"

namespace mezalo {

// A whole number held by a JSON value: a whole number, or text of one (as
// parseWhole reads it); none for anything else.
std::optional<std::int64_t> wholeOf(const Json& value);

// One key of a map, read with a default. Each reads a `map` that is no map,
// or has no `key`, as the key being absent.

// The value itself; null when absent.
const Json& valueAt(const Json& map, std::string_view key);
// The value as text: empty when absent or null, a text as it is, anything
// else in its plain text form (textForm).
QString textAt(const Json& map, std::string_view key);
// Only a text value, as it is; empty for anything else.
QString stringAt(const Json& map, std::string_view key);
// A whole number held as a number or as text of one (wholeOf); none for
// anything else.
std::optional<std::int64_t> wholeAt(const Json& map, std::string_view key);
// A whole number held as a number only; none for a text or anything else.
std::optional<std::int64_t> integerAt(const Json& map, std::string_view key);

// The value of a hexadecimal digit ('0'-'9', 'a'-'f', 'A'-'F'); none for any
// other character (or -1, the end of a stream).
std::optional<std::uint32_t> hexDigit(int c);
// A text of one to eight hexadecimal digits as a number; none when empty,
// longer or holding anything else.
std::optional<std::uint32_t> parseHex(std::string_view text);

}  // namespace mezalo
