#pragma once

// A signed-in device with a window that holds a navigator, for the pages of
// the workspace, and what the window tests share: opening a page by its
// route, waiting for a dialog, what the stand-in service was sent, bringing
// its rows back on the live channel, picking a date and adding a payment part.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "app/view/view_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "printing/print_helper.h"
#include "registration.h"
#include "support/type_keys.h"
#include "sync/live_channel.h"
#include "util/json.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/navigator.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/layout/loading.h"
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
    mezalo::registerScreenPages(mezalo::services());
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

  // The signed-in restaurant (1) and its dining tables (number, description).
  void loadVenue(const std::vector<std::pair<int, const char*>>& tables) {
    mezalo::setCurrentRestId(1);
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
  // The pop-up shown over the window, waited for; null when none shows.
  mezalo::PopUp* shownPopUp() {
    mezalo::PopUp* found = nullptr;
    testing_support::waitUntil(
        [&] {
          for (auto* p : window->findChildren<mezalo::PopUp*>())
            if (p->isVisible()) found = p;
          return found != nullptr;
        },
        5000);
    return found;
  }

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

  // The page the route opens in a window `width` by `height`, shown and settled.
  template <class Page>
  Page* openPage(const QString& route, int width = 1300, int height = 800) {
    window->resize(width, height);
    EXPECT_TRUE(nav->replaceAll(route));
    showWindow();
    settle();
    auto* page = qobject_cast<Page*>(nav->currentPage());
    EXPECT_NE(page, nullptr) << route.toStdString();
    return page;
  }

  // Waits until `done` while events run, then settles. The manual clock
  // stands still meanwhile: a reply slowed by a loaded machine must not meet
  // the client's request timeout on a clock the wait itself would move.
  template <class Pred>
  bool waitForEvents(Pred done) {
    const bool met = testing_support::waitUntil([&] {
      testing_support::pumpEvents(3);
      return done();
    });
    settle();
    return met;
  }

  // The window's dialog (or dialog card) of type W once it shows; null when none does.
  template <class W>
  W* dialog() {
    W* found = nullptr;
    testing_support::waitUntil(
        [&] {
          found = window->findChild<W*>();
          return found && found->isVisible();
        },
        5000);
    return found;
  }

  // The path of a vendor endpoint of the service: "/api/v1/vendor/" and the tail.
  static QString vendorPath(const char* tail) { return QStringLiteral("/api/v1/vendor/") + QString::fromUtf8(tail); }
  // The bodies the stand-in received at a vendor endpoint, oldest first: as sent, and read as JSON.
  QList<QByteArray> sentBodies(const char* tail) const {
    QList<QByteArray> out;
    for (const auto& r : service.requestsTo(vendorPath(tail))) out.push_back(r.body);
    return out;
  }
  std::vector<mezalo::Json> posted(const char* tail) const {
    std::vector<mezalo::Json> out;
    for (const QByteArray& body : sentBodies(tail))
      out.push_back(mezalo::decodeJson(body.toStdString()).value_or(mezalo::Json()));
    return out;
  }

  // Brings the stand-in's rows in through the live channel and lets the pages rebuild.
  void liveUpdate() {
    auto& socket = mezalo::find<mezalo::SocketController>();
    socket.initSocket();
    ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
    ASSERT_TRUE(socket.newUpdate());
    settle();
  }

  // Replaces the field's text by typing, key by key (an empty text: the
  // field cleared).
  static void type(mezalo::CustomTextField* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    else
      testing_support::typeKeys(field->lineEdit(), text);
  }
  // Chooses the drop-down's entry `row` in its list, as a click does.
  void choose(QComboBox* combo, int row) {
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect at = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
    settle();
  }

  // Presses a date button and picks `day` in the date picker it opens.
  void pickDate(QAbstractButton* button, QDate day) {
    click(button);
    QPointer<mezalo::PersianDatePicker> picker = host->openDatePicker();
    ASSERT_TRUE(picker);
    picker->calendar()->setSelectedDate(day);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    flushDeletes();
  }

  // A payment parts editor's "نوع پرداخت", then its entry named `name`.
  template <class PartsEditor>
  void addPart(PartsEditor* editor, const QString& name) {
    ASSERT_NE(editor, nullptr);
    click(editor->kindButton());
    ASSERT_TRUE(editor->popUp()->isVisible());
    const auto items = editor->kindList()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect at = editor->kindList()->visualItemRect(items.front());
    QTest::mouseClick(editor->kindList()->viewport(), Qt::LeftButton, {}, at.center());
    settle();
  }

  mezalo::Navigator* nav = nullptr;
};

}  // namespace view_test
