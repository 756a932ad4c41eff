// The financial report's nine figures without a window, from the database
// through the controllers (TZ=Asia/Tehran): one fixture of orders, expenses
// and purchases around 1403/6/31 under several closing times, the long-life
// shares across years, a negative profit, and when the figures and the
// chart's report are computed (a date or a record change) and when not (a
// rebuild, another selection).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "controllers/orders/order_controller.h"
#include "controllers/reports/financial_report.h"
#include "controllers/reports/report_export_choice.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "support/report_fixture.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

namespace financial_report_test {

using namespace mezalo;

// The figures of a year, a month and a day in whole units.
PeriodTotals wholeTotals(std::int64_t year, std::int64_t month, std::int64_t day) {
  return {Money::whole(year), Money::whole(month), Money::whole(day)};
}

// 1403/7/11 09:00 local.
constexpr std::int64_t kFinancialNow = 1'727'847'000'000;
constexpr JalaliDate kD{1403, 6, 31};

// A local time on a Jalali day, as this program stores it.
std::string localText(JalaliDate day, int hour, int minute = 0) {
  return Timestamp::fromDateTime(QDateTime(fromJalali(day), QTime(hour, minute), Qt::LocalTime)).toIso();
}

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class FinancialReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    setCurrentRestId(1);  // signed in as the restaurant of the profile
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    restaurant("02:00");
    // Orders 1 to 11 of the acceptance table.
    order(1, 100000, "paid", "delivered", 0, localText(kD, 1, 59));
    order(2, 200000, "paid", "delivered", 0, localText(kD, 2, 0));
    order(3, 300000, "paid", "delivered", 0, localText({1403, 7, 1}, 1, 30));
    order(4, 400000, "paid", "delivered", 0, localText({1403, 7, 1}, 2, 0));
    order(5, 500000, "unpaid", "delivered", 0, localText(kD, 12, 0));
    order(6, 600000, "paid", "canceled", 0, localText(kD, 13, 0));
    order(7, 700000, "paid", "delivered", 1, localText(kD, 14, 0));
    order(8, 800000, "paid", "delivered", 0, localText({1402, 12, 29}, 12, 0));
    order(9, 50000, "paid", "delivered", 0, "2024-09-21T20:45:00Z");  // 1403/7/1 00:15 local
    order(10, 60000, "paid", "delivered", 0, std::nullopt);
    order(11, 70000, "paid", "delivered", 0, localText({1403, 6, 15}, 10, 0));
    // Ordinary expenses, long-life ones, one whose life time is 0, one without a date.
    expense(1, 90000, 0, std::nullopt, localText({1403, 6, 10}, 10));
    expense(2, 60000, 0, std::nullopt, localText(kD, 10));
    expense(3, 30000, 0, std::nullopt, localText({1403, 2, 5}, 10));
    expense(4, 1200000, 1, 12, localText({1403, 3, 1}, 10));
    expense(5, 600000, 1, 6, localText({1399, 1, 1}, 10));
    expense(6, 400000, 1, 2, localText({1400, 5, 5}, 10));
    expense(7, 50000, 1, 0, localText({1403, 6, 20}, 10));
    expense(8, 10000, 0, std::nullopt, std::nullopt);
    purchase(1, 120000, 0, localText({1403, 6, 5}, 9));
    purchase(2, 80000, 0, localText({1403, 1, 10}, 9));
    purchase(3, 500000, 1, localText({1403, 6, 7}, 9));
    ASSERT_TRUE(restaurant_.venue().getBusinessSetting().has_value());
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    setUiHost(nullptr);
    setAppClock(nullptr);
    setCurrentRestId(0);
  }

  void restaurant(const std::optional<std::string>& closing) {
    ASSERT_TRUE(db_.execute("DELETE FROM restaurants"));
    Json row{{"id", 1}, {"name", "کافه نارنج"}, {"vendor_type", 0}};
    if (closing) row["closeing_time"] = *closing;
    ASSERT_TRUE(db_.insert("restaurants", row));
  }
  void order(std::int64_t id, std::int64_t amount, const char* payment, const char* status, int deleted,
             const std::optional<std::string>& created) {
    Json row{{"id", id},           {"order_amount", amount}, {"payment_status", payment}, {"order_status", status},
             {"deleted", deleted}, {"order_type", "indoor"}, {"restaurant_id", 1},        {"update_code", id}};
    if (created) row["created_at"] = *created;
    ASSERT_TRUE(db_.insert("orders", row));
  }
  void expense(std::int64_t id, std::int64_t amount, int type, std::optional<int> lifeTime,
               const std::optional<std::string>& date) {
    Json row{
        {"id", id}, {"amount", amount}, {"type", type}, {"description", "هزینه " + std::to_string(id)}, {"deleted", 0}};
    if (lifeTime) row["life_time"] = *lifeTime;
    if (date) row["date"] = *date;
    ASSERT_TRUE(db_.insert("vendor_expenses", row));
  }
  void purchase(std::int64_t id, std::int64_t total, int deleted, const std::string& date) {
    ASSERT_TRUE(db_.insert(
        "inventory", Json{{"id", id}, {"item_id", 1}, {"total_price", total}, {"date", date}, {"deleted", deleted}}));
  }

  testing_support::TempPaths paths_;
  ManualClock clock_{kFinancialNow};
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  ApiClient client_{*prefs_};
  RestaurantRepo restaurantRepo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/financial.db")};
  OrderController orders_{db_};
  RestaurantController restaurant_{restaurantRepo_, db_};
};

TEST_F(FinancialReportTest, TheNineFiguresOfTheLastDayOfAMonth) {
  FinancialReport report(orders_, restaurant_);
  ASSERT_TRUE(report.pickDay(kD).has_value());
  const FinancialFigures& f = report.figures();
  // Income by business day: 1 belongs to 6/30 (still month 6); 3 and 9 to 6/31; 4 to 7/1.
  EXPECT_EQ(f.income, wholeTotals(1120000, 720000, 550000));
  // Expense: the year's ordinary ones (the life-time-0 one among them) and
  // purchases, with the shares of the lives that reach 1403; the month's with
  // two monthly shares of 8,333; the day's, the month's divided by 30
  // (whole rials, the rest dropped).
  EXPECT_EQ(f.expense, wholeTotals(630000, 336666, 11222));
  EXPECT_EQ(f.profit(), wholeTotals(490000, 383334, 538778));
  PriceHelper::setCurrency(Currency::rial);
  EXPECT_EQ(PriceHelper::getPrice(f.income.year), QStringLiteral("11,200,000 ریال"));
}

// Closing times that give the calendar day: orders 3 and 9 fall on 1403/7/1.
TEST_F(FinancialReportTest, AClosingTimeThatGivesTheCalendarDay) {
  for (const std::optional<std::string>& closing :
       {std::optional<std::string>("23:00:00"), std::optional<std::string>("00:00"), std::optional<std::string>("2"),
        std::optional<std::string>("24:00"), std::optional<std::string>()}) {
    SCOPED_TRACE(closing.value_or("none"));
    restaurant(closing);
    ASSERT_TRUE(restaurant_.venue().getBusinessSetting().has_value());
    FinancialReport report(orders_, restaurant_);
    ASSERT_TRUE(report.pickDay(kD).has_value());
    EXPECT_EQ(report.figures().income, wholeTotals(1120000, 370000, 300000));
  }
}

TEST(FinancialFigures, LongLifeSharesReachTheYearsOfTheirLifeOnly) {
  const auto at = [](JalaliDate d) {
    return Timestamp::fromDateTime(QDateTime(fromJalali(d), QTime(10, 0), Qt::LocalTime));
  };
  const auto longLife = [&](std::int64_t amount, std::int64_t years, JalaliDate d) {
    VendorExpenseModel e;
    e.amount = Money::whole(amount);
    e.type = kLongLifeExpenseType;
    e.life_time = years;
    e.date = at(d);
    return e;
  };
  // 1,200,000 over 12 years from 1403/3/1 and 600,000 over 6 from 1399/1/1.
  const std::vector<VendorExpenseModel> two{longLife(1200000, 12, {1403, 3, 1}), longLife(600000, 6, {1399, 1, 1})};
  const struct {
    int year;
    std::int64_t share;
  } years[] = {{1402, 100000}, {1403, 200000}, {1404, 200000}, {1405, 100000}, {1414, 100000}, {1415, 0}};
  for (const auto& k : years)
    EXPECT_EQ(
        computeFinancialFigures(std::span<const ReportOrder>{}, two, {}, {k.year, 4, 1}, std::nullopt).expense.year,
        Money::whole(k.share))
        << k.year;
  // 1,200 over 12 and 600 over 6 in one year: 200 on the year, 16 on the month (100 / 12 + 100 / 12).
  const std::vector<VendorExpenseModel> small{longLife(1200, 12, {1403, 1, 1}), longLife(600, 6, {1403, 1, 1})};
  const FinancialFigures f =
      computeFinancialFigures(std::span<const ReportOrder>{}, small, {}, {1403, 5, 1}, std::nullopt);
  EXPECT_EQ(f.expense, wholeTotals(200, 16, 0));

  // Income 100 and expense 250 in a month: a negative profit, shown with its sign.
  ReportOrder paid = makeReportOrder(1, "delivered", "paid", false, at({1403, 5, 1}));
  paid.amount = Money::whole(100);
  VendorExpenseModel rent;
  rent.amount = Money::whole(250);
  rent.type = 0;
  rent.date = at({1403, 5, 2});
  const std::vector<ReportOrder> orders{paid};
  const std::vector<VendorExpenseModel> expenses{rent};
  const FinancialFigures month = computeFinancialFigures(orders, expenses, {}, {1403, 5, 1}, std::nullopt);
  EXPECT_EQ(month.profit().month, Money::whole(-150));
  EXPECT_EQ(PriceHelper::getPrice(month.profit().month), QStringLiteral("\u2066-150\u2069 تومان"));
}

// The figures are computed for a new date or new records, never for a
// rebuild or a selection that changes neither; the chart's report for a new
// date or period kind, from whichever control changed it.
TEST_F(FinancialReportTest, ComputedWhenTheDateOrTheRecordsChangeOnly) {
  FinancialReport report(orders_, restaurant_);
  ASSERT_TRUE(report.open({1403, 7, 11}).has_value());
  EXPECT_EQ(orders_.reportScope().selectedDate(), (JalaliDate{1403, 7, 11}));
  EXPECT_EQ(report.selectedDay(), (JalaliDate{1403, 7, 11}));
  settle();
  EXPECT_EQ(report.computations(), 1u);
  EXPECT_EQ(report.chartComputations(), 1u);

  // Another selection of the order controller, a rebuild's refresh: nothing.
  orders_.reportScope().setExportType("excel");
  orders_.reportScope().setSelectedDate({1403, 1, 1});
  settle();
  ASSERT_TRUE(report.refresh().has_value());
  EXPECT_EQ(report.computations(), 1u);
  EXPECT_EQ(report.chartComputations(), 1u);

  // A day picked: both; a period chosen (here or on the export dialog): the chart only.
  ASSERT_TRUE(report.pickDay(kD).has_value());
  settle();
  EXPECT_EQ(report.computations(), 2u);
  EXPECT_EQ(report.chartComputations(), 2u);
  EXPECT_EQ(report.figures().income.day, Money::whole(550000));
  ASSERT_TRUE(report.choosePeriod(1).has_value());
  orders_.reportScope().setOrderNumberType(kPeriodDay);
  settle();
  EXPECT_EQ(report.computations(), 2u);
  EXPECT_EQ(report.chartComputations(), 4u);

  // A new expense of the day stored by a live update: the figures follow, once.
  expense(20, 40000, 0, std::nullopt, localText(kD, 18));
  ASSERT_TRUE(restaurant_.money().getExpenses().has_value());
  ASSERT_TRUE(restaurant_.money().getExpenses().has_value());
  settle();
  EXPECT_EQ(report.computations(), 3u);
  EXPECT_EQ(report.figures().expense.day, Money::whole((336666 + 40000) / 30));
  EXPECT_EQ(report.chartComputations(), 4u);

  // A closing time changed on the venue: the figures by the new day.
  restaurant(std::nullopt);
  ASSERT_TRUE(restaurant_.venue().getBusinessSetting().has_value());
  settle();
  EXPECT_EQ(report.computations(), 4u);
  EXPECT_EQ(report.figures().income.day, Money::whole(300000));
}

// The export dialog's state: the title of each kind, the period shown, and
// the file button offered until a press finds nothing, again after a new
// period or date (not a new file type); a workbook a press, opened each time.
TEST_F(FinancialReportTest, TheExportChoiceOffersItsButtonAgainForANewPeriodOrDate) {
  RecordingFileOpener opener;
  setFileOpener(&opener);
  testing_support::ReportCase r;  // the café's documents, no records yet
  ReportExportChoice choice(ReportExport::kIncome, orders_, [&] {
    r.reportDate = orders_.reportScope().selectedDate();
    r.periodKind = orders_.reportScope().orderNumberType();
    return r.sources();
  });
  EXPECT_EQ(choice.title(), QStringLiteral("دریافت گزارش درآمد"));
  EXPECT_EQ(ReportExportChoice::titleOf(1), QStringLiteral("دریافت گزارش هزینه"));
  EXPECT_EQ(ReportExportChoice::titleOf(2), QStringLiteral("دریافت گزارش سود"));
  EXPECT_TRUE(ReportExportChoice::infoText().endsWith(QStringLiteral("شما باشد ")));
  orders_.reportScope().setOrderNumberType(kPeriodDateRange);
  EXPECT_EQ(choice.periodIndex(), -1);

  const auto pressAndWait = [&] {
    std::optional<QString> got;
    QObject context;
    auto done = QObject::connect(&choice, &ReportExportChoice::finished, [&](const QString& path) { got = path; });
    choice.press(&context);
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }, 60000));
    QObject::disconnect(done);
    return got.value_or(QStringLiteral("(none)"));
  };
  choice.chooseFileType("excel");
  EXPECT_EQ(pressAndWait(), QString());
  EXPECT_FALSE(choice.offered());
  choice.chooseFileType("csv");
  EXPECT_EQ(choice.fileType(), "pdf");
  choice.chooseFileType("excel");
  EXPECT_FALSE(choice.offered()) << "a file type does not offer the button again";
  choice.choosePeriod(1);
  EXPECT_TRUE(choice.offered());
  EXPECT_EQ(choice.periodIndex(), 1);
  EXPECT_EQ(pressAndWait(), QString());
  choice.pickDate({1403, 1, 5});
  EXPECT_TRUE(choice.offered());
  EXPECT_EQ(choice.reportDateText(), QStringLiteral("1403/1/5"));

  r.reportDate = {1403, 1, 5};
  r.paidOrders(3);
  const QString first = pressAndWait();
  EXPECT_TRUE(first.endsWith(QStringLiteral("/report.xlsx"))) << first.toStdString();
  EXPECT_EQ(pressAndWait(), first);
  EXPECT_EQ(opener.opened, (QStringList{first, first}));
  EXPECT_EQ(orders_.reportScope().selectedDate(), (JalaliDate{1403, 1, 5}));
  EXPECT_TRUE(choice.offered());
  setFileOpener(nullptr);
}

}  // namespace financial_report_test
