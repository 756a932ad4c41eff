#pragma once

// A printer assignment of this device: which system printer prints which role.
// The list of them is the "settings" of the local_configs row "printer_setting".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

// An installed system printer as the printing seam reports it.
struct InstalledPrinter {
  std::string name;
  bool isDefault = false;

  bool operator==(const InstalledPrinter&) const = default;
};

struct PrinterModel {
  std::optional<std::int64_t> id;   // the PrinterRole
  std::optional<std::string> name;  // the system printer's name
  // The installed printer matched by name when the assignments are loaded; never written.
  std::optional<InstalledPrinter> printer;
  std::optional<std::int64_t> category_id;  // the menu category of a category printer

  static const FieldTable<PrinterModel>& fieldTable();
  static Result<PrinterModel> fromJson(const Json& map) { return readRecord<PrinterModel>(map); }
  // {"id", "name", "category_id"}, in this order.
  Json toJson() const { return writeRecord(*this); }
  std::string toString() const { return recordText(toJson()); }

  // Two assignments are the same when role, printer name and category agree;
  // the matched printer object plays no part, so a reload finds the same entry.
  bool operator==(const PrinterModel& other) const {
    return id == other.id && name == other.name && category_id == other.category_id;
  }
};

}  // namespace mezalo

template <>
struct std::hash<mezalo::PrinterModel> {
  std::size_t operator()(const mezalo::PrinterModel& p) const noexcept;
};
