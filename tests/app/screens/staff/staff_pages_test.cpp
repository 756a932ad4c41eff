// The staff and roles pages driven as a user drives them (typing, picks,
// clicks) against the stand-in service: what is posted, what the dialogs
// keep, where a save lands, and the rows the live channel brings back.
#include <QLoggingCategory>

#include "staff_fixture.h"
#include "support/screenshots.h"
#include "util/bidi_text.h"
#include "view/base/frame/custom_app_bar.h"

namespace staff_view_test {
namespace {

using mezalo::EmployeeAdd;
using mezalo::Employees;
using mezalo::EmployeesRoles;
using mezalo::RoleAdd;

// Every log line while it lives.
class LogRecorder {
public:
  // The recorder swaps itself in as Qt's process-wide message handler. That handler is a plain
  // function pointer, so the lambda can capture nothing and reaches the object through the static
  // active_. active_ is set before the handler is installed, because a message may arrive at once
  // and the lambda does not check it for null.
  LogRecorder() {
    active_ = this;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      active_->lines << text;
      // Passed on as well as recorded, so the test's usual log output still appears. previous_
      // stays null until qInstallMessageHandler has returned, hence the check.
      if (active_->previous_) active_->previous_(type, context, text);
    });
  }
  // The old handler goes back first and active_ is cleared after it; the other way round, a
  // message in between would go through a null pointer.
  ~LogRecorder() {
    qInstallMessageHandler(previous_);
    active_ = nullptr;
  }
  QStringList lines;

private:
  // Room for one recorder at a time: a second one would take over active_, and its destructor
  // would leave null behind for the first.
  static inline LogRecorder* active_ = nullptr;
  QtMessageHandler previous_ = nullptr;
};

class StaffPagesView : public StaffFixture {};

TEST_F(StaffPagesView, ANewEmployeeIsTypedPostedAndComesBack) {
  LogRecorder log;
  // Debug lines of these categories are switched on so that the search for the password at the end
  // covers them too; a line that is filtered out never reaches the recorder.
  QLoggingCategory::setFilterRules(QStringLiteral("mezalo.*.debug=true"));
  auto* page = openPage<Employees>(QStringLiteral("/employees"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("مدیریت نیرو ها"));
  EXPECT_EQ(columnTexts(page, 0), (QStringList{QStringLiteral("مریم کاظمی"), QStringLiteral("رضا کریمی")}));
  // Each number one left-to-right run: its "+" drawn at the left of its digits.
  EXPECT_EQ(columnTexts(page, 1), (QStringList{mezalo::leftToRightRun(QStringLiteral("+971501234567")),
                                               mezalo::leftToRightRun(QStringLiteral("+989121234567"))}));
  // The owner's role is never offered but still names its employees.
  EXPECT_EQ(columnTexts(page, 2), (QStringList{QStringLiteral("صندوقدار"), QStringLiteral("مدیر")}));

  click(page->addButton());
  auto* form = dialog<EmployeeAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral(" افزودن نیروی جدید"));
  ASSERT_NE(form->roleField(), nullptr);
  // Index 0 is the cashier's role here, which the post below names by id 3: the list position and
  // the role id are different numbers.
  EXPECT_EQ(items(form->roleField()),
            (QStringList{QStringLiteral("صندوقدار"), QStringLiteral("گارسون"), QStringLiteral("آشپز")}));
  EXPECT_EQ(form->roleField()->currentIndex(), -1);

  // Nothing chosen: refused with the form's notice, nothing sent.
  type(form->firstNameField(), QStringLiteral("رضا"));
  type(form->lastNameField(), QStringLiteral("کریمی"));
  // Typed without a dial code. The post must carry "+98" in front of these digits, giving
  // "+989121234567".
  type(form->phoneField(), QStringLiteral("9121234567"));
  type(form->passwordField(), QStringLiteral("secret12"));
  click(form->saveButton());
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(sentBodies("store_employee").isEmpty());

  choose(form->roleField(), 0);
  click(form->saveButton());
  ASSERT_TRUE(waitForPosts("store_employee", 1));
  const std::vector<Json> sent = posted("store_employee");
  // The whole object is compared, so an extra key, such as an id on a new employee, fails here as
  // surely as a missing one.
  EXPECT_EQ(sent.front(), (Json{{"f_name", "رضا"},
                                {"l_name", "کریمی"},
                                {"phone", "+989121234567"},
                                {"role_id", 3},
                                {"password", "secret12"}}));
  // The comparison above would also accept 3.0, since numbers are compared by value; the type
  // needs its own check.
  EXPECT_TRUE(sent.front()["role_id"].is_number_integer());
  EXPECT_TRUE(waitClosed("employeeDialog"));
  // Still one page deep: the save must not stack a second staff page on the first.
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/employees"));

  liveUpdate();
  // Taken from the navigator again, so the rows are read from the page now shown and not through a
  // pointer from before the save. The cast gives null if another page is up.
  page = qobject_cast<Employees*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  // The two employees from the start plus the new one, whose role_id 3 has to come back as the
  // cashier's name in the last row.
  EXPECT_EQ(columnTexts(page, 0).size(), 3);
  EXPECT_EQ(columnTexts(page, 2).last(), QStringLiteral("صندوقدار"));

  // The password travels in the store_employee body alone.
  for (const auto& request : service.requests()) {
    if (request.path.endsWith(QStringLiteral("store_employee"))) continue;
    EXPECT_FALSE(request.body.contains("secret12")) << request.path.toStdString();
    EXPECT_FALSE(request.path.contains(QStringLiteral("secret12")));
  }
  for (const auto& strip : host->snackBars()) EXPECT_FALSE(strip.text.contains(QStringLiteral("secret12")));
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains(QStringLiteral("secret12"))) << line.toStdString();
  // Filter rules hold for the whole process, so the one set at the top is dropped before other
  // tests run.
  QLoggingCategory::setFilterRules(QString());
}

TEST_F(StaffPagesView, AnEditKeepsTheDialCodeSendsAnEmptyPasswordAndANewFormHasNoRole) {
  auto* page = openPage<Employees>(QStringLiteral("/employees"));
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("مریم کاظمی"), 0), "listEdit"));
  auto* form = dialog<EmployeeAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral("به روز رسانی نیرو "));
  // The stored number is "+971501234567". The field shows it without "+971", and the save below
  // must put that same code back, not the "+98" a new employee gets.
  EXPECT_EQ(form->phoneField()->text(), QStringLiteral("501234567"));
  EXPECT_EQ(form->roleField()->currentText(), QStringLiteral("صندوقدار"));

  // A refusal keeps the dialog with its input.
  service.script("POST", vendorPath("store_employee"),
                 fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  type(form->firstNameField(), QStringLiteral("مریم‌السادات"));
  click(form->saveButton());
  ASSERT_TRUE(waitForPosts("store_employee", 1));
  // A post that has arrived says nothing yet about its answer. The editor is busy until the
  // refusal is handled, and before that an open dialog would prove nothing.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !form->editor().isBusy(); }));
  settle();
  EXPECT_TRUE(dialogOpen("employeeDialog"));
  EXPECT_EQ(form->firstNameField()->text(), QStringLiteral("مریم‌السادات"));

  // Two presses while the reply is out post once.
  QTest::mouseClick(form->saveButton(), Qt::LeftButton);
  QTest::mouseClick(form->saveButton(), Qt::LeftButton);
  // The count runs over the whole test: one post was refused above, so the two presses together
  // may bring it to 2 and no further.
  ASSERT_TRUE(waitForPosts("store_employee", 2));
  // Gives a wrong third post time to show up before the exact count is taken.
  settle();
  EXPECT_EQ(sentBodies("store_employee").size(), 2);
  const Json body = posted("store_employee").back();
  // Holds if Json keeps its keys in the order they were written; sorted by name, "f_name" would
  // come before "id".
  EXPECT_EQ(body.begin().key(), "id");
  EXPECT_EQ(body["id"], 7);
  EXPECT_EQ(body["phone"], "+971501234567");
  EXPECT_EQ(body["role_id"], 3);
  EXPECT_EQ(body["password"], "");
  EXPECT_TRUE(waitClosed("employeeDialog"));
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/employees"));

  // The next new form starts with no role chosen.
  page = qobject_cast<Employees*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  form = dialog<EmployeeAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->roleField()->currentIndex(), -1);
  // The choice is also held in the users controller, outside the form. Left over from the edit,
  // the cashier's role would still be there for the next new employee.
  EXPECT_FALSE(users().selectedRole().has_value());
}

TEST_F(StaffPagesView, DeletingAnEmployeeAsksFirstAndTheRolesListOpens) {
  auto* page = openPage<Employees>(QStringLiteral("/employees"));
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("مریم کاظمی"), 0), "listDelete"));
  // A guarded pointer, because the pop-up may be destroyed once it is answered; the wait below
  // takes either a null pointer or a hidden pop-up as closed.
  QPointer<mezalo::PopUp> ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(waitForPosts("delete_employee", 1));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !ask || !ask->isVisible(); }));
  // Compared as raw bytes: a deletion sends the id as text, "7", while the edit of the same
  // employee sends the number 7.
  EXPECT_EQ(sentBodies("delete_employee").front(), QByteArray(R"({"id":"7"})"));
  liveUpdate();
  page = qobject_cast<Employees*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(columnTexts(page, 0), QStringList{QStringLiteral("رضا کریمی")});

  ASSERT_NE(page->rolesButton(), nullptr);
  click(page->rolesButton());
  settle();
  // The roles list takes the place of the staff page; depth 2 would mean it was stacked on top.
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_NE(qobject_cast<EmployeesRoles*>(nav->currentPage()), nullptr);
}

TEST_F(StaffPagesView, TheOwnerKeepsItsRoleAndTheOwnProfileLandsOnTheStaffPage) {
  auto* page = openPage<Employees>(QStringLiteral("/employees"));
  ASSERT_NE(page, nullptr);
  // The owner's row (the owner's role) offers no deletion; the others do.
  mezalo::TableRowCard* owner = rowWith(page, QStringLiteral("رضا کریمی"), 0);
  mezalo::TableRowCard* cashier = rowWith(page, QStringLiteral("مریم کاظمی"), 0);
  ASSERT_NE(owner, nullptr);
  EXPECT_NE(inRow<mezalo::CustomHoverButton>(owner, "listEdit"), nullptr);
  EXPECT_EQ(inRow<mezalo::CustomHoverButton>(owner, "listDelete"), nullptr);
  EXPECT_NE(inRow<mezalo::CustomHoverButton>(cashier, "listDelete"), nullptr);

  // The owner's edit shows its role, offers no other and keeps it.
  click(inRow<mezalo::CustomHoverButton>(owner, "listEdit"));
  auto* form = dialog<EmployeeAdd>();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->roleField(), nullptr);
  EXPECT_EQ(form->roleField()->currentText(), QStringLiteral("مدیر"));
  // A new employee's form leaves this role out, so the owner's edit has to put it in the list
  // itself to have something to show.
  EXPECT_EQ(items(form->roleField()), QStringList{QStringLiteral("مدیر")});
  EXPECT_FALSE(form->roleField()->isEnabled());
  window->grab().save(
      testing_support::screenshotDir(QStringLiteral("staff")).filePath(QStringLiteral("staff-owner-row.png")));
  form->window()->grab().save(
      testing_support::screenshotDir(QStringLiteral("staff")).filePath(QStringLiteral("staff-owner-edit.png")));
  click(form->saveButton());
  ASSERT_TRUE(waitForPosts("store_employee", 1));
  // The disabled field must still deliver its role: the post carries role 1 as before.
  EXPECT_EQ(posted("store_employee").back()["role_id"], 1);
  EXPECT_EQ(posted("store_employee").back()["id"], 8);
  EXPECT_TRUE(waitClosed("employeeDialog"));

  // The own profile saved from another page lands on the staff page, whose
  // list then never offers to delete the account signed in.
  ASSERT_NE(openPage<mezalo::EmployeesRoles>(QStringLiteral("/employees_roles")), nullptr);
  // The row behind the own profile. It has id 1, the id the profile's save must post, and no
  // role_id, unlike the owner's row above with id 8 and role 1.
  both("vendor_employees", Json{{"id", 1},
                                {"f_name", "رضا"},
                                {"l_name", "کریمی"},
                                {"phone", "+989120000001"},
                                {"status", 1},
                                {"deleted", 0}});
  ASSERT_TRUE(users().getEmployees().has_value());
  mezalo::CustomAppBar::openOwnProfile(nav->currentPage());
  auto* profile = dialog<EmployeeAdd>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->editor().mode(), mezalo::EmployeeEditorMode::profile);
  type(profile->lastNameField(), QStringLiteral("Karimi"));
  type(profile->phoneField(), QStringLiteral("9120000001"));
  click(profile->saveButton());
  // The second post of this test; the owner's edit was the first.
  ASSERT_TRUE(waitForPosts("store_employee", 2));
  EXPECT_EQ(posted("store_employee").back()["id"], 1);
  EXPECT_TRUE(waitClosed("employeeDialog"));
  page = qobject_cast<Employees*>(nav->currentPage());
  ASSERT_NE(page, nullptr) << nav->currentRoute().toStdString();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/employees"));
  // Looked up by the phone column. The cell holds the number wrapped as a left-to-right run, so
  // the bare digits would not match.
  mezalo::TableRowCard* self = rowWith(page, mezalo::leftToRightRun(QStringLiteral("+989120000001")), 1);
  ASSERT_NE(self, nullptr);
  EXPECT_NE(inRow<mezalo::CustomHoverButton>(self, "listEdit"), nullptr);
  EXPECT_EQ(inRow<mezalo::CustomHoverButton>(self, "listDelete"), nullptr);
}

TEST_F(StaffPagesView, ARoleIsMadeOnACopyAndSavedWithItsSwitches) {
  auto* page = openPage<EmployeesRoles>(QStringLiteral("/employees_roles"), 900);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(columnTexts(page, 0),
            (QStringList{QStringLiteral("صندوقدار"), QStringLiteral("گارسون"), QStringLiteral("آشپز")}));
  // Below 1000 the round "+" starts a new role.
  EXPECT_TRUE(page->showsRoundAdd());
  click(page->addButton());
  auto* form = dialog<RoleAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral(" افزودن نقش جدید"));
  // Toggled and closed: nothing outside the dialog changes.
  click(form->flagSwitch(QStringLiteral("food")));
  click(form->flagSwitch(QStringLiteral("orders")));
  EXPECT_TRUE(form->flagSwitch(QStringLiteral("orders"))->status());
  QTest::keyClick(form, Qt::Key_Escape);
  // Switches toggled: asked first, "بله" closes.
  ASSERT_NE(host->openConfirm(), nullptr);
  click(host->openConfirm()->yesButton());
  // The closed dialog has to be gone before the next one is looked up by its type, or the lookup
  // could find the old one.
  flushDeletes();
  ASSERT_TRUE(users().selectedRole().has_value());
  EXPECT_EQ(users().selectedRole()->orders, 0);
  // Unset is a state of its own, apart from 0: had the dialog worked on the shared role, the
  // toggle would have left a value here.
  EXPECT_FALSE(users().selectedRole()->food.has_value());

  click(page->addButton());
  form = dialog<RoleAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->flagSwitch(QStringLiteral("orders"))->status());
  click(form->sendButton());
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(dialogOpen("roleAddDialog"));
  type(form->nameField(), QStringLiteral("انباردار"));
  click(form->flagSwitch(QStringLiteral("food")));
  // On and off again: a flag that ends up off after being touched is posted as 0.
  click(form->flagSwitch(QStringLiteral("food")));
  click(form->flagSwitch(QStringLiteral("inventory")));
  click(form->sendButton());
  ASSERT_TRUE(waitForPosts("store_role", 1));
  const Json body = posted("store_role").front();
  EXPECT_EQ(body["name"], "انباردار");
  EXPECT_EQ(body["food"], 0);
  EXPECT_EQ(body["inventory"], 1);
  // The status follows the switch used last. Inventory was turned on, so it is 1; the edit in the
  // next test ends with a switch turned off and posts 0.
  EXPECT_EQ(body["status"], 1);
  EXPECT_TRUE(body["rest_id"].is_number_integer());
  EXPECT_TRUE(waitClosed("roleAddDialog"));
  EXPECT_NE(qobject_cast<EmployeesRoles*>(nav->currentPage()), nullptr);
  liveUpdate();
  page = qobject_cast<EmployeesRoles*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(columnTexts(page, 0).last(), QStringLiteral("انباردار"));
}

TEST_F(StaffPagesView, AnEditedRoleKeepsItsStatusAndADeletionPostsItsId) {
  auto* page = openPage<EmployeesRoles>(QStringLiteral("/employees_roles"));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->showsRoundAdd());
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("گارسون"), 0), "listEdit"));
  auto* form = dialog<RoleAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->nameField()->text(), QStringLiteral("گارسون"));
  EXPECT_TRUE(form->flagSwitch(QStringLiteral("acounting"))->status());
  click(form->flagSwitch(QStringLiteral("acounting")));
  // An edit needs its name too.
  type(form->nameField(), QString());
  click(form->sendButton());
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(sentBodies("store_role").isEmpty());
  type(form->nameField(), QStringLiteral("سرگارسون"));
  click(form->sendButton());
  ASSERT_TRUE(waitForPosts("store_role", 1));
  const Json body = posted("store_role").front();
  EXPECT_EQ(body["id"], 4);
  // The switch was turned off before the refused save and not touched since, so the 0 also shows
  // that the refusal kept the dialog's state.
  EXPECT_EQ(body["acounting"], 0);
  EXPECT_EQ(body["status"], 0);  // the flag switched last was switched off
  // A new role is posted with its rest_id, an edited one without it.
  EXPECT_FALSE(body.contains("rest_id"));
  EXPECT_TRUE(waitClosed("roleAddDialog"));

  page = qobject_cast<EmployeesRoles*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowWith(page, QStringLiteral("آشپز"), 0), "listDelete"));
  QPointer<mezalo::PopUp> ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(waitForPosts("delete_role", 1));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !ask || !ask->isVisible(); }));
  EXPECT_EQ(sentBodies("delete_role").front(), QByteArray(R"({"id":"5"})"));

  click(page->backButton());
  settle();
  EXPECT_NE(qobject_cast<Employees*>(nav->currentPage()), nullptr);
  EXPECT_EQ(nav->depth(), 1);
}

TEST_F(StaffPagesView, WholeAtEveryWidth) {
  const struct {
    int width;
    int height;
  } sizes[] = {{1366, 768}, {1024, 768}, {500, 800}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    auto* staff = openPage<Employees>(QStringLiteral("/employees"), s.width, s.height);
    ASSERT_NE(staff, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    click(inRow<mezalo::CustomHoverButton>(rowWith(staff, QStringLiteral("مریم کاظمی"), 0), "listEdit"));
    ASSERT_NE(dialog<EmployeeAdd>(), nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    // Nothing was changed in the form, so Escape is expected to close it with no question to
    // answer, unlike the role dialog with toggled switches.
    QTest::keyClick(dialog<EmployeeAdd>(), Qt::Key_Escape);
    flushDeletes();
    auto* roles = openPage<EmployeesRoles>(QStringLiteral("/employees_roles"), s.width, s.height);
    ASSERT_NE(roles, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    // The same accessor serves both layouts: the round button at 500 and the wide page's button at
    // 1366 and 1024.
    click(roles->addButton());
    ASSERT_NE(dialog<RoleAdd>(), nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    QTest::keyClick(dialog<RoleAdd>(), Qt::Key_Escape);
    flushDeletes();
  }
}

}  // namespace
}  // namespace staff_view_test
