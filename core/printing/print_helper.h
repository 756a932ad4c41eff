#pragma once
// Printing's start-up: opens the local database and loads the automatic-
// printing switches (the "settings" list of the local_configs row
// "print_helper") into one list shared by the whole process.

#include <QString>
#include <vector>

#include "records/venue/auto_printer.h"
#include "storage/database_helper.h"

namespace mezalo {

class PrintHelper {
public:
  // What init found.
  struct LoadReport {
    bool fromStoredRow = false;  // the switches came from a stored row
    QString problem;             // a stored row that could not be read; empty when fine
  };

  // Opens the database (creating or upgrading it) and loads the switches from
  // the last "print_helper" row. Without a row every kind is switched on. A
  // row that cannot be read leaves every kind on as well and is reported in
  // LoadReport::problem (and on the debug console). Fails only when the
  // database cannot be opened or read.
  static DbResult<LoadReport> init(DatabaseHelper& db = DatabaseHelper::instance());

  // The shared switch list (the defaults until init has run).
  static const std::vector<AutoPrinter>& autoPrinters();
  static void setAutoPrinters(std::vector<AutoPrinter> switches);
  // Whether automatic printing of that kind is on.
  static bool isOn(PrintingType type);

  // Stores the switches as the "print_helper" row and makes them the shared list.
  static DbResult<void> saveAutoPrinters(std::vector<AutoPrinter> switches,
                                         DatabaseHelper& db = DatabaseHelper::instance());

  // The stored row's name.
  static constexpr const char* kConfigName = "print_helper";
};

}  // namespace mezalo
