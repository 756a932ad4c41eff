#pragma once
// Printing's start-up: opens the local database and loads the automatic-
// printing switches (the "settings" list of the local_configs row
// "print_helper") into one list shared by the whole process.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "records/venue/auto_printer.h"
#include "storage/database_helper.h"

namespace mezalo {

// The automatic-printing switch of the running program, its sets and its
// poll. It is off at every start and never stored; the screens that show it
// follow statusChanged. An order counts as printed when the service had
// confirmed it before the switch was turned on (its first update code, kept
// beside the orders in "order_first_codes", is at most the highest code of
// that moment), or when the poll printed it since; one saved again with
// printing is printed once more. None of the sets grows with the history:
// they hold what this run printed, put back or saved without printing.
class AutoPrintState : public QObject {
  Q_OBJECT
public:
  bool isOn() const { return on_; }
  // The orders the poll printed since the switch was turned on.
  const std::set<std::int64_t>& printedIds() const { return printed_; }
  // The highest update code when the switch was turned on.
  std::int64_t switchedOnCode() const { return switchedOnCode_; }
  // Local ids (creation times in milliseconds) of orders never to print.
  const std::set<std::int64_t>& dontPrintIds() const { return dontPrint_; }
  // The poll: a tick is armed (at most one), a tick is running, ticks run so far.
  bool ticking() const { return ticking_; }
  int ticks() const { return ticks_; }

Q_SIGNALS:
  void statusChanged(bool on);

private:
  friend class PrintHelper;
  bool on_ = false;
  std::set<std::int64_t> printed_;
  std::set<std::int64_t> dontPrint_;
  // Orders saved again with printing: printed once more, whenever confirmed.
  std::set<std::int64_t> reprint_;
  std::int64_t switchedOnCode_ = 0;
  // Orders a tick reads again whatever their update code: put back by
  // removePrintedId, or confirmed before their lines were there.
  std::set<std::int64_t> recheck_;
  std::int64_t highestCode_ = 0;
  std::uint64_t timer_ = 0;
  const void* timerClock_ = nullptr;
  bool ticking_ = false;
  int ticks_ = 0;
  // The database the poll was started on; none: the installed source's at
  // each tick (PrintHelper::setDatabaseSource).
  DatabaseHelper* db_ = nullptr;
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
  static DbResult<LoadReport> init(DatabaseHelper& db);

  // The shared switch list (the defaults until init has run).
  static const std::vector<AutoPrinter>& autoPrinters();
  static void setAutoPrinters(std::vector<AutoPrinter> switches);
  // Whether automatic printing of that kind is on.
  static bool isOn(PrintingType type);

  // Stores the switches as the "print_helper" row and makes them the shared list.
  static DbResult<void> saveAutoPrinters(std::vector<AutoPrinter> switches, DatabaseHelper& db);

  // ---- Automatic printing ----------------------------------------------------
  // The one switch of the process (its signal tells the screens).
  static AutoPrintState& autoPrintState();
  static bool autoPrintStatus() { return autoPrintState().isOn(); }
  // On: start(), then the switch is on. Off: the poll stops (a tick that
  // runs ends, and arms no next one); the sets stay. A read that fails
  // leaves the switch as it was (so no confirmed order is ever taken as
  // unprinted).
  static DbResult<void> setAutoPrintStatus(bool on, DatabaseHelper& db);
  // The same over the installed source's database, which the poll then asks
  // for at each tick (the switches of the screens).
  static DbResult<void> setAutoPrintStatus(bool on);
  // Where the switches of the screens and their poll find the database: the
  // registration installs the process's. None installed: switching on fails.
  static void setDatabaseSource(std::function<DatabaseHelper&()> source);
  // Takes every order the service has confirmed (it has an update code) as
  // printed, by the highest update code of now (one read, whatever the
  // history), keeps the do-not-print set (an order saved without printing
  // and not yet confirmed stays unprinted), and arms the poll unless it is
  // armed or a tick runs: one poll however often it is called.
  static DbResult<void> start(DatabaseHelper& db);
  // A new order saved without printing: the poll never prints it, before or
  // after the service renumbers it (its timestamp keeps this id).
  static void addToDontPrint(std::int64_t localOrderId);
  // An order saved again with printing: the poll prints it once more when it
  // next finds it confirmed.
  static void removePrintedId(std::int64_t orderId);
  // Whether the order counts as printed (AutoPrintState): one look-up.
  static DbResult<bool> countsAsPrinted(DatabaseHelper& db, std::int64_t orderId);

  // One tick of the poll: reads the orders confirmed or changed since the
  // last tick and those put back, marks each printable one printed before
  // anything is sent, and prints it once per switched-on kind through the
  // print dispatch. The next tick is armed kPollMs after this one has ended.
  // An order whose print did not reach every printer stays marked and is
  // named in a red snack bar.
  static void _timerMethod();
  static constexpr std::int64_t kPollMs = 3000;

  // The red snack bar of an automatic print that did not complete.
  static QString autoPrintFailedText(const QString& orderNumber);

  // The stored row's name.
  static constexpr const char* kConfigName = "print_helper";

private:
  static DbResult<void> switchAutoPrint(bool on, DatabaseHelper* db);
};

}  // namespace mezalo
