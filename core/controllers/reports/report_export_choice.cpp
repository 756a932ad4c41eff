/*
 * Holds the choices of the report export dialog and runs the export. Period, file type and date
 * live in the order controller's shared report scope, so a change here also reaches the other
 * report screens. A press passes through two flags: writing_ blocks a second export while one
 * runs, and offered_ blocks another try after an empty period until a period or date is chosen.
 * Both file writers report back through ended().
 */
#include "controllers/reports/report_export_choice.h"

#include <QPointer>
#include <algorithm>

#include "controllers/orders/order_controller.h"
#include "printing/document_data.h"
#include "printing/report_export_excel.h"

namespace mezalo {

ReportExportChoice::ReportExportChoice(int kind, OrderController& orders, SourcesMaker sources, QObject* parent)
    : QObject(parent), kind_(kind), orders_(orders), sources_(std::move(sources)) {
  // The default reads the document data at each press, not now, so an export uses the data of that
  // moment.
  if (!sources_) sources_ = [] { return ReportSources::from(documentData()); };
  connect(&orders_, &OrderController::changed, this, &ReportExportChoice::changed);
}

QString ReportExportChoice::titleOf(int kind) {
  if (kind == ReportExport::kIncome) return QStringLiteral("دریافت گزارش درآمد");
  if (kind == ReportExport::kExpense) return QStringLiteral("دریافت گزارش هزینه");
  // Every kind other than income and expense gets the profit title.
  return QStringLiteral("دریافت گزارش سود");
}

QString ReportExportChoice::infoText() {
  return QStringLiteral(
      "این بخش برای دریافت گزارش به صورت فایل میباشد لطفا نوع فایل مورد نظر و بازه زمانی را انتخاب بفرمایید ، "
      "توجه داشته باشید که در صورت انتخاب گزارش سالانه فقط به سال توجه کنید و در صورت ماهانه فقط سال و ماه اهمیت "
      "دارند در نتیجه روز انتخابی در گزارش ماهانه اهمیتی ندارد تا وقتی که تاریخ نمایش داده شده شامل ماه و سال مورد "
      "نظر شما باشد ");
}

std::vector<QString> ReportExportChoice::periodLabels() {
  std::vector<QString> out;
  for (const auto& [key, label] : ReportScope::orderNumberTypeLabels()) out.push_back(QString::fromStdString(label));
  return out;
}

int ReportExportChoice::periodIndex() const {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].first == orders_.reportScope().orderNumberType()) return static_cast<int>(i);
  return -1;
}

void ReportExportChoice::choosePeriod(int index) {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) return;
  // Set before the scope changes, so that listeners called by the setter's signal already see the
  // export offered again.
  offered_ = true;
  orders_.reportScope().setOrderNumberType(labels[static_cast<std::size_t>(index)].first);
}

const std::vector<std::string>& ReportExportChoice::fileTypes() { return ReportScope::exportTypes(); }

const std::string& ReportExportChoice::fileType() const { return orders_.reportScope().exportType(); }

void ReportExportChoice::chooseFileType(const std::string& type) {
  // A type not in the list falls back to pdf. Choosing a type does not offer the export again,
  // since an empty period is empty in either format.
  const auto& types = fileTypes();
  const bool known = std::find(types.begin(), types.end(), type) != types.end();
  orders_.reportScope().setExportType(known ? type : std::string("pdf"));
}

JalaliDate ReportExportChoice::reportDate() const { return orders_.reportScope().selectedDate(); }

QString ReportExportChoice::reportDateText() const { return QString::fromStdString(jalaliText(reportDate())); }

void ReportExportChoice::pickDate(JalaliDate day) {
  offered_ = true;
  orders_.reportScope().setSelectedDate(day);
}

void ReportExportChoice::press(QObject* context) {
  // A press during a running export, or after an empty result with the same choices, is ignored.
  if (writing_ || !offered_) return;
  writing_ = true;
  Q_EMIT changed();
  const ReportSources sources = sources_();
  // The callbacks may run after the dialog's state is destroyed; the guarded pointer then turns
  // them into no-ops.
  QPointer<ReportExportChoice> self(this);
  if (fileType() == "excel") {
    // The workbook writes a heading alone for an empty period: asked first.
    if (ReportExport(sources).select(kind_).empty()) {
      ended(QString(), true);
      return;
    }
    ReportExportExcel(sources).generateReportExport(kind_, context, [self](QString path) {
      if (self) self->ended(path, false);
    });
    return;
  }
  ReportExport(sources).generateReportExport(kind_, context, [self](QString result) {
    if (!self) return;
    // This writer reports an empty period with a marker in place of a path, which is turned into
    // an empty path so the marker does not reach listeners as a file name.
    const bool nothing = result == QLatin1String(ReportExport::kEmpty);
    self->ended(nothing ? QString() : result, nothing);
  });
}

void ReportExportChoice::ended(const QString& path, bool nothing) {
  // Both flags are settled before any signal, so a listener reads the final state. After a written
  // file offered_ stays set, and the same report can be exported again.
  writing_ = false;
  if (nothing) offered_ = false;
  Q_EMIT changed();
  Q_EMIT finished(path);
}

}  // namespace mezalo
