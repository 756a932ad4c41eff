/*
 * Loads the restaurant's profile, schedule, dining tables, printers and update row from the local
 * database into held copies, and hands posts to the repository. The loaders finish their reads
 * before they replace a member, so a failed read returns its error and leaves the held state as it
 * was. Edits made with editProfile or replaceSchedules live in memory only, and a later read can
 * replace them. Printer assignments are one config row that is read, changed and written back
 * whole, then loaded again through getPrinters so that the held lists follow the row.
 */
#include "controllers/restaurant/restaurant_venue.h"

#include <algorithm>

#include "api/restaurant_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_money.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kVenueWho = "RestaurantVenue:";
}

RestaurantVenue::RestaurantVenue(RestaurantRepo& repo, DatabaseHelper& db, RestaurantMoney& money, QObject* parent)
    : QObject(parent), repo_(repo), db_(db), money_(money) {}

// The parser reads only the first two parts, so "23:59:00" becomes 23:59 and the seconds are
// dropped.
void RestaurantVenue::resetNewInterval() {
  newIntervalStart_ = _parseTimeString(QStringLiteral("00:00:00"));
  newIntervalEnd_ = _parseTimeString(QStringLiteral("23:59:00"));
  Q_EMIT changed();
}

DbResult<void> RestaurantVenue::getBusinessSetting() { return readBusinessSetting(false); }

DbResult<void> RestaurantVenue::readBusinessSettingAgain() { return readBusinessSetting(true); }

// `always` forces the held profile to be replaced even when its row is unchanged; the schedule and
// the tables are replaced on either path.
DbResult<void> RestaurantVenue::readBusinessSetting(bool always) {
  // The signed-in restaurant's own row only: a row of another restaurant
  // (an earlier sign-in's, or one the service pushed) is never this one's.
  const std::int64_t ownId = currentRestId();
  auto restaurants =
      loadLocalRecords<RestaurantModel>(db_, "SELECT * FROM restaurants WHERE id = ?", kVenueWho, {Json(ownId)});
  if (!restaurants) return std::unexpected(restaurants.error());
  // Opening hours of this restaurant (a row the service sent without its
  // restaurant is taken as this one's).
  auto schedules = loadLocalRecords<RestaurantScheduleModel>(
      db_, "SELECT * FROM restaurant_schedule WHERE deleted = 0 AND (restaurant_id = ? OR restaurant_id IS NULL)",
      kVenueWho, {Json(ownId)});
  if (!schedules) return std::unexpected(schedules.error());
  auto tables = loadLocalRecords<RestTableModel>(
      db_, "SELECT * FROM rest_tables WHERE deleted = 0 ORDER BY table_number ASC", kVenueWho);
  if (!tables) return std::unexpected(tables.error());
  // Nothing is assigned until all three reads have succeeded, so the schedule, the tables and the
  // profile cannot come from a half-failed load.
  schedules_ = std::move(*schedules);
  restTables_ = std::move(*tables);
  // Three cases: a row was found; no row, but another restaurant's profile is held, which is
  // dropped below; no row and nothing foreign held, where the profile stays as it is.
  if (!restaurants->empty()) {
    // A reload for another row (of another restaurant, or of the schedule)
    // keeps the held profile and an edit in progress.
    Json row = restaurants->front().toJson();
    // The comparison is with the row as last read, not with the held profile, which may carry an
    // edit. If opening_time was edited but the table row is the same, the row still equals
    // profileRow_ and the edit survives.
    if (always || !restaurant_ || row != profileRow_) {
      // `row` had to be taken before this move, which leaves the model in the list without its
      // contents.
      restaurant_ = std::move(restaurants->front());
      profileRow_ = std::move(row);
      // The vendor type and the default account are set before profileReplaced(), so its listeners
      // find them matching the new profile.
      vendorType_ = restaurant_->vendor_type.value_or(0);
      money_.pickDefaultBank(restaurant_->default_bank.value_or(0));
      Q_EMIT profileReplaced();
    } else {
      // Taken from the held profile, so a default_bank edited but not yet sent counts here; a
      // missing one is passed as 0.
      money_.pickDefaultBank(restaurant_->default_bank.value_or(0));
    }
  } else if (restaurant_ && restaurant_->id != std::optional<std::int64_t>(ownId)) {
    // The profile held is another restaurant's (signed in again as another).
    restaurant_.reset();
    // Cleared together with the profile, so that no comparison is made with a row whose profile is
    // gone.
    profileRow_ = Json();
    vendorType_ = 0;
    money_.pickDefaultBank(0);
    Q_EMIT profileReplaced();
  }
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantVenue::getTables() {
  auto tables = loadLocalRecords<RestTableModel>(db_, "SELECT * FROM rest_tables WHERE deleted = 0", kVenueWho);
  if (!tables) return std::unexpected(tables.error());
  restTables_ = std::move(*tables);
  Q_EMIT changed();
  return {};
}

// Rows for android and web are skipped; a row without a device counts as one for this build. An
// empty table returns early without a signal, and when every row is skipped the held row stays.
DbResult<void> RestaurantVenue::getAppUpdate() {
  auto rows = loadLocalRecords<AppUpdateModel>(db_, "SELECT * FROM app_update ", kVenueWho);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return {};
  for (const auto& row : *rows) {
    if (row.device == std::optional<std::string>("android") || row.device == std::optional<std::string>("web"))
      continue;
    appUpdate_ = row;  // the last row for this build wins
  }
  Q_EMIT changed();
  return {};
}

void RestaurantVenue::updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath,
                                       Callback done) {
  repo_.updateRestaurant(fields, imagePath, this, std::move(done));
}

// Held in memory only: the next read of the business settings puts the table's schedule back in
// its place.
void RestaurantVenue::replaceSchedules(std::vector<RestaurantScheduleModel> list) {
  schedules_ = std::move(list);
  Q_EMIT changed();
}

std::string RestaurantVenue::getSchedualesForSend() const {
  Json list = Json::array();
  for (const auto& s : schedules_) list.push_back(s.forSendJson());
  return encodeCompact(list);
}

void RestaurantVenue::updateTime(bool end, TimeOfDay time) {
  (end ? newIntervalEnd_ : newIntervalStart_) = time;
  Q_EMIT changed();
}

// profileRow_ is left alone on purpose of the comparison in readBusinessSetting: that is how a
// reload tells a changed row from a local edit. Without a held profile `edit` is not called and
// nothing is signalled.
void RestaurantVenue::editProfile(const std::function<void(RestaurantModel&)>& edit) {
  if (!restaurant_) return;
  edit(*restaurant_);
  Q_EMIT changed();
}

void RestaurantVenue::setBusinessDay(bool end, TimeOfDay time) {
  const QString text =
      QStringLiteral("%1:%2").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
  // The lambda may capture locals by reference because editProfile calls it before it returns and
  // does not keep it.
  editProfile(
      [&](RestaurantModel& profile) { (end ? profile.closeing_time : profile.opening_time) = text.toStdString(); });
}

RestaurantVenue::TimeOfDay RestaurantVenue::_parseTimeString(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() < 2) return {};
  // toInt gives 0 for unreadable text, so without the flags "x:30" would be read as 0:30 instead
  // of 0:00.
  bool hourOk = false;
  bool minuteOk = false;
  const int hour = parts[0].trimmed().toInt(&hourOk);
  const int minute = parts[1].trimmed().toInt(&minuteOk);
  if (!hourOk || !minuteOk) return {};
  return {hour, minute};
}

void RestaurantVenue::setSignUpDetails(const std::string& key, const Json& value) {
  signUpDetails_[key] = value;
  Q_EMIT changed();
}

// ---- Dining tables -----------------------------------------------------------

void RestaurantVenue::addTable(const Json& body, Callback done) { repo_.addTable(body, this, std::move(done)); }
void RestaurantVenue::updateTable(const Json& body, Callback done) { repo_.updateTable(body, this, std::move(done)); }
void RestaurantVenue::deleteTable(const Json& body, Callback done) { repo_.deleteTable(body, this, std::move(done)); }

// Unlike the three posts above, this one looks at the reply itself: a failure is shown first, then
// `done` runs for success and failure alike.
void RestaurantVenue::statusTable(const Json& body, Callback done) {
  repo_.statusTable(body, this, [done = std::move(done)](const ApiResponse& response) {
    if (!response.isOk()) RestaurantController::showFailure(response);
    if (done) done(response);
  });
}

std::optional<std::string> RestaurantVenue::tableDescription(std::int64_t tableNumber) const {
  for (const RestTableModel& t : restTables_)
    if (t.table_number == tableNumber) return t.table_description;
  return std::nullopt;
}

// The selection is a copy, so reloading the tables does not update it; an empty optional clears
// it.
void RestaurantVenue::setTable(std::optional<RestTableModel> table) {
  selectedTable_ = std::move(table);
  Q_EMIT changed();
}

// ---- Printers ------------------------------------------------------------------

DbResult<std::optional<std::vector<PrinterModel>>> RestaurantVenue::readPrinterSetting() {
  // The result has three forms: an error, an empty optional when there is no row, and a list,
  // which may itself be empty. Callers rely on the difference between the last two.
  auto rows = db_.localConfigRows(kPrinterSettingRow);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<std::vector<PrinterModel>>{};
  const Json& settings = rows->back()["settings"];
  std::vector<PrinterModel> entries;
  Json list;
  // The settings column is expected to hold the list as JSON text. Any other type, or text that
  // does not decode, leaves `list` null and ends in the warning below with an empty list.
  if (settings.is_string()) {
    auto decoded = decodeJson(settings.get_ref<const std::string&>());
    if (decoded) list = std::move(*decoded);
  }
  if (!list.is_array()) {
    qCWarning(lcVenue).noquote() << kVenueWho << "the stored printer assignments are not a list";
    return std::optional<std::vector<PrinterModel>>{std::move(entries)};
  }
  for (const Json& item : list) {
    auto entry = PrinterModel::fromJson(item);
    if (!entry) {
      // An unreadable entry costs only itself; the rest of the list is still loaded.
      qCWarning(lcVenue).noquote() << kVenueWho << "skipped a stored printer assignment:" << entry.error().message;
      continue;
    }
    entries.push_back(std::move(*entry));
  }
  return std::optional<std::vector<PrinterModel>>{std::move(entries)};
}

// Writes the whole list, so a caller must pass each assignment that is to stay, not just the
// changed one.
DbResult<void> RestaurantVenue::writePrinterSetting(const std::vector<PrinterModel>& entries) {
  Json list = Json::array();
  for (const auto& e : entries) list.push_back(e.toJson());
  auto saved = db_.saveLocalConfig(kPrinterSettingRow, list);
  if (!saved) return std::unexpected(saved.error());
  return {};
}

// With no stored row the held lists stay as they are and nothing is signalled. With A, B and C
// stored and B not installed, printers_ becomes A, C and storedPrinters_ A, B, C.
DbResult<void> RestaurantVenue::getPrinters() {
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return {};
  printers_.clear();
  storedPrinters_.clear();
  const QList<InstalledPrinter> installed = printerService().installedPrinters();
  for (auto& entry : **stored) {
    // An assignment whose printer is not installed now is left out of the
    // list; the stored row keeps it, so it returns with the printer.
    for (const auto& printer : installed) {
      if (entry.name && printer.name == *entry.name) {
        entry.printer = printer;
        printers_.push_back(entry);
        // Stops at the first installed printer of that name, so one assignment is listed once.
        break;
      }
    }
    storedPrinters_.push_back(entry);
  }
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantVenue::addPrinter(std::int64_t role, const InstalledPrinter& printer,
                                           std::optional<std::int64_t> categoryId) {
  // Starts from the stored row and not from printers_, which lacks the assignments of printers not
  // installed now; writing that list back would lose them.
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  std::vector<PrinterModel> entries = *stored ? std::move(**stored) : std::vector<PrinterModel>{};
  PrinterModel added;
  added.id = role;
  added.name = printer.name;
  added.category_id = categoryId;
  // A duplicate counts as success, with no write and no signal.
  if (std::find(entries.begin(), entries.end(), added) != entries.end()) return {};
  entries.push_back(std::move(added));
  if (auto w = writePrinterSetting(entries); !w) return w;
  return getPrinters();
}

DbResult<void> RestaurantVenue::deletePrinter(const std::string& name, std::int64_t role,
                                              std::optional<std::int64_t> categoryId) {
  auto stored = readPrinterSetting();
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return {};
  std::vector<PrinterModel> kept;
  for (auto& entry : **stored) {
    // All three must match, and a missing category matches only a missing one: deleting category 3
    // leaves the same printer's entry without a category.
    if (entry.name == std::optional<std::string>(name) && entry.id == std::optional<std::int64_t>(role) &&
        entry.category_id == categoryId)
      continue;
    kept.push_back(std::move(entry));
  }
  if (auto w = writePrinterSetting(kept); !w) return w;
  return getPrinters();
}

// Saved before it is held, so a failed save leaves the kind in use unchanged.
DbResult<void> RestaurantVenue::addPrinterType(int kind) {
  auto saved = db_.saveLocalConfig(kPrinterTypeRow, Json(kind));
  if (!saved) return std::unexpected(saved.error());
  printerType_ = kind;
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantVenue::loadPrinterType() {
  auto rows = db_.localConfigRows(kPrinterTypeRow);
  if (!rows) return std::unexpected(rows.error());
  // Starting from the default means that a missing row, or a stored 7, resets an earlier held kind
  // to asking each time.
  int kind = kAskEachTime;
  if (!rows->empty()) {
    const Json& settings = rows->back()["settings"];
    std::optional<std::int64_t> stored = wholeOf(settings);
    // The range is checked on the 64-bit value, before it is narrowed to int.
    if (stored && *stored >= kAskEachTime && *stored <= 4) kind = static_cast<int>(*stored);
  }
  if (kind != printerType_) {
    printerType_ = kind;
    Q_EMIT changed();
  }
  return {};
}

}  // namespace mezalo
