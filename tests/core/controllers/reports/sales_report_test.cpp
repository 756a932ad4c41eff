// The sales report page's state without a window: both tabs' figures from the
// database for one menu and one month of orders, every control recomputing
// both tabs together, the range picker's cancel changing nothing, and what a
// rebuild does not do (compute, read rows, copy rows).
// Tests run with TZ=Asia/Tehran (+03:30).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "api/api_client.h"
#include "api/product_repo.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/reports/sales_report.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace sales_report_test {

// 1403/7/11 09:00 local: the fixture's orders are not today's.
constexpr std::int64_t kNow = 1'727'847'000'000;

struct Figures {
  std::int64_t kebabQty, kebabAmount, dooghQty, dooghAmount, rice, mains, mainsAmount, drinks, drinksAmount;
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "items " << f.kebabQty << "/" << f.kebabAmount << " " << f.dooghQty << "/" << f.dooghAmount << " "
             << f.rice << " categories " << f.mains << "/" << f.mainsAmount << " " << f.drinks << "/" << f.drinksAmount;
}

class SalesReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    // 1 and 2 on the menu, 3 deleted; categories 10 and 20, and 30 that sells nothing.
    const struct {
      int id;
      const char* name;
      int category;
      int deleted;
    } foods[] = {{1, "کباب کوبیده", 10, 0}, {2, "دوغ", 20, 0}, {3, "زرشک پلو", 10, 1}};
    for (const auto& f : foods)
      ASSERT_TRUE(db_.insert("food", Json{{"id", f.id},
                                          {"name", f.name},
                                          {"image", "f" + std::to_string(f.id) + ".png"},
                                          {"category_id", f.category},
                                          {"status", 1},
                                          {"deleted", f.deleted},
                                          {"avg_rating", 0.0},
                                          {"variations", "null"}}));
    const struct {
      int id;
      const char* name;
      int priority;
    } categories[] = {{20, "نوشیدنی", 2}, {10, "غذای اصلی", 1}, {30, "دسر", 3}};
    for (const auto& c : categories)
      ASSERT_TRUE(db_.insert(
          "categories", Json{{"id", c.id}, {"name", c.name}, {"priority", c.priority}, {"status", 1}, {"deleted", 0}}));
    ASSERT_TRUE(products_.getProducts());
    orders_.setCategoryLookup([this] { return products_.categoryOfFood(); });

    // The month 1403/6: A to F of the acceptance table, on 1403/6/10 at noon.
    const char* noon = "2024-08-31T08:30:00.000000Z";
    order(1, "delivered", "paid", 0, noon, {{1, 3, 20000}, {2, 2, 5000}});  // A
    order(2, "delivered", "unpaid", 0, noon, {{1, 1, 20000}});              // B
    order(3, "pending", "paid", 0, noon, {{2, 4, 5000}});                   // C
    order(4, "canceled", "paid", 0, noon, {{1, 5, 20000}});                 // D
    order(5, "delivered", "paid", 1, noon, {{2, 9, 5000}});                 // E
    order(6, "delivered", "paid", 0, noon, {{3, 2, 30000}});                // F
    // 1403/3/5: only the year holds it.
    order(7, "delivered", "paid", 0, "2024-05-25T08:30:00.000000Z", {{2, 7, 5000}});
    // 23:59 local of 1403/6/31, and 00:00 local of 1403/7/1.
    order(8, "delivered", "paid", 0, "2024-09-21T20:29:00.000000Z", {{1, 11, 20000}});
    order(9, "delivered", "paid", 0, "2024-09-21T20:30:00.000000Z", {{1, 13, 20000}});
    ASSERT_TRUE(orders_.getorders());
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  struct Line {
    int food, quantity, price;
  };
  void order(std::int64_t id, const char* status, const char* payment, int deleted, const char* created,
             std::initializer_list<Line> lines) {
    ASSERT_TRUE(db_.insert("orders", Json{{"id", id},
                                          {"order_status", status},
                                          {"payment_status", payment},
                                          {"deleted", deleted},
                                          {"order_amount", 0},
                                          {"created_at", created},
                                          {"update_code", id}}));
    for (const Line& l : lines)
      ASSERT_TRUE(db_.insert("order_details", Json{{"id", ++lineId_},
                                                   {"order_id", id},
                                                   {"food_id", l.food},
                                                   {"quantity", l.quantity},
                                                   {"price", l.price},
                                                   {"deleted", 0}}));
  }

  static const SalesReportRow* rowOf(const SalesReport& r, int tab, std::int64_t id) {
    const auto rows = r.rows(tab);
    for (std::size_t i = 0; i < rows->size(); ++i)
      if (rows->at(i).id == id) return &rows->at(i);
    return nullptr;
  }
  static Figures figures(const SalesReport& r) {
    auto q = [&](int tab, std::int64_t id) { return rowOf(r, tab, id) ? rowOf(r, tab, id)->quantity : -1; };
    auto a = [&](int tab, std::int64_t id) { return rowOf(r, tab, id) ? rowOf(r, tab, id)->amount.wholeUnits() : -1; };
    using S = SalesReport;
    return {q(S::Items, 1),       a(S::Items, 1),       q(S::Items, 2),       a(S::Items, 2),      q(S::Items, 3),
            q(S::Categories, 10), a(S::Categories, 10), q(S::Categories, 20), a(S::Categories, 20)};
  }

  testing_support::TempPaths paths_;
  ManualClock clock_{kNow};
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  ApiClient client_{*prefs_};
  ProductRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/sales.db")};
  ProductController products_{db_, repo_};
  OrderController orders_{db_};
  TablePageController places_;
  std::int64_t lineId_ = 100;
};

}  // namespace sales_report_test

using namespace sales_report_test;

TEST_F(SalesReportTest, BothTabsShowTheMonthsFiguresFromTheDatabase) {
  orders_.reportScope().setOrderNumberType(kPeriodMonth);
  SalesReport report(orders_, products_, {"https://img/food", "https://img/cat"}, &places_);
  // The held set has none of the delivered orders (only C, which is open):
  // the items' figures come from the database.
  for (const OrderModel& held : orders_.orderList()) EXPECT_NE(held.orderStatus, "delivered") << *held.id;
  ASSERT_TRUE(report.open({1403, 6, 20}));
  EXPECT_EQ(report.computations(), 1u);
  EXPECT_EQ(orders_.reportScope().selectedDate(), (JalaliDate{1403, 6, 20}));
  EXPECT_EQ(report.dayText(), QStringLiteral("1403/6/20"));
  EXPECT_EQ(report.periodIndex(), 1);

  // Items: delivered and not deleted (A, B, F); the deleted item comes last.
  const auto items = report.rows(SalesReport::Items);
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ(items->at(0).name, QStringLiteral("کباب کوبیده"));
  EXPECT_EQ(items->at(0).picture, QStringLiteral("https://img/food/f1.png"));
  EXPECT_EQ(items->at(2).name, QStringLiteral("زرشک پلو (حذف شده)"));
  // The month holds the order at 23:59 of 1403/6/31 too (11 kebabs).
  EXPECT_EQ(SalesReport::amountText(items->at(0)), QStringLiteral("300,000 تومان"));
  EXPECT_EQ(SalesReport::amountText(items->at(2)), QStringLiteral("60,000 تومان"));
  // Categories: paid, neither canceled nor deleted (A, C, F); the deleted
  // item's sales count in no current category; by priority.
  const auto categories = report.rows(SalesReport::Categories);
  ASSERT_EQ(categories->size(), 3u);
  EXPECT_EQ(categories->at(0).id, 10);
  EXPECT_EQ(figures(report), (Figures{15, 300000, 2, 10000, 2, 14, 280000, 6, 30000}));
  // A category without sales shows 0 and "0 تومان".
  ASSERT_NE(rowOf(report, SalesReport::Categories, 30), nullptr);
  EXPECT_EQ(rowOf(report, SalesReport::Categories, 30)->quantity, 0);
  EXPECT_EQ(SalesReport::amountText(*rowOf(report, SalesReport::Categories, 30)), QStringLiteral("0 تومان"));

  // Searched and sorted by the amount as shown: in rial, 3000000.
  PriceHelper::setCurrency(Currency::rial);
  const ColumnValues amounts = SalesReport::amountValue().read(*items);
  EXPECT_DOUBLE_EQ(amounts.number(0), 3000000.0);
  EXPECT_TRUE(amounts.matches(0, u"3000000"));
  EXPECT_FALSE(amounts.matches(0, u"3,000,000"));
}

// Each control recomputes both tabs; a picked day while the period is a
// range changes nothing shown and computes nothing.
TEST_F(SalesReportTest, EveryControlRecomputesBothTabs) {
  orders_.reportScope().setOrderNumberType(kPeriodMonth);
  SalesReport report(orders_, products_, {}, &places_);
  ASSERT_TRUE(report.open({1403, 6, 10}));
  const Figures month{15, 300000, 2, 10000, 2, 14, 280000, 6, 30000};
  const Figures day10{4, 80000, 2, 10000, 2, 3, 60000, 6, 30000};
  const Figures none{0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Figures lastDay{11, 220000, 0, 0, 0, 11, 220000, 0, 0};
  struct Step {
    const char* what;
    std::function<DbResult<void>()> act;
    Figures expected;
  };
  const Step steps[] = {
      {"year", [&] { return report.choosePeriod(0); }, {28, 560000, 9, 45000, 2, 27, 540000, 13, 65000}},
      {"month", [&] { return report.choosePeriod(1); }, month},
      {"day", [&] { return report.choosePeriod(2); }, day10},
      {"another day",
       [&] {
         return report.pickDay({1403, 6, 11});
       },
       none},
      {"the range of 1403/6/31",
       [&] {
         return report.pickRange(DayRange{fromJalali({1403, 6, 31}), fromJalali({1403, 6, 31})});
       },
       lastDay},
  };
  std::uint64_t computed = report.computations();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.act());
    EXPECT_EQ(report.computations(), ++computed);
    EXPECT_EQ(figures(report), s.expected);
  }
  EXPECT_EQ(report.periodIndex(), -1);
  EXPECT_EQ(orders_.reportScope().firstSelectedDate(), (JalaliDate{1403, 6, 31}));
  // The range was computed under the loading overlay.
  EXPECT_EQ(ui_.loadingHistory, (QList<bool>{true, false}));

  ASSERT_TRUE(report.pickDay({1403, 3, 5}));
  EXPECT_EQ(report.computations(), computed);
  EXPECT_EQ(report.dayText(), QStringLiteral("1403/3/5"));
  EXPECT_EQ(figures(report), lastDay);
}

TEST_F(SalesReportTest, CancellingTheRangePickerChangesNothing) {
  orders_.reportScope().setOrderNumberType(kPeriodMonth);
  SalesReport report(orders_, products_, {}, &places_);
  ASSERT_TRUE(report.open({1403, 6, 10}));
  const Figures before = figures(report);
  ASSERT_TRUE(report.pickRange(std::nullopt));
  EXPECT_EQ(orders_.reportScope().orderNumberType(), kPeriodMonth);
  EXPECT_EQ(report.periodIndex(), 1);
  EXPECT_EQ(report.computations(), 1u);
  EXPECT_EQ(figures(report), before);
  EXPECT_TRUE(ui_.loadingHistory.isEmpty());
}

// A tab, a rebuild: the rows made at the last computation, neither computed
// nor read nor copied again; each tab keeps its own page and offset.
TEST_F(SalesReportTest, ATabSwitchComputesNothingAndEachTabKeepsItsPlace) {
  orders_.reportScope().setOrderNumberType(kPeriodYear);
  SalesReport report(orders_, products_, {}, &places_);
  ASSERT_TRUE(report.open({1403, 6, 10}));
  const auto items = report.rows(SalesReport::Items);
  const auto categories = report.rows(SalesReport::Categories);
  const std::uint64_t read = db_.rowsRead();
  int signals = 0;
  QObject::connect(&report, &SalesReport::changed, [&] { ++signals; });

  report.place().storePage(2);
  report.place().storeOffset(140);
  report.setTab(SalesReport::Categories);
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(report.tab(), SalesReport::Categories);
  EXPECT_EQ(report.place().page(), 0);
  report.place().storePage(1);
  report.setTab(SalesReport::Items);
  report.setTab(7);  // no such tab
  EXPECT_EQ(report.tab(), SalesReport::Items);
  EXPECT_EQ(report.place().page(), 2);
  EXPECT_DOUBLE_EQ(report.place().offset(), 140);
  EXPECT_EQ(places_.productReportPage1, 1);

  EXPECT_EQ(report.rows(SalesReport::Items), items);
  EXPECT_EQ(report.rows(SalesReport::Categories), categories);
  EXPECT_EQ(report.computations(), 1u);
  EXPECT_EQ(db_.rowsRead(), read);
}

// A stored change of orders (a live update) recomputes both tabs once per
// turn of the event loop, for an order the held set does not hold too.
TEST_F(SalesReportTest, StoredOrdersRecomputeBothTabsOnce) {
  orders_.reportScope().setOrderNumberType(kPeriodMonth);
  SalesReport report(orders_, products_, {}, &places_);
  ASSERT_TRUE(report.open({1403, 6, 10}));
  order(10, "delivered", "paid", 0, "2024-08-31T09:00:00.000000Z", {{2, 3, 5000}});
  order(11, "delivered", "paid", 0, "2024-08-31T09:10:00.000000Z", {{2, 1, 5000}});
  const std::int64_t first[] = {10};
  const std::int64_t second[] = {11};
  ASSERT_TRUE(orders_.refreshOrders(first));
  ASSERT_TRUE(orders_.refreshOrders(second));
  EXPECT_EQ(report.computations(), 1u);
  QCoreApplication::processEvents();
  EXPECT_EQ(report.computations(), 2u);
  EXPECT_EQ(figures(report), (Figures{15, 300000, 6, 30000, 2, 14, 280000, 10, 50000}));
}
