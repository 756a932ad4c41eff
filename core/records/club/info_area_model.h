#pragma once

// A block of page content the service supplies (table `info_areas`); its JSON text is kept undecoded.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct InfoAreaModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> page;  // the page the content belongs to
  std::optional<std::string> josn_body;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(InfoAreaModel)
};

}  // namespace mezalo
