#pragma once

// A menu category (table `categories`). Its dates are read leniently: a date
// that is not ISO-8601 text reads as none.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct CategoryModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::string> name;
  std::optional<std::string> image;
  std::optional<std::string> slug;
  std::optional<std::int64_t> parent_id;
  std::optional<std::int64_t> position;
  std::optional<std::int64_t> status;  // 1 shown, 0 switched off
  std::optional<std::int64_t> priority;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(CategoryModel)
};

}  // namespace mezalo
