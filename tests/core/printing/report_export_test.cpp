// The report PDF as a document model (the income, the expenses, the profit:
// titles, column heads, rows, totals and paging by 58 records) and from start
// to end on a signed-in device: "report.pdf" handed to the opener after being
// drawn on another thread under the loading overlay, "empty" when there is
// nothing to report, the red snack bar when it cannot be drawn, the report
// date left alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/app_settings.h"
#include "platform/file_opener.h"
#include "printing/a4_qr_code.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/report_export.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "support/recording_renderer.h"
#include "support/report_fixture.h"
#include "support/service_order_row.h"
#include "support/signed_in_device.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"

namespace report_export_test {

using namespace mezalo;
using namespace mezalo::doc;
using namespace testing_support;

// Checks the report PDF at two levels. ReportPagesTest turns a ReportCase into pages without
// drawing them: pages() takes the sources, selects the records of one kind and lays them out, and
// the tests compare the table's rows as joined text. ReportEntryTest runs generateReportExport on
// a signed-in device, with a recording renderer and opener in place of the real ones, and then
// looks at the answer, the file, the snack bars and the loading history. The currency, the
// renderer and the opener are shared by the process, so each fixture puts back in TearDown what it
// changed.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

class ReportPagesTest : public ::testing::Test {
protected:
  // The currency outlives a test. Starting from toman makes the expected amounts hold whichever
  // test ran before, and TearDown undoes the rial that the currency loops leave behind.
  void SetUp() override { PriceHelper::setCurrency(Currency::toman); }
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }

  // Reads r at the moment of the call, so a test fills r first and may change it and call again.
  // The selection is handed over in a shared pointer to const, so the pages can keep it alive
  // without copying the records.
  std::vector<Page> pages(int kind) {
    const ReportExport report(r.sources());
    return pagesOf(report.pages(std::make_shared<const ReportSelection>(report.select(kind))));
  }
  // The rows of the page's table.
  static QStringList tableOf(const Page& page) { return tablesOf(page.blocks).at(0); }

  ReportCase r;
};

TEST_F(ReportPagesTest, TheIncomeOfAMonthInTomanAndRial) {
  // Orders 501 to 503 count: 36,065 + 15,000 + 10,000 = 61,065. Order 503 is still 18 April in UTC
  // but already 1403/1/31 in local time, so it shows that the local date decides. Order 504 falls
  // on the first day of the next month, 505 is canceled and 506 is unpaid.
  r.orders = {reportOrder(501, localAt({1403, 1, 5}, 12), 36065),
              reportOrder(502, localAt({1403, 1, 20}, 23), 15000),
              reportOrder(503, *Timestamp::parse("2024-04-18T21:00:00Z"), 10000),  // 1403/1/31 00:30 local
              reportOrder(504, localAt({1403, 2, 1}, 12), 99000),
              reportOrder(505, localAt({1403, 1, 6}, 12), 5000, "paid", "canceled"),
              reportOrder(506, localAt({1403, 1, 6}, 12), 7000, "unpaid")};
  // The orders stay the same for both currencies; the amounts are held in toman and rial prints
  // ten times as much, 61,065 becoming 610,650.
  for (const Currency currency : {Currency::toman, Currency::rial}) {
    PriceHelper::setCurrency(currency);
    const bool rial = currency == Currency::rial;
    SCOPED_TRACE(rial ? "rial" : "toman");
    const auto got = pages(ReportExport::kIncome);
    ASSERT_EQ(got.size(), 1u);
    const QString symbol = PriceHelper::currencySymbol();
    // A row's text starts with the price and ends with the row number. In the total row the date
    // and the order id are blank and the label takes the place of the row number.
    EXPECT_EQ(tableOf(got[0]), (QStringList{
                                   qs("(") + symbol + qs(") قیمت | تاریخ | شناسه سفارش | ردیف"),
                                   (rial ? qs("360,650") : qs("36,065")) + qs(" | 1403/1/5 | 501 | 1"),
                                   (rial ? qs("150,000") : qs("15,000")) + qs(" | 1403/1/20 | 502 | 2"),
                                   (rial ? qs("100,000") : qs("10,000")) + qs(" | 1403/1/31 | 503 | 3"),
                                   (rial ? qs("610,650") : qs("61,065")) + qs(" |  |  | مجموع"),
                               }));
    const QStringList lines = pageLines(got[0]);
    // The spaces before the date are part of the title and differ by period: one for a year, two
    // for a month, three for a day.
    EXPECT_EQ(lines.mid(0, 2), (QStringList{qs("کافه نمونه"), qs("گزارش دریافتنی ماهانه  1403/1")}));
    EXPECT_FALSE(got[0].border.has_value()) << "no page border";
    EXPECT_TRUE(got[0].footer.empty()) << "no signatures";
  }
}

TEST_F(ReportPagesTest, FiftyEightRecordsAPageAndTheTotalRowOnALastPageThatAlwaysFollows) {
  // The page count is records / 58 rounded down, plus one. So 58 records give two pages, the
  // second holding the total alone, while 60 records leave two rows to share the last page with
  // it.
  const struct {
    int records;
    std::vector<int> rowsPerPage;  // records on each page
  } cases[] = {{3, {3}}, {58, {58, 0}}, {60, {58, 2}}, {116, {58, 58, 0}}, {119, {58, 58, 3}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.records);
    r.paidOrders(k.records);
    const auto got = pages(ReportExport::kIncome);
    ASSERT_EQ(got.size(), k.rowsPerPage.size());
    int first = 1;
    for (std::size_t p = 0; p < got.size(); ++p) {
      const QStringList table = tableOf(got[p]);
      const bool last = p + 1 == got.size();
      const int records = k.rowsPerPage[p];
      // A page with records has one row of heads more than its records, and the last page one more
      // for the total. With 60 records the second page has 1 + 2 + 1 = 4 rows; with 58 it has the
      // total row and no heads.
      ASSERT_EQ(table.size(), (records > 0 ? 1 + records : 0) + (last ? 1 : 0));
      // On a page with the total alone there is no table[1] to look at.
      if (records > 0) {
        EXPECT_TRUE(table.first().endsWith(qs("ردیف"))) << "the heads lead a page with records";
        // Row numbers run on across pages: with 60 records the second page starts at 59 and ends
        // at 60. The separator in front keeps 1 from matching a row that ends in 11.
        EXPECT_TRUE(table[1].endsWith(QStringLiteral(" | ") + QString::number(first)));
        EXPECT_TRUE(table[records].endsWith(QStringLiteral(" | ") + QString::number(first + records - 1)));
      }
      EXPECT_EQ(table.last().endsWith(qs("مجموع")), last);
      first += records;
    }
    // The fixture's amounts add up to 1,000 + 2,000 + ... + 1,000 n, so 3 records make 6,000. The
    // last page carries the total of the whole report, not of its own rows.
    const std::int64_t total = 1000LL * k.records * (k.records + 1) / 2;
    EXPECT_EQ(tableOf(got.back()).last(), PriceHelper::format(Money::whole(total)) + qs(" |  |  | مجموع"));
  }
}

TEST_F(ReportPagesTest, ExpensesBeforePurchasesWithTheTotalUnderTheKind) {
  r.periodKind = kPeriodYear;
  // A purchase holds an item id and no name; the text of its row is looked up here under id 7.
  r.documents.items[7] = {"آرد", "", ""};
  // The later date comes first on purpose: the rows keep the order of the records and are not
  // sorted by date. The second expense, 1,200 with the extra argument 2, is listed at 600 and
  // under another kind than the first.
  r.expenses = {expense("اجاره", 5000, localAt({1403, 3, 10}, 0)),
                expense("یخچال", 1200, localAt({1403, 3, 1}, 10), 2)};
  r.purchases = {stockPurchase(7, 3000, localAt({1403, 2, 2}, 9))};
  // Were it counted, its 3,000 would raise the total from 8,100 to 11,100.
  r.purchases[0].date.reset();  // no date: left out
  r.purchases.push_back(stockPurchase(7, 2500, localAt({1403, 2, 3}, 9)));
  const auto got = pages(ReportExport::kExpense);
  ASSERT_EQ(got.size(), 1u);
  const QString symbol = PriceHelper::currencySymbol();
  // The total row has four cells against five in the heads: its label stands in the kind column
  // and the row number column has no cell. 5,000 + 600 + 2,500 = 8,100.
  EXPECT_EQ(tableOf(got[0]), (QStringList{
                                 qs("(") + symbol + qs(") قیمت | تاریخ | توضیح | نوع | ردیف"),
                                 qs("5,000 | 1403/3/10 | اجاره | هزینه | 1"),
                                 qs("600 | 1403/3/1 | یخچال | استهلاک | 2"),
                                 qs("2,500 | 1403/2/3 | آرد | هزینه | 3"),
                                 qs("8,100 |  |  | مجموع"),
                             }));
  EXPECT_EQ(pageLines(got[0]).at(1), qs("گزارش پرداختنی سالانه 1403"));
}

TEST_F(ReportPagesTest, TheProfitIsOnePageOfThreeTotals) {
  r.periodKind = kPeriodDay;
  // The expense is larger than the income, so the profit is negative: 100 - 250 = -150, and the
  // sign must survive the formatting in both currencies.
  r.orders = {reportOrder(1, localAt(r.reportDate, 12), 100)};
  r.expenses = {expense("اجاره", 250, localAt(r.reportDate, 9))};
  for (const Currency currency : {Currency::toman, Currency::rial}) {
    PriceHelper::setCurrency(currency);
    const bool rial = currency == Currency::rial;
    const auto got = pages(ReportExport::kProfit);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(tableOf(got[0]), (QStringList{
                                   (rial ? qs("1,000") : qs("100")) + qs(" | آمار درامد"),
                                   (rial ? qs("2,500") : qs("250")) + qs(" | آمار هزینه"),
                                   (rial ? qs("-1,500") : qs("-150")) + qs(" | آمار سود"),
                               }));
    EXPECT_EQ(pageLines(got[0]).at(1), qs("گزارش سود تخمینی روزانه   1403/1/5"));
  }
  // A kind that does not exist gets the bare word for report, with no period after it.
  EXPECT_EQ(ReportExport::title(7, {kPeriodDateRange, r.reportDate, std::nullopt}), qs("گزارش"));
}

// ---- From start to end ----------------------------------------------------------

class ReportEntryTest : public ::testing::Test, protected SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    // A fatal assertion inside install() leaves only install(), so SetUp has to stop by itself
    // before it uses a device that is not there.
    if (HasFatalFailure()) return;
    Registry::instance().clear();
    registerServices();
    setDocumentRenderer(&renderer);
    setFileOpener(&opener);
    // Differs from the fixture's own report date, 1403/1/5, so a run that wrote its date back to
    // the controller would be noticed.
    find<OrderController>().reportScope().setSelectedDate(JalaliDate{1403, 2, 10});
    r.paidOrders(3);
  }
  // The renderer and the opener are members of this fixture and were registered by address, so
  // they are taken out before the fixture is destroyed.
  void TearDown() override {
    setFileOpener(nullptr);
    setDocumentRenderer(nullptr);
    uninstall();
  }

  // Gives the answer of one run: the file's path, "empty" when there is nothing to report, or an
  // empty string on failure. The optional tells an empty answer from none at all, which comes back
  // as a text that matches no expectation.
  QString run(int kind) {
    std::optional<QString> got;
    // This ReportExport is a temporary, gone before the wait below begins, so the work on the
    // other thread must hold all it needs by itself.
    ReportExport(r.sources()).generateReportExport(kind, &context, [&](QString result) { got = result; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got.value_or(QStringLiteral("(no answer)"));
  }
  QString cacheFile(const char* name) const { return QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(name)); }

  RecordingRenderer renderer;
  RecordingFileOpener opener;
  QObject context;
  ReportCase r;
};

TEST_F(ReportEntryTest, TheReportIsDrawnOffTheUiThreadWrittenAndOpened) {
  EXPECT_EQ(run(ReportExport::kIncome), cacheFile("report.pdf"));
  EXPECT_EQ(opener.opened, QStringList{cacheFile("report.pdf")});
  EXPECT_TRUE(QFile::exists(cacheFile("report.pdf")));
  EXPECT_FALSE(QFile::exists(cacheFile("a4QrCode.pdf")));
  ASSERT_EQ(renderer.threads.size(), 1u);
  EXPECT_NE(renderer.threads[0], QThread::currentThread()) << "drawn on a pool thread";
  // Exactly one rise and one fall: the overlay is neither shown twice nor left standing.
  EXPECT_EQ(ui.loadingHistory, (QList<bool>{true, false})) << "under the loading overlay";
  EXPECT_EQ(find<OrderController>().reportScope().selectedDate(), (JalaliDate{1403, 2, 10}))
      << "the report date is left alone";
  EXPECT_TRUE(ui.snacks.isEmpty());

  // The profit page is written whatever the period holds.
  r.orders.clear();
  // The same empty orders would make the income report answer "empty"; for the profit, totals of
  // zero are still a page.
  EXPECT_EQ(run(ReportExport::kProfit), cacheFile("report.pdf"));
}

// No program for PDF files: the report is written all the same and the green
// strip says where, the path drawn as written inside the Persian sentence.
TEST_F(ReportEntryTest, AReportNoProgramOpensSaysWhereItWasWritten) {
  // The recorder still notes the attempt but answers that nothing opened the file. That is no
  // failure: the path is still the answer.
  opener.answer = false;
  const QString path = cacheFile("report.pdf");
  EXPECT_EQ(run(ReportExport::kIncome), path);
  EXPECT_EQ(opener.opened, QStringList{path});
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, qs("فایل ذخیره شد در ") + QChar(kLeftToRightIsolate) + QDir::toNativeSeparators(path) +
                                   QChar(kPopDirectionalIsolate));
  EXPECT_FALSE(ui.snacks[0].isError);
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReportEntryTest, NothingToReportIsEmptyAndWritesNothing) {
  r.orders.clear();
  EXPECT_EQ(run(ReportExport::kIncome), QStringLiteral("empty"));
  EXPECT_EQ(run(ReportExport::kExpense), QStringLiteral("empty"));
  // The orders are put back so that the unknown kind, and after it the date range, is the one
  // reason left for the empty answer.
  r.paidOrders(3);
  EXPECT_EQ(run(3), QStringLiteral("empty")) << "no such kind";
  // No range is given with this period kind, so the three paid orders do not count.
  r.periodKind = kPeriodDateRange;
  EXPECT_EQ(run(ReportExport::kIncome), QStringLiteral("empty"));
  EXPECT_TRUE(renderer.documents.empty());
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_FALSE(QFile::exists(cacheFile("report.pdf")));
}

TEST_F(ReportEntryTest, AReportThatCannotBeDrawnShowsTheRedSnackBarAndOpensNothing) {
  renderer.refuse = true;
  // A failure answers an empty string, not "empty", so a caller can tell the two apart.
  EXPECT_EQ(run(ReportExport::kIncome), QString());
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, qs("مشکلی در پرینت به وجود آمده است"));
  EXPECT_TRUE(ui.snacks[0].isError);
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_FALSE(ui.isLoading());

  // The renderer works again, so the missing profile alone causes the second failure. The snack
  // bars add up over both runs, hence two.
  renderer.refuse = false;
  r.documents.sources.restaurant.reset();
  EXPECT_EQ(run(ReportExport::kIncome), QString()) << "no restaurant profile";
  EXPECT_EQ(ui.snacks.size(), 2);
  EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(ReportEntryTest, TheControllersGiveThePeriodThePaidOrdersExpensesAndPurchasesOfTheHistory) {
  // Orders of the history, read from the database: only the paid ones of
  // the month 1403/2 (20 April to 20 May 2024) that were not canceled.
  const auto store = [](std::int64_t id, const char* at, bool paid, const char* status, std::int64_t amount) {
    ServiceOrder o;
    o.id = id;
    o.number = id;
    o.restaurantId = 1;
    o.amount = amount;
    o.paid = paid;
    o.status = status;
    // Derived from the status so that the flag and the text in the row agree.
    o.canceled = std::string(status) == "canceled";
    o.at = at;
    o.confirmed = true;
    ASSERT_TRUE(DatabaseHelper::instance().insert("orders", serviceOrderRow(o)));
  };
  // Only 601 passes: 602 is in the next month, 603 is unpaid and 604 is canceled. Each of the
  // others fails for one reason alone, so a dropped condition shows as an extra row.
  store(601, "2024-04-25T08:00:00.000000Z", true, "delivered", 5000);
  store(602, "2024-05-25T08:00:00.000000Z", true, "delivered", 7000);  // 1403/3/4
  store(603, "2024-04-26T08:00:00.000000Z", false, "delivered", 9000);
  store(604, "2024-04-27T08:00:00.000000Z", true, "canceled", 11000);
  auto& orders = find<OrderController>();
  // Together with the date from SetUp, 1403/2/10, this makes the period the whole second month.
  orders.reportScope().setOrderNumberType(kPeriodMonth);
  const ReportSources s = ReportSources::from(documentData());
  EXPECT_EQ(s.periodKind, kPeriodMonth);
  EXPECT_EQ(s.reportDate, (JalaliDate{1403, 2, 10}));
  const IncomeReport income = getIncomeReport(s.orders, s.period());
  ASSERT_EQ(income.rows.size(), 1u);
  EXPECT_EQ(income.rows[0], (IncomeRow{601, JalaliDate{1403, 2, 6}, Money::whole(5000)}));
  EXPECT_EQ(income.total, Money::whole(5000));
  // The expenses and the stock purchases are read for the period, not held.
  const auto ids = [](const auto& records) {
    // A record without an id becomes 0, which fails the comparison instead of throwing.
    std::vector<std::int64_t> out;
    for (const auto& record : records) out.push_back(record.id.value_or(0));
    return out;
  };
  EXPECT_TRUE(s.expenses.empty() && s.purchases.empty());
  auto& db = DatabaseHelper::instance();
  // The first date is 1403/2/12, inside the month, the second lies in the year before. The
  // inventory ids are shifted by 10, so 71 and 81 also tell which table a record was read from.
  for (const auto& [id, at] : {std::pair{71, "2024-05-01T08:00:00.000000Z"}, {72, "2024-01-01T08:00:00.000000Z"}}) {
    ASSERT_TRUE(
        db.insert("vendor_expenses", Json{{"id", id}, {"type", 0}, {"amount", 250000}, {"date", at}, {"deleted", 0}}));
    ASSERT_TRUE(db.insert(
        "inventory",
        Json{{"id", id + 10}, {"item_id", 3}, {"seller_id", 5}, {"total_price", 60000}, {"date", at}, {"deleted", 0}}));
  }
  // Sources are a snapshot: s was taken before these rows existed, so a new one is needed to see
  // them.
  const ReportSources read = ReportSources::from(documentData());
  EXPECT_EQ(ids(read.expenses), (std::vector<std::int64_t>{71}));
  EXPECT_EQ(ids(read.purchases), (std::vector<std::int64_t>{81}));
  const auto qr = A4QrCode::Sources::from(documentData());
  EXPECT_EQ(qr.restaurantId.has_value(), find<RestaurantController>().venue().restaurant().has_value());
  EXPECT_EQ(qr.menuSite, serviceSettings().menuSite.toString());
}

}  // namespace report_export_test
