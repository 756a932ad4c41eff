// The periods of the money reports (TZ=Asia/Tehran): the business day of
// orders by the closing hour, the calendar day of expenses, the income of
// paid orders, and the yearly and monthly shares of long-life expenses.
#include <gtest/gtest.h>

#include "reports/report_periods.h"

namespace report_periods_test {

using namespace mezalo;

// A local time on a Jalali day.
Timestamp localAt(JalaliDate day, int hour, int minute = 0, int addDays = 0) {
  // The extra days are added after the conversion to QDate, so a case can step over a month or
  // year end without knowing the month's length.
  return Timestamp::fromDateTime(QDateTime(fromJalali(day).addDays(addDays), QTime(hour, minute), Qt::LocalTime));
}

// The payment is fixed to paid. The amount is set afterwards because makeReportOrder does not take
// it.
ReportOrder paidOrder(std::int64_t id, const Timestamp& at, std::int64_t amount = 1000,
                      const char* status = "delivered", bool deleted = false) {
  ReportOrder o = makeReportOrder(id, status, "paid", deleted, at);
  o.amount = Money::whole(amount);
  return o;
}

// The closing time passes through closingHourOf as text, so the cases cover the reading of it
// together with the period.
ReportPeriod day(JalaliDate d, std::optional<std::string> closing) {
  return ReportPeriod{kPeriodDay, d, closingHourOf(closing)};
}

// Keeps the order of the rows, so comparing ids also checks how the report is sorted.
std::vector<std::int64_t> idsOf(const IncomeReport& r) {
  std::vector<std::int64_t> ids;
  for (const IncomeRow& row : r.rows) ids.push_back(row.orderId);
  return ids;
}

TEST(ReportPeriods, AnOrderCountsOnItsBusinessDay) {
  const JalaliDate d{1403, 1, 5};
  // With a closing time of 02:00, day D runs from 02:00 on D up to, but not including, 02:00 on
  // D+1. The closing times 00:00, 12:00 and 23:00 shift nothing, and neither does a missing or
  // unreadable one. 1402/12/29 is the last day of its year, so 01:00 on the next day belongs to
  // it.
  const struct {
    const char* what;
    JalaliDate reportDay;
    std::optional<std::string> closing;
    Timestamp at;
    bool in;
  } cases[] = {
      {"02:00, D 01:30 belongs to D-1", d, "02:00", localAt(d, 1, 30), false},
      {"02:00, D 02:00", d, "02:00", localAt(d, 2, 0), true},
      {"02:00, D+1 01:59", d, "02:00", localAt(d, 1, 59, 1), true},
      {"02:00, D+1 02:00", d, "02:00", localAt(d, 2, 0, 1), false},
      {"23:00, D 22:59", d, "23:00", localAt(d, 22, 59), true},
      {"23:00, D 23:00", d, "23:00", localAt(d, 23, 0), true},
      {"23:00, D+1 00:30", d, "23:00", localAt(d, 0, 30, 1), false},
      {"02:00 across a month end", {1403, 1, 31}, "02:00", localAt({1403, 2, 1}, 1, 0), true},
      {"02:00 across a year end", {1402, 12, 29}, "02:00", localAt({1403, 1, 1}, 1, 0), true},
      {"no closing time: the calendar day", d, std::nullopt, localAt(d, 1, 30), true},
      {"no closing time: not the next day", d, std::nullopt, localAt(d, 1, 30, 1), false},
      {"\"2\" cannot be read: the calendar day", d, "2", localAt(d, 1, 30), true},
      {"00:00: the calendar day", d, "00:00", localAt(d, 0, 10), true},
      {"12:00: the calendar day", d, "12:00", localAt(d, 11, 0), true},
      {"a UTC time on its local day", {1403, 1, 2}, std::nullopt, *Timestamp::parse("2024-03-20T21:00:00Z"), true},
  };
  // Each case has a single order in its list, so one row or none tells whether the order falls in
  // the period.
  for (const auto& k : cases) {
    const std::vector<ReportOrder> orders{paidOrder(1, k.at)};
    EXPECT_EQ(getIncomeReport(orders, day(k.reportDay, k.closing)).rows.size(), k.in ? 1u : 0u) << k.what;
  }
  // Only the hour is kept: the minutes of "02:30" are dropped.
  EXPECT_EQ(closingHourOf("02:30"), 2);
  EXPECT_EQ(closingHourOf("x:00"), std::nullopt);
  EXPECT_EQ(closingHourOf(std::nullopt), std::nullopt);
}

TEST(ReportPeriods, IncomeIsThePaidOrdersOfThePeriodNeverCanceledOrDeleted) {
  const JalaliDate d{1403, 1, 5};
  // Orders 3 to 6 each fail for one reason: canceled, deleted, unpaid or without a time. Order 7
  // has the right day of the wrong month and order 8 the right month and day of the wrong year, so
  // a check that skips the month or the year is caught.
  std::vector<ReportOrder> orders{
      paidOrder(1, localAt(d, 12), 36065),
      paidOrder(2, localAt({1403, 1, 20}, 12), 15000),
      paidOrder(3, localAt(d, 13), 8000, "canceled"),
      paidOrder(4, localAt(d, 14), 9000, "delivered", true),
      makeReportOrder(5, "delivered", "unpaid", false, localAt(d, 15)),
      makeReportOrder(6, "delivered", "paid", false, std::nullopt),
      paidOrder(7, localAt({1403, 2, 5}, 12), 10000),
      paidOrder(8, localAt({1402, 1, 5}, 12), 10000),
  };
  // The same date serves all the kinds: a year period reads only its year, and a month period its
  // year and month.
  const auto year = getIncomeReport(orders, {kPeriodYear, d, std::nullopt});
  EXPECT_EQ(idsOf(year), (std::vector<std::int64_t>{1, 2, 7}));
  EXPECT_EQ(year.total, Money::whole(36065 + 15000 + 10000));
  EXPECT_EQ(year.rows[0].date, d);
  EXPECT_EQ(idsOf(getIncomeReport(orders, {kPeriodMonth, d, std::nullopt})), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(idsOf(getIncomeReport(orders, {kPeriodDay, d, std::nullopt})), (std::vector<std::int64_t>{1}));
  // Income has no rows for a date range, even though paid orders lie on the given date.
  EXPECT_TRUE(getIncomeReport(orders, {kPeriodDateRange, d, std::nullopt}).rows.empty());
}

// Holds the expenses, the purchases and the item names that report() passes on to
// getExpensesReport. GoogleTest builds a new fixture for each test, so a test may change these
// records before calling report() without affecting another.
class ExpenseReportTest : public ::testing::Test {
protected:
  static VendorExpenseModel expense(std::string description, std::int64_t amount, Timestamp date,
                                    std::optional<std::int64_t> lifeTime = std::nullopt) {
    VendorExpenseModel e;
    e.description = std::move(description);
    e.amount = Money::whole(amount);
    e.date = date;
    e.created_at = date;
    // Asks whether a life time was given, not whether it is positive. A value of 0 therefore makes
    // a record of the long-life type with nothing to divide by.
    if (lifeTime) {
      e.type = kLongLifeExpenseType;
      e.life_time = lifeTime;
    } else {
      e.type = 0;
    }
    return e;
  }
  static InventoryModel purchase(std::int64_t item, std::optional<std::int64_t> total, Timestamp date) {
    InventoryModel p;
    p.item_id = item;
    // Without a total the price stays unset, and the report still lists the purchase, with an
    // amount of 0.
    if (total) p.total_price = Money::whole(*total);
    p.date = date;
    return p;
  }
  ExpenseReport report(const char* kind, JalaliDate date, std::optional<std::string> closing = std::nullopt) {
    return getExpensesReport(expenses, purchases, itemName, ReportPeriod{kind, date, closingHourOf(closing)});
  }
  // Besides flattening the rows to text and whole units, this checks that each amount is whole and
  // that the total matches the rows, so every comparison made through it carries those checks too.
  static std::vector<std::pair<std::string, std::int64_t>> rowsOf(const ExpenseReport& r) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    Money sum;
    for (const auto& row : r.rows) {
      EXPECT_TRUE(row.amount.isWhole()) << row.description;
      out.emplace_back(row.kind + " " + row.description, row.amount.wholeUnits());
      sum += row.amount;
    }
    EXPECT_EQ(r.total, sum) << "the total row is the sum of the rows shown";
    return out;
  }

  // Tests reach into this list and the next by index, so the order of the records matters. The
  // first two have lives of 2 and 3 years, starting in 1403 and 1401.
  std::vector<VendorExpenseModel> expenses{
      expense("یخچال", 1200, localAt({1403, 3, 1}, 10), 2), expense("اجاق", 600, localAt({1401, 5, 1}, 10), 3),
      expense("اجاره", 5000, localAt({1403, 3, 10}, 0)),
      expense("تعمیر", 700, localAt({1403, 3, 10}, 18), 0),  // a life time of 0: an ordinary expense
  };
  std::vector<InventoryModel> purchases{purchase(7, 3000, localAt({1403, 3, 10}, 9)),
                                        purchase(8, std::nullopt, localAt({1403, 4, 2}, 9))};
  // An unknown item has an empty name, which leaves its row with the kind and a trailing space.
  std::function<std::string(std::int64_t)> itemName = [](std::int64_t id) {
    return id == 7 ? std::string("آرد") : std::string();
  };
};

using Rows = std::vector<std::pair<std::string, std::int64_t>>;

// A yearly share is the amount divided by the life: 1200 / 2 = 600 and 600 / 3 = 200. The first
// year gets a full share although the purchase came in its third or fifth month.
TEST_F(ExpenseReportTest, LongLifeExpensesGiveTheirSharesToTheYearsOfTheirLife) {
  EXPECT_EQ(rowsOf(report(kPeriodYear, {1403, 1, 1})), (Rows{{"استهلاک یخچال", 600},
                                                             {"استهلاک اجاق", 200},
                                                             {"هزینه اجاره", 5000},
                                                             {"هزینه تعمیر", 700},
                                                             {"هزینه آرد", 3000},
                                                             {"هزینه ", 0}}));
  // The monthly shares are 600 / 12 = 50 and 200 / 12 = 16.67, cut to 16. The purchase without a
  // total is dated in month 4, so it is missing here.
  EXPECT_EQ(rowsOf(report(kPeriodMonth, {1403, 3, 1})), (Rows{{"استهلاک یخچال", 50},
                                                              {"استهلاک اجاق", 16},
                                                              {"هزینه اجاره", 5000},
                                                              {"هزینه تعمیر", 700},
                                                              {"هزینه آرد", 3000}}));
  // The life of 3 years from 1401 ends with 1403, while the life of 2 years from 1403 still covers
  // 1404.
  EXPECT_EQ(rowsOf(report(kPeriodMonth, {1404, 11, 1})), (Rows{{"استهلاک یخچال", 50}}));
  EXPECT_EQ(rowsOf(report(kPeriodYear, {1401, 1, 1})), (Rows{{"استهلاک اجاق", 200}}));
  EXPECT_TRUE(report(kPeriodYear, {1406, 1, 1}).rows.empty());
  EXPECT_TRUE(report(kPeriodYear, {1400, 1, 1}).rows.empty());
}

TEST_F(ExpenseReportTest, ADayHoldsItsOwnExpensesAndPurchasesByTheCalendarDay) {
  // Midnight of the day counts in it whatever the closing hour; no shares.
  const Rows day{{"هزینه اجاره", 5000}, {"هزینه تعمیر", 700}, {"هزینه آرد", 3000}};
  EXPECT_EQ(rowsOf(report(kPeriodDay, {1403, 3, 10}, "02:00")), day);
  EXPECT_EQ(rowsOf(report(kPeriodDay, {1403, 3, 10})), day);
  // By the business day, the expense at midnight would fall on 3/9 with this closing hour. The
  // empty result shows that the closing hour is not applied to expenses.
  EXPECT_TRUE(report(kPeriodDay, {1403, 3, 9}, "02:00").rows.empty());
  EXPECT_TRUE(report(kPeriodDateRange, {1403, 3, 10}).rows.empty());

  // Deleted records and those without a date are left out.
  expenses[2].deleted = 1;
  // Takes the date from the purchase of 3000. With the expense of 5000 marked deleted, only the
  // one of 700 is left.
  purchases[0].date.reset();
  EXPECT_EQ(rowsOf(report(kPeriodDay, {1403, 3, 10})), (Rows{{"هزینه تعمیر", 700}}));
}

TEST(ReportPeriods, SharesAreCutToWholeNumbersAndNeverDivideByZero) {
  VendorExpenseModel e;
  e.type = kLongLifeExpenseType;
  e.amount = Money::whole(1000);
  // 1000 / 3 is cut to 333, and a twelfth of that, 27.75, to 27. A life time that is zero,
  // negative or missing gives no share.
  const struct {
    std::optional<std::int64_t> lifeTime;
    std::optional<std::int64_t> yearly, monthly;
  } cases[] = {{3, 333, 27},
               {1, 1000, 83},
               {0, std::nullopt, std::nullopt},
               {std::nullopt, std::nullopt, std::nullopt},
               {-2, std::nullopt, std::nullopt}};
  for (const auto& k : cases) {
    e.life_time = k.lifeTime;
    // Keeps a missing share apart from a share of zero, so the comparison fails if 0 is returned
    // where nothing is expected.
    const auto whole = [](std::optional<std::int64_t> units) {
      return units ? std::optional(Money::whole(*units)) : std::nullopt;
    };
    EXPECT_EQ(yearlyShareOf(e), whole(k.yearly));
    EXPECT_EQ(monthlyShareOf(e), whole(k.monthly));
  }
  // A valid life time is not enough: the type must also be the long-life one.
  e.type = 0;
  e.life_time = 3;
  EXPECT_EQ(yearlyShareOf(e), std::nullopt) << "not a long-life expense";
}

}  // namespace report_periods_test
