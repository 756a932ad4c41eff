/*
 * Binds the stored columns of a printer assignment and hashes assignments consistently with their
 * equality.
 */
#include "records/venue/printer_model.h"

namespace mezalo {

const FieldTable<PrinterModel>& PrinterModel::fieldTable() {
  // The matched `printer` has no entry, which keeps it out of the stored form.
  static const FieldTable<PrinterModel> t{
      field("id", &PrinterModel::id, rule::TypedWhole{}),
      field("name", &PrinterModel::name, rule::TypedText{}),
      field("category_id", &PrinterModel::category_id, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo

// Hashes just the fields operator== compares; adding `printer` would give equal assignments
// different hashes.
std::size_t std::hash<mezalo::PrinterModel>::operator()(const mezalo::PrinterModel& p) const noexcept {
  auto mix = [](std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
  };
  std::size_t h = 0;
  h = mix(h, p.id ? std::hash<std::int64_t>{}(*p.id) : 0x51ed27);
  h = mix(h, p.name ? std::hash<std::string>{}(*p.name) : 0x1f3d5b);
  h = mix(h, p.category_id ? std::hash<std::int64_t>{}(*p.category_id) : 0x7a3c11);
  return h;
}
