/*
 * Supplies the printer settings page with its lists and applies its changes. Assignments are read
 * from and added to the RestaurantVenue, while the automatic-printing switches are loaded and
 * saved through PrintHelper. A printing type is tied to its assignments by its position, which
 * rowsOf matches and addChoice passes on.
 */
#include "controllers/settings/printer_settings.h"

#include "controllers/restaurant/restaurant_venue.h"
#include "platform/logging.h"
#include "printing/print_helper.h"

namespace mezalo::PrinterSettings {

const QList<std::pair<int, QString>>& printKinds() {
  static const QList<std::pair<int, QString>> kinds{
      {-1, QStringLiteral("هربار بپرس")},
      {0, QStringLiteral("پرینت فاکتور مشتری")},
      {1, QStringLiteral("پرینت فاکتور رستوران")},
      {2, QStringLiteral("پرینت هردو")},
      {3, QStringLiteral("پرینت A4")},
      {4, QStringLiteral("پرینت بر اساس دسته بندی")},
  };
  return kinds;
}

QString typeTitle(PrintingType type) {
  const std::string_view label = type.label();
  return QStringLiteral("فاکتور ") + QString::fromUtf8(label.data(), qsizetype(label.size()));
}

std::vector<Row> rowsOf(const RestaurantVenue& venue, PrintingType type, const std::vector<CategoryModel>& categories) {
  std::vector<Row> rows;
  for (const PrinterModel& entry : venue.storedPrinters()) {
    // The entry's id holds a printing type's position, so several entries may share it; one
    // without an id is skipped.
    if (entry.id != std::optional<std::int64_t>(type.position())) continue;
    Row row;
    row.name = QString::fromStdString(entry.name.value_or(std::string()));
    row.categoryId = entry.category_id;
    row.installed = entry.printer.has_value();
    if (type.isCategory()) {
      // The check on category.id matters: two empty optionals compare equal, so a category without
      // an id would otherwise lend its name to an entry without a category.
      for (const CategoryModel& category : categories)
        if (category.id && category.id == entry.category_id)
          row.categoryName = QString::fromStdString(category.name.value_or(std::string()));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

DbResult<void> flipAutoPrinter(std::size_t index, DatabaseHelper& db) {
  std::vector<AutoPrinter> switches = PrintHelper::autoPrinters();
  // An index past the end stores nothing yet still returns success.
  if (index >= switches.size()) return {};
  switches[index].status = !switches[index].status;
  return PrintHelper::saveAutoPrinters(std::move(switches), db);
}

bool addChoice(RestaurantVenue& venue, PrintingType type, const std::optional<InstalledPrinter>& printer,
               const std::optional<std::int64_t>& categoryId) {
  if (!printer || (type.isCategory() && !categoryId)) return false;
  // For other types a category left over from the dialog is dropped here, not stored.
  auto added = venue.addPrinter(type.position(), *printer, type.isCategory() ? categoryId : std::nullopt);
  if (!added) {
    qCWarning(lcVenue).noquote() << "printer settings: the assignment cannot be stored";
    return false;
  }
  return true;
}

}  // namespace mezalo::PrinterSettings
