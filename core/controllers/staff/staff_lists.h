#pragma once

// What the staff and roles pages show without a window: the texts of an
// employee's row, the roles listed and offered (the owner's role, id 1,
// never), the new-role template, one role flag switched on a copy, and the
// switches of the role editor.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/staff/employee_role_model.h"
#include "records/staff/vendor_employee_model.h"
#include "util/json.h"

namespace mezalo {

class UserController;

// The routes the staff pages leave to.
inline constexpr const char* kStaffRoute = "/employees";
inline constexpr const char* kRolesRoute = "/employees_roles";

// The role every restaurant's owner holds: never listed, offered, edited or
// deleted from these pages (its employees still show its name).
inline constexpr std::int64_t kOwnerRoleId = 1;

// "نام": first name, a blank, last name (an absent part counts as empty).
QString employeeNameText(const VendorEmployeeModel& employee);
// "شماره تماس": the phone, empty when absent.
QString employeePhoneText(const VendorEmployeeModel& employee);
// "نقش": the name of the loaded role with the employee's `role_id` (0 when
// absent), the owner's role included; empty when none has it.
QString employeeRoleText(const UserController& users, const VendorEmployeeModel& employee);

// Whether the staff list offers to delete the employee: never the owner (the
// owner's role) nor the signed-in account itself (`signedInId`, 0 when none).
bool employeeDeletable(const VendorEmployeeModel& employee, std::int64_t signedInId);

// The loaded roles less the owner's, in their loaded order: the roles page's
// rows and the employee editor's role choices.
std::vector<EmployeeRoleModel> listedRoles(const std::vector<EmployeeRoleModel>& roles);
QString roleNameText(const EmployeeRoleModel& role);

// A new role: no name and every role flag 0 except `food`, which stays
// absent like every other field.
EmployeeRoleModel newRoleTemplate();

// `role` with the flag of the JSON key `key` set to 1 or 0 and its `status`
// the same value (the status follows the last switched flag: switching one
// on marks the role active, one off inactive), nothing else changed; none
// when the key is not a field of the role.
std::optional<EmployeeRoleModel> withRoleFlag(const EmployeeRoleModel& role, const std::string& key, bool on);
// Whether the flag of `key` is 1.
bool roleFlagOn(const EmployeeRoleModel& role, const std::string& key);

// The role editor's switches, three rows of three: a label and its flag's key.
struct RoleSwitch {
  const char* label;
  const char* key;
};
const std::array<std::array<RoleSwitch, 3>, 3>& roleSwitchRows();

// The body of delete_employee and delete_role: the id as text ("0" when absent).
Json staffDeletionBody(std::optional<std::int64_t> id);

}  // namespace mezalo
