/*
 * Turns a period's paid orders, expenses and purchases into a PDF table, or into one page of
 * profit totals. ReportSources::from loads the data, select narrows it to one kind, and pages
 * wraps the selection in a PageStream whose function makes a page on demand. generateReportExport
 * drives the chain: it checks the kind and the sources, selects, fetches the logo, and only then
 * builds the stream, because the heading needs the logo path. The selection is held as const
 * through a shared_ptr, so the pool thread can still read it when the calling object has gone.
 */
#include "printing/report_export.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/background.h"
#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "printing/a4_frame.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/receipt.h"
#include "util/price_helper.h"

namespace mezalo {

using namespace doc;

namespace {

constexpr double kHeadingSize = 12;
constexpr double kLogoHeight = 55;

QString reportText(const std::string& text) { return QString::fromStdString(text); }

// A report's table: columns as wide as their content, stretched to the width.
Table reportTable(std::size_t columns) { return a4::borderedTable(std::vector<Column>(columns, Column::content()), 1); }

TableRow row(std::initializer_list<QString> cells) {
  TableRow r;
  for (const QString& c : cells) r.cells.push_back(a4::cell(c));
  return r;
}

TableRow totalRow(Money total) { return row({a4::moneyText(total), QString(), QString(), QStringLiteral("مجموع")}); }

// The pages of `count` records, 58 a page, with the total row on a last page
// that always follows.
template <class MakeRow>
PageStream tablePages(std::size_t count, std::vector<Block> heading, TableRow heads, Money total, MakeRow makeRow) {
  // Integer division plus one keeps room for the total row: 57 records give 1 page, 58 give 2 with
  // the total alone on the second, and 0 give 1.
  const std::size_t pageCount = count / ReportExport::kRowsPerPage + 1;
  // One const heading serves the stream and its copies; a page copies the blocks out of it before
  // adding its own.
  auto shared = std::make_shared<const std::vector<Block>>(std::move(heading));
  // Captures by value, since the function runs after this call has returned and on another thread.
  // For the same reason makeRow must own, or share ownership of, what it reads.
  return {pageCount, [=](std::size_t index) {
            Page page = a4::page();
            page.blocks = *shared;
            page.blocks.push_back(Gap{10});
            Table table = reportTable(heads.cells.size());
            const std::size_t begin = index * ReportExport::kRowsPerPage;
            const std::size_t end = std::min(count, begin + ReportExport::kRowsPerPage);
            // With 58 records, page index 1 has begin 58 and end 58, so it gets neither column
            // heads nor records. The two extra reserved rows are for the heads and a possible
            // total.
            if (begin < end) {
              table.rows.reserve(end - begin + 2);
              table.rows.push_back(heads);
              table.headerRows = 1;
              for (std::size_t i = begin; i < end; ++i) table.rows.push_back(makeRow(i));
            }
            if (index + 1 == pageCount) table.rows.push_back(totalRow(total));
            page.blocks.push_back(std::move(table));
            return page;
          }};
}

}  // namespace

// ---- Sources and selection ----------------------------------------------------

ReportPeriod ReportSources::period() const {
  return {periodKind, reportDate, closingHourOf(restaurant ? restaurant->closeing_time : std::nullopt)};
}

std::string ReportSources::itemName(std::int64_t itemId) const {
  return inventoryName ? inventoryName(itemId, "item") : std::string();
}

ReportSources ReportSources::from(const DocumentData& data) {
  ReportSources s;
  // Assigns the inherited part alone. It and the two fields after it must be set before period()
  // is called below, which reads the closing time, the date and the period kind from them.
  static_cast<DocumentSources&>(s) = DocumentSources::from(data);
  s.periodKind = data.reportPeriodKind();
  s.reportDate = data.reportDate();
  // The period's records only, read through SQL (the report checks each one's day).
  if (const auto days = s.period().days()) {
    // The three reads are independent: one that fails is logged and leaves its list empty, while
    // the others still load.
    auto paid = data.paidOrdersAround(days->first, days->second);
    if (paid)
      s.orders = std::move(*paid);
    else
      qCWarning(lcPrinting) << "paid orders of the report unreadable:" << paid.error().message;
    auto expenses = data.expensesAround(days->first, days->second);
    if (expenses)
      s.expenses = std::move(*expenses);
    else
      qCWarning(lcPrinting) << "expenses of the report unreadable:" << expenses.error().message;
    auto purchases = data.purchasesAround(days->first, days->second);
    if (purchases)
      s.purchases = std::move(*purchases);
    else
      qCWarning(lcPrinting) << "purchases of the report unreadable:" << purchases.error().message;
  }
  return s;
}

// A profit report never counts as empty, so it is written with its totals even when the period has
// no record.
bool ReportSelection::empty() const {
  if (kind == ReportExport::kIncome) return income.rows.empty();
  if (kind == ReportExport::kExpense) return expense.rows.empty();
  return false;
}

// The data is read once, at construction; a report date or record changed afterwards shows up only
// in a new object.
ReportExport::ReportExport() : ReportExport(ReportSources::from(documentData())) {}
ReportExport::ReportExport(ReportSources sources) : sources_(std::move(sources)) {}

ReportSelection ReportExport::select(int kind) const {
  ReportSelection s;
  s.kind = kind;
  s.period = sources_.period();
  const auto itemName = [this](std::int64_t id) { return sources_.itemName(id); };
  // Kind 2 needs both sides and so passes this test and the next. For kind 0 or 1 the other side
  // stays as default constructed, and the profit set below is meaningful for kind 2 alone.
  if (kind == kIncome || kind == kProfit) s.income = getIncomeReport(sources_.orders, s.period);
  if (kind == kExpense || kind == kProfit)
    s.expense = getExpensesReport(sources_.expenses, sources_.purchases, itemName, s.period);
  s.profit = {s.income.total, s.expense.total};
  return s;
}

// ---- The entry ------------------------------------------------------------------

void ReportExport::generateReportExport(int kind, QObject* context, std::function<void(QString)> done) const {
  // Like the other answers given ahead of the logo fetch, this one reaches `done` before the
  // function returns.
  if (kind < kIncome || kind > kProfit) {
    done(QString::fromLatin1(kEmpty));
    return;
  }
  // Comes before the selection so that missing data ends as a reported failure with "", and is not
  // mistaken for a period without records.
  if (const QString missing = missingSources(sources_); !missing.isEmpty()) {
    reportDocumentFailure(QStringLiteral("the report"), missing);
    done(QString());
    return;
  }
  auto selection = std::make_shared<const ReportSelection>(select(kind));
  if (selection->empty()) {
    qCDebug(lcPrinting) << "the report's period has no record: nothing is written";
    done(QString::fromLatin1(kEmpty));
    return;
  }
  // The logo callback may run after this object has gone, and this method is const, so the logo
  // path is set on a shared copy.
  auto self = std::make_shared<ReportExport>(*this);
  fetchDocumentLogo(sources_, context, [self, selection, context, done](std::optional<QString> logo) {
    self->sources_.logoPath = std::move(logo);
    // The heading is built here, with the logo path in place. The stream keeps the heading and the
    // selection but no pointer to `self`, so the background job can outlive it.
    const PageStream pages = self->pages(selection);
    const QString path = QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(kReportFile));
    uiHost().setLoading(true);
    runInBackground<Result<QString>>(
        context, [pages, path] { return writePages(pages, path, QStringLiteral("a report export")); },
        [done](Result<QString> written) {
          // Done before the outcome is looked at, so that success and failure both take the
          // overlay down.
          uiHost().setLoading(false);
          if (!written) {
            reportDocumentFailure(QStringLiteral("the report"), written.error().message);
            done(QString());
            return;
          }
          openWrittenFile(*written);
          done(*written);
        });
  });
}

// ---- The pages ------------------------------------------------------------------

QString ReportExport::title(int kind, const ReportPeriod& period) {
  QString t;
  switch (kind) {
    case kIncome:
      t = QStringLiteral("گزارش دریافتنی");
      break;
    case kExpense:
      t = QStringLiteral("گزارش پرداختنی");
      break;
    case kProfit:
      t = QStringLiteral("گزارش سود تخمینی");
      break;
    default:
      t = QStringLiteral("گزارش");
      break;
  }
  const JalaliDate& d = period.date;
  // Numbers are not zero padded: day 5 of month 3 of 1403 reads 1403/3/5. A period kind that
  // matches none of the three leaves the title without a date.
  if (period.kind == kPeriodYear) t += QStringLiteral(" سالانه ") + QString::number(d.year);
  if (period.kind == kPeriodMonth)
    t += QStringLiteral(" ماهانه  ") + QString::number(d.year) + QLatin1Char('/') + QString::number(d.month);
  if (period.kind == kPeriodDay)
    t += QStringLiteral(" روزانه   ") + QString::number(d.year) + QLatin1Char('/') + QString::number(d.month) +
         QLatin1Char('/') + QString::number(d.day);
  return t;
}

std::vector<Block> ReportExport::restInitials(int kind, const ReportPeriod& period) const {
  SideBySide heading;
  heading.valign = VAlign::center;
  // This part is added to the heading even when it holds no picture, so the name and the title
  // remain the second and third parts.
  Part logo{Column::content(), {}};
  if (sources_.logoPath) {
    if (QFileInfo(*sources_.logoPath).isReadable())
      logo.blocks.push_back(Image::file(*sources_.logoPath, kLogoHeight));
    else
      qCDebug(lcPrinting) << "the logo file cannot be read; the report goes without it:" << *sources_.logoPath;
  }
  heading.parts.push_back(std::move(logo));
  const QString name = sources_.restaurant ? reportText(sources_.restaurant->name.value_or("")) : QString();
  heading.parts.push_back(Part{Column::content(), {Paragraph{{bold(name, kHeadingSize)}, Align::left}}});
  heading.parts.push_back(Part{Column::flex(1), {Paragraph{{bold(title(kind, period), kHeadingSize)}, Align::right}}});
  return {heading};
}

PageStream ReportExport::pages(std::shared_ptr<const ReportSelection> selection) const {
  std::vector<Block> heading = restInitials(selection->kind, selection->period);
  if (selection->kind == kIncome) return _incomeTable(std::move(selection), std::move(heading));
  if (selection->kind == kExpense) return _expenseTable(std::move(selection), std::move(heading));
  // Reached by a kind other than 0 and 1. The page is built at once, and the stream hands out a
  // copy of it whatever index it is asked for.
  auto page = std::make_shared<const Page>(profitPage(*selection, std::move(heading)));
  return {1, [page](std::size_t) { return *page; }};
}

PageStream ReportExport::_incomeTable(std::shared_ptr<const ReportSelection> selection, std::vector<Block> heading) {
  const TableRow heads =
      row({a4::symbolHead("قیمت"), QStringLiteral("تاریخ"), QStringLiteral("شناسه سفارش"), QStringLiteral("ردیف")});
  const std::vector<IncomeRow>& rows = selection->income.rows;
  // The lambda shares the selection instead of copying its rows. Its index runs over the whole
  // report, so the first record of the second page has i = 58 and is numbered 59.
  return tablePages(rows.size(), std::move(heading), heads, selection->income.total, [selection](std::size_t i) {
    const IncomeRow& r = selection->income.rows[i];
    return row(
        {a4::moneyText(r.amount), reportText(jalaliText(r.date)), QString::number(r.orderId), QString::number(i + 1)});
  });
}

PageStream ReportExport::_expenseTable(std::shared_ptr<const ReportSelection> selection, std::vector<Block> heading) {
  const TableRow heads = row({a4::symbolHead("قیمت"), QStringLiteral("تاریخ"), QStringLiteral("توضیح"),
                              QStringLiteral("نوع"), QStringLiteral("ردیف")});
  const std::vector<ExpenseReportModel>& rows = selection->expense.rows;
  return tablePages(rows.size(), std::move(heading), heads, selection->expense.total, [selection](std::size_t i) {
    const ExpenseReportModel& r = selection->expense.rows[i];
    return row({a4::moneyText(r.amount), expenseRowDate(r), reportText(r.description), reportText(r.kind),
                QString::number(i + 1)});
  });
}

Page ReportExport::profitPage(const ReportSelection& selection, std::vector<Block> heading) {
  Page page = a4::page();
  page.blocks = std::move(heading);
  page.blocks.push_back(Gap{10});
  const auto f = [](Money v) { return a4::moneyText(v); };
  page.blocks.push_back(a4::totalsTable({
      {QStringLiteral("آمار درامد"), f(selection.profit.income)},
      {QStringLiteral("آمار هزینه"), f(selection.profit.expense)},
      {QStringLiteral("آمار سود"), f(selection.profit.profit())},
  }));
  return page;
}

// The workbook calls this too, so both outputs follow one rule for a row's date.
QString ReportExport::expenseRowDate(const ExpenseReportModel& row) {
  if (row.date) return Receipt::getJalali(*row.date);
  if (row.createdAt) return Receipt::getJalali(*row.createdAt);
  return reportText(jalaliText(jalaliToday()));
}

}  // namespace mezalo
