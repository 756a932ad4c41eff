#pragma once

// A waiter call from a table (table `calling_waiters`). Its status is text although the column is declared whole.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct CallingWaiterModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> table_id;  // the table_number of the calling table
  std::optional<std::string> status;     // "pending" while the call waits
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(CallingWaiterModel)
};

}  // namespace mezalo
