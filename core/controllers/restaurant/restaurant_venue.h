#pragma once

// The venue part of RestaurantController: the restaurant's profile and
// business settings, the weekly opening schedule, the dining tables, this
// device's printers and default print kind, the application-update row, the
// sign-up details and the times of a new opening interval. Its loaders read
// the local tables and always signal changed() afterwards (a list that
// became empty empties the screen too); changed() says nothing of money,
// stock, the customer club or support, which have their own parts.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/api_client.h"
#include "printing/printer_service.h"
#include "records/venue/app_update_model.h"
#include "records/venue/printer_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "records/venue/restaurant_schedule_model.h"
#include "storage/database_helper.h"
#include "util/json.h"
#include "util/text_forms.h"

namespace mezalo {

class RestaurantRepo;
class RestaurantMoney;

class RestaurantVenue : public QObject {
  Q_OBJECT
public:
  // The database its lists are read from (what a form looks in after a lost reply).
  DatabaseHelper& database() const { return db_; }
  using Callback = ApiClient::Callback;

  // A time of day, hour and minute.
  using TimeOfDay = mezalo::TimeOfDay;

  // The default print kind: -1 asks each time, 0 to 4 a ReceiptKind.
  static constexpr int kAskEachTime = -1;
  static constexpr const char* kPrinterSettingRow = "printer_setting";
  static constexpr const char* kPrinterTypeRow = "printer_type";

  // `money` takes the restaurant's default account when the profile is read.
  RestaurantVenue(RestaurantRepo& repo, DatabaseHelper& db, RestaurantMoney& money, QObject* parent = nullptr);

  // ---- Profile, schedule, application update -----------------------------------
  // The profile (vendor type, default account), the schedule and the tables.
  // The profile is the row of the signed-in restaurant (currentRestId()),
  // never another's: a row of another id changes nothing. The row replaces
  // the held profile (profileReplaced()) only when it changed since it was
  // last read, so a reload for another row keeps an edit in progress.
  DbResult<void> getBusinessSetting();
  // The same, the held profile replaced by its row in any case (an edit in
  // progress dropped).
  DbResult<void> readBusinessSettingAgain();
  DbResult<void> getTables();
  DbResult<void> getAppUpdate();
  // 0:00 and 23:59 as the new interval's start and end (start-up).
  void resetNewInterval();

  void updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath, Callback done);
  void replaceSchedules(std::vector<RestaurantScheduleModel> list);
  // JSON text of the schedules' send forms, in order ("[]" when none).
  std::string getSchedualesForSend() const;
  void updateTime(bool end, TimeOfDay time);
  // Changes the held profile in place (nothing without one) and signals it:
  // the rest of the application sees the change before it is sent, until
  // the profile is read again from its table.
  void editProfile(const std::function<void(RestaurantModel&)>& edit);
  // The accounting day's start (or end, `end` set) in the held profile,
  // written "HH:mm" (9:05 -> "09:05").
  void setBusinessDay(bool end, TimeOfDay time);
  // "8:30" or "08:30:00" -> 8:30; anything unreadable -> 0:00.
  static TimeOfDay _parseTimeString(const QString& text);
  void setSignUpDetails(const std::string& key, const Json& value);

  // ---- Dining tables --------------------------------------------------------------
  void addTable(const Json& body, Callback done);
  void updateTable(const Json& body, Callback done);
  void deleteTable(const Json& body, Callback done);
  // Posts the switch and shows a failure to the user; `done` (optional) gets the reply.
  void statusTable(const Json& body, Callback done = {});
  void setTable(std::optional<RestTableModel> table);
  // The description of the first held dining table with that number; none
  // when no table has it (or it has no description).
  std::optional<std::string> tableDescription(std::int64_t tableNumber) const;

  // ---- Printers of this device ------------------------------------------------------
  DbResult<void> getPrinters();
  // Stores the assignment unless one with the same role, name and category
  // is stored already (a printer never prints a document twice).
  DbResult<void> addPrinter(std::int64_t role, const InstalledPrinter& printer, std::optional<std::int64_t> categoryId);
  // Removes the one assignment of that name, role and category; the same
  // printer for another category or role stays.
  DbResult<void> deletePrinter(const std::string& name, std::int64_t role, std::optional<std::int64_t> categoryId);
  DbResult<void> addPrinterType(int kind);
  // Reads the stored default print kind (-1 without a row or a readable kind).
  DbResult<void> loadPrinterType();

  // ---- State ---------------------------------------------------------------------------
  int printerType() const { return printerType_; }
  const std::vector<PrinterModel>& printers() const { return printers_; }
  // Every stored assignment, in stored order, those whose printer is not
  // installed too (their `printer` is empty): printing names them.
  const std::vector<PrinterModel>& storedPrinters() const { return storedPrinters_; }
  const std::optional<RestaurantModel>& restaurant() const { return restaurant_; }
  const std::vector<RestaurantScheduleModel>& schedules() const { return schedules_; }
  const std::vector<RestTableModel>& restTables() const { return restTables_; }
  const std::optional<RestTableModel>& selectedTable() const { return selectedTable_; }
  std::int64_t vendorType() const { return vendorType_; }
  const Json& signUpDetails() const { return signUpDetails_; }
  const std::optional<AppUpdateModel>& appUpdate() const { return appUpdate_; }
  const std::optional<TimeOfDay>& newIntervalStart() const { return newIntervalStart_; }
  const std::optional<TimeOfDay>& newIntervalEnd() const { return newIntervalEnd_; }

Q_SIGNALS:
  // The profile, the schedule, the tables, the printers or a venue selection changed.
  void changed();
  // The held profile was replaced by one read from the table (before changed()).
  void profileReplaced();

private:
  // The entries of the "printer_setting" row, and the row's presence.
  DbResult<std::optional<std::vector<PrinterModel>>> readPrinterSetting();
  DbResult<void> writePrinterSetting(const std::vector<PrinterModel>& entries);
  DbResult<void> readBusinessSetting(bool always);

  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  RestaurantMoney& money_;

  int printerType_ = kAskEachTime;
  std::vector<PrinterModel> printers_;
  std::vector<PrinterModel> storedPrinters_;
  std::optional<RestaurantModel> restaurant_;
  Json profileRow_;  // the profile's row as last read from its table
  std::vector<RestaurantScheduleModel> schedules_;
  std::vector<RestTableModel> restTables_;
  std::optional<RestTableModel> selectedTable_;
  std::int64_t vendorType_ = 0;
  Json signUpDetails_ = Json::object();
  std::optional<AppUpdateModel> appUpdate_;
  std::optional<TimeOfDay> newIntervalStart_;
  std::optional<TimeOfDay> newIntervalEnd_;
};

}  // namespace mezalo
