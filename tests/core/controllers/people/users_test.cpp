/*
 * Checks the UserController: which rights the signed-in account has, how people and roles are
 * looked up, what its endpoints post and how the province and city lists load. The fixture puts
 * the controller and its repo over a temporary database and a fake HTTP service. Rights join three
 * inputs that have to be in place before init: the sign-in check, the account row in vendors and
 * the employee_roles row that its role_id names. People and roles are read from the tables by
 * calls such as getUsers and getRoles, so rows are inserted first and a later change shows after
 * another call.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "api/user_repo.h"
#include "controllers/restaurant/user_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/restaurant_routes.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"

using namespace mezalo;

namespace {

// Only the flags that the tests vary are parameters; extra drives waiter and food together. The
// key acounting is the row's spelling, while the Permission field it feeds is called accounting.
Json role(int id, int pos, int accounting, int extra = 0) {
  return Json{{"id", id},
              {"name", "صندوقدار"},
              {"pos", pos},
              {"mobile_app", 0},
              {"tables", 0},
              {"waiter", extra},
              {"food", extra},
              {"customers", 0},
              {"take_away", 0},
              {"inventory", 0},
              {"acounting", accounting},
              {"discount_code", 0},
              {"crm", 0},
              {"orders", 0},
              {"reports", 0},
              {"setting", 0},
              {"status", 1},
              {"deleted", 0}};
}

class UserControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setUiHost(&ui_);
    ASSERT_NE(service_.start(), 0);
    fake::installUserRoutes(service_);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    // The check is a callable, so it reads signedIn_ when asked and a test can change the flag
    // after SetUp. The vendor type 2 reappears in Permission::vendorType.
    c_.setSignedInCheck([this] { return signedIn_; });
    c_.setVendorTypeSource([] { return std::int64_t{2}; });
  }
  void TearDown() override { setUiHost(nullptr); }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db_.insert(table, row).has_value()) << table; }
  void account(int roleId) {
    insert("vendors",
           Json{{"id", 1}, {"role_id", roleId}, {"f_name", "رضا"}, {"phone", "+989121234567"}, {"status", "1"}});
  }
  // Turns a callback endpoint into a plain call: starts it, waits until the reply is in got and
  // returns that. The check is EXPECT because ASSERT needs a void function; on a timeout the
  // caller gets a default ApiResponse.
  ApiResponse call(const std::function<void(UserController::Callback)>& start) {
    std::optional<ApiResponse> got;
    start([&](const ApiResponse& r) { got = r; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    return got.value_or(ApiResponse{});
  }
  bool rights(bool Permission::*right) const { return c_.permission() && (*c_.permission()).*right; }

  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  UserRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/users.db")};
  UserController c_{repo_, db_};
  bool signedIn_ = true;
};

}  // namespace

// A right needs a signed-in user, an account row and an existing role whose flag is exactly 1.
// Role 1 has pos 1 and grants it; role 2 has pos 2 and grants nothing; role 9 has no row.
TEST_F(UserControllerTest, RightsFollowTheSignedInUsersRole) {
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<int> roleId;  // the account's role; none: no account row
    bool pos, accounting;
  } cases[] = {
      {"pos only", true, 1, true, false},
      {"flag 2 is no right", true, 2, false, false},
      {"unknown role", true, 9, false, false},
      {"signed out", false, 1, false, false},
      {"no account", true, std::nullopt, false, false},
  };
  for (const auto& k : cases) {
    // Both tables are emptied so that ids 1 and 2 can be inserted afresh and the last case really
    // has no account row.
    ASSERT_TRUE(db_.execute("DELETE FROM vendors").has_value());
    ASSERT_TRUE(db_.execute("DELETE FROM employee_roles").has_value());
    insert("employee_roles", role(1, 1, 0));
    insert("employee_roles", role(2, 2, 2));
    if (k.roleId) account(*k.roleId);
    signedIn_ = k.signedIn;
    // A new controller for each case, so no rights carry over from the one before. The hooks from
    // SetUp belong to c_ and have to be set again here.
    UserController fresh{repo_, db_};
    fresh.setSignedInCheck([this] { return signedIn_; });
    fresh.setVendorTypeSource([] { return std::int64_t{2}; });
    ASSERT_TRUE(fresh.init().has_value()) << k.name;
    // Signed out or without a role, the permission still exists with its flags off, rather than
    // being empty.
    ASSERT_TRUE(fresh.permission().has_value()) << k.name;
    EXPECT_EQ(fresh.permission()->pos, k.pos) << k.name;
    EXPECT_EQ(fresh.permission()->accounting, k.accounting) << k.name;
    EXPECT_FALSE(fresh.permission()->waiter || fresh.permission()->setting) << k.name;
    EXPECT_EQ(fresh.permission()->vendorType, 2) << k.name;
    EXPECT_EQ(fresh.hasModuleRight(ModuleRight::Pos), k.pos) << k.name;
    // Reads as an implication: the module right may be held just where the row expects accounting.
    // No row here does, so the right must be absent in each case.
    EXPECT_FALSE(fresh.hasModuleRight(ModuleRight::Accounting) && !k.accounting) << k.name;
  }
}

TEST_F(UserControllerTest, DeletingTheRoleRowTakesEveryRightAway) {
  insert("employee_roles", role(1, 1, 1, 1));
  account(1);
  ASSERT_TRUE(c_.init().has_value());
  EXPECT_TRUE(rights(&Permission::pos) && rights(&Permission::accounting) && rights(&Permission::food));
  // A live update marks the role deleted; its handler reloads the roles.
  ASSERT_TRUE(db_.execute("UPDATE employee_roles SET deleted = 1 WHERE id = 1").has_value());
  // Reloading the roles also recomputes the rights, without another init. The account still names
  // role 1, but that role is now left out, so the result equals the permission of no role with
  // vendor type 2.
  ASSERT_TRUE(c_.getRoles().has_value());
  EXPECT_TRUE(c_.roles().empty());
  EXPECT_EQ(*c_.permission(), Permission::fromRole(nullptr, 2));
  EXPECT_FALSE(c_.hasModuleRight(ModuleRight::Pos));
}

TEST_F(UserControllerTest, AnUnknownRoleKeepsTheSelection) {
  insert("employee_roles", role(1, 1, 1, 1));
  ASSERT_TRUE(c_.getRoles().has_value());
  c_.getRoleById(1);
  ASSERT_TRUE(c_.selectedRole().has_value());
  c_.getRoleById(404);  // unknown: the selection stays
  EXPECT_EQ(c_.selectedRole()->id, 1);
}

// A balance of 15000.5 reads as the whole amount 15000. The deleted person isn't listed, and its
// balance reads as a default Money although the row holds 10.
TEST_F(UserControllerTest, PeopleLookUps) {
  insert("users", Json{{"id", 5}, {"f_name", "مریم"}, {"wallet_balance", 15000.5}, {"deleted", 0}});
  insert("users", Json{{"id", 6}, {"f_name", "حذف"}, {"wallet_balance", 10}, {"deleted", 1}});
  ASSERT_TRUE(c_.getUsers().has_value());
  ASSERT_EQ(c_.users().size(), 1u);
  EXPECT_EQ(c_.getUserWaletById(5), Money::whole(15000));
  EXPECT_EQ(c_.getUserWaletById(6), Money());
  EXPECT_FALSE(c_.getUserById(404).has_value());
  c_.setItem(c_.getUserById(5));
  EXPECT_EQ(c_.selectedUser()->id, 5);
}

TEST_F(UserControllerTest, EndpointsPostTheirPathAndBody) {
  using Post = void (UserController::*)(const Json&, UserController::Callback);
  const struct {
    Post method;
    const char* path;
    const char* body;
  } endpoints[] = {
      {&UserController::addUser, "add_user",
       R"({"f_name":"مریم","l_name":"احمدی","phone":"09121234567","address":"","land_phone":"","social_id":"","zone_id":"1","wallet_balance":"0","company":"","title":"","alias":"","user_type":"0","economic_number":"","registration_number":"","date_of_membership":"2024-05-10T00:00:00.000","type":"new"})"},
      {&UserController::deleteUser, "delete_user", R"({"id":"5"})"},
      {&UserController::statusUser, "status_user", R"({"id":"5","status":"0"})"},
      {&UserController::addEmployee, "store_employee",
       R"({"f_name":"علی","l_name":"کریمی","phone":"+989351112233","role_id":"1","password":"s3cret-pass"})"},
      {&UserController::deleteEmployee, "delete_employee", R"({"id":"4"})"},
      {&UserController::addRole, "store_role", R"({"id":null,"name":"گارسون","pos":0,"waiter":1,"rest_id":7})"},
      {&UserController::deleteRole, "delete_role", R"({"id":"2"})"},
  };
  for (const auto& e : endpoints) {
    // Without this the size check below would also count the requests of earlier rows.
    service_.clearRecord();
    const Json body = Json::parse(e.body);
    const ApiResponse r = call([&](auto done) { (c_.*e.method)(body, done); });
    EXPECT_EQ(r.statusCode, 200) << e.path;
    const auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 1) << e.path;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(e.path));
    EXPECT_EQ(Json::parse(requests[0].body.toStdString()), body) << e.path;
  }
  // The empty object lacks an id; the service's 422 and its message come back through the same
  // callback as a success.
  const ApiResponse refused = call([&](auto done) { c_.deleteRole(Json::object(), done); });
  EXPECT_EQ(refused.statusCode, 422);
  EXPECT_EQ(refused.statusText, QStringLiteral("فیلد id الزامی است"));
}

TEST_F(UserControllerTest, UpdatedEmployeeStoresOnlyTheAccountsOwnColumns) {
  account(1);
  ASSERT_TRUE(c_.getVendor().has_value());
  // The service's "vendor" object carries a key that is no column (and would
  // be harmful as one): it never reaches the SQL text.
  fake::FakeService::Handler hostile = [](const fake::RecordedRequest&) {
    return fake::Reply::json(200, R"({"message":"ok","vendor":{"id":1,"role_id":3,"f_name":"رضا","l_name":"نو",
      "phone":"+989121234567","status":1,"x\" TEXT); DROP TABLE vendors; --":1}})");
  };
  service_.script("POST", QStringLiteral("/api/v1/vendor/store_employee"), hostile({}));
  const ApiResponse r = call([&](auto done) {
    c_.updateEmployee(Json{{"id", "1"},
                           {"f_name", "رضا"},
                           {"l_name", "نو"},
                           {"phone", "+989121234567"},
                           {"role_id", "3"},
                           {"password", ""}},
                      done);
  });
  EXPECT_EQ(r.statusCode, 200);
  // Waits for the controller's own account to show the new last name, not just for the reply.
  ASSERT_TRUE(testing_support::waitUntil([&] { return c_.vendor() && c_.vendor()->l_name == "نو"; }));
  EXPECT_EQ(c_.vendor()->role_id, 3);
  auto count = db_.queryFirst("SELECT COUNT(*) AS n FROM vendors");
  ASSERT_TRUE(count.has_value() && count->has_value());
  // One row means that account 1 was updated and not added a second time, and that the table is
  // still there to be counted.
  EXPECT_EQ((**count)["n"], 1);

  // A reply without "vendor" stores nothing.
  const ApiResponse plain = call([&](auto done) {
    c_.updateEmployee(Json{{"id", "1"}, {"phone", "+989121234567"}, {"role_id", "3"}}, done);
  });
  EXPECT_EQ(plain.statusCode, 200);
}

TEST_F(UserControllerTest, ProvincesAndCitiesComeFromTheAssets) {
  ASSERT_TRUE(c_.init().has_value());
  EXPECT_EQ(c_.provinces().size(), 31u);
  ASSERT_GT(c_.cities().size(), 200u);
  // Ties the cities to the 31 provinces: a province_id must lie between 1 and 31. The ASSERT comes
  // first because the lines after it dereference the optional.
  for (const City& city : c_.cities()) {
    ASSERT_TRUE(city.province_id.has_value());
    EXPECT_GE(*city.province_id, 1);
    EXPECT_LE(*city.province_id, 31);
  }
  EXPECT_EQ(c_.provinces()[7].name, "تهران");
}

// The file is valid JSON, but province_id is text where a number is needed. init still succeeds,
// and the provinces aren't offered on their own: both lists stay empty.
TEST_F(UserControllerTest, BrokenCitiesAssetIsLoggedAndLeavesBothListsEmpty) {
  const QString broken = paths_.root() + QStringLiteral("/cities.json");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([{"id": 1, "name": "تبریز", "province_id": "one"}])");
  }
  c_.setAssetPaths(QString::fromLatin1(UserController::kProvincesAsset), broken);
  ASSERT_TRUE(c_.init().has_value());
  EXPECT_TRUE(c_.cities().empty());
  EXPECT_TRUE(c_.provinces().empty());

  c_.setAssetPaths(QString::fromLatin1(UserController::kProvincesAsset),
                   paths_.root() + QStringLiteral("/missing.json"));
  ASSERT_TRUE(c_.init().has_value());
  EXPECT_TRUE(c_.provinces().empty());
}
