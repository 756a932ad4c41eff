#pragma once

// The opening interval of one weekday (table `restaurant_schedule`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct RestaurantScheduleModel {
  std::optional<std::int64_t> id;
  // 1 for an interval made on this device that the service does not know yet.
  // No column holds it: read, left out of the row, sent by forSendJson.
  std::int64_t isNew = 0;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::int64_t> day;          // 0 Saturday to 6 Friday
  std::optional<std::string> opening_time;  // "HH:MM:SS"
  std::optional<std::string> closing_time;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(RestaurantScheduleModel)

  // The row with `new` after `id`, as the schedule is sent to the service.
  Json forSendJson() const;
};

}  // namespace mezalo
