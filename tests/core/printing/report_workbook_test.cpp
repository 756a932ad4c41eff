// The report workbook read back by a spreadsheet reader (openpyxl, run by
// /usr/bin/python3): the sheet "Sheet1", the heading of the report's kind,
// one text cell per value over the same period and day rule as the report
// PDF, amounts with separators; an empty period gives the heading alone; the
// file "report.xlsx" handed to the opener after being written off the UI
// thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/file_opener.h"
#include "printing/report_export_excel.h"
#include "support/report_fixture.h"
#include "support/signed_in_device.h"
#include "util/price_helper.h"

namespace report_workbook_test {

using namespace mezalo;
using namespace testing_support;

// Writes report workbooks and reads them back with a separate program, so the file itself is
// tested and not the writer's own idea of it. ReportWorkbookTest selects records from a
// ReportCase, writes them straight to a temporary folder through write(), and compares the Sheet
// that readWorkbook() returns. ReportWorkbookEntryTest goes through generateReportExport on a
// signed-in device and checks the answer, the opener and the loading history. In both, r has to be
// filled before the call, since the sources are taken from it there.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// What the reader found. The heading is rows[0], so a report of n records has n + 1 rows; after a
// failed read there are no rows at all.
struct Sheet {
  QStringList names;  // the workbook's sheets
  std::vector<QStringList> rows;
  bool allText = true;  // every cell a text cell
};

// Reads the workbook with openpyxl.
Sheet readWorkbook(const QString& path) {
  // Looks at the first sheet only. Blank cells become empty strings and are left out of the text
  // check. json.dumps writes Persian letters as ASCII escapes, so they arrive intact whatever the
  // encoding of the output is.
  static const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = [[c.value if c.value is not None else "" for c in r] for r in sheet.iter_rows()]
text = all(c.data_type == "s" for r in sheet.iter_rows() for c in r if c.value is not None)
print(json.dumps({"names": book.sheetnames, "rows": rows, "text": text}))
)";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  Sheet out;
  // The wait also fails when python3 cannot be started. ADD_FAILURE is used because a fatal
  // assertion needs a function that returns void.
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << "the workbook cannot be read: " << python.readAllStandardError().toStdString();
    return out;
  }
  const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  for (const auto& n : json[QStringLiteral("names")].toArray()) out.names << n.toString();
  for (const auto& row : json[QStringLiteral("rows")].toArray()) {
    QStringList cells;
    // An amount or id stored as a number turns into a word that no expected row contains, so the
    // comparison of the rows catches it too.
    for (const auto& cell : row.toArray()) cells << (cell.isString() ? cell.toString() : QStringLiteral("(number)"));
    out.rows.push_back(cells);
  }
  out.allText = json[QStringLiteral("text")].toBool();
  return out;
}

class ReportWorkbookTest : public ::testing::Test {
protected:
  void SetUp() override {
    PriceHelper::setCurrency(Currency::toman);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override { PriceHelper::setCurrency(Currency::toman); }

  // Uses the same select() as the PDF, then writes, checks that no ".part" file stayed beside the
  // workbook, and reads the result. Each call replaces the workbook of the one before.
  Sheet write(int kind) {
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    const ReportSelection selection = ReportExport(r.sources()).select(kind);
    auto written = ReportExportExcel::writeWorkbook(selection, path);
    EXPECT_TRUE(written.has_value()) << (written ? std::string() : written.error().message.toStdString());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    return readWorkbook(path);
  }

  QTemporaryDir dir;
  ReportCase r;
};

TEST_F(ReportWorkbookTest, EachKindHasItsHeadingAndTextRowsOfTheSamePeriodAsTheReport) {
  r.periodKind = kPeriodDay;
  r.documents.sources.restaurant->closeing_time = "02:00";
  // With closing at 02:00 the business day D runs past midnight. Order 502 counts for D though its
  // row shows the calendar date 1403/1/6, and 503 belongs to the day before.
  r.orders = {reportOrder(501, localAt(r.reportDate, 12), 36065),
              reportOrder(502, localAt(r.reportDate, 1, 0, 1), 15000),  // 01:00 of the next day: still D
              reportOrder(503, localAt(r.reportDate, 1, 30), 9000)};    // 01:30 of D: the day before
  // Midnight of D would be the day before for an order, yet this expense is listed: expenses go by
  // the calendar day and not by the closing time.
  r.expenses = {expense("اجاره", 250, localAt(r.reportDate, 0))};
  r.purchases = {stockPurchase(7, 1200, localAt(r.reportDate, 9))};

  const Sheet income = write(ReportExport::kIncome);
  EXPECT_EQ(income.names, QStringList{QStringLiteral("Sheet1")});
  EXPECT_TRUE(income.allText);
  // The columns run the other way round from the PDF's row texts, and there is no row number and
  // no total row.
  EXPECT_EQ(income.rows, (std::vector<QStringList>{
                             {qs("شناسه سفارش"), qs("تاریخ"), qs("قیمت (تومان)")},
                             {qs("501"), qs("1403/1/5"), qs("36,065")},
                             {qs("502"), qs("1403/1/6"), qs("15,000")},
                         }));

  const Sheet expenses = write(ReportExport::kExpense);
  EXPECT_TRUE(expenses.allText);
  EXPECT_EQ(expenses.rows, (std::vector<QStringList>{
                               {qs("نوع"), qs("توضیح"), qs("تاریخ"), qs("قیمت (تومان)")},
                               {qs("هزینه"), qs("اجاره"), qs("1403/1/5"), qs("250")},
                               {qs("هزینه"), qs("آرد"), qs("1403/1/5"), qs("1,200")},
                           }));

  PriceHelper::setCurrency(Currency::rial);
  const Sheet profit = write(ReportExport::kProfit);
  EXPECT_TRUE(profit.allText);
  // Income 36,065 + 15,000 = 51,065 and expenses 250 + 1,200 = 1,450 leave 49,615 toman, all
  // printed ten times larger in rial. Unlike the PDF page, the three totals have a heading.
  EXPECT_EQ(profit.rows, (std::vector<QStringList>{
                             {qs("نوع"), qs("قیمت (ریال)")},
                             {qs("آمار درامد"), qs("510,650")},
                             {qs("آمار هزینه"), qs("14,500")},
                             {qs("آمار سود"), qs("496,150")},
                         }));
}

TEST_F(ReportWorkbookTest, AnEmptyPeriodGivesTheHeadingAlone) {
  // There are paid orders, so the empty sheet comes from the period, a date range with no range
  // given, and not from a lack of records.
  r.paidOrders(3);
  r.periodKind = kPeriodDateRange;
  EXPECT_EQ(write(ReportExport::kIncome).rows,
            (std::vector<QStringList>{{qs("شناسه سفارش"), qs("تاریخ"), qs("قیمت (تومان)")}}));
  r.periodKind = kPeriodDay;
  r.reportDate = {1403, 1, 6};
  EXPECT_EQ(write(ReportExport::kExpense).rows.size(), 1u);
}

class ReportWorkbookEntryTest : public ::testing::Test, protected SignedInDevice {
protected:
  // No document renderer is set here, unlike for the PDF: writing a workbook does not draw
  // anything. The opener is a member, so TearDown takes it out again before the fixture goes.
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    if (HasFatalFailure()) return;
    setFileOpener(&opener);
  }
  void TearDown() override {
    setFileOpener(nullptr);
    uninstall();
  }
  // Answers the path of the workbook, or an empty string when nothing was written. The fallback
  // text marks a run that never called back.
  QString run(int kind) {
    std::optional<QString> got;
    ReportExportExcel(r.sources()).generateReportExport(kind, &context, [&](QString path) { got = path; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got.value_or(QStringLiteral("(no answer)"));
  }

  RecordingFileOpener opener;
  QObject context;
  ReportCase r;
};

TEST_F(ReportWorkbookEntryTest, TheWorkbookIsWrittenOffTheUiThreadAndOpened) {
  r.paidOrders(2);
  const QString path = QDir(appPaths().cacheDir()).filePath(QStringLiteral("report.xlsx"));
  EXPECT_EQ(run(ReportExport::kIncome), path);
  EXPECT_EQ(opener.opened, QStringList{path});
  // The heading and two orders.
  EXPECT_EQ(readWorkbook(path).rows.size(), 3u);
  EXPECT_EQ(ui.loadingHistory, (QList<bool>{true, false}));

  // The second run writes to the same path, and one row afterwards shows that the old content was
  // replaced and not added to.
  r.orders.clear();
  EXPECT_EQ(run(ReportExport::kIncome), path) << "no empty answer: the heading alone";
  EXPECT_EQ(readWorkbook(path).rows.size(), 1u);
  EXPECT_EQ(run(5), QString()) << "no such kind: nothing written";
  // Still the two openings of the valid runs: the unknown kind opened nothing, and it shows no
  // snack bar either.
  EXPECT_EQ(opener.opened.size(), 2);
  EXPECT_TRUE(ui.snacks.isEmpty());
}

}  // namespace report_workbook_test
