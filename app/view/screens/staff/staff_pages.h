#pragma once

#include <QPointer>
#include <cstdint>
#include <vector>

#include "records/staff/employee_role_model.h"
#include "records/staff/vendor_employee_model.h"
#include "view/base/tables/management_list_page.h"

class QAbstractButton;
class QHBoxLayout;

namespace mezalo {

struct Services;

class UserController;

// The staff pages and their dialogs, registered with the page factory.
void registerStaffPages(const Services& services);

// "/employees" (the page Employees): the employees' logins with their name,
// phone and role; add and edit open the employee editor, "لیست نقش ها"
// opens the roles; deleting asks first and waits for the service.
class Employees : public ManagementListPage {
  Q_OBJECT
public:
  Employees(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<VendorEmployeeModel>> tableColumns();
  // "لیست نقش ها"; none on mobile-like windows.
  QAbstractButton* rolesButton() const { return roles_; }

protected:
  void build() override;
  void add() override;
  void extendHeader(QHBoxLayout* row) override;

private:
  void edit(const VendorEmployeeModel& employee);
  void remove(std::optional<std::int64_t> id);

  UserController& users_;
  QPointer<QAbstractButton> roles_;
};

// "/employees_roles" (the page EmployeesRoles): the roles but the owner's,
// half the window wide on desktop-like windows; add and edit open the role
// dialog (RoleAdd), the back arrow the staff page.
class EmployeesRoles : public ManagementListPage {
  Q_OBJECT
public:
  EmployeesRoles(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<EmployeeRoleModel>> tableColumns();
  QAbstractButton* backButton() const { return back_; }

protected:
  void build() override;
  void add() override;
  void extendHeader(QHBoxLayout* row) override;

private:
  UserController& users_;
  QPointer<QAbstractButton> back_;
};

}  // namespace mezalo
