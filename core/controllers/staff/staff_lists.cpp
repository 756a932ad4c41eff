/*
 * Turns employee and role records into what the staff pages display and post. Role flags are
 * reached by their JSON key rather than by member, so reading or switching one goes through the
 * role's JSON map, and a switch hands back a new role instead of touching the one given. Absent
 * texts become empty strings and absent ids 0 on the way out.
 */
#include "controllers/staff/staff_lists.h"

#include "controllers/restaurant/user_controller.h"

namespace mezalo {

namespace {
QString staffText(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}
}  // namespace

QString employeeNameText(const VendorEmployeeModel& employee) {
  // The blank is added even when a part is absent, so a last name alone comes out with a leading
  // blank.
  return staffText(employee.f_name) + QLatin1Char(' ') + staffText(employee.l_name);
}

QString employeePhoneText(const VendorEmployeeModel& employee) { return staffText(employee.phone); }

QString employeeRoleText(const UserController& users, const VendorEmployeeModel& employee) {
  const auto role = users.returnRoleById(employee.role_id.value_or(0));
  return role ? roleNameText(*role) : QString();
}

bool employeeDeletable(const VendorEmployeeModel& employee, std::int64_t signedInId) {
  // An employee without a role_id does not equal the owner's id and goes on to the account check.
  if (employee.role_id == kOwnerRoleId) return false;
  return signedInId == 0 || employee.id != signedInId;
}

std::vector<EmployeeRoleModel> listedRoles(const std::vector<EmployeeRoleModel>& roles) {
  std::vector<EmployeeRoleModel> out;
  for (const auto& role : roles)
    if (role.id != kOwnerRoleId) out.push_back(role);
  return out;
}

QString roleNameText(const EmployeeRoleModel& role) { return staffText(role.name); }

EmployeeRoleModel newRoleTemplate() {
  EmployeeRoleModel role;
  role.name = std::string();
  for (auto flag :
       {&EmployeeRoleModel::pos, &EmployeeRoleModel::mobile_app, &EmployeeRoleModel::tables, &EmployeeRoleModel::waiter,
        &EmployeeRoleModel::customers, &EmployeeRoleModel::take_away, &EmployeeRoleModel::inventory,
        &EmployeeRoleModel::accounting, &EmployeeRoleModel::discount_code, &EmployeeRoleModel::crm,
        &EmployeeRoleModel::orders, &EmployeeRoleModel::reports, &EmployeeRoleModel::setting})
    role.*flag = 0;
  return role;
}

std::optional<EmployeeRoleModel> withRoleFlag(const EmployeeRoleModel& role, const std::string& key, bool on) {
  // A key is only known at run time, so the flag is set in the map and the role rebuilt from it.
  // Switching "pos" off, for example, writes pos 0 and status 0, even if other flags are still 1.
  Json map = role.toJson();
  if (!map.contains(key)) return std::nullopt;
  map[key] = on ? 1 : 0;
  // The role's status follows the last switched flag.
  map["status"] = on ? 1 : 0;
  auto changed = EmployeeRoleModel::fromJson(map);
  if (!changed) return std::nullopt;
  return std::move(*changed);
}

bool roleFlagOn(const EmployeeRoleModel& role, const std::string& key) {
  const Json map = role.toJson();
  const auto it = map.find(key);
  // A null flag, such as the template's absent `food`, fails the integer test before get() is
  // reached and reads as off.
  return it != map.end() && it->is_number_integer() && it->get<std::int64_t>() == 1;
}

const std::array<std::array<RoleSwitch, 3>, 3>& roleSwitchRows() {
  static const std::array<std::array<RoleSwitch, 3>, 3> rows{{
      {{{"ثبت سفارش", "pos"}, {"تنظیمات", "setting"}, {"نیاز میز", "waiter"}}},
      {{{"مشتری ها", "customers"}, {"انبارداری", "inventory"}, {"حسابداری", "acounting"}}},
      {{{"سفارش ها", "orders"}, {"گزارش ها", "reports"}, {"غذا", "food"}}},
  }};
  return rows;
}

Json staffDeletionBody(std::optional<std::int64_t> id) { return Json{{"id", std::to_string(id.value_or(0))}}; }

}  // namespace mezalo
