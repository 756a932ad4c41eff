// Owner and employee accounts, roles, rights and the stored login.
#include <gtest/gtest.h>

#include "field_cases.h"
#include "records/people/apps_sessions_model.h"
#include "records/people/vendor_model.h"
#include "records/staff/employee_role_model.h"
#include "records/staff/permission.h"
#include "records/staff/vendor_employee_model.h"
#include "records/venue/venue_codes.h"

using namespace mezalo;
using records_test::checkFields;
using records_test::expectRoundTrip;

namespace {

// vendor_id, restaurant_id and deleted are filled in, so the round trip can show that they survive
// and the editor test can show that they are not copied.
const char* kVendorRow = R"({"id":2,"role_id":1,"f_name":"علی","l_name":"رضایی","phone":"0912","email":"a@b.c",
  "email_verified_at":null,"created_at":"2024-03-01T10:20:30.000Z","updated_at":"2024-03-01T10:20:30.000Z",
  "bank_name":null,"branch":null,"holder_name":null,"account_no":null,"image":"me.png","status":1,
  "firebase_token":"0","fcm_token_web":null,"update_code":6,"vendor_id":0,"restaurant_id":5,"deleted":0})";

// This row has 18 columns, three of them secret: password, remember_token and auth_token.
const char* kEmployeeRow = R"({"id":7,"f_name":"سارا","l_name":"احمدی","phone":"0935","email":null,"image":null,
  "role_id":3,"vendor_id":2,"restaurant_id":5,"password":"$2y$10$hash","status":1,"remember_token":"rt",
  "firebase_token":null,"auth_token":"at","deleted":0,"created_at":"2024-03-01T10:20:30.000Z",
  "updated_at":"2024-03-01T10:20:30.000Z","update_code":11})";

// The fourteen flags stand between name and modules, in the order the record writes them. The
// column is spelled "acounting", while the right it grants is called accounting; renaming the key
// would break the reading.
const char* kRoleRow = R"({"id":3,"name":"صندوقدار","pos":1,"mobile_app":0,"tables":1,"waiter":0,"food":1,
  "customers":0,"take_away":1,"inventory":0,"acounting":1,"discount_code":0,"crm":1,"orders":1,"reports":0,
  "setting":0,"modules":"[]","status":1,"deleted":0,"created_at":"2024-03-01T10:20:30.000",
  "updated_at":"2024-03-01T10:20:30.000","restaurant_id":5,"update_code":12})";

}  // namespace

TEST(StaffRecords, VendorStatusIsLenientAndTheAccountCarriesItsPlainColumns) {
  // In the third position "absent" means that the key is not written back. status falls back to 0
  // for text such as "active" and even for 1.0. email_verified_at keeps whatever text came, but
  // created_at must be a readable date.
  checkFields<VendorModel>(kVendorRow, {
                                           {"status", R"("1")", "1"},
                                           {"status", "absent", "0"},
                                           {"status", R"("active")", "0"},
                                           {"status", "1.0", "0"},
                                           {"email_verified_at", R"("yesterday")", R"("yesterday")"},
                                           {"created_at", R"("yesterday")", "FAIL"},
                                           {"password", R"("secret")", "absent"},
                                           {"auth_token", R"("token")", "absent"},
                                           {"remember_token", R"("token")", "absent"},
                                       });
  // vendor_id, restaurant_id and deleted go back into the row, so storing it never resets them.
  expectRoundTrip<VendorModel>(kVendorRow);
}

TEST(StaffRecords, EmployeeRowsNeverCarryTheirSecrets) {
  auto employee = VendorEmployeeModel::fromJson(Json::parse(kEmployeeRow));
  ASSERT_TRUE(employee.has_value()) << employee.error().message.toStdString();
  const Json row = employee->toJson();
  for (const char* secret : {"password", "remember_token", "auth_token"}) EXPECT_FALSE(row.contains(secret)) << secret;
  // The 18 columns of the row less the three secrets leave 15, so no other column was lost.
  EXPECT_EQ(row.size(), 15u);
  // An empty firebase_token is written as null, not left out.
  EXPECT_EQ(row["firebase_token"], nullptr);

  // A missing password is fine, but one of the wrong type refuses the row although it would be
  // dropped anyway. status is strict here: the text "1", which the owner account accepts, fails.
  checkFields<VendorEmployeeModel>(kEmployeeRow, {
                                                     {"password", "absent", "absent"},
                                                     {"password", "5", "FAIL"},
                                                     {"status", R"("1")", "FAIL"},
                                                     {"created_at", R"("x")", "FAIL"},
                                                     {"email", "5", "5"},
                                                 });

  // Everything but the secrets reads back the same.
  Json expected = Json::parse(kEmployeeRow);
  for (const char* secret : {"password", "remember_token", "auth_token"}) expected.erase(secret);
  // Erasing keeps the other keys in place, so this comparison also covers the order of the
  // columns.
  EXPECT_EQ(row.dump(), expected.dump());
}

TEST(StaffRecords, OwnerAccountOpensInTheEmployeeEditor) {
  auto vendor = VendorModel::fromJson(Json::parse(kVendorRow));
  ASSERT_TRUE(vendor.has_value());
  auto employee = VendorEmployeeModel::fromVendor(*vendor);
  // The conversion can report an error, so the result is tested before its fields are used.
  ASSERT_TRUE(employee.has_value()) << employee.error().message.toStdString();
  EXPECT_EQ(employee->id, vendor->id);
  EXPECT_EQ(employee->f_name, vendor->f_name);
  EXPECT_EQ(employee->l_name, vendor->l_name);
  EXPECT_EQ(employee->phone, vendor->phone);
  EXPECT_EQ(employee->role_id, vendor->role_id);
  EXPECT_EQ(employee->status, std::optional<std::int64_t>(1));
  EXPECT_EQ(employee->created_at, vendor->created_at);
  EXPECT_EQ(employee->update_code, vendor->update_code);
  // The owner row holds 0, 5 and 0 in these three columns, yet the employee gets no value for
  // them. An employee opened this way must not be taken for a full staff row.
  EXPECT_FALSE(employee->vendor_id.has_value());
  EXPECT_FALSE(employee->restaurant_id.has_value());
  EXPECT_FALSE(employee->deleted.has_value());
  // An empty account still opens as an empty employee.
  EXPECT_TRUE(VendorEmployeeModel::fromVendor(VendorModel{}).has_value());
}

TEST(StaffRecords, RoleFlagsAreWholeNumbers) {
  expectRoundTrip<EmployeeRoleModel>(kRoleRow);
  // Flags are the numbers 0 and 1 in the row, so JSON true and false are refused. modules is kept
  // as it came, even as a number.
  checkFields<EmployeeRoleModel>(kRoleRow, {
                                               {"pos", "true", "FAIL"},
                                               {"pos", "1", "1"},
                                               {"setting", "false", "FAIL"},
                                               {"modules", "5", "5"},
                                           });
  // The fourteen flags are written in the order of the role flag list.
  const Json row = EmployeeRoleModel::fromJson(Json::parse(kRoleRow))->toJson();
  // Skips id and name, the first two keys, to land on the first flag. A new column written before
  // the flags would need a larger step.
  auto it = std::next(row.begin(), 2);
  for (auto key : kRoleFlagKeys) EXPECT_EQ((it++).key(), key);

  // Changing one flag through the written map.
  Json changed = row;
  // Writes the record out, edits the map and reads it back, which lets code set a flag by its key
  // name; the reader checks the new value like any other.
  changed["reports"] = 1;
  auto role = EmployeeRoleModel::fromJson(changed);
  ASSERT_TRUE(role.has_value());
  EXPECT_EQ(role->reports, std::optional<std::int64_t>(1));
}

TEST(StaffRecords, RightsFollowTheRoleFlags) {
  auto role = EmployeeRoleModel::fromJson(Json::parse(kRoleRow));
  ASSERT_TRUE(role.has_value());
  // fromRole() takes a pointer because having no role is allowed, as the last check of this test
  // shows. The second argument is carried through as vendorType and does not depend on the role.
  const Permission p = Permission::fromRole(&*role, 2);
  EXPECT_EQ(p.vendorType, 2);
  EXPECT_TRUE(p.pos);
  EXPECT_TRUE(p.food);
  // Comes from the column spelled "acounting", which is 1 in the row.
  EXPECT_TRUE(p.accounting);
  EXPECT_TRUE(p.orders);
  EXPECT_FALSE(p.waiter);
  EXPECT_FALSE(p.customers);
  EXPECT_FALSE(p.inventory);
  EXPECT_FALSE(p.reports);
  EXPECT_FALSE(p.setting);

  role->pos = 2;  // only 1 grants a right
  // The flag 2 gives no right: the test is for exactly 1, not for a value other than zero.
  EXPECT_FALSE(Permission::fromRole(&*role, 0).pos);
  // Without a role no right is granted, and only vendorType is set.
  EXPECT_EQ(Permission::fromRole(nullptr, 1), (Permission{.vendorType = 1}));
}

TEST(StaffRecords, StoredLogin) {
  const char* row = R"({"id":1,"user_id":2,"rest_id":5,"type":1,"session_id":"tok","fcm_token":null,
    "platform":"windows","platform_details":null,"created_at":"2024-03-01T10:20:30.000Z",
    "updated_at":"2024-03-01T10:20:30.000Z","update_code":1})";
  expectRoundTrip<AppsSessionsModel>(row);
  // A missing created_at or rest_id does not refuse the stored login; both keys are still written,
  // as null.
  checkFields<AppsSessionsModel>(row, {{"created_at", "absent", "null"}, {"rest_id", "absent", "null"}});
}
