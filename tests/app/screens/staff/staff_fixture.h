#pragma once

// The staff, roles and tables pages in a window against the stand-in, which
// holds the same roles, employees and dining tables as the device and writes
// back what it is sent, so the live channel brings the rows back.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/staff/employee_editor.h"
#include "fake_service/queue_routes.h"
#include "fake_service/restaurant_routes.h"
#include "platform/file_opener.h"
#include "printing/a4_qr_code.h"
#include "printing/document_renderer.h"
#include "support/fit_check.h"
#include "support/recording_renderer.h"
#include "support/type_keys.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/snack_bars.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/screens/staff/employee_add.h"
#include "view/screens/staff/role_add.h"
#include "view/screens/staff/staff_pages.h"
#include "view/screens/tables/tables_pages.h"

namespace staff_view_test {

using testing_support::typeKeys;

using mezalo::Json;

class StaffFixture : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A fatal assertion ends only the function it is in, so the failure has to be looked for here
    // before going on; the same holds after grant.
    if (HasFatalFailure()) return;
    grant({"setting"});
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service, &data);
    mezalo::setFileOpener(&opener);
    mezalo::setDocumentRenderer(&renderer);
    both("employee_roles", roleRow(3, "صندوقدار"));
    both("employee_roles", roleRow(4, "گارسون"));
    both("employee_roles", roleRow(5, "آشپز"));
    both("vendor_employees", Json{{"id", 7},
                                  {"f_name", "مریم"},
                                  {"l_name", "کاظمی"},
                                  {"phone", "+971501234567"},
                                  {"role_id", 3},
                                  {"status", 1},
                                  {"deleted", 0}});
    // Role 1 is none of the three roles seeded above (3, 4 and 5), while the first employee's role
    // 3 is "صندوقدار".
    both("vendor_employees", Json{{"id", 8},
                                  {"f_name", "رضا"},
                                  {"l_name", "کریمی"},
                                  {"phone", "+989121234567"},
                                  {"role_id", 1},
                                  {"status", 1},
                                  {"deleted", 0}});
    // The same 12 is the rest_id in tableRow and the id of the restaurants row below; change all
    // three together.
    mezalo::setCurrentRestId(12);  // signed in as the restaurant of the profile
    if (withProfile) insertRow("restaurants", Json{{"id", 12}, {"name", "کافه نارنج"}, {"vendor_type", 0}});
    both("rest_tables", tableRow(3, 3, "کنار پنجره", 4, 1));
    // The sparse case: no description, no capacity, inactive, and an id (4) that differs from the
    // table number (7), so mixing the two up shows.
    both("rest_tables", tableRow(4, 7, nullptr, Json(), 0));
    auto& users = mezalo::find<mezalo::UserController>();
    // The loads come after the seeding so that the controllers find the rows. A failure here makes
    // GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(users.getRoles().has_value());
    ASSERT_TRUE(users.getEmployees().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
  }
  void TearDown() override {
    service.setOverride({});
    // The setters were given the addresses of this fixture's members, so both are cleared before
    // those members are destroyed.
    mezalo::setDocumentRenderer(nullptr);
    mezalo::setFileOpener(nullptr);
    PagesFixture::TearDown();
  }

  static Json roleRow(std::int64_t id, const char* name) {
    Json role{{"id", id}, {"name", name}, {"status", 1}, {"deleted", 0}};
    // Every right is written as 0 first and two are then raised to 1; raising them before the loop
    // would lose them. The keys, "acounting" included, are column names and must keep their
    // spelling.
    for (const char* f :
         {"pos", "waiter", "food", "customers", "inventory", "acounting", "orders", "reports", "setting"})
      role[f] = 0;
    role["pos"] = 1;
    role["acounting"] = 1;
    return role;
  }
  static Json tableRow(std::int64_t id, std::int64_t number, const char* description, Json capacity, int active) {
    // A null description becomes a JSON null; the pointer is converted only when it is set.
    return Json{{"id", id},
                {"rest_id", 12},
                {"table_number", number},
                {"table_description", description ? Json(description) : Json()},
                {"capacity", capacity},
                {"is_active", active},
                {"deleted", 0}};
  }
  // A row held locally and by the service.
  void both(const char* table, const Json& row) {
    insertRow(table, row);
    data.putRow(table, row);
  }

  mezalo::UserController& users() { return mezalo::find<mezalo::UserController>(); }

  // The texts of a text column on the page shown.
  static QStringList columnTexts(mezalo::ManagementListPage* page, int column) {
    QStringList out;
    if (!page || !page->table()) return out;
    for (mezalo::TableRowCard* card : page->table()->rowCards()) {
      auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
      // A cell that is not an ElidedText still adds an entry, so index i in the result stays row i
      // of the table.
      out << (text ? text->text() : QStringLiteral("<none>"));
    }
    return out;
  }
  // Gives the first row whose text matches exactly, or null, which inRow accepts, so the two calls
  // can be nested without a check between them.
  static mezalo::TableRowCard* rowWith(mezalo::ManagementListPage* page, const QString& text, int column) {
    if (!page || !page->table()) return nullptr;
    for (mezalo::TableRowCard* card : page->table()->rowCards()) {
      auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(column));
      if (cell && cell->text() == text) return card;
    }
    return nullptr;
  }
  template <class W>
  static W* inRow(mezalo::TableRowCard* card, const char* objectName) {
    return card ? card->findChild<W*>(QString::fromLatin1(objectName)) : nullptr;
  }

  static QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; combo && i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  // Waits until the stand-in has `count` requests at the vendor endpoint.
  bool waitForPosts(const char* tail, int count) {
    // The count is compared with all the bodies sentBodies returns, not with those added since the
    // call: after a second save to the same endpoint, pass 2. More than `count` also passes.
    const bool reached = testing_support::waitUntil([&] { return int(sentBodies(tail).size()) >= count; });
    settle();
    return reached;
  }
  // Waits until the dialog named `objectName` has closed (a save's reply handled).
  bool waitClosed(const char* objectName) {
    // A dialog that never opened counts as closed and ends the wait at once, so check that it is
    // open before the click that saves.
    const bool closed = testing_support::waitUntil([&] { return !dialogOpen(objectName); });
    settle();
    return closed;
  }
  QString noticeShown() {
    mezalo::ValidationNotice* n = host->currentNotice();
    // An empty string means that no notice is shown.
    return n ? n->message() : QString();
  }
  bool dialogOpen(const char* objectName) {
    auto* d = window->findChild<QDialog*>(QString::fromLatin1(objectName));
    // A dialog can be hidden and still exist as a child of the window, so being found is not
    // enough.
    return d && d->isVisible();
  }

  // The restaurant's profile is loaded (set before SetUp).
  bool withProfile = true;
  mezalo::RecordingFileOpener opener;
  testing_support::RecordingRenderer renderer;
};

}  // namespace staff_view_test
