/*
 * Holds the users, employees, roles, the account from the vendors table and the province and city
 * lists, and derives the permission that hasModuleRight answers from. init() loads the database
 * lists first, since the permission depends on both the roles and the account, and then the two
 * asset files. A failed read keeps the list held before it. Posts go to the repository with the
 * caller's callback; only updateEmployee looks at the reply, to store the account it returns and
 * read it back.
 */
#include "controllers/restaurant/user_controller.h"

#include "routes/permission_rights.h"

#include <QFile>

#include "api/user_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kUserWho = "UserController:";

// Reads an asset holding a JSON list of records.
template <class R>
Result<std::vector<R>> readAssetList(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(Error::Kind::Io, QStringLiteral("cannot open ") + path);
  const QByteArray bytes = file.readAll();
  // The view points into `bytes` without copying, so `bytes` has to outlive the decoding.
  auto decoded = decodeJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!decoded) return failure(Error::Kind::Format, path + QStringLiteral(": ") + decoded.error().message);
  auto list = readRecordList<R>(*decoded);
  if (!list) {
    // The path is put in front of the message so that the log tells which of the two assets
    // failed.
    list.error().message.prepend(path + QStringLiteral(": "));
    return std::unexpected(std::move(list.error()));
  }
  return std::move(*list);
}

// A failed token read counts the same as no token: not signed in.
bool signedInByToken() {
  auto token = DatabaseHelper::getToken();
  return token && token->has_value();
}

// Vendor type 0 stands in while no RestaurantController is found.
std::int64_t restaurantVendorType() {
  auto* restaurant = Registry::instance().findIfCreated<RestaurantController>();
  return restaurant ? restaurant->venue().vendorType() : 0;
}
}  // namespace

// The sign-in check and the vendor type are kept as functions, so getPermissions asks for their
// current values on each call instead of using those from construction.
UserController::UserController(UserRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db), signedIn_(signedInByToken), vendorTypeSource_(restaurantVendorType) {}

UserController::~UserController() = default;

// Reads nothing itself; the paths are used by the next fetchCities or fetchProvinces, which init()
// calls.
void UserController::setAssetPaths(QString provinces, QString cities) {
  provincesPath_ = std::move(provinces);
  citiesPath_ = std::move(cities);
}

// The four database reads are required: the first failure ends init() with its error. The places
// are optional: their failure is logged and init() still succeeds.
DbResult<void> UserController::init() {
  for (auto step : {&UserController::getUsers, &UserController::getEmployees, &UserController::getRoles,
                    &UserController::getVendor}) {
    if (auto r = (this->*step)(); !r) return r;
  }
  // Needed again although getRoles already did it: the account was read after the roles, and
  // getVendor does not recompute the permission.
  getPermissions();
  auto cities = fetchCities();
  // `cities` carries the error of whichever read failed; the provinces are not tried when the
  // cities could not be read.
  if (cities) cities = fetchProvinces();
  if (!cities) {
    qCWarning(lcPeople).noquote() << kUserWho << cities.error();
    // Both lists go together: a city without its province is of no use.
    if (!provinces_.empty() || !cities_.empty()) {
      // If the cities loaded and the provinces failed, cities_ is already filled and signalled, so
      // it has to be emptied and signalled again.
      provinces_.clear();
      cities_.clear();
      Q_EMIT changed();
    }
  }
  return {};
}

DbResult<void> UserController::getUsers() {
  auto list = loadLocalRecords<UserModel>(db_, "SELECT * FROM users WHERE deleted = 0 ORDER BY id", kUserWho);
  if (!list) return std::unexpected(list.error());
  users_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> UserController::getEmployees() {
  auto list = loadLocalRecords<VendorEmployeeModel>(db_, "SELECT * FROM vendor_employees WHERE deleted = 0 ORDER BY id",
                                                    kUserWho);
  if (!list) return std::unexpected(list.error());
  employees_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> UserController::getRoles() {
  auto list =
      loadLocalRecords<EmployeeRoleModel>(db_, "SELECT * FROM employee_roles WHERE deleted = 0 ORDER BY id", kUserWho);
  if (!list) return std::unexpected(list.error());
  roles_ = std::move(*list);
  Q_EMIT changed();
  // The permission is built from a role in roles_, so it would go on showing the old rights
  // without this call.
  getPermissions();
  return {};
}

DbResult<void> UserController::getVendor() {
  auto list = loadLocalRecords<VendorModel>(db_, "SELECT * FROM vendors WHERE deleted = 0", kUserWho);
  if (!list) return std::unexpected(list.error());
  // An empty table keeps the account held before; otherwise the first row returned is taken.
  if (!list->empty()) vendor_ = list->front();
  Q_EMIT changed();
  return {};
}

// The role stays empty when nobody is signed in, when no roles are loaded or when none has the
// account's role id. A missing account or role_id is looked up as id 0.
void UserController::getPermissions() {
  std::optional<EmployeeRoleModel> role;
  if (signedIn_() && !roles_.empty()) role = returnRoleById(vendor_ ? vendor_->role_id.value_or(0) : 0);
  // The pointer refers to a local copy of the role, which ends with this call; a missing role is
  // passed as null.
  permission_ = Permission::fromRole(role ? &*role : nullptr, vendorTypeSource_());
  Q_EMIT changed();
}

Result<void> UserController::fetchProvinces() {
  auto list = readAssetList<Province>(provincesPath_);
  if (!list) return std::unexpected(list.error());
  provinces_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

Result<void> UserController::fetchCities() {
  auto list = readAssetList<City>(citiesPath_);
  if (!list) return std::unexpected(list.error());
  cities_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

std::optional<UserModel> UserController::getUserById(std::int64_t id) const {
  for (const auto& u : users_)
    if (u.id == id) return u;
  return std::nullopt;
}

// An unknown id gives a default Money, so the result alone does not tell whether the user exists.
Money UserController::getUserWaletById(std::int64_t id) const {
  auto user = getUserById(id);
  return user ? user->wallet_balance : Money();
}

std::optional<EmployeeRoleModel> UserController::returnRoleById(std::int64_t id) const {
  for (const auto& r : roles_)
    if (r.id == id) return r;
  return std::nullopt;
}

void UserController::setItem(std::optional<UserModel> user) {
  selectedUser_ = std::move(user);
  Q_EMIT changed();
}

void UserController::setEmployee(std::optional<VendorEmployeeModel> employee) {
  selectedEmployee_ = std::move(employee);
  Q_EMIT changed();
}

// An unknown id keeps the earlier selection and signals nothing; clearing it takes setSelectedRole
// with an empty optional.
void UserController::getRoleById(std::int64_t id) {
  auto role = returnRoleById(id);
  if (!role) {
    qCDebug(lcPeople).noquote() << "UserController getRoleById: no role with id" << id;
    return;
  }
  selectedRole_ = std::move(role);
  Q_EMIT changed();
}

void UserController::setSelectedRole(std::optional<EmployeeRoleModel> role) {
  selectedRole_ = std::move(role);
  Q_EMIT changed();
}

// These posts leave the held lists alone; a change shows here only once the matching loader reads
// the table again.
void UserController::addUser(const Json& b, Callback d) { repo_.addUser(b, this, std::move(d)); }
void UserController::deleteUser(const Json& b, Callback d) { repo_.deleteUser(b, this, std::move(d)); }
void UserController::statusUser(const Json& b, Callback d) { repo_.statusUser(b, this, std::move(d)); }
void UserController::addEmployee(const Json& b, Callback d) { repo_.addEmployee(b, this, std::move(d)); }
void UserController::deleteEmployee(const Json& b, Callback d) { repo_.deleteEmployee(b, this, std::move(d)); }
void UserController::addRole(const Json& b, Callback d) { repo_.addRole(b, this, std::move(d)); }
void UserController::deleteRole(const Json& b, Callback d) { repo_.deleteRole(b, this, std::move(d)); }

// An update goes out through the same repository call as a new employee. The returned account is
// stored before `done` runs, so `done` already finds the new one in vendor_ if storing worked.
void UserController::updateEmployee(const Json& body, Callback done) {
  repo_.addEmployee(body, this, [this, done = std::move(done)](const ApiResponse& response) {
    storeReturnedVendor(response);
    if (done) done(response);
  });
}

// Goes by the shape of the body: without an object under "vendor" it returns quietly and the held
// account stays. Later failures are only logged, since the caller's `done` still gets the reply.
void UserController::storeReturnedVendor(const ApiResponse& response) {
  if (!response.body.is_object()) return;
  auto it = response.body.find("vendor");
  if (it == response.body.end() || !it->is_object()) return;
  // Only the account's own columns are stored: the reply's keys never become
  // column names.
  auto account = VendorModel::fromJson(*it);
  if (!account) {
    qCWarning(lcPeople).noquote() << kUserWho << "the returned account cannot be read:" << account.error().message;
    return;
  }
  // The service's account object leaves "deleted" out: the account it just
  // saved is live, and a NULL there would hide it from getVendor.
  if (!account->deleted) account->deleted = 0;
  if (auto stored = db_.insert("vendors", account->toJson()); !stored) {
    qCWarning(lcPeople).noquote() << kUserWho << "the returned account was not stored:" << stored.error().message;
    return;
  }
  // Reads the account back from the table, so vendor_ keeps a single source.
  if (auto r = getVendor(); !r) qCWarning(lcPeople).noquote() << kUserWho << r.error().message;
}

// Until getPermissions has run once there is no permission, and each right is refused.
bool UserController::hasModuleRight(ModuleRight right) const {
  return permission_ && permissionGrants(*permission_, right);
}

}  // namespace mezalo
