#pragma once

// The stock part of RestaurantController: the stock items, units and brands,
// the current stock of each item, and the item, brand and unit chosen in a
// stock form. The stock purchases grow with the history: they are not held
// but read through SQL (the newest price of an item, a period's purchases).
// changed() is the one signal of stock.

#include <QDate>
#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_client.h"
#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_list_model.h"
#include "records/stock/inventory_model.h"
#include "records/stock/inventory_unit_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RestaurantRepo;

class RestaurantStock : public QObject {
  Q_OBJECT
public:
  // The database its lists are read from (what a form looks in after a lost reply).
  DatabaseHelper& database() const { return db_; }
  using Callback = ApiClient::Callback;

  RestaurantStock(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);

  // Items, units and brands (not deleted) and the current stock of each item.
  DbResult<void> getInventory();

  // kind "item", "brand" or "unit"; "" when missing.
  std::string inventoryName(std::int64_t itemId, std::string_view kind) const;
  // The unit price of the newest purchase of the item (by date, then id; an
  // undated purchase counts as oldest); 0 when none.
  Money getLastItemPrice(std::int64_t itemId) const;
  // The purchases that may lie on the local days `first` to `last` (a margin
  // of days each side: the caller checks each purchase's day), ascending id.
  DbResult<std::vector<InventoryModel>> purchasesAround(QDate first, QDate last) const;

  void setItem(const Json& item);
  void setBrand(const Json& brand);
  void setunit(const Json& unit);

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
  // Posts a stock count and shows nothing: the count form shows the reply.
  void postCount(const Json& body, Callback done);
  void deleteList(const Json& body, Callback done);

  const std::vector<InventoryItemModel>& inventoryItems() const { return inventoryItems_; }
  const std::vector<InventoryUnitModel>& inventoryUnits() const { return inventoryUnits_; }
  const std::vector<InventoryBrandModel>& inventoryBrands() const { return inventoryBrands_; }
  const std::vector<InventoryListModel>& inventoryLists() const { return inventoryLists_; }
  const Json& selectedItem() const { return selectedItem_; }
  const Json& selectedBrand() const { return selectedBrand_; }
  const Json& selectedUnit() const { return selectedUnit_; }

Q_SIGNALS:
  // The stock lists or a stock selection changed.
  void changed();

private:
  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  std::vector<InventoryItemModel> inventoryItems_;
  std::vector<InventoryUnitModel> inventoryUnits_;
  std::vector<InventoryBrandModel> inventoryBrands_;
  std::vector<InventoryListModel> inventoryLists_;
  Json selectedItem_ = Json::object();
  Json selectedBrand_ = Json::object();
  Json selectedUnit_ = Json::object();
};

}  // namespace mezalo
