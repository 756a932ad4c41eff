#pragma once

// The menu's three lists in a window against the stand-in service: the
// product editor's fixture (categories 3, 8 and 5, the service storing menu
// rows) with helpers to add rows on both sides, read a page's rows and
// answer the delete pop-up.

#include <QScrollArea>
#include <QScrollBar>

#include "controllers/shell/table_page_controller.h"
#include "product_screen_fixture.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/snack_bars.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/screens/menu/menu_dialogs.h"
#include "view/screens/menu/menu_list_pages.h"

namespace product_view_test {

class MenuListsFixture : public ProductScreenFixture {
protected:
  void TearDown() override {
    service.setOverride({});
    ProductScreenFixture::TearDown();
  }

  // A row held locally and by the service.
  void both(const char* table, const Json& row) {
    insertRow(table, row);
    data.putRow(table, row);
  }
  void addOn(std::int64_t id, const std::string& name, std::int64_t price, int status = 1) {
    both("add_ons", Json{{"id", id}, {"name", name}, {"price", price}, {"status", status}, {"deleted", 0}});
  }
  void category(std::int64_t id, const std::string& name, std::int64_t priority, int status = 1) {
    both("categories", Json{{"id", id}, {"name", name}, {"priority", priority}, {"status", status}, {"deleted", 0}});
  }
  void item(std::int64_t id, const std::string& name, std::int64_t price, int status = 1, Json category = 3) {
    food(Json{{"id", id},
              {"name", name},
              {"category_id", category},
              {"price", price},
              {"status", status},
              {"variations", "[]"}});
  }

  mezalo::TablePageController& places() { return mezalo::find<mezalo::TablePageController>(); }

  // The texts of a text column on the page shown.
  static QStringList columnTexts(mezalo::ManagementListPage* page, int column) {
    QStringList out;
    for (mezalo::TableRowCard* card : page->table()->rowCards()) {
      auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
      out << (text ? text->text() : QStringLiteral("<none>"));
    }
    return out;
  }
  // The card of the row whose name column (at `column`) reads `name`.
  static mezalo::TableRowCard* rowNamed(mezalo::ManagementListPage* page, const QString& name, int column) {
    for (mezalo::TableRowCard* card : page->table()->rowCards()) {
      auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
      if (text && text->text() == name) return card;
    }
    return nullptr;
  }
  template <class W>
  static W* inRow(mezalo::TableRowCard* card, const char* objectName) {
    return card ? card->findChild<W*>(QString::fromLatin1(objectName)) : nullptr;
  }

  bool popUpOpen() {
    for (auto* p : window->findChildren<mezalo::PopUp*>())
      if (p->isVisible()) return true;
    return false;
  }

  // The stand-in answers nothing (as when it is down).
  void serviceDown() {
    service.setOverride([](const fake::RecordedRequest&) {
      fake::Reply dropped;
      dropped.dropAfterCommit = true;
      return std::optional<fake::Reply>(dropped);
    });
  }

  // The queued requests of the local table.
  mezalo::DbRows queued() { return *db().query("SELECT * FROM requests ORDER BY id"); }

  QString noticeShown() {
    mezalo::ValidationNotice* n = host->currentNotice();
    return n ? n->message() : QString();
  }
};

}  // namespace product_view_test
