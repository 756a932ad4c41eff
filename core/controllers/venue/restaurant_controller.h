#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_client.h"
#include "controllers/orders/order_reports.h"
#include "records/crm/crm_config_model.h"
#include "records/crm/crm_wallet_model.h"
#include "records/crm/info_area_model.h"
#include "records/crm/sms_model.h"
#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_list_model.h"
#include "records/stock/inventory_model.h"
#include "records/stock/inventory_unit_model.h"
#include "records/support/attachment_model.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"
#include "records/venue/app_update_model.h"
#include "records/venue/printer_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "records/venue/restaurant_schedule_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RestaurantRepo;

// The restaurant-side data of the local tables: the venue (profile, opening
// hours, dining tables, this device's printers), money (accounts, ledger,
// cheques, expenses), stock, the customer club and support tickets. Loaders
// read the local tables into lists and always signal `changed()` afterwards,
// so a list that became empty empties the screen too. Office changes are
// posted through RestaurantRepo; the reply goes back to the caller unchanged
// and the changed rows return through live updates, which call the loaders.
class RestaurantController : public QObject {
  Q_OBJECT
public:
  using Callback = ApiClient::Callback;

  // A time of day, hour and minute.
  struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    bool operator==(const TimeOfDay&) const = default;
  };

  // The default print kind: -1 asks each time, 0 to 4 a ReceiptKind.
  static constexpr int kAskEachTime = -1;
  static constexpr const char* kPrinterSettingRow = "printer_setting";
  static constexpr const char* kPrinterTypeRow = "printer_type";

  RestaurantController(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);
  // The registered repository and the process's database.
  RestaurantController();
  ~RestaurantController() override;

  // ---- Start-up and venue (restaurant_controller.cpp) ----------------------

  // Loads every list from the local tables, in order: bank names, accounts,
  // ledger, cheques; the profile; stock, expense types, expenses; the
  // application update and the printers with the stored default print kind;
  // the customer club and support lists; then sets the new interval to
  // 0:00-23:59. A printer that is no longer installed never stops it.
  DbResult<void> init();

  DbResult<void> getBusinessSetting();
  DbResult<void> getTables();
  DbResult<void> getAppUpdate();

  void updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath, Callback done);
  void replaceSchedules(std::vector<RestaurantScheduleModel> list);
  // JSON text of the schedules' send forms, in order ("[]" when none).
  std::string getSchedualesForSend() const;
  void updateTime(bool end, TimeOfDay time);
  // "8:30" or "08:30:00" -> 8:30; anything unreadable -> 0:00.
  static TimeOfDay _parseTimeString(const QString& text);
  void setSignUpDetails(const std::string& key, const Json& value);

  // Dining tables.
  void addTable(const Json& body, Callback done);
  void updateTable(const Json& body, Callback done);
  void deleteTable(const Json& body, Callback done);
  // Posts the switch and shows a failure to the user; `done` (optional) gets the reply.
  void statusTable(const Json& body, Callback done = {});
  void setTable(std::optional<RestTableModel> table);

  // Printers of this device.
  DbResult<void> getPrinters();
  DbResult<void> addPrinter(std::int64_t role, const InstalledPrinter& printer, std::optional<std::int64_t> categoryId);
  DbResult<void> deletePrinter(const std::string& name, std::int64_t role);
  DbResult<void> addPrinterType(int kind);
  // Reads the stored default print kind (-1 without a row or a readable kind).
  DbResult<void> loadPrinterType();

  // ---- Money (restaurant_controller_money.cpp) ------------------------------

  DbResult<void> getBankNames();
  DbResult<void> getBanks();
  DbResult<void> getFinancialCycles();
  DbResult<void> getCheques();
  DbResult<void> getExpensesTypes();
  DbResult<void> getExpenses();

  std::optional<BankModel> getBankById(std::optional<std::int64_t> id) const;
  std::optional<BankNameModel> getBankNameById(std::optional<std::int64_t> id) const;
  std::vector<BankModel> getBankTypes(std::int64_t kind) const;
  std::vector<FinancialCycleModel> getCycles(std::int64_t type) const;
  // An account's turnover: its entries other than type 5.
  std::vector<FinancialCycleModel> getBankCycles(std::int64_t accountId) const;
  // Receipts (true): entries of type 2 with a person, and cheque movements of
  // received cheques. Payments (false): entries of type 1 with a person, and
  // cheque movements of issued cheques.
  std::vector<FinancialCycleModel> getUserCycles(bool receipts) const;
  std::vector<ChequesModel> getChequesType(std::int64_t kind) const;
  std::string expenseName(std::int64_t expenseId) const;

  // Kind 1 sets the destination account of a transfer, any other kind the account.
  void setBank(std::int64_t kind, std::optional<std::int64_t> id);
  void setDefaultBank(std::optional<BankModel> account);
  void setCycle(std::int64_t id);
  void setExpenseType(std::optional<ExpenseTypeModel> type);
  // Where a chosen expense's moment goes: the order controller's shared
  // report date and its time of day (wired at registration).
  void setReportDateSink(std::function<void(const QDateTime&)> sink) { reportDateSink_ = std::move(sink); }
  // Selects an expense map (and its type), and hands its local day and time
  // to the report date. An error when the date is not ISO-8601 text.
  Result<void> setExpense(const Json& expense);
  // Selects the account and opens its editor ("/bankAdd?type=K&id=ID").
  void getBankEdit(std::int64_t accountId, std::int64_t kind);

  void addBank(const Json& body, Callback done);
  void deleteBank(const Json& body, Callback done);
  void addBankTransaction(const Json& body, Callback done);
  void deleteCycle(const Json& body, Callback done);
  void addUserTransaction(const Json& body, Callback done);
  void deleteCheque(const Json& body, Callback done);
  void statusCheque(const Json& body, Callback done);
  void addExpense(const Json& body, Callback done);
  void deleteExpense(const Json& body, Callback done);

  // ---- Stock, customer club, support (restaurant_controller_stock.cpp) ------

  DbResult<void> getInventory();
  DbResult<void> getCrmConfig();
  DbResult<void> getCrmWallets();
  DbResult<void> getSmses();
  DbResult<void> getInfoAreas();
  DbResult<void> getTickets();
  DbResult<void> getAttachment();

  // kind "item", "brand" or "unit"; "" when missing.
  std::string inventoryName(std::int64_t itemId, std::string_view kind) const;
  // The unit price of the newest purchase of the item (by date, then id); 0 when none.
  std::int64_t getLastItemPrice(std::int64_t itemId) const;
  void setItem(const Json& item);
  void setBrand(const Json& brand);
  void setunit(const Json& unit);
  void setWallet(std::optional<std::int64_t> walletId);

  void updateCrmConfig(const Json& body, Callback done);
  void addInventory(const Json& body, Callback done);
  void updateInventoryCycles(const Json& body, Callback done);
  void addItem(const Json& body, Callback done);
  void deleteItem(const Json& body, Callback done);
  void addBrand(const Json& body, Callback done);
  void editBrand(const Json& body, Callback done);
  void deleteBrand(const Json& body, Callback done);
  void addUnit(const Json& body, Callback done);
  void editUnit(const Json& body, Callback done);
  void deleteUnit(const Json& body, Callback done);
  // Posts a stock count and shows a failure to the user; `done` (optional) gets the reply.
  void updateList(const Json& body, Callback done = {});
  void deleteList(const Json& body, Callback done);
  // A new ticket: on 200 the ticket list opens; a failure is shown and the
  // form stays as typed. `done` gets the reply either way.
  void createTicket(const Json& body, Callback done);
  // A ticket reply with attachments: a failure is shown; the page clears its
  // text and files only when `done` gets a 200.
  void createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths, Callback done);

  // Shows a failed reply to the user: the service's messages, or the status text.
  static void showFailure(const ApiResponse& response);

  // ---- State ------------------------------------------------------------------
  int printerType() const { return printerType_; }
  const std::vector<PrinterModel>& printers() const { return printers_; }
  // Every stored assignment, in stored order, those whose printer is not
  // installed too (their `printer` is empty): printing names them.
  const std::vector<PrinterModel>& storedPrinters() const { return storedPrinters_; }
  const std::optional<RestaurantModel>& restaurant() const { return restaurant_; }
  const std::vector<RestaurantScheduleModel>& schedules() const { return schedules_; }
  const std::vector<RestTableModel>& restTables() const { return restTables_; }
  // The description of the first held dining table with that number; none
  // when no table has it (or it has no description).
  std::optional<std::string> tableDescription(std::int64_t tableNumber) const;
  const std::vector<InventoryItemModel>& inventoryItems() const { return inventoryItems_; }
  const std::vector<InventoryUnitModel>& inventoryUnits() const { return inventoryUnits_; }
  const std::vector<InventoryBrandModel>& inventoryBrands() const { return inventoryBrands_; }
  const std::vector<InventoryModel>& inventories() const { return inventories_; }
  const std::vector<InventoryListModel>& inventoryLists() const { return inventoryLists_; }
  const std::vector<ExpenseTypeModel>& expenseTypes() const { return expenseTypes_; }
  const std::vector<VendorExpenseModel>& expenses() const { return expenses_; }
  const std::vector<BankNameModel>& bankNames() const { return bankNames_; }
  const std::vector<BankModel>& banks() const { return banks_; }
  const std::vector<ChequesModel>& cheques() const { return cheques_; }
  const std::vector<FinancialCycleModel>& cycles() const { return cycles_; }
  const std::optional<FinancialCycleModel>& selectedCycle() const { return selectedCycle_; }
  const std::optional<CrmConfigModel>& crmConfig() const { return crmConfig_; }
  const std::vector<InfoAreaModel>& infoAreas() const { return infoAreas_; }
  const std::vector<CrmWalletModel>& crmWallets() const { return crmWallets_; }
  const std::vector<SmsModel>& smses() const { return smses_; }
  const std::vector<TicketModel>& tickets() const { return tickets_; }
  const std::vector<TicketReplyModel>& ticketReplies() const { return ticketReplies_; }
  const std::vector<AttachmentModel>& attachments() const { return attachments_; }
  const std::optional<CrmWalletModel>& selectedWallet() const { return selectedWallet_; }
  const std::optional<BankModel>& selectedBank() const { return selectedBank_; }
  const std::optional<BankModel>& selectedToBank() const { return selectedToBank_; }
  const std::optional<BankModel>& defaultBank() const { return defaultBank_; }
  const Json& signUpDetails() const { return signUpDetails_; }
  const std::optional<RestTableModel>& selectedTable() const { return selectedTable_; }
  std::int64_t vendorType() const { return vendorType_; }
  const Json& selectedItem() const { return selectedItem_; }
  const Json& selectedBrand() const { return selectedBrand_; }
  const Json& selectedUnit() const { return selectedUnit_; }
  const std::optional<ExpenseTypeModel>& selectedExpenseType() const { return selectedExpenseType_; }
  const Json& selectedExpense() const { return selectedExpense_; }
  const std::optional<AppUpdateModel>& appUpdate() const { return appUpdate_; }
  const std::optional<TimeOfDay>& newIntervalStart() const { return newIntervalStart_; }
  const std::optional<TimeOfDay>& newIntervalEnd() const { return newIntervalEnd_; }

  RestaurantRepo& repo() { return repo_; }

Q_SIGNALS:
  // A list or a selection changed; screens rebuild from the state.
  void changed();

private:
  // The entries of the "printer_setting" row, and the row's presence.
  DbResult<std::optional<std::vector<PrinterModel>>> readPrinterSetting();
  DbResult<void> writePrinterSetting(const std::vector<PrinterModel>& entries);

  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  std::function<void(const QDateTime&)> reportDateSink_;

  int printerType_ = kAskEachTime;
  std::vector<PrinterModel> printers_;
  std::vector<PrinterModel> storedPrinters_;
  std::optional<RestaurantModel> restaurant_;
  std::vector<RestaurantScheduleModel> schedules_;
  std::vector<RestTableModel> restTables_;
  std::vector<InventoryItemModel> inventoryItems_;
  std::vector<InventoryUnitModel> inventoryUnits_;
  std::vector<InventoryBrandModel> inventoryBrands_;
  std::vector<InventoryModel> inventories_;
  std::vector<InventoryListModel> inventoryLists_;
  std::vector<ExpenseTypeModel> expenseTypes_;
  std::vector<VendorExpenseModel> expenses_;
  std::vector<BankNameModel> bankNames_;
  std::vector<BankModel> banks_;
  std::vector<ChequesModel> cheques_;
  std::vector<FinancialCycleModel> cycles_;
  std::optional<FinancialCycleModel> selectedCycle_;
  std::optional<CrmConfigModel> crmConfig_;
  std::vector<InfoAreaModel> infoAreas_;
  std::vector<CrmWalletModel> crmWallets_;
  std::vector<SmsModel> smses_;
  std::vector<TicketModel> tickets_;
  std::vector<TicketReplyModel> ticketReplies_;
  std::vector<AttachmentModel> attachments_;
  std::optional<CrmWalletModel> selectedWallet_;
  std::optional<BankModel> selectedBank_;
  std::optional<BankModel> selectedToBank_;
  std::optional<BankModel> defaultBank_;
  void findDefaultBank();
  Json signUpDetails_ = Json::object();
  std::optional<RestTableModel> selectedTable_;
  std::int64_t vendorType_ = 0;
  Json selectedItem_ = Json::object();
  Json selectedBrand_ = Json::object();
  Json selectedUnit_ = Json::object();
  std::optional<ExpenseTypeModel> selectedExpenseType_;
  Json selectedExpense_ = Json::object();
  std::optional<AppUpdateModel> appUpdate_;
  std::optional<TimeOfDay> newIntervalStart_;
  std::optional<TimeOfDay> newIntervalEnd_;
};

}  // namespace mezalo
