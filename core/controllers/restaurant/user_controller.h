#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <expected>

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "util/error.h"

#include "api/api_client.h"
#include "records/people/city.h"
#include "records/people/province.h"
#include "records/people/user_model.h"
#include "records/people/vendor_model.h"
#include "records/staff/employee_role_model.h"
#include "records/staff/permission.h"
#include "records/staff/vendor_employee_model.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class UserRepo;

// The people the business deals with, the employee accounts and their roles,
// the signed-in account and its module rights, and the province and city
// lists delivered with the application. Loaders read the local tables and
// signal `changed()`; changes are posted through UserRepo and come back
// through live updates.
class UserController : public QObject, public RouteRights {
  Q_OBJECT
public:
  // The database the people are read from (a lost reply's look for a new row).
  DatabaseHelper& database() const { return db_; }
  using Callback = ApiClient::Callback;

  static constexpr const char* kProvincesAsset = ":/assets/iran/iran_provinces.json";
  static constexpr const char* kCitiesAsset = ":/assets/iran/iran_cities.json";

  UserController(UserRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);
  ~UserController() override;

  // Whether a user is signed in (the stored login token by default).
  void setSignedInCheck(std::function<bool()> check) { signedIn_ = std::move(check); }
  // Where the restaurant's VendorType comes from (the restaurant controller by default).
  void setVendorTypeSource(std::function<std::int64_t()> source) { vendorTypeSource_ = std::move(source); }
  // Other asset files (tests).
  void setAssetPaths(QString provinces, QString cities);

  // People, employees, roles, the account and its rights; then the cities and
  // provinces. A broken asset is logged and leaves both lists empty; it never
  // fails the start.
  DbResult<void> init();

  DbResult<void> getUsers();
  DbResult<void> getEmployees();
  // Also recomputes the rights, so a role deleted on the service takes them away.
  DbResult<void> getRoles();
  DbResult<void> getVendor();
  void getPermissions();
  Result<void> fetchProvinces();
  Result<void> fetchCities();

  std::optional<UserModel> getUserById(std::int64_t id) const;
  Money getUserWaletById(std::int64_t id) const;
  std::optional<EmployeeRoleModel> returnRoleById(std::int64_t id) const;
  void setItem(std::optional<UserModel> user);
  void setEmployee(std::optional<VendorEmployeeModel> employee);
  void getRoleById(std::int64_t id);
  // The roles page starts a new role with every flag 0 and no name.
  void setSelectedRole(std::optional<EmployeeRoleModel> role);

  void addUser(const Json& body, Callback done);
  void deleteUser(const Json& body, Callback done);
  void statusUser(const Json& body, Callback done);
  void addEmployee(const Json& body, Callback done);
  // Posts the edit; when the reply carries the signed-in account ("vendor"),
  // stores it as a `vendors` row and reloads the account.
  void updateEmployee(const Json& body, Callback done);
  void deleteEmployee(const Json& body, Callback done);
  void addRole(const Json& body, Callback done);
  void deleteRole(const Json& body, Callback done);

  // RouteRights: the rights of the last getPermissions (none before it).
  bool hasModuleRight(ModuleRight right) const override;

  const std::vector<UserModel>& users() const { return users_; }
  const std::vector<VendorEmployeeModel>& employees() const { return employees_; }
  const std::vector<EmployeeRoleModel>& roles() const { return roles_; }
  const std::optional<UserModel>& selectedUser() const { return selectedUser_; }
  const std::optional<VendorEmployeeModel>& selectedEmployee() const { return selectedEmployee_; }
  const std::optional<EmployeeRoleModel>& selectedRole() const { return selectedRole_; }
  const std::optional<VendorModel>& vendor() const { return vendor_; }
  const std::optional<Permission>& permission() const { return permission_; }
  const std::vector<Province>& provinces() const { return provinces_; }
  const std::vector<City>& cities() const { return cities_; }

  UserRepo& repo() { return repo_; }

Q_SIGNALS:
  void changed();

private:
  // Stores the account object of a "store_employee" reply, if there is one.
  void storeReturnedVendor(const ApiResponse& response);

  UserRepo& repo_;
  DatabaseHelper& db_;
  std::function<bool()> signedIn_;
  std::function<std::int64_t()> vendorTypeSource_;
  QString provincesPath_ = QString::fromLatin1(kProvincesAsset);
  QString citiesPath_ = QString::fromLatin1(kCitiesAsset);

  std::vector<UserModel> users_;
  std::vector<VendorEmployeeModel> employees_;
  std::vector<EmployeeRoleModel> roles_;
  std::optional<UserModel> selectedUser_;
  std::optional<VendorEmployeeModel> selectedEmployee_;
  std::optional<EmployeeRoleModel> selectedRole_;
  std::optional<VendorModel> vendor_;
  std::optional<Permission> permission_;
  std::vector<Province> provinces_;
  std::vector<City> cities_;
};

}  // namespace mezalo
