#pragma once

// An application version on offer (table `app_update`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct AppUpdateModel {
  std::optional<std::int64_t> vendor_type;
  std::optional<std::string> device;  // such as "windows"
  std::optional<std::int64_t> beta;
  std::optional<std::int64_t> deleted;
  std::optional<std::string> description;
  std::optional<std::int64_t> id;
  std::optional<std::string> link;  // where the version is downloaded
  std::optional<std::string> name;
  std::optional<std::int64_t> stable;
  std::optional<std::int64_t> update_code;
  std::optional<double> version;
  MEZALO_RECORD(AppUpdateModel)
};

}  // namespace mezalo
