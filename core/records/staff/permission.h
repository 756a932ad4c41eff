#pragma once

// The module rights of the signed-in user: the restaurant's VendorType and
// one right per role flag that opens a module.

#include <cstdint>

#include "records/staff/employee_role_model.h"

namespace mezalo {

struct Permission {
  std::int64_t vendorType = 0;
  bool pos = false;
  bool waiter = false;
  bool customers = false;
  bool inventory = false;
  bool accounting = false;
  bool orders = false;
  bool reports = false;
  bool setting = false;
  bool food = false;

  // Each right is granted when the role exists and its flag equals 1;
  // without a role every right is refused.
  static Permission fromRole(const EmployeeRoleModel* role, std::int64_t vendorType);

  bool operator==(const Permission&) const = default;
};

}  // namespace mezalo
