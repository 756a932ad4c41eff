#pragma once

// The one rule of module rights, shared by the route gate (through the user
// controller) and the side bar: which ModuleRight a Permission holds.

#include "records/staff/permission.h"
#include "routes/route_helper.h"

namespace mezalo {

// Whether the rights grant `right`. None is always granted; Food follows the
// `food` flag whatever the vendor type.
bool permissionGrants(const Permission& permission, ModuleRight right);

// A fixed set of rights as a route-gate source.
class PermissionRights final : public RouteRights {
public:
  explicit PermissionRights(Permission permission) : permission_(permission) {}
  bool hasModuleRight(ModuleRight right) const override { return permissionGrants(permission_, right); }
  const Permission& permission() const { return permission_; }

private:
  Permission permission_;
};

}  // namespace mezalo
