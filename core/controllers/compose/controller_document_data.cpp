#include "controllers/compose/controller_document_data.h"

#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"

namespace mezalo {

std::optional<RestaurantModel> ControllerDocumentData::restaurant() const {
  return find<RestaurantController>().venue().restaurant();
}

bool ControllerDocumentData::configLoaded() const { return find<SplashController>().configModel().has_value(); }

std::optional<std::string> ControllerDocumentData::restaurantImageUrl() const {
  const auto& config = find<SplashController>().configModel();
  if (!config || !config->base_urls) return std::nullopt;
  return config->base_urls->restaurant_image_url;
}

std::optional<std::string> ControllerDocumentData::ownerPhone() const {
  const auto& owner = find<UserController>().vendor();
  return owner ? owner->phone : std::nullopt;
}

std::optional<std::string> ControllerDocumentData::tableDescription(std::int64_t tableNumber) const {
  return find<OrderController>().tableDescription(tableNumber);
}

std::unordered_map<std::int64_t, std::optional<std::string>> ControllerDocumentData::menuItemNames() const {
  std::unordered_map<std::int64_t, std::optional<std::string>> names;
  // The first item with an id wins, as a walk over the list would find it.
  for (const ProductModel& p : find<ProductController>().allProducts())
    if (p.id) names.try_emplace(*p.id, p.name);
  return names;
}

std::unordered_map<std::int64_t, std::int64_t> ControllerDocumentData::categoryOfFood() const {
  return find<ProductController>().categoryOfFood();
}

std::vector<PrinterModel> ControllerDocumentData::storedPrinters() const {
  return find<RestaurantController>().venue().storedPrinters();
}

std::optional<UserModel> ControllerDocumentData::person(std::int64_t id) const {
  return find<UserController>().getUserById(id);
}

Money ControllerDocumentData::walletBalance(std::int64_t personId) const {
  return find<UserController>().getUserWaletById(personId);
}

Result<std::vector<FinancialCycleModel>> ControllerDocumentData::ledgerEntries(
    std::span<const std::int64_t> ids) const {
  return find<RestaurantController>().money().ledger().entries(ids);
}

std::string ControllerDocumentData::inventoryName(std::int64_t itemId, std::string_view kind) const {
  return find<RestaurantController>().stock().inventoryName(itemId, kind);
}

Result<std::vector<VendorExpenseModel>> ControllerDocumentData::expensesAround(QDate first, QDate last) const {
  return find<RestaurantController>().money().expenseQuery().forReport(first, last);
}

Result<std::vector<InventoryModel>> ControllerDocumentData::purchasesAround(QDate first, QDate last) const {
  return find<RestaurantController>().stock().purchasesAround(first, last);
}

JalaliDate ControllerDocumentData::reportDate() const { return find<OrderController>().reportScope().selectedDate(); }

std::string ControllerDocumentData::reportPeriodKind() const {
  return find<OrderController>().reportScope().orderNumberType();
}

Result<std::vector<ReportOrder>> ControllerDocumentData::paidOrdersAround(QDate first, QDate last) const {
  return find<OrderController>().paidOrdersAround(first, last);
}

}  // namespace mezalo
