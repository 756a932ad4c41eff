#pragma once

// The login stored on this device (table `apps_sessions`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct AppsSessionsModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> user_id;
  std::optional<std::int64_t> rest_id;  // the restaurant the login belongs to
  std::optional<std::int64_t> type;
  std::optional<std::string> session_id;  // the login token
  std::optional<std::string> fcm_token;
  std::optional<std::string> platform;
  std::optional<std::string> platform_details;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(AppsSessionsModel)
};

}  // namespace mezalo
