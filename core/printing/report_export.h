#pragma once

// The report PDF of the financial report: the income (paid orders) or the
// expenses of the report date's year, month or day, one record a row, 58
// rows a page, closed by the total row; or the estimated profit on one page.
// Written as "report.pdf" in the cache folder and opened. The selection runs
// on the UI thread; the pages are built and drawn one at a time on a pool
// thread, so a year's report neither holds the window nor grows in memory.

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "printing/document.h"
#include "printing/document_sources.h"
#include "reports/report_periods.h"

namespace mezalo {

// What the money reports read: the restaurant (name, logo, closing time) and
// the configuration of DocumentSources, the report date and period kind, and
// the period's paid orders, expenses (with the long-life ones that may reach
// it) and stock purchases, read from the database for the period alone.
struct ReportSources : DocumentSources {
  std::string periodKind = kPeriodYear;
  JalaliDate reportDate;
  std::vector<ReportOrder> orders;
  std::vector<VendorExpenseModel> expenses;
  std::vector<InventoryModel> purchases;

  // The period of the report date, with the restaurant's closing hour.
  ReportPeriod period() const;
  // A stock item's name ("" when unknown).
  std::string itemName(std::int64_t itemId) const;

  // The document data's report date, period kind, its profile and stock
  // names, and the period's paid orders, expenses and purchases.
  static ReportSources from(const DocumentData& data);
};

// The records of one report.
struct ReportSelection {
  int kind = 0;
  ReportPeriod period;
  IncomeReport income;    // kind 0, and the income total of kind 2
  ExpenseReport expense;  // kind 1, and the expense total of kind 2
  ProfitReport profit;    // kind 2

  // Whether kind 0 or 1 found nothing.
  bool empty() const;
};

class ReportExport {
public:
  static constexpr int kIncome = 0;
  static constexpr int kExpense = 1;
  static constexpr int kProfit = 2;
  static constexpr const char* kReportFile = "report.pdf";
  // The answer when the period has nothing to report.
  static constexpr const char* kEmpty = "empty";
  static constexpr std::size_t kRowsPerPage = 58;

  ReportExport();
  explicit ReportExport(ReportSources sources);

  // The records of the kind over the report date's period (kinds 0 to 2).
  ReportSelection select(int kind) const;

  // The report from start to end: "empty" for a kind above 2, or kind 0 or 1
  // without a record (nothing written); otherwise the logo fetched, the PDF
  // written off the UI thread under the loading overlay, handed to the file
  // opener, and its path. A failure shows the red snack bar, opens nothing
  // and gives "". The report date is left as it is. `done` is not called
  // when `context` is gone.
  void generateReportExport(int kind, QObject* context, std::function<void(QString result)> done) const;

  // ---- The pages -------------------------------------------------------------
  // The title: the kind's ("گزارش دریافتنی", "گزارش پرداختنی",
  // "گزارش سود تخمینی", "گزارش") and the period (" سالانه " Y,
  // " ماهانه  " Y/M, " روزانه   " Y/M/D).
  static QString title(int kind, const ReportPeriod& period);
  // The heading of every page: the logo and the restaurant's name at the
  // left, the title at the right.
  std::vector<doc::Block> restInitials(int kind, const ReportPeriod& period) const;
  // The pages of a selection, made one at a time: the heading over a table of
  // up to 58 records under their column heads, the last page always with the
  // total row (alone when the count is a multiple of 58); for kind 2 one page
  // with the income, expense and profit totals.
  doc::PageStream pages(std::shared_ptr<const ReportSelection> selection) const;
  static doc::PageStream _incomeTable(std::shared_ptr<const ReportSelection> selection,
                                      std::vector<doc::Block> heading);
  static doc::PageStream _expenseTable(std::shared_ptr<const ReportSelection> selection,
                                       std::vector<doc::Block> heading);
  static doc::Page profitPage(const ReportSelection& selection, std::vector<doc::Block> heading);

  // The shown date of an expense row: its date, else its creation time, else today.
  static QString expenseRowDate(const ExpenseReportModel& row);

  const ReportSources& sources() const { return sources_; }

private:
  ReportSources sources_;
};

}  // namespace mezalo
