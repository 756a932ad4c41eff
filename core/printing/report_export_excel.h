#pragma once

// The workbook of a money report: the sheet "Sheet1" with a heading row and
// one row per record of the report's kind, over the same period and day rule
// as the report PDF, every cell text. Written as "report.xlsx" off the UI
// thread and opened.

#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

#include "printing/report_export.h"

namespace mezalo {

class ReportExportExcel {
public:
  static constexpr const char* kWorkbookFile = "report.xlsx";
  static constexpr const char* kSheetName = "Sheet1";

  ReportExportExcel();
  explicit ReportExportExcel(ReportSources sources);

  // The rows of the sheet, heading first, one at a time:
  // kind 0 "شناسه سفارش", "تاریخ", "قیمت (" + symbol + ")" and the income rows;
  // kind 1 "نوع", "توضیح", "تاریخ", "قیمت (" + symbol + ")" and the expense rows;
  // kind 2 "نوع", "قیمت (" + symbol + ")" and the income, expense and profit.
  // Amounts are shown amounts with thousands separators.
  static void forEachRow(const ReportSelection& selection, const std::function<void(const QStringList&)>& visit);

  // Writes the sheet of the selection as a workbook at `path` (replacing the
  // file only when whole): the path, or why it could not be written.
  static Result<QString> writeWorkbook(const ReportSelection& selection, const QString& path);

  // The workbook from start to end (kinds 0 to 2; another kind writes
  // nothing and gives ""): written off the UI thread under the loading
  // overlay, handed to the file opener, and its path. An empty period gives
  // the heading row alone. A failure shows the red snack bar, opens nothing
  // and gives "". `done` is not called when `context` is gone.
  void generateReportExport(int kind, QObject* context, std::function<void(QString path)> done) const;

private:
  ReportExport report_;
};

}  // namespace mezalo
