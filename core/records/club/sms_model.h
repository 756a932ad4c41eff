#pragma once

// An SMS message the service sent to a customer (table `smses`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct SmsModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> message;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> user_id;
  std::optional<std::int64_t> type;
  std::optional<std::int64_t> page_count;
  std::optional<Timestamp> created_at;  // when it was sent
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(SmsModel)
};

}  // namespace mezalo
