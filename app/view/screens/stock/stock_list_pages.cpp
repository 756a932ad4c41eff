/*
 * Three list pages, for stock items, brands and units, and the registration of the stock screens
 * with the page factory. Each page reads one list from the shared RestaurantStock and rebuilds its
 * table from a fresh copy when the stock signals a change. Add and edit open dialogs that work on
 * the same stock, so their results come back through that signal and not through a return value.
 * Deletions of the three kinds go through one helper, which differs only in the member function,
 * form id and table name it is given.
 */
#include "view/screens/stock/stock_list_pages.h"

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/stock/stock_editors.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/stock/inventory_addition.h"
#include "view/screens/stock/stock_dialogs.h"
#include "view/screens/stock/stock_levels_page.h"

namespace mezalo {

namespace {

// A record without a name is shown as an empty text.
QString stockNameOf(const std::optional<std::string>& name) {
  return QString::fromStdString(name.value_or(std::string()));
}

// Copies the list into shared ownership, so a table keeps valid rows even when the controller
// replaces its own list in the meantime. Each rebuild pays for one copy.
template <class T>
std::shared_ptr<const std::vector<T>> sharedStock(const std::vector<T>& list) {
  return std::make_shared<const std::vector<T>>(list);
}

using StockDelete = void (RestaurantStock::*)(const Json&, RestaurantStock::Callback);

// A stock row's deletion, of the list `form` in `table`.
void deleteStockRow(ManagementListPage& page, RestaurantStock& restaurant, StockDelete remove, FormId form,
                    const char* table, const QString& list, std::optional<std::int64_t> id) {
  // `remove` is a pointer to a RestaurantStock member, which lets one helper delete items, brands
  // and units. The callbacks capture the stock, the member and the id but not the page, so they do
  // not need it to live on. The same id goes into the request body and the sent record: id 7 gives
  // 7 in both, and a missing id gives 0 in both.
  page.confirmDeletion(
      form,
      [&restaurant, remove, id](FormEditor::ReplyHandler done) {
        (restaurant.*remove)(stockDeletionBody(Json(id.value_or(0))), std::move(done));
      },
      SentRecord::deleted(restaurant.database(), {table, {{"id", id.value_or(0)}}, list}),
      [](const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByList); });
}

// The name is looked up in the stock by the item's id; `kind` is "brand" or "unit" and picks which
// of the two comes back.
QString stockItemName(const RestaurantStock& r, const InventoryItemModel& item, std::string_view kind) {
  return QString::fromStdString(r.inventoryName(item.id.value_or(0), kind));
}

}  // namespace

// ---- Stock items ------------------------------------------------------------

InventoryItems::InventoryItems(const Services& services, QWidget* parent)
    : ManagementListPage(
          services, {QStringLiteral("inventoryItems"), PageId::InventoryItems, 0, RoundAdd::BelowDesktopLike}, parent),
      restaurant_(services.restaurant().stock()) {
  // Later changes of the stock ask for a rebuild; the first fill is made here directly.
  connect(&restaurant_, &RestaurantStock::changed, this, &InventoryItems::requestRebuild);
  rebuild();
}

void InventoryItems::build() {
  setHeader(QStringLiteral("لیست تمام کالا ها"), QStringLiteral("افزودن کالای جدید"));
  // Rows and columns are made anew on each build, so no cell is left over from an earlier list.
  showRows<InventoryItemModel>(tableRowsOf(sharedStock(restaurant_.inventoryItems())), tableColumns());
}

void InventoryItems::add() { InventoryItemAdd::openDialog(this, restaurant_, 0, EditorOpenedFrom::List); }

void InventoryItems::editItem(const InventoryItemModel& item) {
  // The order matters. The brand and unit selections are emptied first, so that none is left from
  // an item edited before, then the item is selected. The dialog comes last, because its card
  // fills the name and the pickers from its editor while it is being built.
  restaurant_.setBrand(Json::object());
  restaurant_.setunit(Json::object());
  restaurant_.setItem(item.toJson());
  InventoryItemAdd::openDialog(this, restaurant_, item.id.value_or(0), EditorOpenedFrom::List);
}

std::vector<DurvanTableColumn<InventoryItemModel>> InventoryItems::tableColumns() {
  using V = ColumnValue<InventoryItemModel>;
  using M = InventoryItemModel;
  // Guards the button handlers: the pointer turns null with the page, and a click arriving later
  // is ignored.
  QPointer<InventoryItems> self(this);
  // A pointer copied into each lambda, so the name lookups reach the stock without going through
  // the page.
  RestaurantStock* r = &restaurant_;
  std::vector<DurvanTableColumn<M>> c;
  // Value and cell are made by the same function, so what the column works with is what the user
  // sees.
  c.push_back({QStringLiteral("نام"), V::text([](const M& i) { return stockNameOf(i.name); }),
               [](const M& i) { return textCell(stockNameOf(i.name), 2); }, ColumnWeight::key,
               ColumnFit::whoOrWhatColumn()});
  // Where the list is narrow it gives up the unit, then the brand: they
  // stand under the row's columns.
  c.push_back({QStringLiteral("نام برند"), V::text([r](const M& i) { return stockItemName(*r, i, "brand"); }),
               [r](const M& i) { return textCell(stockItemName(*r, i, "brand"), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(2, "the maker, read once the item is found")});
  c.push_back({QStringLiteral("نام واحد"), V::text([r](const M& i) { return stockItemName(*r, i, "unit"); }),
               [r](const M& i) { return textCell(stockItemName(*r, i, "unit"), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "the unit it is counted in, read once the item is found")});
  // Edit copies the whole item because the dialog needs its fields; delete copies only the id.
  // Neither keeps the reference, which need not last until the click.
  c.push_back({actionsTitle(), {}, [self](const M& i) {
                 return actionsCell(
                     [self, i] {
                       if (self) self->editItem(i);
                     },
                     [self, id = i.id] {
                       // Returns early because the page is dereferenced below.
                       if (!self) return;
                       deleteStockRow(*self, self->restaurant_, &RestaurantStock::deleteItem, FormId::DeleteStockItem,
                                      "inventory_items", QStringLiteral("فهرست کالاها"), id);
                     });
               }});
  return c;
}

// ---- Brands -----------------------------------------------------------------

InventoryBrands::InventoryBrands(const Services& services, QWidget* parent)
    : ManagementListPage(services,
                         {QStringLiteral("inventoryBrands"), PageId::InventoryBrands, 0, RoundAdd::BelowDesktopLike},
                         parent),
      restaurant_(services.restaurant().stock()) {
  connect(&restaurant_, &RestaurantStock::changed, this, &InventoryBrands::requestRebuild);
  rebuild();
}

void InventoryBrands::build() {
  setHeader(QStringLiteral("لیست تمام برندها"), QStringLiteral("افزودن برند جدید"));
  // Copied from the live list, so a brand added or removed later shows up with the next rebuild.
  showRows<InventoryBrandModel>(tableRowsOf(sharedStock(restaurant_.inventoryBrands())), tableColumns());
}

void InventoryBrands::add() {
  StockNameAdd::openDialog(this, restaurant_, StockNameEditor::Kind::Brand, Json::object(), EditorOpenedFrom::List);
}

std::vector<DurvanTableColumn<InventoryBrandModel>> InventoryBrands::tableColumns() {
  using M = InventoryBrandModel;
  QPointer<InventoryBrands> self(this);
  std::vector<DurvanTableColumn<M>> c;
  c.push_back({QStringLiteral("نام"), ColumnValue<M>::text([](const M& b) { return stockNameOf(b.name); }),
               [](const M& b) { return textCell(stockNameOf(b.name), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  // The brand's Json is made when the cell is built, so the dialog opens with the record as it
  // stood in the table. After a change of the stock the rebuilt cells carry the new one.
  c.push_back({actionsTitle(), {}, [self](const M& b) {
                 return actionsCell(
                     [self, map = b.toJson()] {
                       if (self)
                         StockNameAdd::openDialog(self, self->restaurant_, StockNameEditor::Kind::Brand, map,
                                                  EditorOpenedFrom::List);
                     },
                     [self, id = b.id] {
                       // The helper takes the page by reference, so a null pointer has to be
                       // caught first.
                       if (!self) return;
                       deleteStockRow(*self, self->restaurant_, &RestaurantStock::deleteBrand, FormId::DeleteStockBrand,
                                      "inventory_brands", QStringLiteral("فهرست برندها"), id);
                     });
               }});
  return c;
}

// ---- Units ------------------------------------------------------------------

InventoryUnits::InventoryUnits(const Services& services, QWidget* parent)
    : ManagementListPage(
          services, {QStringLiteral("inventoryUnits"), PageId::InventoryUnits, 0, RoundAdd::BelowDesktopLike}, parent),
      restaurant_(services.restaurant().stock()) {
  // Same pattern as the two pages above: follow the stock, then fill once.
  connect(&restaurant_, &RestaurantStock::changed, this, &InventoryUnits::requestRebuild);
  rebuild();
}

void InventoryUnits::build() {
  setHeader(QStringLiteral("لیست تمام واحد ها"), QStringLiteral("افزودن واحد جدید"));
  showRows<InventoryUnitModel>(tableRowsOf(sharedStock(restaurant_.inventoryUnits())), tableColumns());
}

void InventoryUnits::add() {
  StockNameAdd::openDialog(this, restaurant_, StockNameEditor::Kind::Unit, Json::object(), EditorOpenedFrom::List);
}

// Only the name and the actions are shown; the symbol that the unit's editor asks for has no
// column here.
std::vector<DurvanTableColumn<InventoryUnitModel>> InventoryUnits::tableColumns() {
  using M = InventoryUnitModel;
  QPointer<InventoryUnits> self(this);
  std::vector<DurvanTableColumn<M>> c;
  c.push_back({QStringLiteral("نام"), ColumnValue<M>::text([](const M& u) { return stockNameOf(u.name); }),
               [](const M& u) { return textCell(stockNameOf(u.name), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  c.push_back({actionsTitle(), {}, [self](const M& u) {
                 return actionsCell(
                     [self, map = u.toJson()] {
                       // A dialog needs a living page as its parent, hence the check before
                       // opening it.
                       if (self)
                         StockNameAdd::openDialog(self, self->restaurant_, StockNameEditor::Kind::Unit, map,
                                                  EditorOpenedFrom::List);
                     },
                     [self, id = u.id] {
                       if (!self) return;
                       deleteStockRow(*self, self->restaurant_, &RestaurantStock::deleteUnit, FormId::DeleteStockUnit,
                                      "inventory_units", QStringLiteral("فهرست واحدها"), id);
                     });
               }});
  return c;
}

// Each creator captures its own copy of `services`, because it is called later, when a route opens
// the page, and the argument may be gone by then. The parsed route is ignored: none of these pages
// takes a parameter from it. The new page is handed to `parent`.
void registerStockPages(const Services& services) {
  PageFactory::registerPage(PageId::InventoryItems, [services](const ParsedRoute&, QWidget* parent) {
    return new InventoryItems(services, parent);
  });
  PageFactory::registerPage(PageId::InventoryBrands, [services](const ParsedRoute&, QWidget* parent) {
    return new InventoryBrands(services, parent);
  });
  PageFactory::registerPage(PageId::InventoryUnits, [services](const ParsedRoute&, QWidget* parent) {
    return new InventoryUnits(services, parent);
  });
  PageFactory::registerPage(PageId::InventoryList, [services](const ParsedRoute&, QWidget* parent) {
    return new InventoryList(services, parent);
  });
  PageFactory::registerPage(PageId::InventoryAddition, [services](const ParsedRoute&, QWidget* parent) {
    return new InventoryAddition(services, parent);
  });
}

}  // namespace mezalo
