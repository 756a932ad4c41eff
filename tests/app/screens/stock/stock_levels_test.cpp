// The stock list and its count dialog driven as a user drives them (typing,
// clicks) against the stand-in service, which changes the stock rows and
// brings them back on the live channel.
#include "app/screens/menu/menu_lists_fixture.h"
#include "fake_service/restaurant_routes.h"
#include "view/screens/stock/stock_levels_page.h"

namespace product_view_test {
namespace {

using mezalo::InventoryList;
using mezalo::InventoryUpdate;

QString stockLevelPath(const char* tail) { return QStringLiteral("/api/v1/vendor/inventory/") + QLatin1String(tail); }

class StockLevelsView : public MenuListsFixture {
protected:
  void SetUp() override {
    MenuListsFixture::SetUp();
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service, &data);
    stockItem(12, "برنج", 2, 1);
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().stock().getInventory().has_value());
  }

  // A stock row held locally and by the service.
  void level(std::int64_t id, std::int64_t item, double amount, double relative, int deleted = 0) {
    both("inventory_list",
         Json{{"id", id}, {"item_id", item}, {"amount", amount}, {"ghost_amount", relative}, {"deleted", deleted}});
  }
  void reloadStock() { ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().stock().getInventory().has_value()); }
  InventoryList* openStock(int width = 1300) { return openPage<InventoryList>(QStringLiteral("/inventory"), width); }

  InventoryUpdate* openCount(InventoryList* page, const QString& name) {
    click(inRow<mezalo::CustomHoverButton>(rowNamed(page, name, 0), "listEdit"));
    return dialog<InventoryUpdate>();
  }
  // Presses the count's send button and waits for the outcome.
  std::optional<bool> pressSend(InventoryUpdate* card) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&card->count(), &mezalo::StockCount::sendFinished, &context, [&](bool ok) { accepted = ok; });
    click(card->sendButton());
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    settle();
    return accepted;
  }
  int stripsReading(const QString& text) {
    int n = 0;
    for (const Strip& s : strips) n += s.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(StockLevelsView, TheListShowsEachItemsAmountsAndFindsAndSortsThem) {
  level(1, 41, 12.0, 10.5);   // آرد, in کیلوگرم
  level(2, 43, 120.0, 9.5);   // شیر, in لیتر
  level(3, 99, 12.0, 3.0);    // an item not held
  level(4, 42, 7.0, 7.0, 1);  // deleted by the service
  reloadStock();
  auto* page = openStock();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست موجودی"));
  EXPECT_EQ(page->addButton()->text(), QStringLiteral("افزودن موجودی "));
  EXPECT_EQ(page->table()->rowCards().size(), 3u);
  EXPECT_EQ(columnTexts(page, 0), (QStringList{QStringLiteral("آرد"), QStringLiteral("شیر"), QString()}));
  EXPECT_EQ(columnTexts(page, 1), (QStringList{QStringLiteral("گلستان"), QStringLiteral("کاله"), QString()}));
  EXPECT_EQ(columnTexts(page, 2),
            (QStringList{QStringLiteral("12.0 کیلوگرم"), QStringLiteral("120.0 لیتر"), QStringLiteral("12.0")}));
  EXPECT_EQ(columnTexts(page, 3),
            (QStringList{QStringLiteral("10.5 کیلوگرم"), QStringLiteral("9.5 لیتر"), QStringLiteral("3.0")}));

  // "12" in the stock column keeps the amounts of exactly twelve.
  page->table()->searchTextChanged(2, QStringLiteral("12"));
  settle();
  EXPECT_EQ(columnTexts(page, 0), (QStringList{QStringLiteral("آرد"), QString()}));
  page->table()->searchTextChanged(2, QString());
  settle();
  // The relative stock sorts by value: 3 before 9.5 before 10.5.
  page->table()->tapSort(3);
  settle();
  EXPECT_EQ(columnTexts(page, 3),
            (QStringList{QStringLiteral("3.0"), QStringLiteral("9.5 لیتر"), QStringLiteral("10.5 کیلوگرم")}));

  // The add control replaces the stack with the purchase form.
  click(page->addButton());
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/inventoryAddition"));
  EXPECT_EQ(nav->depth(), 1);
}

TEST_F(StockLevelsView, ACountIsPostedAsTypedAndTheListReturnsWhereItWas) {
  for (int i = 0; i < 30; ++i) level(100 + i, i == 25 ? 12 : 42, 5.0 + i, 4.0 + i);
  reloadStock();
  auto* page = openStock();
  ASSERT_NE(page, nullptr);
  page->table()->goToPage(1);
  settle();
  QScrollBar* bar = page->table()->scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 120);
  bar->setValue(120);

  auto* card = openCount(page, QStringLiteral("برنج"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("بروزرسانی انبار "));
  EXPECT_EQ(card->amountLabel()->text(), QStringLiteral("موجودی 30.0 "));
  EXPECT_EQ(card->relativeLabel()->text(), QStringLiteral("موجودی نسبی 29.0 "));
  EXPECT_TRUE(card->amountField()->lineEdit()->hasFocus());
  EXPECT_EQ(card->amountField()->lineEdit()->placeholderText(), QStringLiteral("میزان موجودی فعلی را وارد کنید"));

  // Empty: the check's notice, nothing sent, the dialog open.
  ASSERT_EQ(pressSend(card), false);
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_TRUE(sentBodies("inventory/update_list").isEmpty());
  // A comma cannot be typed, nor a second period.
  typeKeys(card->amountField()->lineEdit(), QStringLiteral("12,5."));
  EXPECT_EQ(card->amountField()->text(), QStringLiteral("125."));
  type(card->amountField(), QStringLiteral("12.5"));
  EXPECT_EQ(card->amountField()->text(), QStringLiteral("12.5"));

  // A refusal keeps the dialog as typed and shows the reason once.
  service.script("POST", stockLevelPath("update_list"),
                 fake::Reply::json(422, R"({"errors":[{"code":"amount","message":"انبار قفل است"}]})"));
  ASSERT_EQ(pressSend(card), false);
  ASSERT_EQ(sentBodies("inventory/update_list").size(), 1);
  EXPECT_EQ(sentBodies("inventory/update_list").last(), QByteArray(R"({"item_id":"12","amount":"12.5"})"));
  EXPECT_EQ(window->findChild<InventoryUpdate*>(), card);
  EXPECT_EQ(card->amountField()->text(), QStringLiteral("12.5"));
  EXPECT_FALSE(card->sendButton()->isLoading());
  drainStrips();
  EXPECT_EQ(stripsReading(QStringLiteral("انبار قفل است")), 1);

  // Accepted: the message, the dialog closed, the list opened anew at its
  // page and offset; the live update brings the new amount.
  ASSERT_EQ(pressSend(card), true);
  EXPECT_EQ(sentBodies("inventory/update_list").size(), 2);
  ASSERT_TRUE(testing_support::waitUntil([&] { return window->findChild<InventoryUpdate*>() == nullptr; }));
  auto* again = qobject_cast<InventoryList*>(nav->currentPage());
  ASSERT_NE(again, nullptr);
  settle();
  EXPECT_EQ(again->table()->state().page(), 1);
  EXPECT_EQ(again->table()->scrollArea()->verticalScrollBar()->value(), 120);
  drainStrips();
  EXPECT_EQ(stripsReading(QStringLiteral("با موفقیت ذخیره شد")), 1);
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(testing_support::waitUntil([&] {
    settle(10);
    auto* row = rowNamed(again, QStringLiteral("برنج"), 0);
    auto* amount = row ? qobject_cast<mezalo::ElidedText*>(row->cell(2)) : nullptr;
    return amount && amount->text() == QStringLiteral("12.5 کیلوگرم");
  }));
}

// A deletion runs as every list's does (RowDeletion): the pop-up and the
// loading layer stay until the reply.
TEST_F(StockLevelsView, DeletingKeepsThePopUpAndTheOverlayUntilTheReply) {
  level(1, 12, 12.0, 10.5);
  level(2, 99, 4.0, 4.0);  // an item not held: deleted by its item id all the same
  reloadStock();
  auto* page = openStock(500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->showsRoundAdd());

  fake::Reply held = fake::Reply::json(200, R"({"message":"با موفقیت حذف شد"})");
  held.clockDelayMs = 1000;
  service.script("POST", stockLevelPath("delete_list"), held);
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("برنج"), 0), "listDelete"));
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return service.heldOnClock() == 1; }));
  EXPECT_TRUE(popUpOpen());
  EXPECT_TRUE(host->isLoading());
  EXPECT_EQ(sentBodies("inventory/delete_list").last(), QByteArray(R"({"item_id":"12"})"));
  clock.advance(1100);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  EXPECT_TRUE(testing_support::waitUntil([&] { return !popUpOpen(); }));
  drainStrips();
  EXPECT_EQ(stripsReading(QStringLiteral("با موفقیت حذف شد")), 1);

  // The orphan row: the stand-in marks it deleted (the scripted answer above
  // wrote nothing) and the live update takes it off the list.
  auto* orphan = page->table()->rowCards().size() == 2 ? page->table()->rowCards().at(1) : nullptr;
  click(inRow<mezalo::CustomHoverButton>(orphan, "listDelete"));
  click(shownPopUp()->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  EXPECT_EQ(sentBodies("inventory/delete_list").last(), QByteArray(R"({"item_id":"99"})"));
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(testing_support::waitUntil([&] {
    settle(10);
    return page->table()->rowCards().size() == 1u;
  }));
  EXPECT_EQ(columnTexts(page, 0), QStringList{QStringLiteral("برنج")});
}

}  // namespace
}  // namespace product_view_test
