/*
 * Answers a document's questions about the restaurant, people, menu, stock, money and orders by
 * asking the controllers at the moment of each call. It keeps no copies of its own, so two calls
 * can differ if a controller changes in between. Most methods pass the answer through untouched,
 * errors included; the rest flatten absent values or build a lookup table.
 */
#include "controllers/compose/controller_document_data.h"

#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"

namespace mezalo {

ControllerDocumentData::ControllerDocumentData(Controllers controllers) : controllers_(std::move(controllers)) {}

std::optional<RestaurantModel> ControllerDocumentData::restaurant() const {
  return controllers_.restaurant().venue().restaurant();
}

bool ControllerDocumentData::configLoaded() const { return controllers_.splash().configModel().has_value(); }

// The configuration may not be loaded, or may have come without its base addresses; both give
// none, and configLoaded() tells the two apart.
std::optional<std::string> ControllerDocumentData::restaurantImageUrl() const {
  const auto& config = controllers_.splash().configModel();
  if (!config || !config->base_urls) return std::nullopt;
  return config->base_urls->restaurant_image_url;
}

std::optional<std::string> ControllerDocumentData::ownerPhone() const {
  const auto& owner = controllers_.users().vendor();
  // No owner and an owner without a phone look the same to the caller.
  return owner ? owner->phone : std::nullopt;
}

std::optional<std::string> ControllerDocumentData::tableDescription(std::int64_t tableNumber) const {
  return controllers_.orders().tableDescription(tableNumber);
}

std::unordered_map<std::int64_t, std::optional<std::string>> ControllerDocumentData::menuItemNames() const {
  // Items without an id are skipped, but one without a name still gets an entry holding none, so a
  // known item lacking a name differs from an unknown id. If two items share id 7, the later one
  // is ignored even when the first has no name.
  std::unordered_map<std::int64_t, std::optional<std::string>> names;
  // The first item with an id wins, as a walk over the list would find it.
  for (const ProductModel& p : controllers_.products().allProducts())
    if (p.id) names.try_emplace(*p.id, p.name);
  return names;
}

std::unordered_map<std::int64_t, std::int64_t> ControllerDocumentData::categoryOfFood() const {
  return controllers_.products().categoryOfFood();
}

std::vector<PrinterModel> ControllerDocumentData::storedPrinters() const {
  return controllers_.restaurant().venue().storedPrinters();
}

std::optional<UserModel> ControllerDocumentData::person(std::int64_t id) const {
  return controllers_.users().getUserById(id);
}

Money ControllerDocumentData::walletBalance(std::int64_t personId) const {
  return controllers_.users().getUserWaletById(personId);
}

// The span does not own its ids, so the caller's storage must stay alive for the whole call; the
// same holds for orderLines().
Result<std::vector<FinancialCycleModel>> ControllerDocumentData::ledgerEntries(
    std::span<const std::int64_t> ids) const {
  return controllers_.restaurant().money().ledger().entries(ids);
}

std::string ControllerDocumentData::inventoryName(std::int64_t itemId, std::string_view kind) const {
  return controllers_.restaurant().stock().inventoryName(itemId, kind);
}

Result<std::vector<VendorExpenseModel>> ControllerDocumentData::expensesAround(QDate first, QDate last) const {
  return controllers_.restaurant().money().expenseQuery().forReport(first, last);
}

Result<std::vector<InventoryModel>> ControllerDocumentData::purchasesAround(QDate first, QDate last) const {
  return controllers_.restaurant().stock().purchasesAround(first, last);
}

// This and reportPeriodKind() read the same report scope, so both should be asked before the
// selection can change, or the date and the period may not belong together.
JalaliDate ControllerDocumentData::reportDate() const { return controllers_.orders().reportScope().selectedDate(); }

std::string ControllerDocumentData::reportPeriodKind() const {
  return controllers_.orders().reportScope().orderNumberType();
}

Result<std::vector<ReportOrder>> ControllerDocumentData::paidOrdersAround(QDate first, QDate last) const {
  return controllers_.orders().paidOrdersAround(first, last);
}

Result<std::vector<OrderDetailModel>> ControllerDocumentData::orderLines(std::span<const std::int64_t> orderIds) const {
  return controllers_.orders().storedLinesOf(orderIds);
}

}  // namespace mezalo
