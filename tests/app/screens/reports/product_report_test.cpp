// The sales report page driven as a user drives it: the tabs, the period
// drop-down, the single date and the range picker, what each table shows for
// one menu and one month of orders (none of them today's, so every figure
// comes from the database), the sort and search of the amounts, each tab's
// page and scroll offset, a live update, the rights gate, and the fit at
// three window sizes.
#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/view/pages_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "fake_service/fake_restaurant.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_image.h"
#include "view/base/dialogs/jalali_range_picker.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/screens/reports/product_report.h"

namespace product_report_view_test {
namespace {

using mezalo::Json;
using mezalo::ProductReport;
using mezalo::SalesReport;

QDate jalali(int y, int m, int d) { return mezalo::fromJalali({y, m, d}); }

class ProductReportPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"reports"});
    loadPictureBases();
    if (HasFatalFailure()) return;
    // 1 (with a picture) and 2 on the menu, 3 deleted, 4 a tea that sells
    // 9,000; 20 more without sales so the items table has two pages; 200
    // takes the orders at both ends of 1403/6/31.
    food(1, "کباب کوبیده", 10, 0, "kabab.png");
    food(2, "دوغ", 20, 0, nullptr);
    food(3, "زرشک پلو", 10, 1, nullptr);
    food(4, "چای", 20, 0, nullptr);
    for (int i = 0; i < 20; ++i) food(100 + i, ("پیش غذای " + std::to_string(i + 1)).c_str(), 30, 0, nullptr);
    food(200, "کشک بادمجان", 10, 0, nullptr);
    category(10, "غذای اصلی", 1, "main.png");
    category(20, "نوشیدنی", 2, nullptr);
    category(30, "پیش غذا", 3, nullptr);
    ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts());

    const char* noon = "2024-08-31T08:30:00.000000Z";                       // 1403/6/10, 12:00 local
    order(1, "delivered", "paid", 0, noon, {{1, 3, 20000}, {2, 2, 5000}});  // A
    order(2, "delivered", "unpaid", 0, noon, {{1, 1, 20000}});              // B
    order(3, "pending", "paid", 0, noon, {{2, 4, 5000}});                   // C
    order(4, "canceled", "paid", 0, noon, {{1, 5, 20000}});                 // D
    order(5, "delivered", "paid", 1, noon, {{2, 9, 5000}});                 // E
    order(6, "delivered", "paid", 0, noon, {{3, 2, 30000}});                // F
    order(7, "delivered", "unpaid", 0, noon, {{4, 3, 3000}});               // the tea
    // 1403/3/5: only the year holds it.
    order(8, "delivered", "paid", 0, "2024-05-25T08:30:00.000000Z", {{2, 7, 5000}});
    // 23:59 local of 1403/6/31, and 00:00 local of 1403/7/1.
    order(9, "delivered", "paid", 0, "2024-09-21T20:29:00.000000Z", {{200, 11, 20000}});
    order(10, "delivered", "paid", 0, "2024-09-21T20:30:00.000000Z", {{200, 13, 20000}});
  }
  void TearDown() override {
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }

  void food(int id, const char* name, int categoryId, int deleted, const char* image) {
    insertRow("food", Json{{"id", id},
                           {"name", name},
                           {"image", image ? Json(image) : Json()},
                           {"category_id", categoryId},
                           {"status", 1},
                           {"deleted", deleted},
                           {"avg_rating", 0.0},
                           {"variations", "null"}});
  }
  void category(int id, const char* name, int priority, const char* image) {
    insertRow("categories", Json{{"id", id},
                                 {"name", name},
                                 {"image", image ? Json(image) : Json()},
                                 {"priority", priority},
                                 {"status", 1},
                                 {"deleted", 0}});
  }
  // The configured picture addresses of items and categories, served by the stand-in.
  void loadPictureBases() {
    const std::string base = service.baseUrl().toString().toStdString() + "/storage/";
    restaurant.config["base_urls"]["product_image_url"] = base + "product";
    restaurant.config["base_urls"]["category_image_url"] = base + "category";
    restaurant.token = QStringLiteral("tok-SECRET-42");  // the device's login
    fake::installAuthRoutes(service, restaurant);
    std::optional<bool> loaded;
    mezalo::find<mezalo::SplashController>().getConfigData(
        nullptr, [&](mezalo::Result<bool> r) { loaded = r.has_value() && *r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    ASSERT_EQ(mezalo::productPictureBase(mezalo::find<mezalo::SplashController>()), base + "product");
    servePicture(QStringLiteral("/storage/product/kabab.png"), QColor(0x8D, 0x4E, 0x2A));
    servePicture(QStringLiteral("/storage/category/main.png"), QColor(0xC6, 0x28, 0x28));
  }
  void servePicture(const QString& path, const QColor& colour) {
    QImage image(140, 140, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    fake::Reply reply;
    reply.body = bytes;
    reply.contentType = "image/png";
    service.route("GET", path, [reply](const fake::RecordedRequest&) { return reply; });
  }
  struct Line {
    int food, quantity, price;
  };
  static Json orderJson(std::int64_t id, const char* status, const char* payment, int deleted, const char* created) {
    return Json{{"id", id},           {"order_status", status}, {"payment_status", payment},
                {"deleted", deleted}, {"order_amount", 0},      {"order_type", "indoor"},
                {"restaurant_id", 1}, {"created_at", created},  {"update_code", id}};
  }
  static Json lineJson(std::int64_t id, std::int64_t orderId, const Line& l) {
    return Json{{"id", id},         {"order_id", orderId}, {"food_id", l.food}, {"quantity", l.quantity},
                {"price", l.price}, {"deleted", 0},        {"update_code", id}};
  }
  void order(std::int64_t id, const char* status, const char* payment, int deleted, const char* created,
             std::initializer_list<Line> lines) {
    insertRow("orders", orderJson(id, status, payment, deleted, created));
    for (const Line& l : lines) insertRow("order_details", lineJson(++lineId, id, l));
  }

  ProductReport* openReport(int width = 1300, int height = 800) {
    return openPage<ProductReport>(QStringLiteral("/productReport"), width, height);
  }

  // The drop-down's item `index`, chosen as a person would: a click opens its
  // list, the entry is marked and taken with Enter (the list ignores a click
  // that comes too soon after it opened).
  void choose(QComboBox* box, int index) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QPointer<QAbstractItemView> list(box->view());
    ASSERT_TRUE(testing_support::waitUntil([&] { return list->isVisible(); }));
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_TRUE(list.isNull() || !list->isVisible());
  }

  // The range picker opened by the range control, days tapped on its grid
  // (moving month by month), then confirmed or cancelled.
  QPointer<mezalo::JalaliRangePicker> openRange(ProductReport* page) {
    click(page->rangeButton());
    return host->openRangePicker();
  }
  void tapDay(mezalo::JalaliRangePicker* picker, QDate day) {
    const QRect cell = picker->grid()->cellRect(day);
    ASSERT_TRUE(cell.isValid()) << day.toString().toStdString();
    QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, cell.center());
    testing_support::pumpEvents(3);
  }
  void pickRange(ProductReport* page, QDate first, QDate last) {
    auto picker = openRange(page);
    ASSERT_TRUE(picker);
    tapDay(picker, first);
    tapDay(picker, last);
    click(picker->okButton());
    flushDeletes();
    settle();
  }

  // The texts of the current table's rows: name, quantity, amount.
  static std::vector<std::vector<QString>> shown(ProductReport* page) {
    std::vector<std::vector<QString>> out;
    for (mezalo::TableRowCard* card : page->currentTable()->rowCards()) {
      std::vector<QString> row;
      for (int c = 1; c < 4; ++c) {
        auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(c));
        row.push_back(text ? text->text() : QStringLiteral("?"));
      }
      out.push_back(row);
    }
    return out;
  }
  // The quantity and amount shown for the row named `name` ({"", ""} when absent).
  static std::pair<QString, QString> figuresOf(ProductReport* page, const QString& name) {
    for (const auto& row : shown(page))
      if (row[0] == name) return {row[1], row[2]};
    return {};
  }
  void showTab(ProductReport* page, int tab) {
    click(page->tabButton(tab));
    settle();
  }
  // Both tabs' figures of the kebab and the main dishes, read on the page.
  std::pair<std::pair<QString, QString>, std::pair<QString, QString>> bothTabs(ProductReport* page) {
    const int was = page->report().tab();
    showTab(page, SalesReport::Items);
    auto items = figuresOf(page, QStringLiteral("کباب کوبیده"));
    showTab(page, SalesReport::Categories);
    auto categories = figuresOf(page, QStringLiteral("غذای اصلی"));
    showTab(page, was);
    return {items, categories};
  }
  // Month 1403/6, chosen through the controls.
  ProductReport* openOnTheMonth(int width = 1300, int height = 800) {
    auto* page = openReport(width, height);
    if (!page) return nullptr;
    choose(page->periodBox(), 1);
    pickDate(page->dayButton(), jalali(1403, 6, 10));
    settle();
    return page;
  }

  std::int64_t lineId = 100;
  fake::FakeRestaurant restaurant;
};

TEST_F(ProductReportPages, TheMonthsFiguresOnBothTabs) {
  auto* page = openOnTheMonth();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("گزارش"));
  EXPECT_EQ(page->tabButton(0)->text(), QStringLiteral("غذا ها"));
  EXPECT_EQ(page->tabButton(1)->text(), QStringLiteral("دسته بندی ها"));
  EXPECT_EQ(page->tabButton(0)->height(), ProductReport::kTabHeight);
  EXPECT_TRUE(page->tabButton(0)->isChecked());
  EXPECT_EQ(page->periodBox()->currentText(), QStringLiteral("ماهانه"));
  EXPECT_EQ(page->dayButton()->text(), QStringLiteral("انتخاب تاریخ: 1403/6/10"));
  EXPECT_EQ(page->rangeButton()->text(), QStringLiteral("انتخاب بازه زمانی"));
  // The counter's working set holds none of the delivered orders (only the open C).
  for (const auto& held : mezalo::find<mezalo::OrderController>().orderList())
    EXPECT_NE(held.orderStatus, "delivered") << *held.id;

  // Items: delivered and not deleted; the deleted item after the current ones.
  const auto items = shown(page);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[0],
            (std::vector<QString>{QStringLiteral("کباب کوبیده"), QStringLiteral("4"), QStringLiteral("80,000 تومان")}));
  EXPECT_EQ(items[1],
            (std::vector<QString>{QStringLiteral("دوغ"), QStringLiteral("2"), QStringLiteral("10,000 تومان")}));
  EXPECT_EQ(items[3],
            (std::vector<QString>{QStringLiteral("پیش غذای 1"), QStringLiteral("0"), QStringLiteral("0 تومان")}));
  auto* picture = qobject_cast<mezalo::CustomImage*>(page->currentTable()->rowCards()[0]->cell(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->image().endsWith(QStringLiteral("/storage/product/kabab.png")))
      << picture->image().toStdString();
  EXPECT_EQ(qobject_cast<mezalo::CustomImage*>(page->currentTable()->rowCards()[1]->cell(0)), nullptr);
  page->currentTable()->goToPage(1);
  settle();
  EXPECT_EQ(shown(page).back(), (std::vector<QString>{QStringLiteral("زرشک پلو (حذف شده)"), QStringLiteral("2"),
                                                      QStringLiteral("60,000 تومان")}));

  // Categories: paid, neither canceled nor deleted; the tab computes nothing.
  const auto computed = page->report().computations();
  showTab(page, SalesReport::Categories);
  EXPECT_TRUE(page->tabButton(1)->isChecked());
  EXPECT_FALSE(page->tabButton(0)->isChecked());
  EXPECT_EQ(page->report().computations(), computed);
  EXPECT_EQ(shown(page), (std::vector<std::vector<QString>>{
                             {QStringLiteral("غذای اصلی"), QStringLiteral("14"), QStringLiteral("280,000 تومان")},
                             {QStringLiteral("نوشیدنی"), QStringLiteral("6"), QStringLiteral("30,000 تومان")},
                             {QStringLiteral("پیش غذا"), QStringLiteral("0"), QStringLiteral("0 تومان")}}));
}

// Each control changes both tabs' figures; a range picked on the categories
// tab changes the items tab; cancelling the picker changes nothing; while the
// period is a range the drop-down shows no selection and a picked day
// changes nothing shown.
TEST_F(ProductReportPages, PeriodsAndRangesChangeBothTabs) {
  auto* page = openOnTheMonth();
  ASSERT_NE(page, nullptr);
  using Figures = std::pair<std::pair<QString, QString>, std::pair<QString, QString>>;
  auto f = [](const char* q1, const char* a1, const char* q2, const char* a2) {
    return Figures{{QString::fromUtf8(q1), QString::fromUtf8(a1)}, {QString::fromUtf8(q2), QString::fromUtf8(a2)}};
  };
  // The month's main dishes hold the order at 23:59 of 1403/6/31 (11 of item
  // 200); the day 1403/6/10 not.
  const Figures month = f("4", "80,000 تومان", "14", "280,000 تومان");
  const Figures day10 = f("4", "80,000 تومان", "3", "60,000 تومان");
  EXPECT_EQ(bothTabs(page), month);
  showTab(page, SalesReport::Categories);
  choose(page->periodBox(), 0);  // "سالانه": 1403 holds the orders at both ends of 1403/6/31 too
  EXPECT_EQ(bothTabs(page), f("4", "80,000 تومان", "27", "540,000 تومان"));
  choose(page->periodBox(), 1);
  EXPECT_EQ(bothTabs(page), month);
  choose(page->periodBox(), 2);  // "روزانه": 1403/6/10
  EXPECT_EQ(bothTabs(page), day10);
  pickDate(page->dayButton(), jalali(1403, 6, 11));
  settle();
  EXPECT_EQ(bothTabs(page), f("0", "0 تومان", "0", "0 تومان"));

  // Cancelled with the period at "ماهانه": nothing changes.
  choose(page->periodBox(), 1);
  pickDate(page->dayButton(), jalali(1403, 6, 10));
  settle();
  const auto computed = page->report().computations();
  auto picker = openRange(page);
  ASSERT_TRUE(picker);
  tapDay(picker, jalali(1403, 6, 2));
  click(picker->cancelButton());
  flushDeletes();
  settle();
  EXPECT_EQ(page->periodBox()->currentText(), QStringLiteral("ماهانه"));
  EXPECT_EQ(page->report().computations(), computed);
  EXPECT_EQ(bothTabs(page), month);

  // One day, 1403/6/31: the order at 23:59, not the one at 00:00 of 1403/7/1;
  // picked on the categories tab, the items tab follows. The days between
  // two taps are marked on the grid; a second tap before the first swaps them.
  showTab(page, SalesReport::Categories);
  picker = openRange(page);
  ASSERT_TRUE(picker);
  tapDay(picker, jalali(1403, 6, 20));
  tapDay(picker, jalali(1403, 6, 12));
  EXPECT_EQ(picker->selection().markOf(jalali(1403, 6, 15)), mezalo::DateRangeSelection::DayMark::Between);
  EXPECT_EQ(picker->rangeLabel()->text(), QStringLiteral("از 1403/6/12 تا 1403/6/20"));
  tapDay(picker, jalali(1403, 6, 31));
  EXPECT_FALSE(picker->okButton()->isEnabled());
  tapDay(picker, jalali(1403, 6, 31));
  click(picker->okButton());
  flushDeletes();
  settle();
  EXPECT_EQ(page->periodBox()->currentIndex(), -1);
  EXPECT_EQ(page->periodBox()->placeholderText(), QStringLiteral("نوع"));
  const Figures lastDay = f("0", "0 تومان", "11", "220,000 تومان");
  EXPECT_EQ(bothTabs(page), lastDay);
  showTab(page, SalesReport::Items);
  page->currentTable()->goToPage(1);
  settle();
  EXPECT_EQ(figuresOf(page, QStringLiteral("کشک بادمجان")),
            (std::pair{QStringLiteral("11"), QStringLiteral("220,000 تومان")}));
  page->currentTable()->goToPage(0);
  settle();
  // The overlay was on while the range was computed, and is off again.
  EXPECT_FALSE(mezalo::uiHost().isLoading());

  // A day picked while the period is a range: the control shows it, the figures stay.
  const auto before = page->report().computations();
  pickDate(page->dayButton(), jalali(1403, 3, 5));
  settle();
  EXPECT_EQ(page->dayButton()->text(), QStringLiteral("انتخاب تاریخ: 1403/3/5"));
  EXPECT_EQ(page->report().computations(), before);
  EXPECT_EQ(bothTabs(page), lastDay);
  EXPECT_EQ(page->periodBox()->currentIndex(), -1);
}

// Sorting by amount orders by the number (9,000 before 10,000); in rial
// "800000" finds the item of 80,000 and "800,000" nothing; each tab keeps its
// page and scroll offset across tab switches and leaving the page.
TEST_F(ProductReportPages, SortSearchAndEachTabsPlace) {
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  auto* page = openOnTheMonth();
  ASSERT_NE(page, nullptr);
  mezalo::DurvanTable* items = page->table(SalesReport::Items);
  // Descending by the amount as a number: 10,000 before 9,000 (as text, "9,000" would lead).
  items->tapSort(3);
  items->tapSort(3);
  settle();
  auto rows = shown(page);
  auto at = [&](const char* name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i][0] == QString::fromUtf8(name)) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("چای"), 0);
  ASSERT_GE(at("دوغ"), 0);
  EXPECT_LT(at("دوغ"), at("چای"));
  EXPECT_EQ(figuresOf(page, QStringLiteral("چای")).second, QStringLiteral("90,000 ریال"));
  items->tapSort(3);  // back to the menu's order
  settle();

  items->searchTextChanged(3, QStringLiteral("800000"));
  settle(mezalo::DurvanTable::kSearchBoxMs);
  EXPECT_EQ(shown(page), (std::vector<std::vector<QString>>{
                             {QStringLiteral("کباب کوبیده"), QStringLiteral("4"), QStringLiteral("800,000 ریال")}}));
  items->searchTextChanged(3, QStringLiteral("800,000"));
  settle(mezalo::DurvanTable::kSearchBoxMs);
  EXPECT_TRUE(shown(page).empty());
  items->searchTextChanged(3, QString());
  settle(mezalo::DurvanTable::kSearchBoxMs);

  // Page 2 of the items, the categories scrolled: each comes back.
  items->goToPage(1);
  settle();
  showTab(page, SalesReport::Categories);
  QScrollBar* bar = page->table(SalesReport::Categories)->scrollArea()->verticalScrollBar();
  window->resize(1300, 420);
  settle();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  settle();
  const int scrolled = bar->value();
  showTab(page, SalesReport::Items);
  EXPECT_EQ(page->table(SalesReport::Items)->state().page(), 1);
  showTab(page, SalesReport::Categories);
  EXPECT_EQ(bar->value(), scrolled);

  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/main")));
  settle();
  page = openPage<ProductReport>(QStringLiteral("/productReport"), 1300, 420);
  ASSERT_NE(page, nullptr);
  settle();
  EXPECT_EQ(page->table(SalesReport::Items)->state().page(), 1);
  showTab(page, SalesReport::Categories);
  EXPECT_EQ(page->table(SalesReport::Categories)->scrollArea()->verticalScrollBar()->value(), scrolled)
      << page->report().place(SalesReport::Categories).offset();
  // The period stays as it was left; opening sets the day to today.
  EXPECT_EQ(page->periodBox()->currentText(), QStringLiteral("ماهانه"));
  EXPECT_EQ(page->report().selectedDay(), mezalo::jalaliToday());
}

// An order of the period delivered through the live channel changes the items tab.
TEST_F(ProductReportPages, ALiveUpdateChangesTheFigures) {
  auto* page = openOnTheMonth();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(figuresOf(page, QStringLiteral("دوغ")).first, QStringLiteral("2"));
  data.putRow("orders", orderJson(500, "delivered", "paid", 0, "2024-08-31T09:00:00.000000Z"));
  data.putRow("order_details", lineJson(5000, 500, {2, 5, 5000}));
  liveUpdate();
  settle();
  EXPECT_EQ(figuresOf(page, QStringLiteral("دوغ")), (std::pair{QStringLiteral("7"), QStringLiteral("35,000 تومان")}));
}

TEST_F(ProductReportPages, AUserWithoutTheReportsRightIsRefused) {
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET reports = 0, acounting = 1 WHERE id = 1"));
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/main")));
  settle();
  host->pushRoute(QStringLiteral("/productReport"));
  settle();
  EXPECT_EQ(qobject_cast<ProductReport*>(nav->currentPage()), nullptr);
}

// From the dashboard, the wide side bar's money group (9), its accounting
// entry (91) and "گزارش" (912) leave the report as the only page, with its own entry marked and
// the month's figures on it.
TEST_F(ProductReportPages, TheSideBarEntryOpensTheReport) {
  // The money group is listed with the accounting right.
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET acounting = 1 WHERE id = 1"));
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  mezalo::SideBarShared::instance().setExpanded(true);
  ASSERT_NE(openPage<QWidget>(QStringLiteral("/main")), nullptr);
  ASSERT_EQ(qobject_cast<ProductReport*>(nav->currentPage()), nullptr);
  ASSERT_NE(panel(), nullptr);
  auto entryRow = [&](int id) -> QAbstractButton* {
    QWidget* w = panel()->findChild<QWidget*>(QStringLiteral("sideBarEntry%1").arg(id));
    if (auto* sub = qobject_cast<mezalo::SubItemView*>(w)) return sub->row();
    return qobject_cast<QAbstractButton*>(w);
  };
  mezalo::MenuItemView* money = panel()->groupView(9);
  ASSERT_NE(money, nullptr);
  if (!money->isExpanded()) click(money->row());
  settle();
  click(entryRow(91));
  settle();
  QAbstractButton* report = entryRow(912);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->text(), QStringLiteral("گزارش"));
  click(report);
  settle();

  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/productReport"));
  auto* page = qobject_cast<ProductReport*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(page->titleLabel()->isVisible());
  auto* marked = qobject_cast<mezalo::SubSubItemView*>(panel()->findChild<QWidget*>(QStringLiteral("sideBarEntry912")));
  ASSERT_NE(marked, nullptr);
  EXPECT_TRUE(marked->isSelected());
  EXPECT_TRUE(panel()->groupView(9)->isSelected());

  choose(page->periodBox(), 1);
  pickDate(page->dayButton(), jalali(1403, 6, 10));
  settle();
  EXPECT_EQ(figuresOf(page, QStringLiteral("کباب کوبیده")),
            (std::pair{QStringLiteral("4"), QStringLiteral("80,000 تومان")}));
}

// Whole at 1366x768, 1024x768 and 500 wide, on either tab and with the
// period a range.
TEST_F(ProductReportPages, FitsAtThreeSizes) {
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* page = openOnTheMonth(s.width, s.height);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    showTab(page, SalesReport::Categories);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    pickRange(page, jalali(1403, 6, 1), jalali(1403, 6, 31));
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    auto picker = openRange(page);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(testing_support::isWhole(picker));
    click(picker->cancelButton());
    flushDeletes();
    showTab(page, SalesReport::Items);
  }
}

class ProductReportScreenshots : public ProductReportPages {};

// Under Xvfb (app_product_report_screenshots): the items tab at 1300 with the
// deleted item and pictures, the categories at 500, and the range picker with
// a range marked; saved
// under build/screenshots/product_report.
TEST_F(ProductReportScreenshots, ItemsTabAndRangePicker) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_product_report_screenshots)";
  auto* page = openOnTheMonth(1300, 800);
  ASSERT_NE(page, nullptr);
  // By amount, highest first: the picture and the deleted item on one page.
  page->currentTable()->tapSort(3);
  page->currentTable()->tapSort(3);
  settle();
  ASSERT_TRUE(testing_support::waitUntil([&] {
    auto* picture = qobject_cast<mezalo::CustomImage*>(page->currentTable()->rowCards()[1]->cell(0));
    return picture && !picture->showsPlaceholder();
  }));
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("product_report"), QStringLiteral("items_1300")));
  showTab(page, SalesReport::Categories);
  window->resize(500, 800);
  settle();
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("product_report"),
                                              QStringLiteral("categories_500")));
  showTab(page, SalesReport::Items);
  window->resize(1300, 800);
  settle();
  auto picker = openRange(page);
  ASSERT_TRUE(picker);
  tapDay(picker, jalali(1403, 6, 5));
  tapDay(picker, jalali(1403, 6, 17));
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("product_report"), QStringLiteral("range_picker")));
}

}  // namespace
}  // namespace product_report_view_test
