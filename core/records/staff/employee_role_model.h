#pragma once

// An employee role and the modules it opens (table `employee_roles`). The flags from `pos` to `setting` are the role
// flags, each 0 or 1.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct EmployeeRoleModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::int64_t> pos;
  std::optional<std::int64_t> mobile_app;
  std::optional<std::int64_t> tables;
  std::optional<std::int64_t> waiter;
  std::optional<std::int64_t> food;
  std::optional<std::int64_t> customers;
  std::optional<std::int64_t> take_away;
  std::optional<std::int64_t> inventory;
  std::optional<std::int64_t> accounting;
  std::optional<std::int64_t> discount_code;
  std::optional<std::int64_t> crm;
  std::optional<std::int64_t> orders;
  std::optional<std::int64_t> reports;
  std::optional<std::int64_t> setting;
  Json modules;                        // the table holds text
  std::optional<std::int64_t> status;  // 1 active, 0 switched off
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(EmployeeRoleModel)
};

}  // namespace mezalo
