// The screenshot run of the order hub and the orders list
// (app_order_lists_screenshots, under Xvfb): the hub at 1300 px with busy and
// free tiles and the incomplete list with a row's hover text, at 500 px with
// the tiles alone; the orders list on "همه" with the customer search open,
// at 1300 and 800 px. Saved under build/screenshots/order_lists.
#include <QLineEdit>

#include "app/screens/order_lists/order_lists_fixture.h"
#include "support/screen_check.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/orders_screen.h"

namespace view_test {
namespace {

using mezalo::Json;
using testing_support::checkedScreenshot;

// Fills the local database with a mixed order history once per test, before a page is opened. The
// values all come from the loop index, not from random numbers, so apart from the clock times the
// same rows turn up in every run.
class OrderListsScreenshots : public OrderListsFixture {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so outside a screenshot run neither the window nor
    // the sample rows are made and the test body doesn't run.
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_order_lists_screenshots)";
    OrderListsFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    grant({"pos", "orders", "waiter", "customers", "reports"});
    loadVenue({{1, "پنجره"},
               {2, nullptr},
               {3, nullptr},
               {4, "تراس"},
               {5, nullptr},
               {6, nullptr},
               {7, nullptr},
               {8, "سالن"},
               {9, nullptr},
               {10, nullptr},
               {11, nullptr},
               {12, nullptr}});
    static const char* const names[] = {"مریم احمدی", "علی رضایی", "زهرا محمدی", "رضا کریمی", "سارا حسینی"};
    static const char* const states[] = {"pending", "confirmed", "processing"};
    static const char* const later[] = {"delivered", "delivered", "canceled", "delivered", "processing"};
    for (int i = 0; i < 36; ++i) {
      // The first nine orders cycle through the three open states, three of each, and are 4 to 188
      // minutes old. The other 27 start at 2313 minutes (i = 9), so they are more than a day old.
      const bool open = i < 9;
      // The remainders spread the values without repeating a neighbour's: i = 1 gives 37 % 23 =
      // 14, so 185000 + 14 * 45000 = 815000. Every fourth order is take away with table 0, and
      // because 12 is a multiple of 4, tables 4, 8 and 12 get no order.
      Json fields{{"order_number", 1300 - i},
                  {"order_amount", 185000 + (i * 37 % 23) * 45000},
                  {"order_status", open ? states[i % 3] : later[i % 5]},
                  {"payment_status", i % 3 == 0 ? "paid" : "unpaid"},
                  {"order_type", i % 4 == 3 ? "take_away" : "indoor"},
                  {"table_number", i % 4 == 3 ? Json(0) : Json(1 + i % 12)},
                  {"created_at", minutesAgo(open ? 4 + i * 23 : 60 * 24 + i * 97)}};
      // Every fifth order has no customer, so the list also shows rows without a name.
      if (i % 5 != 4)
        fields["delivery_address"] = mezalo::encodeCompact(
            Json{{"contact_person_name", names[i % 5]}, {"phone_number", "0912" + std::to_string(3400000 + i)}});
      // The open orders are the newest.
      insertRow("orders", order(6000 - i, fields));
      // Ids must be unique over all orders: 10 * i leaves room for both lines, for example 11 and
      // 12 for i = 1, then 21 and 22.
      line(6000 - i, 10 * i + 1, 2, "چای ماسالا");
      line(6000 - i, 10 * i + 2, 1, "کیک شکلاتی");
    }
    reloadOrders();
  }
};

}  // namespace

TEST_F(OrderListsScreenshots, HubWideAndNarrow) {
  window->resize(1300, 860);
  auto* hub = open<mezalo::OrderHubScreen>(QStringLiteral("/orders-first"));
  ASSERT_NE(hub, nullptr);
  testing_support::pumpEvents();
  ASSERT_FALSE(hub->incompleteTable()->rows().empty());
  mezalo::hub::HoverableDataRow* row = hub->incompleteTable()->rows()[1];
  // The event goes to the native window, so the point inside the row has to be mapped to window
  // coordinates first.
  QTest::mouseMove(window->windowHandle(), row->mapTo(window.get(), QPoint(row->width() / 3, 40)));
  testing_support::pumpEvents();
  EXPECT_NE(row->hoverLabel(), nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_lists"), QStringLiteral("hub_1300")));

  // Takes the pointer off the row before the narrow picture is taken.
  QTest::mouseMove(window->windowHandle(), QPoint(2, 2));
  // The wide page's least width holds the window until the narrow page replaces it.
  window->resize(500, 860);
  hub = open<mezalo::OrderHubScreen>(QStringLiteral("/orders-first"));
  ASSERT_NE(hub, nullptr);
  window->resize(500, 860);
  testing_support::pumpEvents();
  EXPECT_EQ(hub->incompleteTable(), nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_lists"), QStringLiteral("hub_500")));
}

TEST_F(OrderListsScreenshots, OrdersListWithASearchWideAndNarrow) {
  for (int width : {1300, 800}) {
    window->resize(width, 860);
    auto* page = open<mezalo::OrdersScreen>(QStringLiteral("/orders?type=2"));
    ASSERT_NE(page, nullptr);
    // Repeated after the page is open, because on the second pass the 1300 px page can still hold
    // the window wider than 800 when the first resize runs.
    window->resize(width, 860);
    ASSERT_NE(page->table(), nullptr);
    mezalo::TableHeaderCell* customer = page->table()->headerCell(3);
    customer->titleButton()->click();
    // The search box opens over kSearchBoxMs on the test clock, so the time is advanced here by
    // hand, not waited for.
    clock.advance(mezalo::DurvanTable::kSearchBoxMs);
    // Each customer name written in SetUp contains this letter, so the search still leaves rows to
    // picture.
    customer->searchField()->lineEdit()->insert(QStringLiteral("ی"));
    testing_support::pumpEvents();
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_lists"),
                                  QStringLiteral("orders_all_search_%1").arg(width)));
  }
}

}  // namespace view_test
