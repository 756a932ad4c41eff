#pragma once

// An add-on of the menu (table `add_ons`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct AddOnModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::string> name;
  Money price{};  // whole units
  std::optional<std::int64_t> status;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(AddOnModel)
};

}  // namespace mezalo
