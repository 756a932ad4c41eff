#include "records/orders/order_rules.h"

namespace mezalo {

std::optional<std::int64_t> wholeOfJson(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  return v.get<std::int64_t>();
}

namespace rule {

ReadResult<RequiredWhole::Type> RequiredWhole::read(const Json& v) const {
  if (v.is_null()) return std::unexpected(std::string("required"));
  if (!v.is_number_integer()) return std::unexpected("expected a whole number, got " + kindName(v));
  auto w = wholeOfJson(v);
  if (!w) return std::unexpected(std::string("whole number out of range"));
  return *w;
}

ReadResult<RequiredText::Type> RequiredText::read(const Json& v) const {
  if (v.is_null()) return std::unexpected(std::string("required"));
  if (!v.is_string()) return std::unexpected("expected text, got " + kindName(v));
  return v.get<std::string>();
}

ReadResult<RequiredWholeOrText::Type> RequiredWholeOrText::read(const Json& v) const {
  if (v.is_null()) return std::unexpected(std::string("required"));
  if (v.is_string()) {
    auto w = parseWhole(v.get_ref<const std::string&>());
    if (!w) return std::unexpected("not a whole number: " + v.get<std::string>());
    return *w;
  }
  if (!v.is_number_integer()) return std::unexpected("expected a whole number, got " + kindName(v));
  auto w = wholeOfJson(v);
  if (!w) return std::unexpected(std::string("whole number out of range"));
  return *w;
}

}  // namespace rule
}  // namespace mezalo
