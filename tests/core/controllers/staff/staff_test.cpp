// The staff forms without a window: the employee editor's staff modes (role
// choices, a new form's empty role, an edit's empty password sent as "", the page
// it leaves to), the role editor working on a copy, and the row texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "api/user_repo.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/employee_editor.h"
#include "controllers/staff/role_editor.h"
#include "controllers/staff/staff_lists.h"
#include "fake_service/fake_service.h"
#include "fake_service/restaurant_routes.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"

using namespace mezalo;

namespace {

// Goes through fromJson instead of setting fields, so the tests start from a role parsed out of
// wire keys such as "acounting". The accounting flag and the status are both 1 here, which is what
// lets a later test see them drop to 0. The result is dereferenced directly, so the literal must
// stay a record that fromJson accepts.
EmployeeRoleModel staffRole(std::int64_t id, const char* name) {
  auto r = EmployeeRoleModel::fromJson(Json{{"id", id},
                                            {"name", name},
                                            {"pos", 1},
                                            {"food", 0},
                                            {"acounting", 1},
                                            {"status", 1},
                                            {"deleted", 0},
                                            {"created_at", "2024-03-10T08:15:30.000000Z"}});
  return *r;
}

class StaffTest : public ::testing::Test {
protected:
  // The order matters: the service has to be running before its base URL is handed to the client,
  // and the database must be initialized and hold the role rows before getRoles is called. The
  // tests then count on roles 1, 3 and 4 being loaded.
  void SetUp() override {
    setUiHost(&ui_);
    ASSERT_NE(service_.start(), 0);
    fake::installUserRoutes(service_);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    for (const auto& r : {staffRole(1, "مدیر"), staffRole(3, "صندوقدار"), staffRole(4, "گارسون")})
      ASSERT_TRUE(db_.insert("employee_roles", r.toJson()).has_value());
    ASSERT_TRUE(users_.getRoles().has_value());
  }
  // TearDown runs before the fixture's members are destroyed, so the global host pointer is
  // cleared while ui_ still exists and does not outlive it.
  void TearDown() override { setUiHost(nullptr); }

  // The employee editor is given an id and the controller but no record, so the employee and the
  // role it shows have to be placed in the controller beforehand.
  void selectEmployee(std::int64_t id, const char* phone, std::int64_t roleId) {
    VendorEmployeeModel e;
    e.id = id;
    e.f_name = "مریم";
    e.l_name = "کاظمی";
    e.phone = phone;
    e.role_id = roleId;
    users_.setEmployee(e);
    users_.setSelectedRole(users_.returnRoleById(roleId));
  }

  // Turns the callback into a return value. save() is expected to return true even for a form that
  // is refused, because a refusal is reported through the outcome too, with sent false. The
  // callback writes to a local by reference, so the wait must come before the return; after a
  // timeout the result is a default Outcome.
  EmployeeEditor::Outcome save(EmployeeEditor& editor, const EmployeeForm& form) {
    std::optional<EmployeeEditor::Outcome> got;
    EXPECT_TRUE(editor.save(form, [&](const EmployeeEditor::Outcome& o) { got = o; }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    return got.value_or(EmployeeEditor::Outcome{});
  }
  // Sends a role form and waits for its end.
  std::optional<bool> send(RoleEditor& editor) {
    // Connected before send() so that an end signalled from inside the call, as a form refused
    // without a request may do, is still caught. If the wait times out the result stays empty,
    // which equals neither true nor false and so fails either expectation.
    std::optional<bool> accepted;
    const auto connection =
        QObject::connect(&editor, &RoleEditor::sendFinished, &editor, [&](bool ok) { accepted = ok; });
    editor.send();
    testing_support::waitUntil([&] { return accepted.has_value(); });
    // The next send's end must not reach this call's finished local.
    QObject::disconnect(connection);
    return accepted;
  }

  QList<fake::RecordedRequest> sent(const char* tail) const {
    return service_.requestsTo(QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(tail));
  }
  // Gives a null Json when nothing was posted to that path or the body does not decode, so a
  // comparison with an expected body then fails.
  Json lastBody(const char* tail) const {
    const auto all = sent(tail);
    return all.isEmpty() ? Json() : decodeJson(all.last().body.toStdString()).value_or(Json());
  }

  // Members are built in this order and destroyed in reverse, and the later ones take earlier ones
  // as arguments: the preferences go to the client, the client to the repo, the repo and database
  // to the controller. The temporary directory comes first so that it outlives the database file
  // in it.
  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  UserRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/staff.db")};
  UserController users_{repo_, db_};
};

}  // namespace

TEST_F(StaffTest, ANewEmployeeChoosesAmongTheRolesButTheOwnersAndStartsWithNone) {
  // An edit left the cashier's role selected; the new form starts without.
  selectEmployee(7, "+989121234567", 3);
  // The second argument selects the mode: 0 opens an empty form for adding, while the edit test
  // passes 7 and gets edit mode. The last one is the dial code put before the typed phone number.
  EmployeeEditor editor(0, 0, users_, QStringLiteral("+98"));
  EXPECT_EQ(editor.mode(), EmployeeEditorMode::add);
  EXPECT_TRUE(editor.showsRole());
  EXPECT_EQ(editor.chosenRoleName(), QString());
  QStringList names;
  for (const auto& r : editor.roleChoices()) names << roleNameText(r);
  EXPECT_EQ(names, (QStringList{QStringLiteral("صندوقدار"), QStringLiteral("گارسون")}));
  // The owner's role stays loaded: its employees still show its name.
  VendorEmployeeModel owner;
  owner.role_id = 1;
  EXPECT_EQ(employeeRoleText(users_, owner), QStringLiteral("مدیر"));
  EXPECT_EQ(users_.roles().size(), 3u);

  // Each missing part refuses the form with one notice and sends nothing.
  const EmployeeForm whole{QStringLiteral("رضا"), QStringLiteral("کریمی"), QStringLiteral("9121234567"),
                           QStringLiteral("secret12")};
  // Each case leaves out exactly one part. A member pointer names the form field to blank; the
  // null pointer marks the role, which is not part of the form but held by the controller as a
  // selection.
  const struct {
    QString EmployeeForm::*field;
    const char* what;
  } missing[] = {{&EmployeeForm::lastName, "last name"},
                 {&EmployeeForm::phone, "phone"},
                 {&EmployeeForm::password, "password"},
                 {nullptr, "role"}};
  for (const auto& m : missing) {
    EmployeeForm form = whole;
    if (m.field)
      form.*m.field = QString();
    else
      users_.setSelectedRole(std::nullopt);
    // The role is chosen again in the field cases so that the blanked field is the only thing
    // missing. The role case must skip this, or it would undo the clearing just above and the form
    // would be complete.
    if (m.field) editor.chooseRole(QStringLiteral("صندوقدار"));
    ui_.notices.clear();
    const auto outcome = save(editor, form);
    EXPECT_FALSE(outcome.sent) << m.what;
    EXPECT_EQ(ui_.notices, QStringList{QStringLiteral("مشخصات را صحیح وارد کنید")}) << m.what;
  }
  EXPECT_TRUE(sent("store_employee").isEmpty());

  editor.chooseRole(QStringLiteral("صندوقدار"));
  EXPECT_EQ(editor.chosenRoleName(), QStringLiteral("صندوقدار"));
  const auto outcome = save(editor, whole);
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(outcome.closes);
  const Json body = lastBody("store_employee");
  // The phone is the dial code "+98" followed by the typed "9121234567". Comparing the whole
  // object also fails on an extra key.
  EXPECT_EQ(body, (Json{{"f_name", "رضا"},
                        {"l_name", "کریمی"},
                        {"phone", "+989121234567"},
                        {"role_id", 3},
                        {"password", "secret12"}}));
  // Equality alone would accept 3.0 as well, since the JSON library compares integers and floating
  // numbers by value.
  EXPECT_TRUE(body["role_id"].is_number_integer());
  EXPECT_EQ(ui_.routes, QStringList{QStringLiteral("replaceAll:/employees")});
  for (const auto& snack : ui_.snacks) EXPECT_FALSE(snack.text.contains(QStringLiteral("secret12")));
}

TEST_F(StaffTest, AnEditKeepsTheStoredDialCodeAndSendsThePasswordLeftEmpty) {
  // The editor is opened with "+98" each time, yet the second and third numbers carry other dial
  // codes. "+971501234567" has to be shown as "501234567" and go out with "+971" again, not as
  // "+98501234567".
  const struct {
    const char* stored;
    const char* shown;
  } phones[] = {
      {"+989121234567", "9121234567"},
      {"+971501234567", "501234567"},
      {"+19175550123", "9175550123"},
  };
  for (const auto& p : phones) {
    selectEmployee(7, p.stored, 4);
    EmployeeEditor editor(0, 7, users_, QStringLiteral("+98"));
    EXPECT_EQ(editor.mode(), EmployeeEditorMode::edit);
    EXPECT_EQ(editor.initialForm().phone, QString::fromUtf8(p.shown)) << p.stored;
    EXPECT_EQ(editor.chosenRoleName(), QStringLiteral("گارسون"));
    EmployeeForm form = editor.initialForm();
    const Json body = editor.body(form);
    ASSERT_TRUE(body.is_object());
    // The key order is part of the expected body: an edit's id comes first.
    EXPECT_EQ(body.begin().key(), "id");
    EXPECT_EQ(body["id"], 7);
    EXPECT_EQ(body["phone"], p.stored);
    EXPECT_EQ(body["role_id"], 4);
    EXPECT_EQ(body["password"], "") << p.stored;  // left empty: sent as ""
    form.password = QStringLiteral("newpass1");
    EXPECT_EQ(editor.body(form)["password"], "newpass1");
  }

  // The checks of an edit, in order.
  selectEmployee(7, "+989121234567", 4);
  EmployeeEditor editor(0, 7, users_, QStringLiteral("+98"));
  // Clearing the selection is not enough to reach the role check, because the employee's own role
  // 4 is loaded and could stand in for it. The employee is therefore copied, given an unloaded
  // role and put back.
  users_.setSelectedRole(std::nullopt);
  users_.setEmployee([&] {
    auto e = *users_.selectedEmployee();
    e.role_id = 99;  // not loaded: no role to fall back on
    return e;
  }());
  // Each form lacks more than its notice names, which is what fixes the order. The first has no
  // last name, role or phone but reports the last name; the second lacks role and phone but
  // reports the role. Once a role is chosen, the same form reports the phone.
  const struct {
    EmployeeForm form;
    const char* notice;
  } refused[] = {
      {{QStringLiteral("مریم"), {}, {}, {}}, "نام خانوادگی صحیح وارد کنید"},
      {{QStringLiteral("مریم"), QStringLiteral("کاظمی"), {}, {}}, "نقش را صحیح وارد کنید"},
  };
  for (const auto& c : refused) EXPECT_EQ(editor.check(c.form), QString::fromUtf8(c.notice));
  editor.chooseRole(QStringLiteral("گارسون"));
  EXPECT_EQ(editor.check({QStringLiteral("مریم"), QStringLiteral("کاظمی"), {}, {}}),
            QStringLiteral("شماره تلفن را صحیح وارد کنید"));

  // A refusal keeps the dialog and leaves the page alone.
  service_.script("POST", QStringLiteral("/api/v1/vendor/store_employee"),
                  fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  const auto refusedSave =
      save(editor, {QStringLiteral("مریم"), QStringLiteral("کاظمی"), QStringLiteral("9121234567"), {}});
  EXPECT_TRUE(refusedSave.sent);
  EXPECT_FALSE(refusedSave.closes);
  EXPECT_TRUE(ui_.routes.isEmpty());
  // The scripted 422 answers one request, so the same form is now accepted by the ordinary route.
  // Its empty password is no obstacle in an edit, unlike in a new form.
  const auto saved = save(editor, {QStringLiteral("مریم"), QStringLiteral("کاظمی"), QStringLiteral("9121234567"), {}});
  EXPECT_TRUE(saved.closes);
  EXPECT_EQ(ui_.routes, QStringList{QStringLiteral("replaceAll:/employees")});
}

TEST_F(StaffTest, TheRoleEditorSwitchesACopyAndSendsTheRecordsKeysInOrder) {
  // The selection has to be set before the editor is built, since the editor takes its working
  // copy from it. The 0 opens it for adding, and 12 is the restaurant id that ends up in the body
  // as "rest_id".
  users_.setSelectedRole(newRoleTemplate());
  RoleEditor editor(users_, 0, 12);
  EXPECT_EQ(editor.title(), QStringLiteral(" افزودن نقش جدید"));
  // "غذا" never touched: null; on and off again: 0.
  EXPECT_TRUE(editor.body()["food"].is_null());
  editor.setFlag("food", true);
  EXPECT_TRUE(editor.flagOn("food"));
  editor.setFlag("food", false);
  EXPECT_EQ(editor.body()["food"], 0);
  editor.setFlag("acounting", true);
  // The shared selection is untouched until a save comes back.
  EXPECT_EQ(users_.selectedRole(), newRoleTemplate());

  // An empty name is refused.
  ui_.notices.clear();
  EXPECT_EQ(send(editor), false);
  EXPECT_EQ(ui_.notices, QStringList{QStringLiteral("مشخصات را صحیح وارد کنید")});
  EXPECT_TRUE(sent("store_role").isEmpty());

  editor.name() = QStringLiteral("آشپز");
  // Compares the keys as a sequence, so a reordered body fails even when its values are right. The
  // expected list comes from an empty record's own keys, with "rest_id" last; the fixed count of
  // 23 catches a key lost from the record itself, which the comparison alone would miss because
  // both sides would lose it.
  std::vector<std::string> keys;
  const Json made = editor.body();
  for (const auto& [key, value] : made.items()) keys.push_back(key);
  std::vector<std::string> expected;
  const Json record = EmployeeRoleModel{}.toJson();
  for (const auto& [key, value] : record.items()) expected.push_back(key);
  ASSERT_EQ(expected.size(), 23u);
  expected.push_back("rest_id");
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(send(editor), true);
  const Json body = lastBody("store_role");
  EXPECT_EQ(body["name"], "آشپز");
  EXPECT_EQ(body["rest_id"], 12);
  EXPECT_EQ(body["acounting"], 1);
  EXPECT_EQ(body["status"], 1);  // "حسابداری" switched on last
  EXPECT_EQ(editor.name(), QString());
  EXPECT_EQ(ui_.routes, QStringList{QStringLiteral("replaceAll:/employees_roles")});
}

TEST_F(StaffTest, AnEditedRoleNeedsANameAndSendsNoRestaurant) {
  users_.setSelectedRole(users_.returnRoleById(3));
  // The 1 chooses update mode and is not the role's id: the body sent at the end carries id 3,
  // taken from the selected role.
  RoleEditor editor(users_, 1, 12);
  EXPECT_EQ(editor.mode(), RoleEditor::Mode::Update);
  EXPECT_EQ(editor.name(), QStringLiteral("صندوقدار"));
  // Switching "حسابداری" off changes that flag and the status with it.
  editor.setFlag("acounting", false);
  EXPECT_EQ(editor.role().accounting, 0);
  EXPECT_EQ(editor.role().status, 0);
  EXPECT_EQ(users_.selectedRole()->accounting, 1);

  // A name of spaces counts as empty, so it is refused before a request is made.
  editor.name() = QStringLiteral("  ");
  EXPECT_EQ(send(editor), false);
  EXPECT_TRUE(sent("store_role").isEmpty());

  // A refusal keeps what was typed and switched.
  editor.name() = QStringLiteral("صندوقدار ارشد");
  service_.script("POST", QStringLiteral("/api/v1/vendor/store_role"),
                  fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام تکراری است"}]})"));
  EXPECT_EQ(send(editor), false);
  EXPECT_EQ(editor.name(), QStringLiteral("صندوقدار ارشد"));
  EXPECT_EQ(editor.role().accounting, 0);
  EXPECT_TRUE(ui_.routes.isEmpty());

  // The scripted refusal is used up, so sending again without retyping succeeds with the values
  // kept from the first attempt.
  EXPECT_EQ(send(editor), true);
  const Json body = lastBody("store_role");
  EXPECT_EQ(body["id"], 3);
  EXPECT_EQ(body["name"], "صندوقدار ارشد");
  EXPECT_EQ(body["status"], 0);
  // The record's written date form: milliseconds, microseconds only when
  // not zero, Z for UTC.
  EXPECT_EQ(body["created_at"], "2024-03-10T08:15:30.000Z");
  EXPECT_FALSE(body.contains("rest_id"));
}

// A role goes out with a status, never null: the value of the flag
// switched last, or, with none switched, its own (1 when it has none).
TEST_F(StaffTest, ARoleIsSentWithTheLastSwitchedFlagsStatus) {
  // The switches are a list of pairs because their order decides the result. With a stored status
  // of 1, "pos" on and then "waiter" off gives 0; with a stored 0, "waiter" off and then "reports"
  // on gives 1. A null stored status with no switches gives 1.
  struct Case {
    Json stored;
    std::vector<std::pair<const char*, bool>> switches;
    int sent;
  };
  const Case cases[] = {
      {Json(), {}, 1},
      {Json(0), {}, 0},
      {Json(), {{"pos", false}}, 0},
      {Json(0), {{"food", true}}, 1},
      {Json(1), {{"pos", true}, {"waiter", false}}, 0},
      {Json(0), {{"waiter", false}, {"reports", true}}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored.dump() + " after " + std::to_string(k.switches.size()) + " switches");
    // The status is replaced in the JSON form and parsed back, so a null reaches the editor the
    // way a stored record without a status would.
    Json row = staffRole(5, "انباردار").toJson();
    row["status"] = k.stored;
    users_.setSelectedRole(*EmployeeRoleModel::fromJson(row));
    RoleEditor editor(users_, 1, 12);
    for (const auto& [key, on] : k.switches) editor.setFlag(key, on);
    const Json body = editor.body();
    ASSERT_TRUE(body["status"].is_number_integer());
    EXPECT_EQ(body["status"], k.sent);
    for (const auto& [key, on] : k.switches) EXPECT_EQ(body[key], on ? 1 : 0) << key;
  }
}

TEST(StaffListsTest, RowTextsAndBodies) {
  VendorEmployeeModel e;
  // The names are joined with a space even when both are empty, so an employee without names
  // yields a single space and not an empty text.
  EXPECT_EQ(employeeNameText(e), QStringLiteral(" "));
  e.f_name = "رضا";
  e.l_name = "کریمی";
  EXPECT_EQ(employeeNameText(e), QStringLiteral("رضا کریمی"));
  // The id is sent as text, and a missing id becomes "0".
  EXPECT_EQ(staffDeletionBody(7), (Json{{"id", "7"}}));
  EXPECT_EQ(staffDeletionBody(std::nullopt), (Json{{"id", "0"}}));
  const EmployeeRoleModel fresh = newRoleTemplate();
  EXPECT_FALSE(fresh.food.has_value());
  EXPECT_FALSE(fresh.id.has_value());
  EXPECT_EQ(fresh.pos, 0);
  EXPECT_EQ(fresh.setting, 0);
  // An unknown key yields no role at all, so a misspelled flag cannot pass for an unchanged copy.
  EXPECT_FALSE(withRoleFlag(fresh, "no_such_flag", true).has_value());
  // Counts the switches whose key exists in the record's JSON. A switch whose key differs from the
  // record's spelling is not counted and brings the total below 9.
  int switches = 0;
  for (const auto& row : roleSwitchRows())
    for (const auto& s : row) switches += fresh.toJson().contains(s.key) ? 1 : 0;
  EXPECT_EQ(switches, 9);
}
