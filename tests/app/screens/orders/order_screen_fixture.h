/*
 * Writes one café's data to the test database, loads it into the registered controllers and opens
 * the order screen over it in a window, for tests to click and type at. SetUp inserts the menu,
 * accounts and customer, then reads products, users and club discounts. The restaurant row, its
 * tables and the accounts are read in venueWith, so a test calls that before openOrder. Rows added
 * later reach the screen once the matching controller call has been repeated. tileOf, typeInto and
 * choose then find and drive the page's widgets.
 */
#pragma once

// The order screen in a window with a navigator, over the registered
// controllers of a signed-in device: a café with tax 9, a drinks category,
// tea, cake (its own 15 %), a burger with a size group, the add-on cream,
// three money accounts (two named alike), tables, and a customer with a club
// discount of 10 %.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/view/pages_fixture.h"
#include "controllers/menu/product_controller.h"
#include "core/controllers/orders/cart_doubles.h"
#include "platform/session.h"
#include "routes/route_helper.h"
#include "view/screens/orders/order_screen.h"
#include "view/screens/orders/order_tiles.h"

namespace order_screen_test {

using namespace mezalo;
using namespace cart_test;

inline constexpr std::int64_t kTea = 1;
inline constexpr std::int64_t kCake = 2;
inline constexpr std::int64_t kBurger = 10;
inline constexpr std::int64_t kCream = 8;
inline constexpr std::int64_t kCustomer = 9;

class OrderScreenFixture : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone, so the failure has
    // to be asked for here before the rest builds on it.
    if (HasFatalFailure()) return;
    grant({"pos", "orders"});
    setCurrentRestId(1);
    food(item(kTea, "چای", 10000), 40);
    food(item(kCake, "کیک", 1000, 15, "percent"), 41);
    VariationValue small = option("کوچک", 0);
    small.defaultOptions = true;
    food(item(kBurger, "برگر ویژه", 5000, 0, "amount",
              std::vector<Variations>{valueGroup("اندازه", {small, option("بزرگ", 3000)})}),
         41);
    insertRow("add_ons", Json{{"id", kCream}, {"name", "خامه"}, {"price", 1000}, {"status", 1}, {"deleted", 0}});
    insertRow("categories", Json{{"id", 40}, {"name", "نوشیدنی"}, {"priority", 1}, {"deleted", 0}});
    insertRow("categories", Json{{"id", 41}, {"name", "غذا"}, {"priority", 2}, {"deleted", 0}});
    insertRow("banks", Json{{"id", 4}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
    insertRow("banks", Json{{"id", 5}, {"type", 0}, {"name", "کارتخوان"}, {"balance", 0.0}, {"deleted", 0}});
    insertRow("banks", Json{{"id", 6}, {"type", 0}, {"name", "کارتخوان"}, {"balance", 0.0}, {"deleted", 0}});
    insertRow("users", Json{{"id", kCustomer},
                            {"f_name", "علی"},
                            {"l_name", "رضایی"},
                            {"phone", "09121234567"},
                            {"type", 0},
                            {"deleted", 0}});
    insertRow(
        "crm_wallet",
        Json{{"id", 3}, {"user_id", kCustomer}, {"type", 0}, {"amount", 10.0}, {"status", 1}, {"description", "ویژه"}});
    ASSERT_TRUE(find<ProductController>().getProducts().has_value());
    ASSERT_TRUE(find<UserController>().getUsers().has_value());
    ASSERT_TRUE(find<RestaurantController>().club().getCrmWallets().has_value());
  }
  void TearDown() override {
    setCurrentRestId(0);
    PagesFixture::TearDown();
  }

  void food(const ProductModel& product, std::int64_t category) {
    Json row = product.toJson();
    row["avg_rating"] = 0.0;
    row["category_id"] = category;
    insertRow("food", row);
  }
  // The restaurant (tax 9, the cash box by default) and its tables (number, description).
  void venueWith(const std::vector<std::pair<std::int64_t, Json>>& tables) {
    insertRow("restaurants",
              Json{{"id", 1}, {"name", "کافه نارنج"}, {"vendor_type", 0}, {"tax", 9}, {"default_bank", 4}});
    int id = 1;
    for (const auto& [number, description] : tables)
      insertRow("rest_tables", Json{{"id", id++},
                                    {"table_number", number},
                                    {"table_description", description},
                                    {"deleted", 0},
                                    {"is_active", 1}});
    auto& venue = find<RestaurantController>();
    ASSERT_TRUE(venue.money().getBanks().has_value());
    ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
  }

  OrderScreen* openOrder(std::int64_t orderId = 0, std::int64_t table = 0, int width = 1300, int height = 850) {
    // The window gets its size before the page is made, so the page starts in the layout for that
    // width instead of crossing into it. A table of 0 means none and -1 take-away. The navigation
    // is checked with EXPECT because ASSERT cannot stand in a function that returns a value; the
    // cast gives null when another page is on top.
    window->resize(width, height);
    EXPECT_TRUE(nav->replaceAll(RouteHelper::getOrderRoute(orderId, table)));
    showWindow();
    settle();
    return qobject_cast<OrderScreen*>(nav->currentPage());
  }
  void resizeTo(int width, int height = 850) {
    window->resize(width, height);
    settle();
    flushDeletes();
  }
  // The menu tile of an item on show.
  OrderTile* tileOf(OrderScreen* page, std::int64_t id) {
    // The grid's tiles stand in the order of shownProducts, so the item's position there picks its
    // tile. The result is null for an item that the chosen category hides.
    const auto& items = page->entry().cart().shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == id) return page->menuGrid()->tiles().value(i);
    return nullptr;
  }
  void typeInto(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    // Keys go in at the cursor and replace a selection, so a caller that wants to overwrite the
    // field calls selectAll first.
    edit->setFocus();
    QTest::keyClicks(edit, text);
    testing_support::pumpEvents(2);
  }
  // Chooses the entry `index` of a drop-down as the keyboard does.
  void choose(QComboBox* box, int index) {
    // The index must be that of an existing entry: Down on the last one moves nothing, and the
    // loop would not end. With nothing chosen (-1) and a wanted index of 2, one Down reaches 0 and
    // two more reach 2.
    ASSERT_NE(box, nullptr);
    box->setFocus();
    if (box->currentIndex() < 0) {
      QTest::keyClick(box, Qt::Key_Down);  // the first entry
    }
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    testing_support::pumpEvents(2);
  }
};

}  // namespace order_screen_test
