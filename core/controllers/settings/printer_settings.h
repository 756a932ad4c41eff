#pragma once

// What the printer settings page shows and changes, over the venue part's
// assignments and the automatic-printing switches: the offered default
// print kinds, the rows of each printing type (a category printer with its
// category's name), a flip of one kind's automatic printing (the whole list
// stored), and the add dialog's rule (only a complete choice is added).

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "records/menu/category_model.h"
#include "records/venue/printer_model.h"
#include "records/venue/venue_codes.h"
#include "storage/database_helper.h"

namespace mezalo {

class RestaurantVenue;

namespace PrinterSettings {

// The six default print kinds in the order offered: -1 ("هربار بپرس") and 0 to 4.
const QList<std::pair<int, QString>>& printKinds();

// One listed assignment of a printing type.
struct Row {
  QString name;          // the stored printer name
  QString categoryName;  // category printers only; empty when the category is gone
  std::optional<std::int64_t> categoryId;
  bool installed = false;
};
// Every stored assignment of that type, installed or not, in stored order.
std::vector<Row> rowsOf(const RestaurantVenue& venue, PrintingType type, const std::vector<CategoryModel>& categories);

// "فاکتور " + the type's label.
QString typeTitle(PrintingType type);

// Flips the automatic printing of the switch at `index` and stores the whole list.
DbResult<void> flipAutoPrinter(std::size_t index, DatabaseHelper& db);

// The add dialog's "ذخیره": adds the chosen printer (and, for the category
// type, the chosen category); an incomplete choice adds nothing. True when added.
bool addChoice(RestaurantVenue& venue, PrintingType type, const std::optional<InstalledPrinter>& printer,
               const std::optional<std::int64_t>& categoryId);

}  // namespace PrinterSettings

}  // namespace mezalo
