/*
 * Loads the restaurant's local tables into memory at start-up and keeps the venue's profile,
 * opening hours, dining tables and printer assignments for the screens. Loaders read first and
 * replace the held state only after a good read, then emit `changed`. Dining table and profile
 * edits go out through the repository and leave the held lists alone until a loader runs again.
 * Printer assignments stay on the device: they are rewritten as one list in a local configuration
 * row, then read back and matched against the installed printers.
 */
#include "controllers/venue/restaurant_controller.h"

#include "api/restaurant_repo.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "printing/printer_service.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kRestaurantWho = "RestaurantController:";
}

RestaurantController::RestaurantController(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db) {}

RestaurantController::RestaurantController()
    : RestaurantController(find<RestaurantRepo>(), DatabaseHelper::instance()) {}

RestaurantController::~RestaurantController() = default;

DbResult<void> RestaurantController::init() {
  // The steps run in the order listed, and the first failure ends start-up with its error, so
  // later lists stay unloaded. The braces deduce a single type, so a step added here needs the
  // same signature as the others.
  for (auto step : {&RestaurantController::getBankNames, &RestaurantController::getBanks,
                    &RestaurantController::getFinancialCycles, &RestaurantController::getCheques,
                    // the profile picks its default account out of the accounts
                    &RestaurantController::getBusinessSetting, &RestaurantController::getInventory,
                    &RestaurantController::getExpensesTypes, &RestaurantController::getExpenses,
                    &RestaurantController::getAppUpdate}) {
    if (auto r = (this->*step)(); !r) return r;
  }
  // The device's printers never stop start-up: a failure is logged.
  if (auto r = getPrinters(); !r)
    qCWarning(lcVenue).noquote() << kRestaurantWho << "printers not loaded:" << r.error().message;
  if (auto r = loadPrinterType(); !r)
    qCWarning(lcVenue).noquote() << kRestaurantWho << "print kind not loaded:" << r.error().message;
  for (auto step :
       {&RestaurantController::getCrmConfig, &RestaurantController::getInfoAreas, &RestaurantController::getCrmWallets,
        &RestaurantController::getTickets, &RestaurantController::getAttachment, &RestaurantController::getSmses}) {
    if (auto r = (this->*step)(); !r) return r;
  }
  // Reached only when every required step succeeded; until then both ends of the interval are
  // unset.
  newIntervalStart_ = _parseTimeString(QStringLiteral("00:00:00"));
  newIntervalEnd_ = _parseTimeString(QStringLiteral("23:59:00"));
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getBusinessSetting() {
  auto restaurants = loadLocalRecords<RestaurantModel>(db_, "SELECT * FROM restaurants ", kRestaurantWho);
  if (!restaurants) return std::unexpected(restaurants.error());
  auto schedules = loadLocalRecords<RestaurantScheduleModel>(
      db_, "SELECT * FROM  restaurant_schedule WHERE deleted = 0", kRestaurantWho);
  if (!schedules) return std::unexpected(schedules.error());
  auto tables = loadLocalRecords<RestTableModel>(
      db_, "SELECT * FROM rest_tables WHERE deleted = 0 ORDER BY table_number ASC", kRestaurantWho);
  if (!tables) return std::unexpected(tables.error());
  // Assigned only after all three reads succeeded, so a failure in the last one cannot leave new
  // opening hours beside old tables.
  schedules_ = std::move(*schedules);
  restTables_ = std::move(*tables);
  // Without a profile row, the profile and vendor type held before stay in place, while hours and
  // tables are still replaced.
  if (!restaurants->empty()) {
    restaurant_ = restaurants->front();
    vendorType_ = restaurant_->vendor_type.value_or(0);
  }
  // Runs after the profile is set, and again on each later reload, so the default account follows
  // a changed profile.
  findDefaultBank();
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getTables() {
  auto tables = loadLocalRecords<RestTableModel>(db_, "SELECT * FROM rest_tables WHERE deleted = 0", kRestaurantWho);
  if (!tables) return std::unexpected(tables.error());
  restTables_ = std::move(*tables);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getAppUpdate() {
  auto rows = loadLocalRecords<AppUpdateModel>(db_, "SELECT * FROM app_update ", kRestaurantWho);
  if (!rows) return std::unexpected(rows.error());
  // Leaves the held update as it was and sends no signal, unlike an empty table in `getTables`.
  if (rows->empty()) return {};
  for (const auto& row : *rows) {
    // With rows for android, a desktop device and web, the desktop row is held. With android and
    // web rows alone, the earlier value stays, though the signal is still sent.
    if (row.device == std::optional<std::string>("android") || row.device == std::optional<std::string>("web"))
      continue;
    appUpdate_ = row;  // the last row for this build wins
  }
  Q_EMIT changed();
  return {};
}

void RestaurantController::updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath,
                                            Callback done) {
  repo_.updateRestaurant(fields, imagePath, this, std::move(done));
}

void RestaurantController::replaceSchedules(std::vector<RestaurantScheduleModel> list) {
  // Changes memory only: the next `getBusinessSetting` puts the table's rows back in place of this
  // list.
  schedules_ = std::move(list);
  Q_EMIT changed();
}

std::string RestaurantController::getSchedualesForSend() const {
  // Starts as an array because a default `Json` is null, and an empty schedule would then be sent
  // as "null".
  Json list = Json::array();
  for (const auto& s : schedules_) list.push_back(s.forSendJson());
  return encodeCompact(list);
}

void RestaurantController::updateTime(bool end, TimeOfDay time) {
  (end ? newIntervalEnd_ : newIntervalStart_) = time;
  Q_EMIT changed();
}

RestaurantController::TimeOfDay RestaurantController::_parseTimeString(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  // Both parts must be readable: "8" and "8:x" give 0:00, not 8:00. Anything after the second part
  // is ignored, so the seconds of "23:59:00" are dropped.
  if (parts.size() < 2) return {};
  bool hourOk = false;
  bool minuteOk = false;
  const int hour = parts[0].trimmed().toInt(&hourOk);
  const int minute = parts[1].trimmed().toInt(&minuteOk);
  if (!hourOk || !minuteOk) return {};
  return {hour, minute};
}

void RestaurantController::setSignUpDetails(const std::string& key, const Json& value) {
  signUpDetails_[key] = value;
  Q_EMIT changed();
}

// ---- Dining tables -----------------------------------------------------------

void RestaurantController::addTable(const Json& body, Callback done) { repo_.addTable(body, this, std::move(done)); }
void RestaurantController::updateTable(const Json& body, Callback done) {
  repo_.updateTable(body, this, std::move(done));
}
void RestaurantController::deleteTable(const Json& body, Callback done) {
  repo_.deleteTable(body, this, std::move(done));
}

void RestaurantController::statusTable(const Json& body, Callback done) {
  // The failure is shown before `done` runs, so a caller need not show it again. `done` is tested
  // because it may be left out, and calling an empty `std::function` throws. `showFailure` is
  // static, so the handler does not capture the controller.
  repo_.statusTable(body, this, [done = std::move(done)](const ApiResponse& response) {
    if (!response.isOk()) showFailure(response);
    if (done) done(response);
  });
}

std::optional<std::string> RestaurantController::tableDescription(std::int64_t tableNumber) const {
  // A table without a number matches nothing, not even 0, although `tableNumberText` shows it as
  // "0". The search ends at the first match even when that table has no description.
  for (const RestTableModel& t : restTables_)
    if (t.table_number == tableNumber) return t.table_description;
  return std::nullopt;
}

void RestaurantController::setTable(std::optional<RestTableModel> table) {
  selectedTable_ = std::move(table);
  Q_EMIT changed();
}

void RestaurantController::showFailure(const ApiResponse& response) {
  // Trimmed first so that leading blanks cannot hide the brace, and so that a text of blanks
  // counts as empty and gets the general message at the end.
  const QString text = response.statusText.trimmed();
  if (text.startsWith(QLatin1Char('{'))) {
    ErrorSnackBar::showErrorSnackBar(text);  // a multipart reply keeps the service's body as its text
    return;
  }
  if (!text.isEmpty()) {
    showCustomSnackBar(text, true);
    return;
  }
  showCustomSnackBar(QStringLiteral("خطایی پیش آمده"), true);
}

// ---- Printers ------------------------------------------------------------------

DbResult<std::optional<std::vector<PrinterModel>>> RestaurantController::readPrinterSetting() {
  auto rows = db_.localConfigRows(kPrinterSettingRow);
  if (!rows) return std::unexpected(rows.error());
  // An empty optional means that no row was ever stored, which callers treat differently from a
  // stored empty list: `getPrinters` then keeps its lists, while a present but empty list clears
  // them.
  if (rows->empty()) return std::optional<std::vector<PrinterModel>>{};
  const Json& settings = rows->back()["settings"];
  std::vector<PrinterModel> entries;
  Json list;
  if (settings.is_string()) {
    auto decoded = decodeJson(settings.get_ref<const std::string&>());
    if (decoded) list = std::move(*decoded);
  }
  if (!list.is_array()) {
    qCWarning(lcVenue).noquote() << kRestaurantWho << "the stored printer assignments are not a list";
    // A value that is not a list counts as a stored list without entries, not as an error, so the
    // caller carries on.
    return std::optional<std::vector<PrinterModel>>{std::move(entries)};
  }
  for (const Json& item : list) {
    auto entry = PrinterModel::fromJson(item);
    if (!entry) {
      qCWarning(lcVenue).noquote() << kRestaurantWho
                                   << "skipped a stored printer assignment:" << QString::fromStdString(entry.error());
      continue;
    }
    entries.push_back(std::move(*entry));
  }
  return std::optional<std::vector<PrinterModel>>{std::move(entries)};
}

DbResult<void> RestaurantController::writePrinterSetting(const std::vector<PrinterModel>& entries) {
  // The whole list is written each time, so callers must pass the entries to keep as well as the
  // new one.
  Json list = Json::array();
  for (const auto& e : entries) list.push_back(e.toJson());
  auto saved = db_.saveLocalConfig(kPrinterSettingRow, list);
  if (!saved) return std::unexpected(saved.error());
  return {};
}

DbResult<void> RestaurantController::getPrinters() {
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return {};
  printers_.clear();
  storedPrinters_.clear();
  // Asked once per load, so all entries are matched against the same set of installed printers.
  const QList<InstalledPrinter> installed = printerService().installedPrinters();
  for (auto& entry : **stored) {
    // An assignment whose printer is not installed now is left out of the
    // list; the stored row keeps it, so it returns with the printer.
    for (const auto& printer : installed) {
      if (entry.name && printer.name == *entry.name) {
        // Set on the entry itself before it is copied into `storedPrinters_` below, so both lists
        // carry the matched printer. If A is installed and B is not, `printers_` holds A, and
        // `storedPrinters_` holds A and B, B without a printer.
        entry.printer = printer;
        printers_.push_back(entry);
        break;
      }
    }
    storedPrinters_.push_back(entry);
  }
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::addPrinter(std::int64_t role, const InstalledPrinter& printer,
                                                std::optional<std::int64_t> categoryId) {
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  // No stored row counts as an empty list here, so the first assignment creates the row.
  // Duplicates are not looked for: adding the same name and role twice stores two entries.
  std::vector<PrinterModel> entries = *stored ? std::move(**stored) : std::vector<PrinterModel>{};
  PrinterModel added;
  added.id = role;
  added.name = printer.name;
  added.category_id = categoryId;
  entries.push_back(std::move(added));
  if (auto w = writePrinterSetting(entries); !w) return w;
  // Reading the row back refreshes both lists and sends the signal, so nothing is updated by hand
  // here.
  return getPrinters();
}

DbResult<void> RestaurantController::deletePrinter(const std::string& name, std::int64_t role) {
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return {};
  std::vector<PrinterModel> kept;
  for (auto& entry : **stored) {
    // Name and role must both match. Deleting A in role 1 from (A, 1), (A, 2), (B, 1) keeps (A, 2)
    // and (B, 1), and a pair stored twice goes completely.
    if (entry.name == std::optional<std::string>(name) && entry.id == std::optional<std::int64_t>(role)) continue;
    kept.push_back(std::move(entry));
  }
  if (auto w = writePrinterSetting(kept); !w) return w;
  return getPrinters();
}

DbResult<void> RestaurantController::addPrinterType(int kind) {
  auto saved = db_.saveLocalConfig(kPrinterTypeRow, Json(kind));
  if (!saved) return std::unexpected(saved.error());
  // Set only after the save succeeded, so a failed write leaves the held kind equal to the stored
  // one.
  printerType_ = kind;
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::loadPrinterType() {
  auto rows = db_.localConfigRows(kPrinterTypeRow);
  if (!rows) return std::unexpected(rows.error());
  int kind = kAskEachTime;
  if (!rows->empty()) {
    const Json& settings = rows->back()["settings"];
    std::optional<std::int64_t> stored = wholeOf(settings);
    // The range is tested on the 64-bit value before the cast to `int`, so a huge number cannot
    // wrap into a valid kind. A stored 3 is taken; 5 or -2 falls back to -1.
    if (stored && *stored >= kAskEachTime && *stored <= 4) kind = static_cast<int>(*stored);
  }
  // Signals only on a real change: on a first start without a stored row, the kind stays -1 and
  // listeners hear nothing.
  if (kind != printerType_) {
    printerType_ = kind;
    Q_EMIT changed();
  }
  return {};
}

}  // namespace mezalo
