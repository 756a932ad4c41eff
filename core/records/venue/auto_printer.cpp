/*
 * Converts the automatic-printing switch of a printing kind between its stored map, its text form
 * and the struct. Reading checks the type first and then the status, and stops at the first
 * failure.
 */
#include "records/venue/auto_printer.h"

namespace mezalo {

Result<AutoPrinter> AutoPrinter::fromMap(const Json& map) {
  if (!map.is_object()) return formatFailure("expected a map, got " + kindName(map));
  AutoPrinter out;
  auto typeIt = map.find("type");
  // A missing key is reported as a null value. 1.0 is refused too, since JSON holds it as a float.
  if (typeIt == map.end() || !typeIt->is_number_integer())
    return formatFailure("type: expected a whole number, got " + kindName(typeIt == map.end() ? Json() : *typeIt));
  // An unsigned number above INT64_MAX would wrap when read as signed; it becomes -1, which
  // fromInt refuses.
  const auto position = typeIt->is_number_unsigned() && typeIt->get<std::uint64_t>() > INT64_MAX
                            ? std::int64_t{-1}
                            : typeIt->get<std::int64_t>();
  auto kind = PrintingType::fromInt(position);
  if (!kind) return prefixed("type: ", std::move(kind.error()));
  out.type = *kind;
  auto statusIt = map.find("status");
  if (statusIt == map.end() || !statusIt->is_boolean())
    return formatFailure("status: expected a truth value, got " + kindName(statusIt == map.end() ? Json() : *statusIt));
  out.status = statusIt->get<bool>();
  return out;
}

Json AutoPrinter::toStoredMap() const {
  Json out = Json::object();
  // The position, not the name, because fromMap accepts only a whole number here.
  out["type"] = type.position();
  out["status"] = status;
  return out;
}

Json AutoPrinter::toJson() const {
  Json out = Json::object();
  out["type"] = type.toString();
  out["status"] = status;
  return out;
}

std::vector<AutoPrinter> AutoPrinter::defaults() {
  std::vector<AutoPrinter> out;
  for (auto v : PrintingType::kAll) out.push_back(AutoPrinter{PrintingType(v), true});
  return out;
}

}  // namespace mezalo
