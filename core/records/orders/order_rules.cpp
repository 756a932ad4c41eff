/*
 * Reads values that must be present, for the order, cart and variation records. The rules first
 * sort out null, then the wrong kind, then the range, and report a missing value as BadRow but an
 * unusable one as Format. The whole-number rules share wholeOfJson for the range check.
 */
#include "records/orders/order_rules.h"

namespace mezalo {

// A decimal gives none even when it has no fraction, such as 2.0, because JSON keeps it as a
// float.
std::optional<std::int64_t> wholeOfJson(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    // Without this check the cast would wrap: 9223372036854775808 is one above INT64_MAX and would
    // come out negative.
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  return v.get<std::int64_t>();
}

namespace rule {

Result<RequiredWhole::Type> RequiredWhole::read(const Json& v) const {
  if (v.is_null()) return failure(Error::Kind::BadRow, QStringLiteral("required"));
  if (!v.is_number_integer()) return formatFailure("expected a whole number, got " + kindName(v));
  auto w = wholeOfJson(v);
  // The kind was checked above, so none can only mean too large here.
  if (!w) return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
  return *w;
}

// Reuses RequiredWhole, so 2000.0 fails here too and is not cut to 2000.
Result<RequiredWholeAmount::Type> RequiredWholeAmount::read(const Json& v) const {
  auto units = RequiredWhole{}.read(v);
  if (!units) return std::unexpected(std::move(units.error()));
  return Money::whole(*units);
}

Result<RequiredText::Type> RequiredText::read(const Json& v) const {
  if (v.is_null()) return failure(Error::Kind::BadRow, QStringLiteral("required"));
  if (!v.is_string()) return formatFailure("expected text, got " + kindName(v));
  return v.get<std::string>();
}

Result<RequiredWholeOrText::Type> RequiredWholeOrText::read(const Json& v) const {
  if (v.is_null()) return failure(Error::Kind::BadRow, QStringLiteral("required"));
  if (v.is_string()) {
    // Text takes its own path through parseWhole; a number must still be a JSON integer.
    auto w = parseWhole(v.get_ref<const std::string&>());
    if (!w) return formatFailure("not a whole number: " + v.get<std::string>());
    return *w;
  }
  if (!v.is_number_integer()) return formatFailure("expected a whole number, got " + kindName(v));
  auto w = wholeOfJson(v);
  if (!w) return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
  return *w;
}

}  // namespace rule
}  // namespace mezalo
