/*
 * Keeps the shared list of automatic-printing switches and runs the timer poll that hands
 * confirmed orders to the print dispatch. Switching on records the highest update code as a
 * baseline. Each tick then reads the orders above the last code seen plus a recheck set, leaves
 * out those printed or barred, marks the rest as printed and asks for one print per enabled kind.
 * A shared counter keeps the tick open until its last print has answered, and only then is the
 * next tick armed.
 */
#include "printing/print_helper.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "printing/receipt.h"
#include "printing/receipt_dispatch.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "util/json.h"

namespace mezalo {

namespace {

std::vector<AutoPrinter>& sharedSwitches() {
  static std::vector<AutoPrinter> switches = AutoPrinter::defaults();
  return switches;
}

// The switches of a stored settings value (JSON text of a list, or the list).
Result<std::vector<AutoPrinter>> parseSwitches(const Json& settings) {
  Json list = settings;
  if (settings.is_string()) {
    auto decoded = decodeJson(settings.get_ref<const std::string&>());
    if (!decoded) return std::unexpected(decoded.error());
    list = std::move(*decoded);
  }
  if (!list.is_array()) return failure(Error::Kind::Format, QStringLiteral("the settings are not a list"));
  std::vector<AutoPrinter> out;
  // One bad entry rejects the whole list, so a partly read list never replaces the switches. The
  // message gives the entry's position counted from 0.
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto one = AutoPrinter::fromMap(list[i]);
    if (!one) return failure(Error::Kind::Format, QStringLiteral("switch %1: %2").arg(i).arg(one.error().message));
    out.push_back(*one);
  }
  return out;
}

}  // namespace

DbResult<PrintHelper::LoadReport> PrintHelper::init(DatabaseHelper& db) {
  if (auto opened = db.initializeDatabase(); !opened) return std::unexpected(opened.error());
  auto rows = db.localConfigRows(kConfigName);
  if (!rows) return std::unexpected(rows.error());
  LoadReport report;
  if (rows->empty()) {
    sharedSwitches() = AutoPrinter::defaults();
    return report;
  }
  const Json& settings = rows->back()["settings"];
  auto parsed = parseSwitches(settings);
  if (!parsed) {
    report.problem = QStringLiteral("the automatic-printing switches cannot be read (") + parsed.error().message +
                     QStringLiteral("); every kind stays on");
    qCWarning(lcPrinting).noquote() << report.problem;
    sharedSwitches() = AutoPrinter::defaults();
    return report;
  }
  report.fromStoredRow = true;
  sharedSwitches() = std::move(*parsed);
  return report;
}

const std::vector<AutoPrinter>& PrintHelper::autoPrinters() { return sharedSwitches(); }

void PrintHelper::setAutoPrinters(std::vector<AutoPrinter> switches) { sharedSwitches() = std::move(switches); }

bool PrintHelper::isOn(PrintingType type) {
  const auto& list = sharedSwitches();
  // A kind missing from the list counts as off; if it is listed twice, one entry that is on is
  // enough.
  return std::any_of(list.begin(), list.end(),
                     [&](const AutoPrinter& p) { return p.type.value() == type.value() && p.status; });
}

DbResult<void> PrintHelper::saveAutoPrinters(std::vector<AutoPrinter> switches, DatabaseHelper& db) {
  Json list = Json::array();
  for (const auto& s : switches) list.push_back(s.toStoredMap());
  auto saved = db.saveLocalConfig(kConfigName, list);
  // The shared list changes only after the row is stored, so a failed save leaves the running
  // switches as they were.
  if (!saved) return std::unexpected(saved.error());
  sharedSwitches() = std::move(switches);
  return {};
}

AutoPrintState& PrintHelper::autoPrintState() {
  static AutoPrintState state;
  return state;
}

// The order of the tests matters: the two sets are asked before the stored code. With
// switchedOnCode_ 500, a first code of 480 counts as printed and 501 does not, but an order with
// code 480 that is in reprint_ counts as unprinted. An order without a stored integer code counts
// as unprinted too.
DbResult<bool> PrintHelper::countsAsPrinted(DatabaseHelper& db, std::int64_t orderId) {
  const AutoPrintState& state = autoPrintState();
  if (state.printed_.contains(orderId)) return true;
  if (state.reprint_.contains(orderId)) return false;
  auto first = db.queryFirst("SELECT code FROM order_first_codes WHERE id = ?", {orderId});
  if (!first) return std::unexpected(first.error());
  if (!*first) return false;
  const Json& code = (**first)["code"];
  return code.is_number_integer() && code.get<std::int64_t>() <= state.switchedOnCode_;
}

QString PrintHelper::autoPrintFailedText(const QString& orderNumber) {
  return QStringLiteral(
             "چاپ خودکار سفارش %1 کامل نشد؛ آن را از صفحه‌ی سفارش‌ها چاپ کنید")
      .arg(orderNumber);
}

namespace {
std::function<DatabaseHelper&()>& databaseSource() {
  static std::function<DatabaseHelper&()> source;
  return source;
}
}  // namespace

void PrintHelper::setDatabaseSource(std::function<DatabaseHelper&()> source) { databaseSource() = std::move(source); }

DbResult<void> PrintHelper::setAutoPrintStatus(bool on) {
  // Switching off reads nothing, so it works even when no source is installed.
  if (!on) return switchAutoPrint(false, nullptr);
  if (!databaseSource()) return failure(Error::Kind::Open, QStringLiteral("no database to print from"));
  auto switched = switchAutoPrint(true, &databaseSource()());
  // The poll asks the source at each tick.
  if (switched) autoPrintState().db_ = nullptr;
  return switched;
}

// The read comes before any change, so when it fails the sets and codes of the earlier run are
// still intact.
DbResult<void> PrintHelper::start(DatabaseHelper& db) {
  AutoPrintState& state = autoPrintState();
  auto top = db.queryFirst("SELECT MAX(update_code) AS top FROM orders");
  if (!top) return std::unexpected(top.error());
  // Over a table with no confirmed order MAX gives null; the baseline then stays 0 and later
  // orders with a positive code are all picked up.
  state.highestCode_ = 0;
  if (*top && (**top)["top"].is_number_integer()) state.highestCode_ = (**top)["top"].get<std::int64_t>();
  state.switchedOnCode_ = state.highestCode_;
  state.printed_.clear();
  state.reprint_.clear();
  state.recheck_.clear();
  state.db_ = &db;
  // While a tick runs, timer_ is 0, yet that tick arms the next one itself when it closes. Arming
  // here as well would give two polls.
  if (!state.timer_ && !state.ticking_) {
    state.timerClock_ = &appClock();
    state.timer_ = appClock().callLater(kPollMs, &state, [] { _timerMethod(); });
  }
  return {};
}

DbResult<void> PrintHelper::setAutoPrintStatus(bool on, DatabaseHelper& db) { return switchAutoPrint(on, &db); }

DbResult<void> PrintHelper::switchAutoPrint(bool on, DatabaseHelper* db) {
  AutoPrintState& state = autoPrintState();
  if (on) {
    if (auto started = start(*db); !started) {
      qCWarning(lcPrinting).noquote() << "automatic printing stays off: the confirmed orders cannot be read:"
                                      << started.error().message;
      return started;
    }
  } else {
    if (state.timer_) {
      // A timer id means something only to the clock that gave it. If the clock has been replaced
      // since, the id is simply forgotten.
      if (&appClock() == state.timerClock_) appClock().cancel(state.timer_);
      state.timer_ = 0;
    }
    // A tick reads only when it starts: none reads after this one.
    state.db_ = nullptr;
  }
  // Switching on while already on has still run start() above, so the baseline and sets are
  // renewed; only the signal is left out.
  if (state.on_ == on) return {};
  state.on_ = on;
  Q_EMIT state.statusChanged(on);
  return {};
}

void PrintHelper::addToDontPrint(std::int64_t localOrderId) { autoPrintState().dontPrint_.insert(localOrderId); }

// Two sets are needed. recheck_ makes the next tick read the order even if its update code is not
// above highestCode_, and reprint_ makes countsAsPrinted say no even if its first code is within
// the baseline.
void PrintHelper::removePrintedId(std::int64_t orderId) {
  AutoPrintState& state = autoPrintState();
  state.printed_.erase(orderId);
  state.reprint_.insert(orderId);
  state.recheck_.insert(orderId);
}

void PrintHelper::_timerMethod() {
  AutoPrintState& state = autoPrintState();
  // The timer has fired and its id is spent; 0 lets the end of this tick arm a new one.
  state.timer_ = 0;
  if (!state.on_ || state.ticking_) return;
  state.ticking_ = true;
  ++state.ticks_;

  // Ends the tick once every print it started has ended; arms the next.
  struct Tick {
    // With two orders and two kinds on, the count goes from 1 to 5, and four answers plus the
    // final close() bring it to 0. The extra one keeps the tick open even if a print answers
    // before printOrder returns.
    int open = 1;                                // the reading below holds one
    // Keyed by order, so an order that failed for several kinds is named in one snack bar only.
    std::map<std::int64_t, QString> incomplete;  // order id -> its number
  };
  auto tick = std::make_shared<Tick>();
  const auto close = [tick] {
    if (--tick->open > 0) return;
    AutoPrintState& s = autoPrintState();
    for (const auto& [id, number] : tick->incomplete) showCustomSnackBar(autoPrintFailedText(number), true);
    s.ticking_ = false;
    if (s.on_ && !s.timer_) {
      s.timerClock_ = &appClock();
      s.timer_ = appClock().callLater(kPollMs, &s, [] { _timerMethod(); });
    }
  };

  DatabaseHelper* from = state.db_ ? state.db_ : databaseSource() ? &databaseSource()() : nullptr;
  if (!from) {
    state.ticking_ = false;
    return;
  }
  DatabaseHelper& db = *from;
  // Two bound reads, each on an index: the orders confirmed or changed since
  // the last tick, then those put back or still waiting for their lines.
  auto rows =
      db.query("SELECT * FROM orders WHERE update_code > ? ORDER BY update_code, id", {Json(state.highestCode_)});
  // The ids travel as one JSON array in a single bound value, whatever their number. The upper
  // limit on update_code keeps the two reads apart: with highestCode_ 500, a put-back order now at
  // 510 comes from the first read alone and is not handled twice.
  if (rows && !state.recheck_.empty()) {
    Json recheck = Json::array();
    for (std::int64_t id : state.recheck_) recheck.push_back(id);
    auto more = db.query(
        "SELECT * FROM orders WHERE id IN (SELECT value FROM json_each(?)) AND update_code IS NOT NULL AND "
        "update_code <= ? ORDER BY update_code, id",
        {encodeCompact(recheck), Json(state.highestCode_)});
    if (!more)
      rows = std::unexpected(more.error());
    else
      rows->insert(rows->end(), std::make_move_iterator(more->begin()), std::make_move_iterator(more->end()));
  }
  // Either read failing ends the tick before highestCode_ moves, so the next tick asks for the
  // same orders again.
  if (!rows) {
    qCWarning(lcPrinting).noquote() << "automatic printing: the orders cannot be read:" << rows.error().message;
    close();
    return;
  }
  struct Job {
    OrderModel order;
    std::vector<OrderDetailModel> lines;
  };
  std::vector<Job> jobs;
  for (const Json& row : *rows) {
    // Raised before the row is examined, so an unreadable order is not fetched again at every
    // tick. Orders that deserve another try are kept through recheck_ instead.
    if (const Json& code = row["update_code"]; code.is_number_integer())
      state.highestCode_ = std::max(state.highestCode_, code.get<std::int64_t>());
    auto order = OrderModel::fromJson(row);
    if (!order) {
      qCDebug(lcPrinting).noquote() << "automatic printing: an unreadable order is left out:" << order.error().message;
      continue;
    }
    if (!order->id) continue;
    auto printed = countsAsPrinted(db, *order->id);
    if (!printed) {
      qCWarning(lcPrinting).noquote() << "automatic printing: order" << *order->id
                                      << "cannot be looked up:" << printed.error().message;
      state.recheck_.insert(*order->id);
      continue;
    }
    if (*printed) {
      state.recheck_.erase(*order->id);
      continue;
    }
    // The set holds local creation times, so the order's timestamp is compared and not its id.
    if (order->timestamp && state.dontPrint_.contains(*order->timestamp)) {
      state.recheck_.erase(*order->id);
      continue;
    }
    auto lineRows = db.query("SELECT * FROM order_details WHERE order_id = ? AND quantity != -1 ORDER BY rowid",
                             {Json(*order->id)});
    if (!lineRows) {
      qCWarning(lcPrinting).noquote() << "automatic printing: the lines of order" << *order->id
                                      << "cannot be read:" << lineRows.error().message;
      state.recheck_.insert(*order->id);
      continue;
    }
    // The order is moved from here on; its id has to be read through job.order.
    Job job{std::move(*order), {}};
    for (const Json& lineRow : *lineRows) {
      auto line = OrderDetailModel::fromJson(lineRow);
      if (line) job.lines.push_back(std::move(*line));
    }
    // Confirmed before its lines came: looked at again on every tick.
    if (job.lines.empty()) {
      state.recheck_.insert(*job.order.id);
      continue;
    }
    // Marked before anything is sent, so no later tick prints it again.
    state.printed_.insert(*job.order.id);
    // The one extra print is used up: from now on printed_ answers for this order.
    state.reprint_.erase(*job.order.id);
    state.recheck_.erase(*job.order.id);
    jobs.push_back(std::move(job));
  }

  // Sending starts only after all rows are read and marked.
  for (const Job& job : jobs) {
    for (const AutoPrinter& kind : autoPrinters()) {
      if (!kind.status) continue;
      ++tick->open;
      // The id and number are copied into the callback because `jobs` ends with this function,
      // while an answer may come later.
      const std::int64_t id = *job.order.id;
      const QString number = Receipt::orderNumberText(job.order);
      receiptDispatch().printOrder(job.order, job.lines, kind.type.code(), [tick, close, id, number](PrintOutcome o) {
        if (!o.complete()) tick->incomplete.emplace(id, number);
        close();
      });
    }
  }
  // Gives back the hold of the reading; with nothing to print this ends the tick at once.
  close();
}

}  // namespace mezalo
