/*
 * Writes the same selection that the report PDF uses into a single-sheet workbook.
 * generateReportExport selects on the calling thread, then a background job runs writeWorkbook,
 * which pulls the rows from forEachRow and streams them into a temporary file. The job captures
 * the selection and the path but not the object, which it therefore does not need to outlive it.
 */
#include "printing/report_export_excel.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/background.h"
#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "platform/whole_file.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

QString amount(Money value) { return PriceHelper::format(value); }
QString priceHead() { return QStringLiteral("قیمت (") + PriceHelper::currencySymbol() + QLatin1Char(')'); }

}  // namespace

// The default-constructed report_ loads the registered document data, so this constructor reads
// the period's records too.
ReportExportExcel::ReportExportExcel() = default;
ReportExportExcel::ReportExportExcel(ReportSources sources) : report_(std::move(sources)) {}

// Columns come in the reverse of the PDF's order and without its row number. The heading is
// visited even when there are no records, while a kind outside the three visits nothing.
void ReportExportExcel::forEachRow(const ReportSelection& s, const std::function<void(const QStringList&)>& visit) {
  switch (s.kind) {
    case ReportExport::kIncome:
      visit({QStringLiteral("شناسه سفارش"), QStringLiteral("تاریخ"), priceHead()});
      for (const IncomeRow& r : s.income.rows)
        visit({QString::number(r.orderId), QString::fromStdString(jalaliText(r.date)), amount(r.amount)});
      break;
    case ReportExport::kExpense:
      visit({QStringLiteral("نوع"), QStringLiteral("توضیح"), QStringLiteral("تاریخ"), priceHead()});
      for (const ExpenseReportModel& r : s.expense.rows)
        visit({QString::fromStdString(r.kind), QString::fromStdString(r.description), ReportExport::expenseRowDate(r),
               amount(r.amount)});
      break;
    case ReportExport::kProfit:
      visit({QStringLiteral("نوع"), priceHead()});
      visit({QStringLiteral("آمار درامد"), amount(s.profit.income)});
      visit({QStringLiteral("آمار هزینه"), amount(s.profit.expense)});
      visit({QStringLiteral("آمار سود"), amount(s.profit.profit())});
      break;
    default:
      break;
  }
}

Result<QString> ReportExportExcel::writeWorkbook(const ReportSelection& selection, const QString& path) {
  // libxlsxwriter writes a file of its own: the temporary that becomes the
  // workbook once whole.
  const auto make = [&selection](const QString& temporary) -> Result<void> {
    const QByteArray fileName = QFile::encodeName(temporary);
    // The library keeps its own scratch files here, beside the workbook, instead of in the
    // system's temporary folder.
    QByteArray tmp = QFile::encodeName(QFileInfo(temporary).absolutePath());
    lxw_workbook_options options{};
    // In this mode a finished row can't be revisited, so rows must be written in ascending order,
    // as forEachRow delivers them.
    options.constant_memory = LXW_TRUE;  // rows go to the file as they are written
    options.tmpdir = tmp.data();
    lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
    if (!book) return failure(Error::Kind::Io, QStringLiteral("the workbook cannot be started"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
    // A missing sheet is recorded as an error instead of returning at once, because the workbook
    // must still be closed to be freed.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    lxw_row_t rowIndex = 0;
    forEachRow(selection, [&](const QStringList& cells) {
      // forEachRow has no way to stop early; after the first error the remaining rows are still
      // visited, but this condition keeps them from being written.
      for (qsizetype c = 0; c < cells.size() && error == LXW_NO_ERROR; ++c)
        error =
            worksheet_write_string(sheet, rowIndex, static_cast<lxw_col_t>(c), cells[c].toUtf8().constData(), nullptr);
      ++rowIndex;
    });
    const lxw_error closed = workbook_close(book);  // frees the workbook
    // The first error wins: a failure while closing is reported only if the cells went in without
    // one.
    if (error == LXW_NO_ERROR) error = closed;
    if (error != LXW_NO_ERROR)
      return failure(Error::Kind::Io,
                     QStringLiteral("the workbook cannot be written: ") + QString::fromUtf8(lxw_strerror(error)));
    return {};
  };
  return writeWholeFileThrough(path, QStringLiteral("a report workbook"), make);
}

void ReportExportExcel::generateReportExport(int kind, QObject* context, std::function<void(QString)> done) const {
  if (kind < ReportExport::kIncome || kind > ReportExport::kProfit) {
    qCDebug(lcPrinting) << "no workbook for the report kind" << kind;
    done(QString());
    return;
  }
  // Unlike the PDF export there is no check for an empty selection, so such a period still yields
  // a file.
  auto selection = std::make_shared<const ReportSelection>(report_.select(kind));
  const QString path = QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(kWorkbookFile));
  uiHost().setLoading(true);
  runInBackground<Result<QString>>(
      context, [selection, path] { return writeWorkbook(*selection, path); },
      [done](Result<QString> written) {
        uiHost().setLoading(false);
        if (!written) {
          reportDocumentFailure(QStringLiteral("the workbook"), written.error().message);
          done(QString());
          return;
        }
        openWrittenFile(*written);
        done(*written);
      });
}

}  // namespace mezalo
