// The stock items, brands and units lists and their editors driven as a
// user drives them (typing, clicks, picks) against the stand-in service,
// which stores the rows and brings them back on the live channel.
#include <QTest>

#include "app/screens/menu/menu_lists_fixture.h"
#include "fake_service/restaurant_routes.h"
#include "view/base/controls/search_dropdown.h"
#include "view/screens/stock/stock_dialogs.h"
#include "view/screens/stock/stock_list_pages.h"

namespace product_view_test {
namespace {

using mezalo::InventoryBrands;
using mezalo::InventoryItemAdd;
using mezalo::InventoryItems;
using mezalo::InventoryUnits;
using mezalo::StockNameAdd;

QString stockPath(const char* tail) { return QStringLiteral("/api/v1/vendor/inventory/") + QLatin1String(tail); }

class StockListsView : public MenuListsFixture {
protected:
  void SetUp() override {
    MenuListsFixture::SetUp();
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service, &data);
    // The service holds the fixture's brands, units and items too.
    for (const char* table : {"inventory_brands", "inventory_units", "inventory_items"}) {
      const auto rows = db().query(std::string("SELECT * FROM ") + table);
      ASSERT_TRUE(rows.has_value());
      for (const Json& row : *rows) data.putRow(table, row);
    }
  }

  mezalo::RestaurantStock& restaurant() { return mezalo::find<mezalo::RestaurantController>().stock(); }
  void reloadStock() { ASSERT_TRUE(restaurant().getInventory().has_value()); }

  template <class Card>
  std::optional<bool> pressSend(Card* card) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&card->editor(), &std::remove_reference_t<decltype(card->editor())>::sendFinished, &context,
                     [&](bool ok) { accepted = ok; });
    click(card->sendButton());
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    settle();
    return accepted;
  }
  std::string lastBody(const char* tail) {
    const auto sent = service.requestsTo(stockPath(tail));
    return sent.isEmpty() ? std::string() : sent.last().body.toStdString();
  }
  // Types into a picker's field and picks the first line offered.
  void typeAndPick(mezalo::SearchDropdown* picker, const QString& text) {
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setFocus();
    picker->lineEdit()->selectAll();
    typeKeys(picker->lineEdit(), text);
    settle();
    picker->pick(0);
    clock.advance(mezalo::SearchDropdown::kPickMs + 10);
    settle();
  }
  // The list page opened anew after an accepted save: the dialog closes and
  // the route is replaced in separate turns of the event loop, so wait for a
  // page other than `before`.
  template <class Page>
  Page* listOpenedAnew(const QWidget* before) {
    Page* page = nullptr;
    EXPECT_TRUE(testing_support::waitUntil([&] {
      page = nav->currentPage() != before ? qobject_cast<Page*>(nav->currentPage()) : nullptr;
      return page != nullptr && window->findChild<StockNameAdd*>() == nullptr;
    }));
    return page;
  }
  void deleteRow(mezalo::ManagementListPage* page, const QString& name, int column) {
    click(inRow<mezalo::CustomHoverButton>(rowNamed(page, name, column), "listDelete"));
    mezalo::PopUp* ask = shownPopUp();
    ASSERT_NE(ask, nullptr);
    click(ask->yesButton());
    // The pop-up closes at once, without waiting for the reply.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); }));
  }
};

TEST_F(StockListsView, BrandsAreAddedChangedAndDeletedThroughTheirDialog) {
  auto* page = openPage<InventoryBrands>(QStringLiteral("/inventoryBrands"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست تمام برندها"));
  EXPECT_EQ(columnTexts(page, 0), (QStringList{QStringLiteral("گلستان"), QStringLiteral("کاله")}));

  click(page->addButton());
  auto* card = dialog<StockNameAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral(" افزودن برند جدید"));
  EXPECT_EQ(card->symbolField(), nullptr);
  type(card->nameField(), QStringLiteral("دلپذیر"));
  ASSERT_EQ(pressSend(card), true);
  EXPECT_EQ(lastBody("store_brand"), R"({"name":"دلپذیر"})");
  // Ends on the list, opened anew; the row arrives with the live update.
  page = listOpenedAnew<InventoryBrands>(page);
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(testing_support::waitUntil([&] {
    settle(10);
    return rowNamed(page, QStringLiteral("دلپذیر"), 0) != nullptr;
  }));

  // A refused change keeps the dialog with the typed name.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("کاله"), 0), "listEdit"));
  card = dialog<StockNameAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("بروزرسانی برند "));
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("کاله"));
  type(card->nameField(), QStringLiteral("گلستان"));
  service.script("POST", stockPath("update_brand"),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام تکراری است"}]})"));
  ASSERT_EQ(pressSend(card), false);
  EXPECT_EQ(lastBody("update_brand"), R"({"id":"2","name":"گلستان"})");
  EXPECT_EQ(window->findChild<StockNameAdd*>(), card);
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("گلستان"));
  EXPECT_FALSE(card->sendButton()->isLoading());
  drainStrips();
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_EQ(strips.last().text, QStringLiteral("نام تکراری است"));
  EXPECT_TRUE(strips.last().error);
  // Two quick presses post once.
  type(card->nameField(), QStringLiteral("کاله ۲"));
  const int before = int(service.requestsTo(stockPath("update_brand")).size());
  // Both presses before any event runs: the reply to the first may close
  // the dialog while events run.
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  page = listOpenedAnew<InventoryBrands>(page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(service.requestsTo(stockPath("update_brand")).size(), before + 1);

  deleteRow(page, QStringLiteral("گلستان"), 0);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !lastBody("delete_brand").empty(); }));
  EXPECT_EQ(lastBody("delete_brand"), R"({"id":"1"})");
}

TEST_F(StockListsView, UnitsNeedASymbolAndEndOnTheirList) {
  insertRow("inventory_units", Json{{"id", 7}, {"name", "عدد"}, {"symbol", nullptr}, {"deleted", 0}});
  reloadStock();
  auto* page = openPage<InventoryUnits>(QStringLiteral("/inventoryUnits"), 500);
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  auto* card = dialog<StockNameAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral(" افزودن مقیاس جدید"));
  type(card->nameField(), QStringLiteral("گرم"));
  type(card->symbolField(), QStringLiteral("  "));
  ASSERT_EQ(pressSend(card), false);
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(service.requestsTo(stockPath("store_unit")).isEmpty());
  type(card->symbolField(), QStringLiteral("g"));
  ASSERT_EQ(pressSend(card), true);
  EXPECT_EQ(lastBody("store_unit"), R"({"name":"گرم","symbol":"g"})");

  // A unit without a symbol opens with an empty one and waits for it.
  page = listOpenedAnew<InventoryUnits>(page);
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("عدد"), 0), "listEdit"));
  card = dialog<StockNameAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->symbolField()->text().isEmpty());
  ASSERT_EQ(pressSend(card), false);
  // A refused change stays open with its values.
  type(card->symbolField(), QStringLiteral("#"));
  service.script("POST", stockPath("update_unit"),
                 fake::Reply::json(422, R"({"errors":[{"code":"symbol","message":"نماد تکراری است"}]})"));
  ASSERT_EQ(pressSend(card), false);
  EXPECT_EQ(lastBody("update_unit"), R"({"id":"7","name":"عدد","symbol":"#"})");
  EXPECT_EQ(card->symbolField()->text(), QStringLiteral("#"));
  ASSERT_EQ(pressSend(card), true);
  page = listOpenedAnew<InventoryUnits>(page);
  ASSERT_NE(page, nullptr);
  deleteRow(page, QStringLiteral("لیتر"), 0);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !lastBody("delete_unit").empty(); }));
  EXPECT_EQ(lastBody("delete_unit"), R"({"id":"2"})");
}

TEST_F(StockListsView, TheItemsListShowsNamesThroughBrandAndUnit) {
  stockItem(44, "کره", 9, 2);  // brand 9 was deleted
  reloadStock();
  auto* page = openPage<InventoryItems>(QStringLiteral("/inventory_items"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(columnTexts(page, 2), (QStringList{QStringLiteral("کیلوگرم"), QStringLiteral("کیلوگرم"),
                                               QStringLiteral("لیتر"), QStringLiteral("لیتر")}));
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(rowNamed(page, QStringLiteral("کره"), 0)->cell(1))->text(), QString());

  // Sorting by the unit's name orders by that name, not by the unit's id.
  insertRow("inventory_units", Json{{"id", 3}, {"name", "بسته"}, {"symbol", "p"}, {"deleted", 0}});
  stockItem(45, "چای", 1, 3);
  reloadStock();
  settle();
  page->table()->tapSort(2);
  settle();
  EXPECT_EQ(columnTexts(page, 0).first(), QStringLiteral("چای"));
  EXPECT_EQ(columnTexts(page, 2).first(), QStringLiteral("بسته"));
  // Part of a unit's name keeps the matching items.
  page->table()->searchTextChanged(2, QStringLiteral("لیت"));
  settle();
  EXPECT_EQ(columnTexts(page, 0), (QStringList{QStringLiteral("شیر"), QStringLiteral("کره")}));
  page->table()->searchTextChanged(2, QString());
  settle();

  deleteRow(page, QStringLiteral("آرد"), 0);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !lastBody("delete_item").empty(); }));
  EXPECT_EQ(lastBody("delete_item"), R"({"id":"41"})");
}

TEST_F(StockListsView, EditingAnItemKeepsTypedNamesAndSelectionsInStep) {
  stockItem(44, "کره", 9, 1);  // brand 9 was deleted
  reloadStock();
  auto* page = openPage<InventoryItems>(QStringLiteral("/inventory_items"));
  ASSERT_NE(page, nullptr);

  // No brand: "0" unless one is picked; a typed name survives a unit pick.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("کره"), 0), "listEdit"));
  auto* card = dialog<InventoryItemAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("به روزرسانی کالا"));
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("کره"));
  EXPECT_TRUE(card->brandPicker()->text().isEmpty());
  EXPECT_EQ(card->unitPicker()->text(), QStringLiteral("کیلوگرم"));
  type(card->nameField(), QStringLiteral("کره محلی"));
  typeAndPick(card->unitPicker(), QStringLiteral("لیت"));
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("کره محلی"));
  EXPECT_EQ(card->unitPicker()->text(), QStringLiteral("لیتر"));
  // A refusal keeps the editor and what was typed.
  service.script("POST", stockPath("store_item"),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"کالا تکراری است"}]})"));
  ASSERT_EQ(pressSend(card), false);
  EXPECT_EQ(lastBody("store_item"), R"({"id":"44","name":"کره محلی","brand_id":"0","unit_id":"2"})");
  EXPECT_EQ(window->findChild<InventoryItemAdd*>(), card);
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("کره محلی"));
  ASSERT_EQ(pressSend(card), true);
  ASSERT_TRUE(testing_support::waitUntil([&] { return window->findChild<InventoryItemAdd*>() == nullptr; }));
  EXPECT_EQ(places().inventoryItemsPage, 0);

  // After editing an item with unit "کیلوگرم", a new item with only a name
  // is refused for its unit; typing a unit without picking selects nothing.
  page = qobject_cast<InventoryItems*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("آرد"), 0), "listEdit"));
  ASSERT_NE(dialog<InventoryItemAdd>(), nullptr);
  window->findChild<QDialog*>(QStringLiteral("inventoryItemAddDialog"))->reject();
  ASSERT_TRUE(testing_support::waitUntil([&] { return window->findChild<InventoryItemAdd*>() == nullptr; }));
  click(page->addButton());
  card = dialog<InventoryItemAdd>();
  ASSERT_NE(card, nullptr);
  type(card->nameField(), QStringLiteral("نمک"));
  ASSERT_EQ(pressSend(card), false);
  drainStrips();
  EXPECT_EQ(strips.last().text, QStringLiteral("مقیاس نمیتواند خالی باشد"));
  EXPECT_TRUE(strips.last().error);
  typeAndPick(card->unitPicker(), QStringLiteral("کیلو"));
  EXPECT_FALSE(restaurant().selectedUnit().empty());
  card->unitPicker()->lineEdit()->setFocus();
  card->unitPicker()->lineEdit()->selectAll();
  typeKeys(card->unitPicker()->lineEdit(), QStringLiteral("لیتر"));
  EXPECT_TRUE(restaurant().selectedUnit().empty());
  type(card->nameField(), QString());
  ASSERT_EQ(pressSend(card), false);
  drainStrips();
  EXPECT_EQ(strips.last().text, QStringLiteral("نام کالا نمیتواند خالی باشد"));
  EXPECT_TRUE(service.requestsTo(stockPath("store_item")).size() == 2);
}

TEST_F(StockListsView, ABrandAddedFromTheItemEditorClosesOnlyItsOwnDialog) {
  auto* page = openPage<InventoryItems>(QStringLiteral("/inventory_items"));
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  auto* item = dialog<InventoryItemAdd>();
  ASSERT_NE(item, nullptr);
  type(item->nameField(), QStringLiteral("زعفران"));
  click(item->addBrandButton());
  StockNameAdd* brand = nullptr;
  ASSERT_TRUE(testing_support::waitUntil([&] {
    brand = window->findChild<StockNameAdd*>();
    return brand && brand->isVisible();
  }));
  type(brand->nameField(), QStringLiteral("سحرخیز"));
  ASSERT_EQ(pressSend(brand), true);
  ASSERT_TRUE(testing_support::waitUntil([&] { return window->findChild<StockNameAdd*>() == nullptr; }));
  // The item editor stays with its typed name, the list under it.
  EXPECT_EQ(window->findChild<InventoryItemAdd*>(), item);
  EXPECT_EQ(item->nameField()->text(), QStringLiteral("زعفران"));
  EXPECT_EQ(nav->currentPage(), page);

  // The new brand is offered once the live update has brought it.
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(testing_support::waitUntil([&] {
    settle(10);
    for (const auto& b : restaurant().inventoryBrands())
      if (b.name == "سحرخیز") return true;
    return false;
  }));
  typeAndPick(item->brandPicker(), QStringLiteral("سحر"));
  EXPECT_EQ(item->brandPicker()->text(), QStringLiteral("سحرخیز"));
  typeAndPick(item->unitPicker(), QStringLiteral("کیلو"));
  ASSERT_EQ(pressSend(item), true);
  EXPECT_EQ(lastBody("store_item"), R"({"name":"زعفران","brand_id":"3","unit_id":"1"})");
}

TEST_F(StockListsView, TheBrandAndItemListsKeepTheirOwnPages) {
  for (int i = 0; i < 50; ++i)
    insertRow("inventory_brands", Json{{"id", 100 + i}, {"name", "برند " + std::to_string(i)}, {"deleted", 0}});
  reloadStock();
  auto* brands = openPage<InventoryBrands>(QStringLiteral("/inventoryBrands"));
  ASSERT_NE(brands, nullptr);
  brands->table()->goToPage(2);
  settle();
  EXPECT_EQ(places().inventoryBrandsPage, 2);
  auto* items = openPage<InventoryItems>(QStringLiteral("/inventory_items"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->table()->state().page(), 0);
  EXPECT_EQ(places().inventoryItemsPage, 0);
  brands = openPage<InventoryBrands>(QStringLiteral("/inventoryBrands"));
  ASSERT_NE(brands, nullptr);
  EXPECT_EQ(brands->table()->state().page(), 2);
}

}  // namespace
}  // namespace product_view_test
