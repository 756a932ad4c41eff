#pragma once

// The automatic-printing switch of one printing kind. The list of them is the
// "settings" of the local_configs row "print_helper".

#include <vector>

#include "records/venue/venue_codes.h"
#include "util/record.h"

namespace mezalo {

struct AutoPrinter {
  PrintingType type;
  bool status = false;  // printing of this kind is switched on

  // A stored switch: `type` a whole number (the kind's position), `status` a
  // JSON truth value. Anything else fails the read.
  static Result<AutoPrinter> fromMap(const Json& map);
  // The stored form that fromMap reads back: {"type": position, "status": bool}.
  Json toStoredMap() const;
  // {"type": "PrintingType.customer", "status": true}: the kind itself, for the text form.
  Json toJson() const;
  // {type: PrintingType.customer, status: true}
  std::string toString() const { return recordText(toJson()); }

  // The switches used when none are stored: every kind, switched on.
  static std::vector<AutoPrinter> defaults();

  bool operator==(const AutoPrinter&) const = default;
};

}  // namespace mezalo
