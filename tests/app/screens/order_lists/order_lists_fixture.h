#pragma once

// The order hub and the orders list in a window: a signed-in device with the
// point-of-sale and orders rights, the restaurant's tables, and a recording
// print dispatch.

#include <QTest>

#include "app/view/pages_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "printing/receipt_dispatch.h"
#include "view/base/controls/pop_up.h"
#include "view/screens/printing/select_print.h"

namespace view_test {

class OrderListsFixture : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    mezalo::setReceiptDispatch(&prints);
  }
  void TearDown() override {
    mezalo::setReceiptDispatch(nullptr);
    PagesFixture::TearDown();
  }

  // An order of the local table, confirmed by the service (update code set).
  static mezalo::Json order(std::int64_t id, const mezalo::Json& fields = mezalo::Json::object()) {
    mezalo::Json row{{"id", id},
                     {"order_amount", 52000},
                     {"payment_status", "unpaid"},
                     {"order_status", "pending"},
                     {"order_type", "indoor"},
                     {"table_number", nullptr},
                     {"restaurant_id", 1},
                     {"update_code", id},
                     {"deleted", 0}};
    row.update(fields);
    return row;
  }
  // A line of an order, "<quantity> <name>" in its hover text.
  void line(std::int64_t orderId, std::int64_t id, std::int64_t quantity, const char* name) {
    insertRow("order_details",
              mezalo::Json{{"id", id},
                           {"order_id", orderId},
                           {"food_id", id},
                           {"price", 1000},
                           {"quantity", quantity},
                           {"food_details", mezalo::encodeCompact(mezalo::Json{
                                                {"name", name}, {"price", 1000}, {"discount", 0}, {"avg_rating", 0}})},
                           {"deleted", 0}});
  }
  void reloadOrders() {
    ASSERT_TRUE(mezalo::find<mezalo::OrderController>().init().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::WaiterCalls>().getWaiterCalls(false).has_value());
  }
  void setPrintKind(int kind) {
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().addPrinterType(kind).has_value());
  }

  template <class T>
  T* shown(const char* name) {
    T* found = nullptr;
    EXPECT_TRUE(testing_support::waitUntil([&] {
      found = window->findChild<T*>(QString::fromLatin1(name));
      return found && found->isVisible();
    }));
    return found;
  }

  // The page the route opens, shown in the window.
  template <class Page>
  Page* open(const QString& route) {
    EXPECT_TRUE(nav->replaceAll(route));
    showWindow();
    testing_support::pumpEvents(3);
    return qobject_cast<Page*>(nav->currentPage());
  }

  mezalo::RecordingReceiptDispatch prints;
};

}  // namespace view_test
