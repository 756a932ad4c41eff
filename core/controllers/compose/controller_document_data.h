#pragma once

// The documents' data (printing/document_data.h) as the registered
// controllers hold it: RestaurantController's profile, printers, ledger,
// expenses and stock; OrderController's tables and report date, the paid
// orders of the history and the stored lines of orders; ProductController's menu; UserController's people
// and owner; SplashController's configuration. It is given how to reach each
// controller and reaches it at each call: the controllers are made again
// after a sign-out, and one instance serves across them.

#include <functional>

#include "printing/document_data.h"

namespace mezalo {

class OrderController;
class ProductController;
class RestaurantController;
class SplashController;
class UserController;

class ControllerDocumentData final : public DocumentData {
public:
  // The current instance of each controller (made on first use).
  struct Controllers {
    std::function<RestaurantController&()> restaurant;
    std::function<SplashController&()> splash;
    std::function<UserController&()> users;
    std::function<OrderController&()> orders;
    std::function<ProductController&()> products;
  };

  explicit ControllerDocumentData(Controllers controllers);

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
  Result<std::vector<OrderDetailModel>> orderLines(std::span<const std::int64_t> orderIds) const override;

private:
  Controllers controllers_;
};

}  // namespace mezalo
