#pragma once

// A signed-in device with a window that holds a navigator, for the pages of
// the workspace: the side bar, the dashboard and the waiter-call page.

#include <QAbstractButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/people/user_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "printing/print_helper.h"
#include "view/base/custom_app_bar.h"
#include "view/base/loading.h"
#include "view/base/navigator.h"
#include "view/base/side_bar.h"
#include "view/base/side_bar_views.h"
#include "view/screens/screen_pages.h"

namespace view_test {

class PagesFixture : public SignedInViewFixture {
protected:
  void SetUp() override {
    SignedInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    mezalo::SideBarShared::instance().reset();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    nav = new mezalo::Navigator(window.get());
    layout->addWidget(nav);
    host->setNavigator(nav);
    mezalo::registerScreenPages();
    window->resize(1300, 800);
  }
  void TearDown() override {
    if (mezalo::PrintHelper::autoPrintStatus()) (void)mezalo::PrintHelper::setAutoPrintStatus(false);
    mezalo::SideBarShared::instance().reset();
    SignedInViewFixture::TearDown();
  }

  void insertRow(const char* table, const mezalo::Json& row) {
    ASSERT_TRUE(db().insert(table, row).has_value()) << table;
  }

  // The signed-in account's role holds these flags; the rights are loaded.
  void grant(std::initializer_list<const char*> flags, std::int64_t vendorType = 0) {
    mezalo::Json role{{"id", 1}, {"name", "مدیر"}, {"status", 1}, {"deleted", 0}};
    for (const char* f :
         {"pos", "waiter", "food", "customers", "inventory", "acounting", "orders", "reports", "setting"})
      role[f] = 0;
    for (const char* f : flags) role[f] = 1;
    insertRow("employee_roles", role);
    insertRow("vendors",
              mezalo::Json{
                  {"id", 1}, {"role_id", 1}, {"f_name", "رضا"}, {"l_name", "کریمی"}, {"status", "1"}, {"deleted", 0}});
    auto& users = mezalo::find<mezalo::UserController>();
    users.setSignedInCheck([] { return true; });
    users.setVendorTypeSource([vendorType] { return vendorType; });
    ASSERT_TRUE(users.getVendor().has_value());
    ASSERT_TRUE(users.getRoles().has_value());
  }

  // The restaurant and its dining tables (number, description).
  void loadVenue(const std::vector<std::pair<int, const char*>>& tables) {
    insertRow("restaurants", mezalo::Json{{"id", 1}, {"name", "کافه نارنج"}, {"logo", "logo.png"}, {"vendor_type", 0}});
    int id = 1;
    for (const auto& [number, description] : tables)
      insertRow("rest_tables",
                mezalo::Json{{"id", id++},
                             {"table_number", number},
                             {"table_description", description ? mezalo::Json(description) : mezalo::Json()},
                             {"deleted", 0},
                             {"is_active", 1}});
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
  }

  // An order row of the local table.
  static mezalo::Json orderRow(std::int64_t id, mezalo::Json table, const char* status, const std::string& createdAt) {
    return mezalo::Json{{"id", id},
                        {"order_amount", 52000},
                        {"payment_status", "unpaid"},
                        {"order_status", status},
                        {"order_type", "indoor"},
                        {"table_number", table},
                        {"restaurant_id", 1},
                        {"created_at", createdAt}};
  }

  // The local time `minutesAgo` before the clock, as the tables store it.
  std::string minutesAgo(std::int64_t minutes) const {
    return mezalo::Timestamp::localFromMsecs(clock.nowMs() - minutes * 60'000).toIso();
  }

  // The side bar of the page on top.
  mezalo::SideBarPanel* panel() const {
    QWidget* page = nav->currentPage();
    return page ? page->findChild<mezalo::SideBarPanel*>() : nullptr;
  }

  // Lets animations on the manual clock end and the events settle.
  void settle(std::int64_t ms = 400) {
    testing_support::pumpEvents(3);
    clock.advance(ms);
    testing_support::pumpEvents(3);
  }

  // Shows the window (under Xvfb, with no window manager, it is active only
  // in the application's own notion).
  void showWindow() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
  }

  // Deletes what was handed to deleteLater, as the event loop would.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing_support::pumpEvents(3);
  }

  void click(QWidget* target) {
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    testing_support::pumpEvents(3);
  }

  mezalo::Navigator* nav = nullptr;
};

}  // namespace view_test
