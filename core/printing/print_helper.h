#pragma once
// Printing's start-up: opens the local database and loads the automatic-
// printing switches (the "settings" list of the local_configs row
// "print_helper") into one list shared by the whole process.

#include <QObject>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "records/venue/auto_printer.h"
#include "storage/database_helper.h"

namespace mezalo {

// The automatic-printing switch of the running program and its two sets.
// It is off at every start and never stored; the screens that show it
// follow statusChanged. The poll that prints builds on these members.
class AutoPrintState : public QObject {
  Q_OBJECT
public:
  bool isOn() const { return on_; }
  // Orders that count as printed.
  const std::set<std::int64_t>& printedIds() const { return printed_; }
  // Local ids (creation times in milliseconds) of orders never to print.
  const std::set<std::int64_t>& dontPrintIds() const { return dontPrint_; }

Q_SIGNALS:
  void statusChanged(bool on);

private:
  friend class PrintHelper;
  bool on_ = false;
  std::set<std::int64_t> printed_;
  std::set<std::int64_t> dontPrint_;
};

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

  // ---- Automatic printing ----------------------------------------------------
  // The one switch of the process (its signal tells the screens).
  static AutoPrintState& autoPrintState();
  static bool autoPrintStatus() { return autoPrintState().isOn(); }
  // On: empties the do-not-print set and takes every order the service has
  // confirmed (it has an update code) as printed, then turns the switch on.
  // Off: turns it off; the sets stay. A read that fails leaves the switch as
  // it was (so no confirmed order is ever taken as unprinted).
  static DbResult<void> setAutoPrintStatus(bool on, DatabaseHelper& db = DatabaseHelper::instance());
  // A new order saved without printing: the poll never prints it, before or
  // after the service renumbers it (its timestamp keeps this id).
  static void addToDontPrint(std::int64_t localOrderId);
  // An order saved again with printing: the poll prints it once more.
  static void removePrintedId(std::int64_t orderId);
  // The ids of the orders that carry an update code.
  static DbResult<std::set<std::int64_t>> getAllSyncedOrders(DatabaseHelper& db = DatabaseHelper::instance());

  // The stored row's name.
  static constexpr const char* kConfigName = "print_helper";
};

}  // namespace mezalo
