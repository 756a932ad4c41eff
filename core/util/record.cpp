/*
 * Turns single JSON values into record members, one read rule at a time, and holds the one write
 * that is too long for the header. readRecord passes each rule the value under its key, or a null
 * when the key is absent, so null and absent look the same here. A rule answers with a value, an
 * empty value or 0, or a failure that readRecord prefixes with the key and returns at once. Strict
 * rules test the JSON kind first, lenient ones go through the text form, and several Money rules
 * wrap a whole-number rule. The rules keep no state between reads.
 */
#include "util/record.h"

namespace mezalo {

// Signed and unsigned integers share one name, because the JSON library's split between them means
// nothing to someone reading the error.
std::string kindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a truth value";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a decimal number";
    case Json::value_t::string:
      return "text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "a map";
    default:
      return "an unknown value";
  }
}

namespace rule {

namespace {
// The result converts to a failed Result of any type, so every rule can return it directly.
std::unexpected<Error> wrongKind(const char* expected, const Json& v) {
  return formatFailure(std::string("expected ") + expected + ", got " + kindName(v));
}

// The value must already be a number, since get throws on other kinds. An unsigned value above
// INT64_MAX gives none, because the cast would turn it negative.
std::optional<std::int64_t> wholeOf(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  return v.get<std::int64_t>();
}

// Numbers skip the text round trip. Other kinds, such as a truth value or a list, go to the parser
// as their text form.
std::optional<double> decimalOfText(const Json& v) {
  if (v.is_null()) return std::nullopt;
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return parseDecimal(v.get_ref<const std::string&>());
  return parseDecimal(textForm(v));
}

// An amount that is not there: absent, null or an empty text.
bool noAmount(const Json& v) { return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()); }

// An amount that cannot be read: the row is refused, never stored as 0.
std::unexpected<Error> notAnAmount(const Json& v) {
  // The value is cut to its first 40 bytes, so a large map or list does not fill the error
  // message.
  std::string shown = v.is_string() ? v.get<std::string>() : textForm(v);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  return formatFailure("not an amount (" + kindName(v) + " " + shown + ")");
}

// An integer too large for 64 signed bits gives none, just like unreadable text. A decimal number
// is not cut here: its text form goes to parseWhole, which decides.
std::optional<std::int64_t> wholeOfText(const Json& v) {
  if (v.is_null()) return std::nullopt;
  if (v.is_number_integer()) return wholeOf(v);
  if (v.is_string()) return parseWhole(v.get_ref<const std::string&>());
  return parseWhole(textForm(v));
}
}  // namespace

// Out of range fails instead of giving empty, so a present number is not mistaken for an absent
// one.
Result<TypedWhole::Type> TypedWhole::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_number_integer()) return wrongKind("a whole number", v);
  auto w = wholeOf(v);
  if (!w) return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
  return Type{*w};
}

// The JSON kind decides, not the value: 5.0 is accepted and 5 fails.
Result<TypedDecimal::Type> TypedDecimal::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_number_float()) return wrongKind("a decimal number", v);
  return Type{v.get<double>()};
}

// The JSON value goes straight to Money without passing through a double in this rule.
Result<TypedDecimalAmount::Type> TypedDecimalAmount::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_number_float()) return wrongKind("a decimal number", v);
  auto amount = ::mezalo::Money::fromJson(v);
  if (!amount) return failure(Error::Kind::Format, QStringLiteral("amount out of range"));
  return Type{*amount};
}

Result<TypedText::Type> TypedText::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_string()) return wrongKind("text", v);
  return Type{v.get<std::string>()};
}

Result<TypedBool::Type> TypedBool::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_boolean()) return wrongKind("a truth value", v);
  return Type{v.get<bool>()};
}

// Only the outer kind is checked; the elements are kept as they came.
Result<TypedList::Type> TypedList::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_array()) return wrongKind("a list", v);
  return Type{v};
}

Result<TypedMap::Type> TypedMap::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_object()) return wrongKind("a map", v);
  return Type{v};
}

// This read does not fail. 1 and 1.0 give true; 0, null, the text "1" and JSON true all give
// false.
Result<OneTrue::Type> OneTrue::read(const Json& v) const {
  if (v.is_number_integer()) return wholeOf(v) == std::optional<std::int64_t>(1);
  if (v.is_number_float()) return v.get<double>() == 1.0;
  return false;
}

// Integers are taken before the decimal path because a double is exact only up to 2^53 and would
// alter larger amounts. The text "12.9" takes the decimal path and gives 12.
Result<WholeMoney::Type> WholeMoney::read(const Json& v) const {
  if (noAmount(v)) return 0;
  if (v.is_number_integer()) {
    if (auto w = wholeOf(v)) return *w;
    return failure(Error::Kind::Format, QStringLiteral("amount out of range"));
  }
  // Truth values, lists and maps are refused here, before decimalOfText could try to parse their
  // text form.
  if (!v.is_number() && !v.is_string()) return notAnAmount(v);
  auto d = decimalOfText(v);
  if (!d) return notAnAmount(v);
  return truncateToWhole(*d);
}

Result<WholeMoneyAmount::Type> WholeMoneyAmount::read(const Json& v) const {
  auto units = WholeMoney{}.read(v);
  if (!units) return std::unexpected(std::move(units.error()));
  return Money::whole(*units);
}

// The first star opens the Result and the second the optional, so a failure, an empty value and an
// amount stay three separate outcomes.
Result<TypedWholeAmount::Type> TypedWholeAmount::read(const Json& v) const {
  auto units = TypedWhole{}.read(v);
  if (!units) return std::unexpected(std::move(units.error()));
  if (!*units) return Type{};
  return Type{Money::whole(**units)};
}

Result<LenientWhole::Type> LenientWhole::read(const Json& v) const { return wholeOfText(v); }

// Unreadable text gives empty and not a failure, unlike WholeMoneyAmount, which refuses the row.
Result<LenientWholeAmount::Type> LenientWholeAmount::read(const Json& v) const {
  auto units = wholeOfText(v);
  if (!units) return Type{};
  return Type{::mezalo::Money::whole(*units)};
}

Result<LenientWholeOr0::Type> LenientWholeOr0::read(const Json& v) const { return wholeOfText(v).value_or(0); }

Result<Decimal::Type> Decimal::read(const Json& v) const { return decimalOfText(v).value_or(0.0); }

Result<OptDecimal::Type> OptDecimal::read(const Json& v) const { return decimalOfText(v); }

// The numberOnly test comes first, so an empty text fails in that mode, while without it the same
// text counts as no amount and gives 0.
Result<DecimalAmount::Type> DecimalAmount::read(const Json& v) const {
  if (numberOnly && !v.is_null() && !v.is_number()) return wrongKind("a number", v);
  if (noAmount(v)) return ::mezalo::Money();
  if (auto amount = ::mezalo::Money::fromJson(v)) return *amount;
  return notAnAmount(v);
}

Result<OptDecimalAmount::Type> OptDecimalAmount::read(const Json& v) const {
  if (noAmount(v)) return Type{};
  if (auto amount = ::mezalo::Money::fromJson(v)) return Type{*amount};
  return notAnAmount(v);
}

Result<OptNumberAmount::Type> OptNumberAmount::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_number()) return wrongKind("a number", v);
  auto amount = ::mezalo::Money::fromJson(v);
  if (!amount) return failure(Error::Kind::Format, QStringLiteral("amount out of range"));
  return Type{*amount};
}

// A missing required value is a BadRow failure, whereas a value of the wrong kind is a Format
// failure.
Result<NumberDecimal::Type> NumberDecimal::read(const Json& v) const {
  if (v.is_null()) {
    if (absentFails) return failure(Error::Kind::BadRow, QStringLiteral("required"));
    return 0.0;
  }
  if (!v.is_number()) return wrongKind("a number", v);
  return v.get<double>();
}

// Integers are taken directly, without a detour through double; 25000.9 is cut to 25000.
Result<DecimalMoney::Type> DecimalMoney::read(const Json& v) const {
  if (v.is_null()) {
    if (absentFails) return failure(Error::Kind::BadRow, QStringLiteral("required"));
    return 0;
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (!v.is_number()) return wrongKind("a number", v);
  return truncateToWhole(v.get<double>());
}

// absentFails must be handed on to the inner rule, otherwise an absent value would quietly become
// 0.
Result<DecimalWholeAmount::Type> DecimalWholeAmount::read(const Json& v) const {
  auto units = DecimalMoney{.absentFails = absentFails}.read(v);
  if (!units) return std::unexpected(std::move(units.error()));
  return ::mezalo::Money::whole(*units);
}

Result<NumberAmount::Type> NumberAmount::read(const Json& v) const {
  if (v.is_null()) {
    if (absentFails) return failure(Error::Kind::BadRow, QStringLiteral("required"));
    return ::mezalo::Money();
  }
  if (!v.is_number()) return wrongKind("a number", v);
  auto amount = ::mezalo::Money::fromJson(v);
  if (!amount) return failure(Error::Kind::Format, QStringLiteral("amount out of range"));
  return *amount;
}

Result<NumberDecimalOpt::Type> NumberDecimalOpt::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_number()) return wrongKind("a number", v);
  return Type{v.get<double>()};
}

Result<StrictDate::Type> StrictDate::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_string()) return wrongKind("a date text", v);
  auto t = Timestamp::parse(v.get_ref<const std::string&>());
  if (!t) return formatFailure("not a date: " + v.get<std::string>());
  return Type{*t};
}

// Text that is not a date gives none here, where StrictDate fails the row.
Result<LenientDate::Type> LenientDate::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (v.is_string()) return Timestamp::parse(v.get_ref<const std::string&>());
  return Timestamp::parse(textForm(v));
}

Result<TextOf::Type> TextOf::read(const Json& v) const {
  if (v.is_null()) return absent;
  return textForm(v);
}

// The value is decoded from its text first, and only then is the decoded kind checked. Empty can
// arise twice: from a JSON null, or from the text "null". The latter passes for Any and MapOrNull
// but fails for Map and List, because the kind check runs before the null test.
Result<NestedJson::Type> NestedJson::read(const Json& v) const {
  if (v.is_null()) return Type{};
  if (!v.is_string()) return wrongKind("JSON text", v);
  auto decoded = decodeJson(v.get_ref<const std::string&>());
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  switch (kind) {
    case Kind::Any:
      break;
    case Kind::Map:
      if (!decoded->is_object()) return wrongKind("a map in the JSON text", *decoded);
      break;
    case Kind::List:
      if (!decoded->is_array()) return wrongKind("a list in the JSON text", *decoded);
      break;
    case Kind::MapOrNull:
      if (!decoded->is_object() && !decoded->is_null()) return wrongKind("a map in the JSON text", *decoded);
      break;
  }
  if (decoded->is_null()) return Type{};
  return Type{std::move(*decoded)};
}

// With emptyAsNullText an empty member becomes a four-letter text, not a JSON null. Only the kinds
// Any and MapOrNull read that text back as empty.
Json NestedJson::write(const Type& m) const {
  if (!m) return emptyAsNullText ? Json("null") : Json();
  return Json(encodeCompact(*m));
}

}  // namespace rule
}  // namespace mezalo
