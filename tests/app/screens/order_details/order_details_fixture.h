#pragma once

// The order details page in a window: the order lists' signed-in device with
// the restaurant's money accounts (one of them the default account), orders
// with full lines, and the requests the page queued.

#include <QComboBox>
#include <QListView>
#include <QPointer>

#include "app/screens/order_lists/order_lists_fixture.h"
#include "platform/session.h"
#include "view/screens/order_details/order_completion_dialog.h"
#include "view/screens/order_details/order_details_screen.h"

namespace view_test {

class OrderDetailsFixture : public OrderListsFixture {
protected:
  // The restaurant with the cash box 4 (its default account) and the bank account 5.
  void loadAccounts(bool withDefault = true) {
    insertRow("banks", mezalo::Json{{"id", 4}, {"type", 1}, {"name", "صندوق اصلی"}, {"deleted", 0}});
    insertRow("banks", mezalo::Json{{"id", 5}, {"type", 0}, {"bank_id", 12}, {"name", "کارتخوان ملت"}, {"deleted", 0}});
    mezalo::setCurrentRestId(1);  // signed in as the restaurant of the profile
    insertRow("restaurants", mezalo::Json{{"id", 1},
                                          {"name", "کافه نارنج"},
                                          {"logo", "logo.png"},
                                          {"vendor_type", 0},
                                          {"default_bank", withDefault ? mezalo::Json(5) : mezalo::Json()}});
    auto& venue = mezalo::find<mezalo::RestaurantController>();
    ASSERT_TRUE(venue.money().getBanks().has_value());
    ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
  }

  // A line with its own price and quantity, its item's picture and add-ons.
  void fullLine(std::int64_t orderId, std::int64_t id, const char* name, std::int64_t price, std::int64_t quantity,
                const mezalo::Json& addOns = mezalo::Json::array(), const char* image = nullptr) {
    mezalo::Json food{{"id", id}, {"name", name}, {"price", price}, {"discount", 0}, {"avg_rating", 0}};
    if (image) food["image"] = image;
    insertRow("order_details", mezalo::Json{{"id", id},
                                            {"order_id", orderId},
                                            {"food_id", id},
                                            {"price", price},
                                            {"quantity", quantity},
                                            {"food_details", mezalo::encodeCompact(food)},
                                            {"add_ons", mezalo::encodeCompact(addOns)},
                                            {"deleted", 0}});
  }

  // Opens the order's details as the hub does (loaded as the selected order, pushed).
  mezalo::OrderDetailsScreen* openDetails(std::int64_t id) {
    if (!nav->currentPage()) {
      EXPECT_TRUE(nav->replaceAll(QStringLiteral("/orders-first")));
      showWindow();
    }
    EXPECT_TRUE(mezalo::find<mezalo::OrderController>().getOrderDetails(id, true).has_value());
    testing_support::pumpEvents(3);
    return qobject_cast<mezalo::OrderDetailsScreen*>(nav->currentPage());
  }

  // Picks an entry of the status drop-down as a person would: a click opens
  // its list, the entry is marked and taken with Enter (the list ignores a
  // click that comes too soon after it opened).
  void choose(QComboBox* box, int index) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QPointer<QAbstractItemView> list(box->view());
    ASSERT_TRUE(testing_support::waitUntil([&] { return list->isVisible(); }));
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    testing_support::pumpEvents(3);
    // A change builds the page again: the drop-down and its list may be gone.
    ASSERT_TRUE(list.isNull() || !list->isVisible());
  }

  // The bodies of the queued status changes, in order.
  std::vector<mezalo::Json> statusBodies() {
    std::vector<mezalo::Json> out;
    auto rows = db().query("SELECT * FROM requests WHERE name = 'order_status_update' ORDER BY id");
    EXPECT_TRUE(rows.has_value());
    for (const mezalo::Json& row : *rows) out.push_back(mezalo::Json::parse(row["data"].get<std::string>())[0]);
    return out;
  }
  mezalo::Json stored(std::int64_t id) {
    auto row = db().queryFirst("SELECT * FROM orders WHERE id = ?", {id});
    return row && *row ? **row : mezalo::Json();
  }
};

}  // namespace view_test
