// The menu's lists driven as a user drives them against the stand-in
// service: each list's remembered page and offset, deleting and switching
// rows, and what the menu item list shows.
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include "controllers/restaurant/restaurant_controller.h"
#include "menu_lists_fixture.h"
#include "sync/owed_rows.h"
#include "sync/update_types.h"
#include "view/base/controls/custom_enter_key_action.h"
#include "view/base/controls/custom_image.h"

namespace product_view_test {
namespace {

using mezalo::AddOnsScreen;
using mezalo::CategoryScreen;
using mezalo::ProductsList;

// A transfer stored by a live update changes money alone: neither the menu's
// lists nor the product editor are built again. A change of stock (whose
// items the editor's recipes name) still rebuilds the editor.
TEST_F(MenuListsFixture, StoringATransferRebuildsNoMenuList) {
  for (int i = 0; i < 3; ++i) category(101 + i, "دسته " + std::to_string(i), 10 + i);
  reloadMenu();
  // A transfer of 1,500,000 from account 4 to 5: the two entries and both accounts' new balances.
  const auto transfer = [](std::int64_t code, std::int64_t firstEntry) {
    // Each row gets its own update code: transfer(900, 31) gives the accounts 900 and 901 and the
    // entries 902 and 903. The second transfer starts at 910 and the stock change uses 920, so
    // codes keep rising and none repeats.
    const auto account = [&](std::int64_t id, std::int64_t type, double balance, std::int64_t at) {
      return Json{{"id", id},           {"type", type}, {"name", "حساب"},
                  {"balance", balance}, {"deleted", 0}, {"update_code", code + at}};
    };
    // Both entries carry the first one's id as relation_id, which ties the pair together: entries
    // 31 and 32 both hold 31.
    const auto entry = [&](std::int64_t id, std::int64_t type, std::int64_t bank, std::int64_t at) {
      return Json{{"id", id},
                  {"type", type},
                  {"bank_id", bank},
                  {"relation_id", firstEntry},
                  {"amount", 1500000.0},
                  {"deleted", 0},
                  {"update_code", code + at}};
    };
    return Json::array(
        {Json{{"type", "banks"}, {"data", Json::array({account(4, 0, 2500000.0, 0), account(5, 1, 1500000.0, 1)})}},
         Json{{"type", "financial_cycle"},
              {"data", Json::array({entry(firstEntry, 1, 4, 2), entry(firstEntry + 1, 2, 5, 3)})}}});
  };

  auto& restaurant = mezalo::find<mezalo::RestaurantController>();
  auto* categories = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(categories, nullptr);
  ASSERT_FALSE(categories->table()->rowCards().empty());
  // A QPointer turns null when its widget is destroyed, so it shows a rebuild even if a new card
  // looks just the same.
  QPointer<mezalo::TableRowCard> listCard = categories->table()->rowCards().front();
  mezalo::applyLiveUpdates(mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(), transfer(900, 31));
  settle();
  EXPECT_FALSE(listCard.isNull()) << "the category list was built again for a transfer";
  // Guards against an empty success: had the transfer not been stored, an untouched list would say
  // nothing.
  ASSERT_TRUE(restaurant.money().getBankById(4).has_value()) << "the transfer was stored and read";

  mezalo::ProductsScreen* editor = openEditor(0);
  ASSERT_NE(editor, nullptr);
  QPointer<QWidget> content = editor->findChild<QWidget*>(QStringLiteral("productContent"));
  ASSERT_FALSE(content.isNull());
  mezalo::applyLiveUpdates(mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(), transfer(910, 33));
  settle();
  EXPECT_FALSE(content.isNull()) << "the product editor was built again for a transfer";
  // The counter-check: the same pointer that outlived the transfer must turn null here, which
  // shows that the test can detect a rebuild of the editor.
  mezalo::applyLiveUpdates(
      mezalo::DatabaseHelper::instance(), mezalo::find<mezalo::OwedRows>(),
      Json::array({Json{
          {"type", "inventory_items"},
          {"data",
           Json::array({Json{{"id", 9}, {"name", "پنیر"}, {"unit_id", 1}, {"deleted", 0}, {"update_code", 920}}})}}}));
  settle();
  EXPECT_TRUE(content.isNull()) << "a stock change reaches the editor";
}

TEST_F(MenuListsFixture, EachListReopensOnItsOwnPageAndOffset) {
  // Enough rows for a page 3 that scrolls further than 150 pixels, while the 45 add-ons below end
  // at page 2.
  for (int i = 0; i < 70; ++i) category(101 + i, "دسته " + std::to_string(i), 10 + i);
  for (int i = 0; i < 45; ++i) addOn(201 + i, "افزونه " + std::to_string(i), 1000 + i);
  reloadMenu();

  // A first visit: page 0, the top.
  auto* categories = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(categories->table()->state().page(), 0);
  categories->table()->goToPage(3);
  settle();
  QScrollBar* bar = categories->table()->scrollArea()->verticalScrollBar();
  // A scroll bar clamps its value to its maximum, so on a shorter page 150 would not be what is
  // remembered.
  ASSERT_GT(bar->maximum(), 150);
  bar->setValue(150);
  // Both values are already stored while the page is still open; remembering does not wait for the
  // page to be left.
  EXPECT_EQ(places().catagoriesPage, 3);
  EXPECT_DOUBLE_EQ(places().catagoriesOffset, 150);

  auto* addOns = openPage<AddOnsScreen>(QStringLiteral("/addOnes"));
  ASSERT_NE(addOns, nullptr);
  // Still the first page although the categories stand at page 3: each list has its own entry.
  EXPECT_EQ(addOns->table()->state().page(), 0);
  addOns->table()->goToPage(1);
  settle();
  EXPECT_EQ(places().addOnesPage, 1);
  EXPECT_EQ(places().catagoriesPage, 3);

  categories = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(categories->table()->state().page(), 3);
  EXPECT_EQ(categories->table()->scrollArea()->verticalScrollBar()->value(), 150);
  EXPECT_EQ(places().addOnesPage, 1);

  // Remembered beyond the last page (45 rows: pages 0 to 2): the last page,
  // and the entry follows it.
  places().addOnesPage = 4;
  addOns = openPage<AddOnsScreen>(QStringLiteral("/addOnes"));
  ASSERT_NE(addOns, nullptr);
  EXPECT_EQ(addOns->table()->state().page(), 2);
  EXPECT_EQ(places().addOnesPage, 2);

  // An offset beyond the list's extent lands at its end.
  places().catagoriesOffset = 100000;
  categories = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  bar = categories->table()->scrollArea()->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  // The entry is written back as well, so the impossible 100000 does not stay behind for the next
  // visit.
  EXPECT_DOUBLE_EQ(places().catagoriesOffset, bar->maximum());
}

// Each item takes a different way through: 5 is first declined and then deleted, 6 is refused by
// the service, and 9 is deleted while the service gives no answer. Only the last one may leave an
// entry in the queue.
TEST_F(MenuListsFixture, DeletingAnItemAsksFirstAndFollowsTheServicesAnswer) {
  item(5, "لاته", 1500);
  item(6, "موکا", 1800);
  item(9, "چای", 500);
  reloadMenu();
  auto* page = openPage<ProductsList>(QStringLiteral("/products"));
  ASSERT_NE(page, nullptr);
  const QString path = QStringLiteral("/api/v1/vendor/product/delete");

  // "خیر": closed, nothing sent.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("لاته"), 1), "listDelete"));
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->noButton());
  EXPECT_FALSE(popUpOpen());
  EXPECT_TRUE(service.requestsTo(path).isEmpty());

  // "بله": {"id": 5} posted, the overlay on until the reply, a green message, the row gone.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("لاته"), 1), "listDelete"));
  ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  // Clicked without running events: the stand-in's reply cannot come in before the check.
  QTest::mouseClick(ask->yesButton(), Qt::LeftButton);
  EXPECT_TRUE(host->isLoading());
  // The pop-up closes once the reply has been handled, so its closing is the moment to check the
  // overlay, the request and the message.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); }));
  EXPECT_FALSE(host->isLoading());
  // Still one request in all, so the earlier "no" sent nothing. The body below carries the id as a
  // number, not as text.
  ASSERT_EQ(service.requestsTo(path).size(), 1);
  EXPECT_EQ(service.requestsTo(path)[0].body, QByteArray(R"({"id":5})"));
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_FALSE(strips.last().error);
  settle();
  EXPECT_EQ(rowNamed(page, QStringLiteral("لاته"), 1), nullptr);
  // An accepted deletion is finished and must not be queued to be sent again.
  EXPECT_TRUE(queued().empty());

  // A refusal: its message in red, the row stays.
  service.script("POST", path, fake::Reply::json(422, R"({"errors":[{"code":"food","message":"در سفارش باز است"}]})"));
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("موکا"), 1), "listDelete"));
  click(shownPopUp()->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); }));
  // The green message for item 5 is already in the list; draining first makes last() the refusal's
  // message.
  drainStrips();
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_EQ(strips.last().text, QStringLiteral("در سفارش باز است"));
  EXPECT_TRUE(strips.last().error);
  settle();
  EXPECT_NE(rowNamed(page, QStringLiteral("موکا"), 1), nullptr);
  // A refusal is an answer, so nothing is queued for later; only a missing answer does that.
  EXPECT_TRUE(queued().empty());

  // The stand-in down: the row goes and one deletion is queued.
  serviceDown();
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("چای"), 1), "listDelete"));
  click(shownPopUp()->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); }));
  settle();
  EXPECT_EQ(rowNamed(page, QStringLiteral("چای"), 1), nullptr);
  const mezalo::DbRows requests = queued();
  // The queue was empty until now, so this one entry belongs to item 9.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["name"], "product_delete");
  EXPECT_EQ(requests[0]["data_id"], 9);
}

// The two lists differ in route, path, operation name and name column, so a table of cases runs
// both through an accepted deletion and one without an answer.
TEST_F(MenuListsFixture, CategoriesAndAddOnsAreDeletedTheSameWay) {
  category(21, "صبحانه", 4);
  category(22, "شام", 5);
  addOn(31, "پنیر", 5000);
  addOn(32, "سس", 2000);
  reloadMenu();
  // `accepted` names the row deleted while the service answers; `queuedName` and `queuedId` belong
  // to the row deleted while it is down. `operation` must match the queued name letter for letter.
  struct Case {
    const char* route;
    const char* path;
    const char* operation;
    const char* accepted;
    const char* queuedName;
    std::int64_t queuedId;
    int nameColumn;
  };
  const Case cases[] = {
      {"/catagories", "/api/v1/vendor/category/delete", "catagory_delete", "صبحانه", "شام", 22, 1},
      {"/addOnes", "/api/v1/vendor/addon/delete", "addon_delete", "پنیر", "سس", 32, 0},
  };
  for (const Case& c : cases) {
    // Lifts the serviceDown() left by the case before; otherwise the second list's first deletion
    // would be queued instead of accepted.
    service.setOverride({});
    // Opened as a plain QWidget because the page's class differs by case; the cast to the shared
    // base gives access to the table.
    auto* page = qobject_cast<mezalo::ManagementListPage*>(openPage<QWidget>(QString::fromLatin1(c.route)));
    ASSERT_NE(page, nullptr) << c.route;
    click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QString::fromUtf8(c.accepted), c.nameColumn), "listDelete"));
    click(shownPopUp()->yesButton());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); })) << c.route;
    settle();
    // Counted before the service goes down, as the second deletion may be recorded under the same
    // path.
    EXPECT_EQ(service.requestsTo(QString::fromLatin1(c.path)).size(), 1) << c.route;
    EXPECT_EQ(rowNamed(page, QString::fromUtf8(c.accepted), c.nameColumn), nullptr) << c.route;

    serviceDown();
    click(
        inRow<mezalo::CustomHoverButton>(rowNamed(page, QString::fromUtf8(c.queuedName), c.nameColumn), "listDelete"));
    click(shownPopUp()->yesButton());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); })) << c.route;
    settle();
    EXPECT_EQ(rowNamed(page, QString::fromUtf8(c.queuedName), c.nameColumn), nullptr) << c.route;
    const mezalo::DbRows requests = queued();
    // The queue may still hold the first case's entry, so its size is not pinned. Rows come
    // ordered by id, which makes back() the newest.
    ASSERT_FALSE(requests.empty()) << c.route;
    EXPECT_EQ(requests.back()["name"], c.operation);
    EXPECT_EQ(requests.back()["data_id"], c.queuedId);
  }
}

TEST_F(MenuListsFixture, SwitchingAnItemOffIsLocalQueuedAndShowsTheOverlayOnlyForTheStart) {
  item(5, "لاته", 1500);
  addOn(31, "پنیر", 5000);
  reloadMenu();
  // Down before the page opens, so whatever changes below is the app's own work and owes nothing
  // to a reply.
  serviceDown();
  auto* page = openPage<ProductsList>(QStringLiteral("/products"));
  ASSERT_NE(page, nullptr);
  QList<bool> overlay;
  // The page is the connection's context, so the recording ends when the page is destroyed.
  QObject::connect(host.get(), &mezalo::QtUiHost::loadingChanged, page, [&](bool on) { overlay.append(on); });
  auto* sw = inRow<mezalo::DurvanSwitch>(rowNamed(page, QStringLiteral("لاته"), 1), "listSwitch");
  ASSERT_NE(sw, nullptr);
  ASSERT_TRUE(sw->status());
  // Sent without running events, so the checks that follow see what the click itself did.
  QTest::mouseClick(sw, Qt::LeftButton);
  EXPECT_FALSE(sw->status());  // at once
  // On and off again within the click: the overlay covers the local change and does not wait for
  // the service.
  EXPECT_EQ(overlay, (QList<bool>{true, false}));
  // One star opens the query's result and the other the row, which exists because item 5 was added
  // above.
  EXPECT_EQ((**db().queryFirst("SELECT status FROM food WHERE id = ?", {5}))["status"], 0);
  const mezalo::DbRows requests = queued();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["name"], "product_status");
  // Compared as parsed JSON, so spacing does not matter. The queued status is a boolean, although
  // the table stores 0.
  EXPECT_EQ(*mezalo::decodeJson(requests[0]["data"].get<std::string>()), Json::parse(R"([{"id":5,"status":false}])"));
  settle();
  // Looked up again because settling may have rebuilt the row, which would leave the old pointer
  // dangling.
  sw = inRow<mezalo::DurvanSwitch>(rowNamed(page, QStringLiteral("لاته"), 1), "listSwitch");
  ASSERT_NE(sw, nullptr);
  EXPECT_FALSE(sw->status());

  // An add-on's switch leaves the overlay alone.
  auto* addOns = openPage<AddOnsScreen>(QStringLiteral("/addOnes"));
  // Cleared after the page has opened, so an overlay shown while opening is not counted.
  overlay.clear();
  QObject::connect(host.get(), &mezalo::QtUiHost::loadingChanged, addOns, [&](bool on) { overlay.append(on); });
  sw = inRow<mezalo::DurvanSwitch>(rowNamed(addOns, QStringLiteral("پنیر"), 0), "listSwitch");
  ASSERT_NE(sw, nullptr);
  QTest::mouseClick(sw, Qt::LeftButton);
  EXPECT_TRUE(overlay.isEmpty());
  // The item's product_status entry is already queued, so the add-on's is the last one.
  EXPECT_EQ(queued().back()["name"], "addon_status");
}

// Walks one open list through its order, searches, currency, empty cells, editing and wording.
// Each search is cleared before the next step, because a filter left in place would hide the rows
// that step needs.
TEST_F(MenuListsFixture, TheItemListOrdersWordsAndShowsItsColumns) {
  // Items 1 to 25: the odd ones off.
  for (int id = 1; id <= 25; ++id) item(id, "غذا " + std::to_string(id), 1000 * id, id % 2 == 0 ? 1 : 0);
  item(26, "بستنی", 12500, 1, 77);  // a category neither translated nor listed
  reloadMenu();
  auto* page = openPage<ProductsList>(QStringLiteral("/products"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست تمام غذا ها"));
  EXPECT_EQ(qobject_cast<QPushButton*>(page->addButton())->text(), QStringLiteral("افزودن غذای جدید"));

  // Every item that is on before every one that is off, across the pages, in the list's order within each.
  QStringList expected;
  // Twelve even items and the ice cream are on and thirteen odd ones are off. These 26 rows do not
  // fit on one page, so the texts of pages 0 and 1 are joined before comparing.
  for (int id = 2; id <= 24; id += 2) expected << QStringLiteral("غذا %1").arg(id);
  expected << QStringLiteral("بستنی");
  for (int id = 1; id <= 25; id += 2) expected << QStringLiteral("غذا %1").arg(id);
  QStringList shown = columnTexts(page, 1);
  page->table()->goToPage(1);
  settle();
  shown << columnTexts(page, 1);
  EXPECT_EQ(shown, expected);
  page->table()->goToPage(0);
  settle();

  // The status search: "فعال" keeps both, "غیر" only the off items.
  auto& state = page->table()->state();
  // The search matches part of the text. The word for "on" is also contained in the text for
  // "off", so all 26 rows stay, while the second word occurs only in the 13 that are off.
  page->table()->searchTextChanged(4, QStringLiteral("فعال"));
  EXPECT_EQ(state.shownRows().size(), 26u);
  page->table()->searchTextChanged(4, QStringLiteral("غیر"));
  EXPECT_EQ(state.shownRows().size(), 13u);
  page->table()->searchTextChanged(4, QString());
  // In rial the price search matches the amount shown.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  // The rows are made again so that their amounts are in rial: 12500 toman becomes 125000, which
  // no other item's price contains (they run from 10000 to 250000 in steps of 10000).
  page->rebuild();
  page->table()->searchTextChanged(3, QStringLiteral("125000"));
  settle();
  EXPECT_EQ(columnTexts(page, 1), QStringList{QStringLiteral("بستنی")});
  // No configured picture address: the placeholder; the unknown category: an empty cell.
  mezalo::TableRowCard* card = page->table()->rowCards().front();
  auto* picture = qobject_cast<mezalo::CustomImage*>(card->cell(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->showsPlaceholder());
  // The cell is still a text widget, only with no text in it, so the row keeps all its columns.
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(card->cell(2))->text(), QString());
  page->table()->searchTextChanged(3, QString());
  settle();

  // Edit pushes the editor over the list; back returns to it.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("غذا 2"), 1), "listEdit"));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/product?type=2"));
  // The editor lies on top of the list, which stays alive beneath it; that is why the pop below
  // brings back the very same page object.
  EXPECT_EQ(nav->depth(), 2);
  nav->pop();
  settle();
  EXPECT_EQ(nav->currentPage(), page);

  // Another kind of restaurant speaks of products.
  mezalo::find<mezalo::UserController>().setVendorTypeSource([] { return std::int64_t{1}; });
  // Called after the new source is set. The page that is already open changes its title and button
  // without being opened again.
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  settle();
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست تمام محصولات"));
  EXPECT_EQ(qobject_cast<QPushButton*>(page->addButton())->text(), QStringLiteral("افزودن محصول جدید"));
}

// Calls the action directly with a key event, once with a current cell and once with none, and
// expects the model, the current cell and the view's signals to stay as they were.
TEST(CustomEnterKeyAction, ChangesNothingWhateverRowIsCurrent) {
  QStandardItemModel model(2, 2);
  model.setItem(0, 0, new QStandardItem(QStringLiteral("الف")));
  // The view does not own its model. The model is declared first and so outlives the view.
  QTableView grid;
  grid.setModel(&model);
  const mezalo::CustomEnterKeyAction action({QStringLiteral("نام"), QStringLiteral("قیمت")});
  // Set up after the cell was filled, so the count starts at zero.
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy activated(&grid, &QAbstractItemView::activated);
  for (bool withCurrent : {true, false}) {
    // An invalid index clears the current cell, which gives the second round a grid without one.
    grid.setCurrentIndex(withCurrent ? model.index(0, 0) : QModelIndex());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    action.execute(&enter, &grid);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(grid.currentIndex(), withCurrent ? model.index(0, 0) : QModelIndex());
    // An editor opened on the cell would be found here as its widget.
    EXPECT_EQ(grid.indexWidget(model.index(0, 0)), nullptr);
  }
  EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("الف"));
  // Checked after both rounds, so one count covers them together.
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(activated.count(), 0);
}

}  // namespace
}  // namespace product_view_test
