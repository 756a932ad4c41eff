/*
 * Holds the stock items, units, brands and current stock, while purchases are queried when asked
 * for. getInventory loads the four lists as one set, and names are found by following an item's
 * brand or unit id through them. Choosing an item also chooses its brand and unit, which can then
 * be replaced one at a time. Edits are posted through the repository without touching the held
 * lists, so a new name shows after the next getInventory.
 */
#include "controllers/restaurant/restaurant_stock.h"

#include "api/restaurant_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"
#include "reports/day_texts.h"
#include "storage/local_records.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {
constexpr const char* kStockWho = "RestaurantStock:";

// The pointer leads into the list, so it is good only until getInventory replaces that list; the
// callers here use it at once. An absent id gives null, as it would otherwise equal a record
// without an id.
template <class R>
const R* findById(const std::vector<R>& list, std::optional<std::int64_t> id) {
  if (!id) return nullptr;
  for (const auto& r : list)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

RestaurantStock::RestaurantStock(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db) {}

DbResult<void> RestaurantStock::getInventory() {
  // No member changes until all four reads have succeeded. If the brands fail, the items and units
  // just read are dropped, so the held items keep matching the held brands and units.
  auto items = loadLocalRecords<InventoryItemModel>(db_, "SELECT * FROM inventory_items WHERE deleted == 0", kStockWho);
  if (!items) return std::unexpected(items.error());
  auto units = loadLocalRecords<InventoryUnitModel>(db_, "SELECT * FROM inventory_units WHERE deleted == 0", kStockWho);
  if (!units) return std::unexpected(units.error());
  auto brands =
      loadLocalRecords<InventoryBrandModel>(db_, "SELECT * FROM inventory_brands WHERE deleted == 0 ", kStockWho);
  if (!brands) return std::unexpected(brands.error());
  // One row per item: the current stock does not grow with the history.
  auto lists = loadLocalRecords<InventoryListModel>(db_, "SELECT * FROM inventory_list ", kStockWho);
  if (!lists) return std::unexpected(lists.error());
  inventoryItems_ = std::move(*items);
  inventoryUnits_ = std::move(*units);
  inventoryBrands_ = std::move(*brands);
  inventoryLists_ = std::move(*lists);
  Q_EMIT changed();
  return {};
}

// For "unit" and an item whose unit_id is 3, the result is the name of held unit 3. A missing
// item, an unknown kind, a brand or unit that is not held and an absent name all give "".
std::string RestaurantStock::inventoryName(std::int64_t itemId, std::string_view kind) const {
  const InventoryItemModel* item = findById(inventoryItems_, itemId);
  if (!item) return "";
  if (kind == "item") return item->name.value_or("");
  if (kind == "brand") {
    const InventoryBrandModel* brand = findById(inventoryBrands_, item->brand_id);
    return brand ? brand->name.value_or("") : "";
  }
  if (kind == "unit") {
    const InventoryUnitModel* unit = findById(inventoryUnits_, item->unit_id);
    return unit ? unit->name.value_or("") : "";
  }
  return "";
}

// julianday orders by moment rather than by text. The IS NULL term is 0 for a readable date and 1
// otherwise, so a purchase with an unreadable date counts only when the item has no other. Of two
// purchases at the same moment with ids 4 and 9, 9 wins.
Money RestaurantStock::getLastItemPrice(std::int64_t itemId) const {
  // Through the item's index: its purchases only, the newest by date, then by id.
  auto rows =
      loadLocalRecords<InventoryModel>(db_,
                                       "SELECT * FROM inventory WHERE item_id = ? "
                                       "ORDER BY julianday(date) IS NULL, julianday(date) DESC, id DESC LIMIT 1",
                                       kStockWho, {itemId});
  // A failed read and an item without purchases both return Money(); only the log tells them
  // apart.
  if (!rows) {
    qCWarning(lcVenue).noquote() << kStockWho << "the last purchase cannot be read:" << rows.error().message;
    return Money();
  }
  return rows->empty() ? Money() : rows->front().unit_price.value_or(Money());
}

// The range is half open: a purchase dated exactly low is included and one dated exactly high is
// not, so two ranges that meet at a bound do not share a row.
DbResult<std::vector<InventoryModel>> RestaurantStock::purchasesAround(QDate first, QDate last) const {
  const auto [low, high] = createdAtRange(first, last);
  return loadLocalRecords<InventoryModel>(db_, "SELECT * FROM inventory WHERE date >= ? AND date < ? ORDER BY id",
                                          kStockWho, {low, high});
}

void RestaurantStock::setItem(const Json& item) {
  selectedItem_ = item;
  // Brand and unit come from the held lists, which leave out deleted rows.
  const InventoryBrandModel* brand = findById(inventoryBrands_, wholeAt(item, "brand_id"));
  const InventoryUnitModel* unit = findById(inventoryUnits_, wholeAt(item, "unit_id"));
  // An empty object replaces the former choice when nothing is found, so the last item's brand or
  // unit does not linger beside the new item.
  selectedBrand_ = brand ? brand->toJson() : Json::object();
  selectedUnit_ = unit ? unit->toJson() : Json::object();
  Q_EMIT changed();
}

// Replaces the brand alone; the brand_id inside selectedItem_ stays as it was.
void RestaurantStock::setBrand(const Json& brand) {
  selectedBrand_ = brand;
  Q_EMIT changed();
}

void RestaurantStock::setunit(const Json& unit) {
  selectedUnit_ = unit;
  Q_EMIT changed();
}

void RestaurantStock::addInventory(const Json& b, Callback d) { repo_.addInventory(b, this, std::move(d)); }
void RestaurantStock::updateInventoryCycles(const Json& b, Callback d) {
  repo_.updateInventoryCycles(b, this, std::move(d));
}
void RestaurantStock::addItem(const Json& b, Callback d) { repo_.addItem(b, this, std::move(d)); }
void RestaurantStock::deleteItem(const Json& b, Callback d) { repo_.deleteItem(b, this, std::move(d)); }
void RestaurantStock::addBrand(const Json& b, Callback d) { repo_.addBrand(b, this, std::move(d)); }
void RestaurantStock::editBrand(const Json& b, Callback d) { repo_.editBrand(b, this, std::move(d)); }
void RestaurantStock::deleteBrand(const Json& b, Callback d) { repo_.deleteBrand(b, this, std::move(d)); }
void RestaurantStock::addUnit(const Json& b, Callback d) { repo_.addUnit(b, this, std::move(d)); }
void RestaurantStock::editUnit(const Json& b, Callback d) { repo_.editUnit(b, this, std::move(d)); }
void RestaurantStock::deleteUnit(const Json& b, Callback d) { repo_.deleteUnit(b, this, std::move(d)); }
void RestaurantStock::deleteList(const Json& b, Callback d) { repo_.deleteList(b, this, std::move(d)); }

void RestaurantStock::updateList(const Json& body, Callback done) {
  // done moves into the handler because the reply may come after this method has returned. The
  // failure is shown first, then the caller gets the same reply, and an empty done is allowed.
  repo_.updateList(body, this, [done = std::move(done)](const ApiResponse& response) {
    if (!response.isOk()) RestaurantController::showFailure(response);
    if (done) done(response);
  });
}

// Posts to the same repository call as updateList but shows no failure itself, so the caller has
// to handle one in done.
void RestaurantStock::postCount(const Json& body, Callback done) { repo_.updateList(body, this, std::move(done)); }

}  // namespace mezalo
