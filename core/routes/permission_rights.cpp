/*
 * Maps each module right to one boolean of a Permission, so that a new right needs its own case
 * here.
 */
#include "routes/permission_rights.h"

namespace mezalo {

bool permissionGrants(const Permission& p, ModuleRight right) {
  switch (right) {
    case ModuleRight::None:
      return true;
    case ModuleRight::Pos:
      return p.pos;
    case ModuleRight::Waiter:
      return p.waiter;
    case ModuleRight::Customers:
      return p.customers;
    case ModuleRight::Inventory:
      return p.inventory;
    case ModuleRight::Accounting:
      return p.accounting;
    case ModuleRight::Orders:
      return p.orders;
    case ModuleRight::Reports:
      return p.reports;
    case ModuleRight::Setting:
      return p.setting;
    case ModuleRight::Food:
      return p.food;
  }
  // A value without a case is denied, so a forgotten right closes pages rather than opening them.
  return false;
}

}  // namespace mezalo
