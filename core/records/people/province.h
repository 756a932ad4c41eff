#pragma once

// A province of the list delivered with the application (not a row).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct Province {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> code;
  std::optional<std::string> short_code;
  std::optional<std::int64_t> status;
  MEZALO_RECORD(Province)
};

}  // namespace mezalo
