// Stock, the customer club and support tickets.
#include <QDebug>

#include "api/restaurant_repo.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/ui_host.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kStockWho = "RestaurantController:";

// Returns a pointer into the list, so it is valid only until that list is reassigned by a reload;
// callers copy what they want to keep. A missing id finds nothing, even if a record has no id
// either.
template <class R>
const R* findById(const std::vector<R>& list, std::optional<std::int64_t> id) {
  if (!id) return nullptr;
  for (const auto& r : list)
    if (r.id == id) return &r;
  return nullptr;
}

// Reads a whole number from a map. A value that is not an object, or a missing key, gives nullopt,
// which findById() then treats as no match.
std::optional<std::int64_t> wholeAt(const Json& map, const char* key) {
  if (!map.is_object()) return std::nullopt;
  auto it = map.find(key);
  return it == map.end() ? std::nullopt : wholeOf(*it);
}
}  // namespace

// Loads five tables as one set. Every read has to succeed before the first member is assigned, so
// a failure in the last one still leaves the previous five lists in place and consistent with each
// other.
DbResult<void> RestaurantController::getInventory() {
  auto items = loadLocalRecords<InventoryItemModel>(db_, "SELECT * FROM inventory_items WHERE deleted == 0", kStockWho);
  if (!items) return std::unexpected(items.error());
  auto units = loadLocalRecords<InventoryUnitModel>(db_, "SELECT * FROM inventory_units WHERE deleted == 0", kStockWho);
  if (!units) return std::unexpected(units.error());
  auto brands =
      loadLocalRecords<InventoryBrandModel>(db_, "SELECT * FROM inventory_brands WHERE deleted == 0 ", kStockWho);
  if (!brands) return std::unexpected(brands.error());
  // Purchases and inventory lists are read without the deleted filter that items, units and brands
  // have.
  auto purchases = loadLocalRecords<InventoryModel>(db_, "SELECT * FROM inventory ", kStockWho);
  if (!purchases) return std::unexpected(purchases.error());
  auto lists = loadLocalRecords<InventoryListModel>(db_, "SELECT * FROM inventory_list ", kStockWho);
  if (!lists) return std::unexpected(lists.error());
  // From here nothing can return early, and the single signal comes after all five lists are new.
  inventoryItems_ = std::move(*items);
  inventoryUnits_ = std::move(*units);
  inventoryBrands_ = std::move(*brands);
  inventories_ = std::move(*purchases);
  inventoryLists_ = std::move(*lists);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getCrmConfig() {
  auto list = loadLocalRecords<CrmConfigModel>(db_, "SELECT * FROM crm_config ", kStockWho);
  if (!list) return std::unexpected(list.error());
  // An empty table keeps the configuration held (the service creates it).
  if (!list->empty()) crmConfig_ = list->front();
  // Emitted after every successful read, even when the table was empty and the configuration did
  // not change.
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getCrmWallets() {
  auto list = loadLocalRecords<CrmWalletModel>(db_, "SELECT * FROM crm_wallet ", kStockWho);
  if (!list) return std::unexpected(list.error());
  crmWallets_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getSmses() {
  auto list = loadLocalRecords<SmsModel>(db_, "SELECT * FROM smses ", kStockWho);
  if (!list) return std::unexpected(list.error());
  smses_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getInfoAreas() {
  auto list = loadLocalRecords<InfoAreaModel>(db_, "SELECT * FROM info_areas ", kStockWho);
  if (!list) return std::unexpected(list.error());
  infoAreas_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getTickets() {
  auto tickets = loadLocalRecords<TicketModel>(db_, "SELECT * FROM tickets ", kStockWho);
  if (!tickets) return std::unexpected(tickets.error());
  auto replies = loadLocalRecords<TicketReplyModel>(db_, "SELECT * FROM ticket_replies ", kStockWho);
  if (!replies) return std::unexpected(replies.error());
  // Tickets and replies are replaced together, only after both reads succeeded, so replies are not
  // paired with tickets from an earlier load.
  tickets_ = std::move(*tickets);
  ticketReplies_ = std::move(*replies);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantController::getAttachment() {
  auto list = loadLocalRecords<AttachmentModel>(db_, "SELECT * FROM attachments ", kStockWho);
  if (!list) return std::unexpected(list.error());
  attachments_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

// Kind chooses whose name is returned: the item's own, or that of the brand or unit it points to.
// For an item 4 with brand_id 9, kind "brand" looks up item 4 and then returns the name of brand
// 9. An unknown item, another kind or a missing name gives an empty string.
std::string RestaurantController::inventoryName(std::int64_t itemId, std::string_view kind) const {
  const InventoryItemModel* item = findById(inventoryItems_, itemId);
  if (!item) return "";
  if (kind == "item") return item->name.value_or("");
  if (kind == "brand") {
    // Deleted brands are not in inventoryBrands_, so an item that still points to one gets an
    // empty name; units behave the same.
    const InventoryBrandModel* brand = findById(inventoryBrands_, item->brand_id);
    return brand ? brand->name.value_or("") : "";
  }
  if (kind == "unit") {
    const InventoryUnitModel* unit = findById(inventoryUnits_, item->unit_id);
    return unit ? unit->name.value_or("") : "";
  }
  return "";
}

std::int64_t RestaurantController::getLastItemPrice(std::int64_t itemId) const {
  // The newest purchase by date, then by id; an undated purchase counts as oldest.
  const InventoryModel* newest = nullptr;
  // Pairs compare by their first part and then by the second, so the id matters only between equal
  // times. The minimum values rank a missing date or id below any real one.
  auto key = [](const InventoryModel& p) {
    const qint64 ms = p.date ? p.date->toDateTime().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    return std::pair{ms, p.id.value_or(std::numeric_limits<std::int64_t>::min())};
  };
  for (const auto& p : inventories_) {
    if (p.item_id != itemId) continue;
    // Purchases on day 1 with id 5, day 2 with id 3 and day 2 with id 4 leave id 4 as the newest.
    // On a full tie the later row in the list wins.
    if (!newest || key(p) >= key(*newest)) newest = &p;
  }
  // Zero stands both for an item with no purchase and for a newest purchase without a price; older
  // purchases are not consulted.
  return newest ? newest->unit_price.value_or(0) : 0;
}

// Selecting an item also selects its brand and unit, looked up in the lists getInventory() filled.
void RestaurantController::setItem(const Json& item) {
  selectedItem_ = item;
  const InventoryBrandModel* brand = findById(inventoryBrands_, wholeAt(item, "brand_id"));
  const InventoryUnitModel* unit = findById(inventoryUnits_, wholeAt(item, "unit_id"));
  // An empty object replaces the previous choice when nothing is found, so the last item's brand
  // does not linger.
  selectedBrand_ = brand ? brand->toJson() : Json::object();
  selectedUnit_ = unit ? unit->toJson() : Json::object();
  Q_EMIT changed();
}

// Changes only the brand selection; selectedItem_ keeps its own brand_id, and the next setItem()
// overwrites this choice.
void RestaurantController::setBrand(const Json& brand) {
  selectedBrand_ = brand;
  Q_EMIT changed();
}

void RestaurantController::setunit(const Json& unit) {
  selectedUnit_ = unit;
  Q_EMIT changed();
}

// A missing id and an unknown id both clear the selection, unlike setBank(), which ignores an
// unknown id.
void RestaurantController::setWallet(std::optional<std::int64_t> walletId) {
  const CrmWalletModel* wallet = findById(crmWallets_, walletId);
  // The wallet is copied because getCrmWallets() replaces the vector the pointer leads into.
  selectedWallet_ = wallet ? std::optional<CrmWalletModel>(*wallet) : std::nullopt;
  Q_EMIT changed();
}

void RestaurantController::updateCrmConfig(const Json& b, Callback d) { repo_.updateCrmConfig(b, this, std::move(d)); }
void RestaurantController::addInventory(const Json& b, Callback d) { repo_.addInventory(b, this, std::move(d)); }
void RestaurantController::updateInventoryCycles(const Json& b, Callback d) {
  repo_.updateInventoryCycles(b, this, std::move(d));
}
void RestaurantController::addItem(const Json& b, Callback d) { repo_.addItem(b, this, std::move(d)); }
void RestaurantController::deleteItem(const Json& b, Callback d) { repo_.deleteItem(b, this, std::move(d)); }
void RestaurantController::addBrand(const Json& b, Callback d) { repo_.addBrand(b, this, std::move(d)); }
void RestaurantController::editBrand(const Json& b, Callback d) { repo_.editBrand(b, this, std::move(d)); }
void RestaurantController::deleteBrand(const Json& b, Callback d) { repo_.deleteBrand(b, this, std::move(d)); }
void RestaurantController::addUnit(const Json& b, Callback d) { repo_.addUnit(b, this, std::move(d)); }
void RestaurantController::editUnit(const Json& b, Callback d) { repo_.editUnit(b, this, std::move(d)); }
void RestaurantController::deleteUnit(const Json& b, Callback d) { repo_.deleteUnit(b, this, std::move(d)); }
void RestaurantController::deleteList(const Json& b, Callback d) { repo_.deleteList(b, this, std::move(d)); }

void RestaurantController::updateList(const Json& body, Callback done) {
  // The callback is moved into the lambda so that it lives until the reply arrives. It runs for
  // success and failure alike, after the failure has been shown, and may be empty.
  repo_.updateList(body, this, [done = std::move(done)](const ApiResponse& response) {
    if (!response.isOk()) showFailure(response);
    if (done) done(response);
  });
}

void RestaurantController::createTicket(const Json& body, Callback done) {
  repo_.createTicket(body, this, [done = std::move(done)](const ApiResponse& response) {
    if (response.isOk()) {
      // The route is replaced before the caller's callback runs, so that callback should not count
      // on the ticket form still being the current route.
      uiHost().replaceRoute(QStringLiteral("/tickets?type=0"));
    } else {
      showFailure(response);
    }
    if (done) done(response);
  });
}

// Takes form fields and file paths instead of a JSON body, and a successful reply leaves the route
// as it is.
void RestaurantController::createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths,
                                             Callback done) {
  repo_.createTicketReply(fields, filePaths, this, [done = std::move(done)](const ApiResponse& response) {
    if (!response.isOk()) showFailure(response);
    if (done) done(response);
  });
}

}  // namespace mezalo
