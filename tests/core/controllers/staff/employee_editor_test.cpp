/*
 * Drives the employee editor against a fake service, with the client, repository and database
 * behind the user controller in place. A form passes the editor's checks, becomes a JSON body, is
 * posted, and ends as an outcome handed to a callback. A failed check shows a notice and sends
 * nothing, while a reply is shown as a snack. The tests set the employee on the user controller
 * before making the editor, which fills its form from it.
 */
#include <gtest/gtest.h>

#include "api/user_repo.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/employee_editor.h"
#include "fake_service/fake_service.h"
#include "fake_service/restaurant_routes.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/country_codes.h"

using namespace mezalo;

namespace {

class EmployeeEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    setUiHost(&ui_);
    ASSERT_NE(service_.start(), 0);
    fake::installUserRoutes(service_);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  void TearDown() override { setUiHost(nullptr); }

  void selectEmployee(std::optional<std::int64_t> id, const char* phone, std::optional<std::int64_t> roleId) {
    VendorEmployeeModel e;
    e.id = id;
    e.f_name = "مریم";
    e.l_name = "کاظمی";
    if (phone) e.phone = phone;
    e.role_id = roleId;
    users_.setEmployee(e);
  }

  // Saves and waits for the outcome.
  EmployeeEditor::Outcome save(EmployeeEditor& editor, const EmployeeForm& form) {
    // The callback writes into a local, so the wait comes before the return. On a timeout the
    // failure is recorded and a default outcome is returned instead of reading an empty optional.
    std::optional<EmployeeEditor::Outcome> got;
    EXPECT_TRUE(editor.save(form, [&](const EmployeeEditor::Outcome& o) { got = o; }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    return got.value_or(EmployeeEditor::Outcome{});
  }

  // Gives a null value when nothing was sent or the body cannot be decoded, so a comparison with
  // an expected object fails instead of crashing.
  Json lastBody() {
    const auto sent = service_.requestsTo(QStringLiteral("/api/v1/vendor/store_employee"));
    if (sent.isEmpty()) return Json();
    return decodeJson(sent.last().body.toStdString()).value_or(Json());
  }

  // Members are built in this order and destroyed in reverse: the client needs the preferences,
  // the database the temporary path, and the user controller both the repository and the database.
  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  UserRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/employees.db")};
  UserController users_{repo_, db_};
};

}  // namespace

TEST(EmployeePhoneTest, AStoredPhoneLosesItsOwnDialCode) {
  const struct {
    const char* stored;
    const char* dialCode;
    const char* number;
  } cases[] = {
      {"+989121234567", "+98", "9121234567"},
      {"+14155550100", "+1", "4155550100"},
      {"+447700900123", "+44", "7700900123"},
      // No known code: the digits stay and the form's own code is used.
      {"09121234567", "+98", "09121234567"},
      {"", "+98", ""},
  };
  for (const auto& c : cases) {
    // The second argument is the code to fall back on. It is +98 in every case, so the +1 and +44
    // rows show that a code found in the stored number wins.
    const SplitPhone split = splitPhone(QString::fromUtf8(c.stored), QStringLiteral("+98"));
    EXPECT_EQ(split, (SplitPhone{QString::fromUtf8(c.dialCode), QString::fromUtf8(c.number)})) << c.stored;
  }
}

TEST_F(EmployeeEditorTest, OwnProfileFillsFromTheAccountAndSendsItsOwnRole) {
  selectEmployee(7, "+989121234567", 3);
  // The fallback code +1 differs from the stored phone's, so the +98 expected below has to come
  // from the phone.
  EmployeeEditor editor(1, 7, users_, QStringLiteral("+1"));
  EXPECT_EQ(editor.mode(), EmployeeEditorMode::profile);
  EXPECT_EQ(editor.title(), QStringLiteral("به روز رسانی پروفایل "));
  EXPECT_FALSE(editor.showsRole());
  EXPECT_EQ(editor.dialCode(), QStringLiteral("+98"));
  EXPECT_EQ(editor.initialForm(),
            (EmployeeForm{QStringLiteral("مریم"), QStringLiteral("کاظمی"), QStringLiteral("9121234567"), {}}));

  // The checks of an edit, in order; nothing is sent while one fails.
  const struct {
    EmployeeForm form;
    const char* notice;
  } refused[] = {
      {{QStringLiteral("مریم"), {}, QStringLiteral("912"), {}}, "نام خانوادگی صحیح وارد کنید"},
      {{QStringLiteral("مریم"), QStringLiteral("کاظمی"), {}, {}}, "شماره تلفن را صحیح وارد کنید"},
  };
  for (const auto& c : refused) {
    ui_.notices.clear();
    std::optional<EmployeeEditor::Outcome> got;
    // Here save returns true although nothing is sent, and the callback has already run when it
    // returns, so no wait is needed.
    EXPECT_TRUE(editor.save(c.form, [&](const EmployeeEditor::Outcome& o) { got = o; }));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->sent);
    EXPECT_FALSE(got->closes);
    EXPECT_EQ(ui_.notices, QStringList{QString::fromUtf8(c.notice)});
  }
  EXPECT_TRUE(service_.requestsTo(QStringLiteral("/api/v1/vendor/store_employee")).isEmpty());

  // A role chosen elsewhere does not change the account's own.
  EmployeeRoleModel other;
  other.id = 9;
  // Role 9 is selected, yet the body below carries role 3 from the account. The phone in it is
  // joined from the editor's +98 and the typed 9120000000.
  users_.setSelectedRole(other);
  const auto outcome =
      save(editor, {QStringLiteral("مریم"), QStringLiteral("کاظمی"), QStringLiteral("9120000000"), {}});
  EXPECT_TRUE(outcome.sent);
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(outcome.closes);
  // The password field left empty goes as "", the key last.
  EXPECT_EQ(lastBody(), (Json{{"id", 7},
                              {"f_name", "مریم"},
                              {"l_name", "کاظمی"},
                              {"phone", "+989120000000"},
                              {"role_id", 3},
                              {"password", ""}}));
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("با موفقیت ذخیره شد"));
  // The returned account is stored as the signed-in one.
  ASSERT_TRUE(users_.vendor().has_value());
  EXPECT_EQ(users_.vendor()->phone, "+989120000000");
}

TEST_F(EmployeeEditorTest, ARefusedSaveKeepsTheDialogAndPressesWhileSavingAreIgnored) {
  selectEmployee(7, "+989121234567", 3);
  EmployeeEditor editor(1, 7, users_, QStringLiteral("+98"));
  // The scripted 422 takes the place of the installed route's answer, and the message in it must
  // reach the snack.
  service_.script("POST", QStringLiteral("/api/v1/vendor/store_employee"),
                  fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  const EmployeeForm form{QStringLiteral("مریم"), QStringLiteral("کاظمی"), QStringLiteral("9121234567"), {}};
  std::optional<EmployeeEditor::Outcome> got;
  ASSERT_TRUE(editor.save(form, [&](const EmployeeEditor::Outcome& o) { got = o; }));
  EXPECT_TRUE(editor.isBusy());
  // While busy, save returns false and must not run its callback; the single request counted at
  // the end confirms that this press sent nothing.
  EXPECT_FALSE(editor.save(form, [](const EmployeeEditor::Outcome&) { ADD_FAILURE() << "a second save ran"; }));
  ASSERT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(editor.isBusy());
  EXPECT_TRUE(got->sent);
  EXPECT_FALSE(got->saved);
  EXPECT_FALSE(got->closes);
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks[0].text, QStringLiteral("شماره تکراری است"));
  EXPECT_TRUE(ui_.snacks[0].isError);
  EXPECT_EQ(service_.requestsTo(QStringLiteral("/api/v1/vendor/store_employee")).size(), 1);
}

TEST_F(EmployeeEditorTest, OwnProfileWithoutAnAccountRunsTheAddPath) {
  // An employee without an id leads to an add although the mode stays profile, so the body checked
  // below has no id.
  users_.setEmployee(VendorEmployeeModel{});
  EmployeeEditor editor(1, 0, users_, QStringLiteral("+98"));
  EXPECT_EQ(editor.mode(), EmployeeEditorMode::profile);
  EXPECT_EQ(editor.initialForm(), EmployeeForm{});
  // The add path asks for a last name, a phone, a password and a role.
  const EmployeeForm form{{}, QStringLiteral("کاظمی"), QStringLiteral("9121234567"), QStringLiteral("secret-pass")};
  // Last name, phone and password are filled in, so the missing role causes this refusal.
  // Selecting role 4 clears it; the empty first name is accepted and sent as an empty text.
  EXPECT_EQ(editor.check(form), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EmployeeRoleModel cashier;
  cashier.id = 4;
  users_.setSelectedRole(cashier);
  EXPECT_EQ(editor.check(form), std::nullopt);
  EXPECT_EQ(editor.body(form), (Json{{"f_name", ""},
                                     {"l_name", "کاظمی"},
                                     {"phone", "+989121234567"},
                                     {"role_id", 4},
                                     {"password", "secret-pass"}}));
}
