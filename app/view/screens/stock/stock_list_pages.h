#pragma once

#include <vector>

#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_unit_model.h"
#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

class RestaurantStock;

// "/inventory_items" (the page InventoryItems): every stock item with its
// name, its brand's and its unit's names (empty for a brand or unit no
// longer held); add and edit open the item editor in a dialog, deleting
// asks first and closes the pop-up at once.
class InventoryItems : public ManagementListPage {
  Q_OBJECT
public:
  InventoryItems(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<InventoryItemModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  void editItem(const InventoryItemModel& item);

  RestaurantStock& restaurant_;
};

// "/inventoryBrands" (InventoryBrands) and "/inventoryUnits" (InventoryUnits):
// one column "نام" and the actions; add and edit open the brand or unit
// editor in a dialog (mode 0, or mode 1 with the record's map).
class InventoryBrands : public ManagementListPage {
  Q_OBJECT
public:
  InventoryBrands(const Services& services, QWidget* parent = nullptr);
  std::vector<DurvanTableColumn<InventoryBrandModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  RestaurantStock& restaurant_;
};

class InventoryUnits : public ManagementListPage {
  Q_OBJECT
public:
  InventoryUnits(const Services& services, QWidget* parent = nullptr);
  std::vector<DurvanTableColumn<InventoryUnitModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  RestaurantStock& restaurant_;
};

// Registers the pages of this folder: the stock lists, the stock levels and
// the stock purchase.
void registerStockPages(const Services& services);

}  // namespace mezalo
