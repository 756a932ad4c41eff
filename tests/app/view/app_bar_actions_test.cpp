// The app bar's own profile and sign-out, driven by clicks against the
// stand-in service.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "api/api_client.h"
#include "app/view/view_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/employee_editor.h"
#include "fake_service/restaurant_routes.h"
#include "registration.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/staff/employee_add.h"
#include "view/screens/staff/staff_pages.h"

namespace view_test {
namespace {

using mezalo::Json;
using testing_support::waitUntil;

const QString kStoreEmployee = QStringLiteral("/api/v1/vendor/store_employee");
const QString kPlaceOrder = QStringLiteral("/api/v1/vendor/pos/place-order");

class AppBarActionsTest : public SignedInViewFixture {
protected:
  void SetUp() override {
    SignedInViewFixture::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function, so the failure has
    // to be asked for here; otherwise the page would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    mezalo::registerStaffPages(mezalo::services());  // the own profile's editor
    // The window is the page's parent and so destroys it; `page` is a plain pointer that nothing
    // here deletes.
    page = new mezalo::DurvanScaffold(new QWidget, nullptr, window.get());
    (new QVBoxLayout(window.get()))->addWidget(page);
    showWindow();
  }

  mezalo::CustomAppBar& bar() { return *page->appBar(); }
  mezalo::UserController& users() { return mezalo::find<mezalo::UserController>(); }

  // The child of the window with this type and object name, once it is visible. On a timeout the
  // failure is recorded but the test goes on, and the result may be null, so callers assert on it
  // before use.
  template <class T>
  T* shown(const char* name) {
    T* found = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      // Looked up again on each poll, as the dialog may not exist yet when the waiting starts.
      found = window->findChild<T*>(QString::fromLatin1(name));
      return found && found->isVisible();
    }));
    return found;
  }

  // A queued placement of the local order `id`.
  void queueOrder(std::int64_t id) {
    // The request's data is an array holding this one body. The amount agrees with the cart: 2 ×
    // 1000 = 2000.
    const Json body{{"cart", Json::array({Json{{"food_id", 7}, {"price", 1000}, {"quantity", 2}}})},
                    {"restaurant_id", 12},
                    {"payment_status", "unpaid"},
                    {"order_status", "pending"},
                    {"order_type", "take_away"},
                    {"order_id", id},
                    {"restaurant_discount_amount", 0},
                    {"total_tax_amount", 0},
                    {"order_amount", 2000},
                    {"table_number", "0"},
                    {"time", "12:00"}};
    // The order and its request are stored under the same id, as a placement made on this device
    // and not yet sent. A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(db().insert("orders", Json{{"id", id}, {"order_status", "pending"}}));
    ASSERT_TRUE(db().insert("requests", Json{{"id", id},
                                             {"data_id", id},
                                             {"name", "add_new_order"},
                                             {"data", mezalo::encodeCompact(Json::array({body}))},
                                             {"date", std::to_string(id)}}));
  }

  mezalo::DurvanScaffold* page = nullptr;
};

TEST_F(AppBarActionsTest, SignOutAsksFirstAndARefusalSaysHowManyAreUnsent) {
  queueOrder(1700000000001);
  queueOrder(1700000000011);
  // Every request gets a 503 from here on, so neither queued order can be delivered.
  service.setOverride([](const fake::RecordedRequest&) { return fake::Reply::json(503, "{}"); });

  // "خیر" keeps everything and sends nothing.
  QTest::mouseClick(bar().signOutButton(), Qt::LeftButton);
  auto* ask = shown<mezalo::PopUp>("popUp");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("آیا مطمئنید؟"));
  QTest::mouseClick(ask->noButton(), Qt::LeftButton);
  // Gives anything the answer may have set going a chance to run; without it the two checks below
  // could pass just because nothing had happened yet.
  testing_support::pumpEvents();
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 2);
  EXPECT_TRUE(service.requestsTo(kPlaceOrder).isEmpty());

  // "بله" with the service down: refused, in red, saying 2 are unsent.
  QTest::mouseClick(bar().signOutButton(), Qt::LeftButton);
  ask = shown<mezalo::PopUp>("popUp");
  ASSERT_NE(ask, nullptr);
  // Becomes null when the pop-up is destroyed, so the last check can ask about it without touching
  // a dangling `ask`.
  QPointer<mezalo::PopUp> open(ask);
  QTest::mouseClick(ask->yesButton(), Qt::LeftButton);
  // Relies on no snack bar having been shown before: an earlier one would end the wait at once.
  ASSERT_TRUE(waitUntil([&] { return !host->snackBars().isEmpty(); }, 15000));
  const auto strip = host->snackBars().last();
  EXPECT_TRUE(strip.isError());
  EXPECT_EQ(strip.text, mezalo::SplashController::unsentMessage(2));
  // The text above is compared with the controller's own wording; this pins the number itself,
  // whatever that function returns.
  EXPECT_TRUE(strip.text.startsWith(QStringLiteral("2 ")));
  // A refused sign-out must lose nothing: both the queue and the local orders still hold their two
  // rows.
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 2);
  EXPECT_FALSE(host->isLoading());
  // Destroying the pop-up may be left to the event loop, so events run once more before it is
  // checked.
  testing_support::pumpEvents();
  EXPECT_FALSE(open);
}

TEST_F(AppBarActionsTest, OwnProfileSavesTheSignedInAccountAndTheDialogCloses) {
  ASSERT_TRUE(db().insert("vendors", Json{{"id", 7},
                                          {"role_id", 3},
                                          {"f_name", "مریم"},
                                          {"l_name", "کاظمی"},
                                          {"phone", "+989121234567"},
                                          {"status", 1},
                                          {"deleted", 0}}));
  // Has to follow the insert, since it loads the account from the stored row; the profile button
  // then opens the editor on that account.
  ASSERT_TRUE(users().getVendor());
  QTest::mouseClick(bar().profileButton(), Qt::LeftButton);
  auto* dialog = shown<QDialog>("employeeDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), QSize(450, 600));
  auto* editor = dialog->findChild<mezalo::EmployeeAdd*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editor().mode(), mezalo::EmployeeEditorMode::profile);
  EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral("به روز رسانی پروفایل "));
  EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("مریم"));
  // The stored "+989121234567" is split for editing: "+98" goes to the code picker and
  // "9121234567" to the field. Saving joins them again, as the sent body shows.
  EXPECT_EQ(editor->phoneField()->text(), QStringLiteral("9121234567"));
  EXPECT_EQ(editor->phoneField()->codePicker()->initialSelection(), QStringLiteral("+98"));
  ASSERT_TRUE(users().selectedEmployee() && users().selectedEmployee()->id == 7);

  // Only the password is typed, so every other value in the sent body must come from the stored
  // account.
  QTest::keyClicks(editor->passwordField()->lineEdit(), QStringLiteral("narenj1234"));
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);  // pressed again while it saves
  // Taken after both clicks, so the dialog must still be alive here: it closes later, while the
  // events of the wait below run.
  QPointer<QDialog> open(dialog);
  ASSERT_TRUE(waitUntil([&] { return !open; }, 15000));
  const auto sent = service.requestsTo(kStoreEmployee);
  // Two presses, one request: the second press is ignored while the first save is under way.
  ASSERT_EQ(sent.size(), 1);
  const auto body = mezalo::decodeJson(sent[0].body.toStdString());
  ASSERT_TRUE(body);
  // Compared as a whole, so an extra key fails too: the row's `status` and `deleted` are not sent.
  EXPECT_EQ(*body, (Json{{"id", 7},
                         {"f_name", "مریم"},
                         {"l_name", "کاظمی"},
                         {"phone", "+989121234567"},
                         {"role_id", 3},
                         {"password", "narenj1234"}}));
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().last().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(host->snackBars().last().isError());
  // Without the right to the staff page the account's page stays: nothing
  // asked for another one (with it, the staff page opens: the staff tests).
  EXPECT_EQ(host->takePendingRoutes(QStringLiteral("/employees")), 0);
  EXPECT_TRUE(page->isVisible());
}

TEST_F(AppBarActionsTest, OwnProfileWithNoSignedInAccountOpensForIdZero) {
  // No account row is stored and getVendor() is not called, which is the state this test needs.
  ASSERT_FALSE(users().vendor().has_value());
  QTest::mouseClick(bar().profileButton(), Qt::LeftButton);
  auto* dialog = shown<QDialog>("employeeDialog");
  ASSERT_NE(dialog, nullptr);
  auto* editor = dialog->findChild<mezalo::EmployeeAdd*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editor().mode(), mezalo::EmployeeEditorMode::profile);
  ASSERT_TRUE(users().selectedEmployee().has_value());
  // An employee is selected but carries no id, and the editor starts from an empty form.
  EXPECT_FALSE(users().selectedEmployee()->id.has_value());
  EXPECT_EQ(editor->editor().initialForm(), mezalo::EmployeeForm{});
  // A failed check keeps the dialog and what was typed.
  editor->firstNameField()->lineEdit()->insert(QStringLiteral("علی"));  // typed (QTest types ASCII only)
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  // Checked straight after the click with no wait: the form is refused at once, having only a
  // first name, and no request is made.
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_EQ(host->currentNotice()->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("علی"));
  EXPECT_TRUE(service.requestsTo(kStoreEmployee).isEmpty());
}

}  // namespace
}  // namespace view_test
