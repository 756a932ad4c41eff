#pragma once

// The product editor as the application shows it: a signed-in device whose
// window holds the navigator, the stand-in service storing menu items (and
// bringing them back on the live channel), a scripted file dialog, two
// categories of one name, a third, and three stock items.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/view/pages_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "fake_service/multipart.h"
#include "fake_service/product_routes.h"
#include "platform/file_dialog.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/screens/menu/product_screen.h"

namespace product_view_test {

using testing_support::typeKeys;

using mezalo::Json;

class ProductScreenFixture : public view_test::PagesFixture {
protected:
  static constexpr const char* kStore = "/api/v1/vendor/product/store";
  static constexpr const char* kUpdate = "/api/v1/vendor/product/update";

  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    mezalo::setFileDialog(&files);
    mezalo::setCurrentRestId(12);
    grant({"food", "inventory"});
    insertRow("categories", Json{{"id", 3}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}});
    insertRow("categories", Json{{"id", 8}, {"name", "نوشیدنی"}, {"priority", 2}, {"status", 1}, {"deleted", 0}});
    insertRow("categories", Json{{"id", 5}, {"name", "کیک"}, {"priority", 3}, {"status", 1}, {"deleted", 0}});
    insertRow("inventory_units", Json{{"id", 1}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
    insertRow("inventory_units", Json{{"id", 2}, {"name", "لیتر"}, {"symbol", "l"}, {"deleted", 0}});
    insertRow("inventory_brands", Json{{"id", 1}, {"name", "گلستان"}, {"deleted", 0}});
    insertRow("inventory_brands", Json{{"id", 2}, {"name", "کاله"}, {"deleted", 0}});
    stockItem(41, "آرد", 1, 1);
    stockItem(42, "شکر", 1, 1);
    stockItem(43, "شیر", 2, 2);
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().stock().getInventory().has_value());
    reloadMenu();
    QObject::connect(host.get(), &mezalo::QtUiHost::snackBarShown, host.get(), [this](mezalo::SnackBar* bar) {
      strips.append({bar->text(), bar->look() != mezalo::SnackBar::Look::FloatingSuccess});
    });
  }
  void TearDown() override {
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    mezalo::setCurrentRestId(0);
    mezalo::setFileDialog(nullptr);
    PagesFixture::TearDown();
  }

  void stockItem(std::int64_t id, const char* name, std::int64_t brand, std::int64_t unit) {
    insertRow("inventory_items", Json{{"id", id},
                                      {"name", name},
                                      {"rest_id", 12},
                                      {"brand_id", brand},
                                      {"unit_id", unit},
                                      {"deleted", 0},
                                      {"created_at", nullptr},
                                      {"updated_at", nullptr}});
  }
  void food(const Json& row) {
    Json full{{"status", 1}, {"deleted", 0}, {"avg_rating", 0.0}};
    for (auto it = row.begin(); it != row.end(); ++it) full[it.key()] = it.value();
    insertRow("food", full);
    // The service holds it too (so an update finds it).
    data.putRow("food", full);
  }
  void reloadMenu() { ASSERT_TRUE(products().getProducts().has_value()); }
  // Item 7, a burger with one group of one choice, stored and the menu read again.
  void storeBurgerWithGroup() {
    food(Json{{"id", 7},
              {"name", "برگر"},
              {"category_id", 5},
              {"price", 5000},
              {"variations",
               R"([{"name":"اندازه","type":"single","min":0,"max":0,"values":[{"label":"بزرگ","optionPrice":500,)"
               R"("defaultOptions":"true","product_usage":[]}],"collections":[],"required":"on"}])"}});
    reloadMenu();
  }
  mezalo::ProductController& products() { return mezalo::find<mezalo::ProductController>(); }

  // Opens the editor as the menu does (an existing item is selected first).
  mezalo::ProductsScreen* openEditor(std::int64_t id, int width = 1300) {
    window->resize(width, 800);
    showWindow();
    products().getProduct(id, true);
    settle();
    auto* page = qobject_cast<mezalo::ProductsScreen*>(nav->currentPage());
    EXPECT_NE(page, nullptr) << nav->currentRoute().toStdString();
    return page;
  }

  // Presses the send button; waits for the reply to be handled.
  bool sendAndWait(mezalo::ProductsScreen* page) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&page->editor(), &mezalo::ProductEditor::sendFinished, &context, [&](bool ok) { accepted = ok; });
    click(page->sendButton());
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return false;
    settle();
    return *accepted;
  }

  // The form fields and file parts of the last request to `path`.
  QList<QPair<QString, QString>> lastFields(const char* path) {
    const auto sent = service.requestsTo(QString::fromLatin1(path));
    if (sent.isEmpty()) return {};
    return fake::multipartFields(fake::readMultipart(sent.last()).value_or(QList<fake::MultipartPart>{}));
  }
  QList<fake::MultipartPart> lastFiles(const char* path) {
    const auto sent = service.requestsTo(QString::fromLatin1(path));
    if (sent.isEmpty()) return {};
    return fake::multipartFiles(fake::readMultipart(sent.last()).value_or(QList<fake::MultipartPart>{}));
  }
  static QString field(const QList<QPair<QString, QString>>& fields, const char* name) {
    for (const auto& [k, v] : fields)
      if (k == QLatin1String(name)) return v;
    return QStringLiteral("<absent>");
  }

  // Every strip the host brought on screen: its text and whether it is red.
  struct Strip {
    QString text;
    bool error;
  };
  QList<Strip> strips;
  // Shows every waiting strip (each stays 3 s on the manual clock).
  void drainStrips() {
    for (int i = 0; i < 10 && !host->snackBars().isEmpty(); ++i) {
      clock.advance(4000);
      testing_support::pumpEvents(3);
    }
  }

  fake::ProductRoutes menuRoutes{service, &data};
  mezalo::ScriptedFileDialog files;
};

}  // namespace product_view_test
