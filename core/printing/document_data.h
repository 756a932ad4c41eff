#pragma once

// What the documents (receipts, tickets, the A4 invoice, the person
// statements, the money report and the sheet of table codes) read of the
// running application's data. Printing lies below the controllers: it never
// reaches them, it reads this interface, which the controllers implement
// (ControllerDocumentData, core/controllers/compose/controller_document_data.h)
// and the registration installs. Tests install their own or fill the
// documents' sources directly.

#include <QDate>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_detail_model.h"
#include "records/people/user_model.h"
#include "records/stock/inventory_model.h"
#include "records/venue/printer_model.h"
#include "records/venue/restaurant_model.h"
#include "reports/order_reports.h"
#include "util/error.h"

namespace mezalo {

class DocumentData {
public:
  virtual ~DocumentData() = default;

  // ---- The restaurant and the service configuration ---------------------------
  // The restaurant's profile; none while it is not loaded.
  virtual std::optional<RestaurantModel> restaurant() const = 0;
  // Whether the service configuration is loaded, and its address of
  // restaurant pictures (logos).
  virtual bool configLoaded() const = 0;
  virtual std::optional<std::string> restaurantImageUrl() const = 0;
  // The owner's phone, with its dialling code in front; none without an owner.
  virtual std::optional<std::string> ownerPhone() const = 0;

  // ---- Tables, menu and printers ---------------------------------------------
  // The description of the first dining table with that number.
  virtual std::optional<std::string> tableDescription(std::int64_t tableNumber) const = 0;
  // The name of every menu item by id, switched off and deleted ones too (the
  // first item with an id wins); none for an item without a name.
  virtual std::unordered_map<std::int64_t, std::optional<std::string>> menuItemNames() const = 0;
  // The menu category of every menu item by id.
  virtual std::unordered_map<std::int64_t, std::int64_t> categoryOfFood() const = 0;
  // Every stored printer entry, in stored order.
  virtual std::vector<PrinterModel> storedPrinters() const = 0;

  // ---- People, money and stock -----------------------------------------------
  // The person with that id, or none.
  virtual std::optional<UserModel> person(std::int64_t id) const = 0;
  // The wallet balance of the person with that id; 0 when there is none.
  virtual Money walletBalance(std::int64_t personId) const = 0;
  // The stored ledger entries (none deleted) with these ids, each once.
  virtual Result<std::vector<FinancialCycleModel>> ledgerEntries(std::span<const std::int64_t> ids) const = 0;
  // The name of a stock item ("item"), of its brand ("brand") or of its unit
  // ("unit"); "" when it is not held.
  virtual std::string inventoryName(std::int64_t itemId, std::string_view kind) const = 0;
  // The expenses (with the long-life ones that may reach the days) and the
  // stock purchases that may fall on a local day from `first` to `last` (the
  // caller checks each one's day).
  virtual Result<std::vector<VendorExpenseModel>> expensesAround(QDate first, QDate last) const = 0;
  virtual Result<std::vector<InventoryModel>> purchasesAround(QDate first, QDate last) const = 0;

  // ---- Reports ---------------------------------------------------------------
  // The report date and its period kind ("year", "month", "day", "date").
  virtual JalaliDate reportDate() const = 0;
  virtual std::string reportPeriodKind() const = 0;
  // The paid orders of the whole history, neither canceled nor deleted, that
  // may have been created on a local day from `first` to `last` (the caller
  // checks each order's day).
  virtual Result<std::vector<ReportOrder>> paidOrdersAround(QDate first, QDate last) const = 0;

  // ---- Orders ----------------------------------------------------------------
  // The stored lines of these orders that are still part of them (not
  // deleted, quantity not -1), one per line id, in the order stored.
  virtual Result<std::vector<OrderDetailModel>> orderLines(std::span<const std::int64_t> orderIds) const = 0;
};

// The installed data; with none installed, data where nothing is loaded (the
// documents then refuse, for want of the restaurant's profile).
const DocumentData& documentData();
// Installs the data the documents read (not owned; nullptr: none).
void setDocumentData(const DocumentData* data);

}  // namespace mezalo
