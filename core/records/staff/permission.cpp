/*
 * Turns the number flags of a role into plain yes or no rights.
 */
#include "records/staff/permission.h"

namespace mezalo {

Permission Permission::fromRole(const EmployeeRoleModel* role, std::int64_t vendorType) {
  Permission p;
  p.vendorType = vendorType;
  // The vendor type is set before this return, so it survives even without a role.
  if (!role) return p;
  // An empty flag, 0 or 2 all give false.
  auto on = [](const std::optional<std::int64_t>& flag) { return flag == std::optional<std::int64_t>(1); };
  p.pos = on(role->pos);
  p.waiter = on(role->waiter);
  p.customers = on(role->customers);
  p.inventory = on(role->inventory);
  p.accounting = on(role->accounting);
  p.orders = on(role->orders);
  p.reports = on(role->reports);
  p.setting = on(role->setting);
  p.food = on(role->food);
  return p;
}

}  // namespace mezalo
