// The screenshot run of the data table (app_view_screenshots, under Xvfb):
// Persian orders in the orders list's columns, the customer search box open
// with a text in force, sorted by amount, on page 2 of 3 with a hover text,
// at 1300 px, at 800 px (the columns still fit) and at 500 px (the rows scroll
// sideways), and in the dark theme.
// Saved under build/screenshots/table for a person to look at.
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "support/screen_check.h"
#include "support/service_order_row.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/order_lists/order_list_columns.h"

namespace view_test {
namespace {

using mezalo::OrderModel;
using testing_support::checkedScreenshot;

std::shared_ptr<const std::vector<OrderModel>> persianOrders() {
  static const char* const names[] = {"مریم احمدی", "علی رضایی",  "زهرا محمدی", "رضا کریمی",
                                      "سارا حسینی", "حسین موسوی", "نرگس جعفری", "مهدی صادقی"};
  static const char* const states[] = {"pending", "confirmed", "processing", "delivered", "canceled"};
  auto list = std::make_shared<std::vector<OrderModel>>();
  for (int i = 0; i < 64; ++i) {
    testing_support::ServiceOrder o;
    o.id = 9000 + i;
    o.number = 1200 + i;
    o.amount = 185000 + (i * 37 % 23) * 45000;
    o.status = states[i % 5];
    o.paid = i % 3 == 0 && o.status != "canceled";
    o.canceled = o.status == "canceled";
    o.takeAway = i % 4 == 3;
    if (!o.takeAway) o.table = 1 + i % 12;
    o.at = "2024-03-" + std::to_string(10 + i % 18) + "T" + std::to_string(10 + i % 12) + ":" +
           std::to_string(10 + i % 50) + ":05.000000Z";
    if (i % 5 != 4) {
      o.customerName = names[i % 8];
      o.customerNumber = "0912" + std::to_string(3400000 + i * 7919);
    }
    list->push_back(*OrderModel::fromJson(testing_support::serviceOrderRow(o)));
  }
  return list;
}

class TableScreenshots : public ViewFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_view_screenshots)";
    ViewFixture::SetUp();
    window->setWindowTitle(QStringLiteral("مزالو"));
  }

  // The page: a title over the table, on the theme's background.
  void buildPage() {
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(20, 16, 20, 12);
    auto* title = new QLabel(QStringLiteral("لیست تمام سفارشات"), window.get());
    QFont f = title->font();
    f.setPixelSize(25);
    f.setBold(true);
    title->setFont(f);
    mezalo::setTextRole(title, "secondary");
    column->addWidget(title);
    table = new mezalo::DurvanTable(window.get());
    column->addWidget(table, 1);
    mezalo::DurvanTableArgs<OrderModel> a;
    a.rows = mezalo::tableRowsOf(persianOrders());
    a.columns = mezalo::orderListColumns();
    a.onRowTap = [](const OrderModel&) {};
    a.hoverText = [](const OrderModel& o) {
      return std::optional<QString>(QStringLiteral("2 چای ماسالا\n1 کیک شکلاتی\n") + QStringLiteral("سفارش ") +
                                    QString::number(o.orderNumber.value_or(0)));
    };
    table->build(std::move(a));
  }

  // The customer search in force, sorted by amount (descending), page 2.
  void searchSortAndPage() {
    mezalo::TableHeaderCell* customer = table->headerCell(3);
    customer->titleButton()->click();
    clock.advance(mezalo::DurvanTable::kSearchBoxMs);
    customer->searchField()->lineEdit()->insert(QStringLiteral("ی"));
    table->headerCell(4)->sortButton()->click();
    table->headerCell(4)->sortButton()->click();
    testing_support::pumpEvents();
    table->goToPage(1);
    testing_support::pumpEvents();
  }

  void hoverRow(int index) {
    mezalo::TableRowCard* row = table->rowCards()[index];
    const QPoint at = row->mapTo(window.get(), row->columnRect(3).center());
    QTest::mouseMove(window->windowHandle(), at);
    testing_support::pumpEvents();
  }

  mezalo::DurvanTable* table = nullptr;
};

TEST_F(TableScreenshots, OrdersWideAndNarrow) {
  window->resize(1300, 860);
  buildPage();
  showWindow();
  searchSortAndPage();
  ASSERT_EQ(table->state().sortOrder(), mezalo::SortOrder::dec);
  ASSERT_EQ(table->state().page(), 1);
  hoverRow(1);
  ASSERT_NE(table->hoverLabel(), nullptr);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("table"), QStringLiteral("orders_1300")));

  // At 800 px the columns still fit: the date, which the list may drop,
  // makes room, and nothing scrolls sideways.
  window->resize(800, 860);
  testing_support::pumpEvents();
  EXPECT_FALSE(table->scrollArea()->horizontalScrollBar()->isVisible());
  hoverRow(0);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("table"), QStringLiteral("orders_800")));

  // Narrower than the key columns need, the rows scroll sideways and open at
  // their reading start.
  window->resize(500, 860);
  testing_support::pumpEvents();
  QScrollBar* sideways = table->scrollArea()->horizontalScrollBar();
  ASSERT_TRUE(sideways->isVisible());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("table"), QStringLiteral("orders_500_sideways")));
  // Scrolled to the far end of the row: the last columns come into view.
  sideways->setValue(sideways->value() == sideways->minimum() ? sideways->maximum() : sideways->minimum());
  QTest::mouseMove(window->windowHandle(), QPoint(5, 5));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("table"), QStringLiteral("orders_500_scrolled")));
}

TEST_F(TableScreenshots, DarkTheme) {
  mezalo::find<mezalo::ThemeController>().toggleTheme();
  ASSERT_TRUE(mezalo::activeTheme().dark);
  mezalo::applyTheme(mezalo::darkTheme());
  window->resize(1300, 860);
  buildPage();
  showWindow();
  searchSortAndPage();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("table"), QStringLiteral("orders_1300_dark")));
  mezalo::applyTheme(mezalo::lightTheme());
}

}  // namespace
}  // namespace view_test
