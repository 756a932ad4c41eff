/*
 * Turns stored positions into printing kinds, and kinds into their identifiers and the words shown
 * to users.
 */
#include "records/venue/venue_codes.h"

namespace mezalo {

Result<PrintingType> PrintingType::fromInt(std::int64_t position) {
  // Compares against the known kinds before making one, so 2 gives category while -1 and 3 fail.
  for (Value v : kAll) {
    if (static_cast<std::int64_t>(v) == position) return PrintingType(v);
  }
  return failure(Error::Kind::BadRow, QStringLiteral("no printing kind at position %1").arg(position));
}

std::string_view PrintingType::name() const {
  switch (value_) {
    case customer:
      return "customer";
    case restaurant:
      return "restaurant";
    case category:
      return "category";
  }
  // Reached only when the value matches no case; it falls back to the default kind.
  return "customer";
}

std::string_view PrintingType::label() const {
  switch (value_) {
    case customer:
      return "مشتری";
    case restaurant:
      return "رستوران";
    case category:
      return "دسته بندی";
  }
  return "مشتری";
}

std::string PrintingType::toString() const { return "PrintingType." + std::string(name()); }

}  // namespace mezalo
