#pragma once

// The documents' data (printing/document_data.h) as the registered
// controllers hold it: RestaurantController's profile, printers, ledger,
// expenses and stock; OrderController's tables and report date and the paid
// orders of the history; ProductController's menu; UserController's people
// and owner; SplashController's configuration. Each call looks the
// controllers up, so one instance serves across sign-outs.

#include "printing/document_data.h"

namespace mezalo {

class ControllerDocumentData final : public DocumentData {
public:
  std::optional<RestaurantModel> restaurant() const override;
  bool configLoaded() const override;
  std::optional<std::string> restaurantImageUrl() const override;
  std::optional<std::string> ownerPhone() const override;
  std::optional<std::string> tableDescription(std::int64_t tableNumber) const override;
  std::unordered_map<std::int64_t, std::optional<std::string>> menuItemNames() const override;
  std::unordered_map<std::int64_t, std::int64_t> categoryOfFood() const override;
  std::vector<PrinterModel> storedPrinters() const override;
  std::optional<UserModel> person(std::int64_t id) const override;
  Money walletBalance(std::int64_t personId) const override;
  Result<std::vector<FinancialCycleModel>> ledgerEntries(std::span<const std::int64_t> ids) const override;
  std::string inventoryName(std::int64_t itemId, std::string_view kind) const override;
  Result<std::vector<VendorExpenseModel>> expensesAround(QDate first, QDate last) const override;
  Result<std::vector<InventoryModel>> purchasesAround(QDate first, QDate last) const override;
  JalaliDate reportDate() const override;
  std::string reportPeriodKind() const override;
  Result<std::vector<ReportOrder>> paidOrdersAround(QDate first, QDate last) const override;
};

}  // namespace mezalo
