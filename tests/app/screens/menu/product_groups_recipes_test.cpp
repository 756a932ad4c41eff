// The variation groups card and the recipe panels of the product editor,
// driven on the page: the groups' `options` text, the refused shapes, groups
// this program cannot read, tray entries, and the recipe dialogs.
#include <QCheckBox>
#include <QDialog>
#include <QToolButton>

#include "product_screen_fixture.h"
#include "view/base/controls/search_dropdown.h"
#include "view/screens/menu/product_usage_panel.h"
#include "view/screens/menu/variation_groups_card.h"

namespace product_view_test {
namespace {

using mezalo::ProductsScreen;

class ProductGroupsFixture : public ProductScreenFixture {
protected:
  // A miss is recorded with the widget's name and null is returned, since a helper with a return
  // value cannot use ASSERT. Callers use the result at once, so ask only for widgets that must
  // exist; absence is checked with findChild directly.
  template <class W>
  W* named(ProductsScreen* page, const QString& name) {
    auto* w = page->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Looking the control up as QAbstractButton lets one helper serve tool buttons and check boxes
  // alike. The settle lets a rebuild finish before the next lookup by name.
  void press(ProductsScreen* page, const QString& name) {
    click(named<QAbstractButton>(page, name));
    settle();
  }
  // The new text replaces the old one: typing 1 and later 3 into the same maximum field ends in 3,
  // not 13.
  void typeInto(ProductsScreen* page, const QString& name, const QString& text) {
    type(named<mezalo::CustomTextField>(page, name), text);
  }
  // Fills in just what a new item needs to be accepted. Picker index 2 is the third category by
  // priority, id 5.
  void fillNew(ProductsScreen* page) {
    type(page->nameField(), QStringLiteral("برگر"));
    choose(page->categoryPicker(), 2);
    type(page->priceField(), QStringLiteral("5000"));
  }

  // The recipe dialog open over the window.
  mezalo::RecipeItemDialog* openDialog() {
    // Closed dialogs can still be children of the window, so only a visible one counts as open.
    // Null means that none is, which the tests use to see that a dialog was accepted.
    for (auto* d : window->findChildren<mezalo::RecipeItemDialog*>())
      if (d->isVisible()) return d;
    return nullptr;
  }
  // Picks the stock item whose name starts with `typed` in the dialog.
  void pickStock(mezalo::RecipeItemDialog* dialog, const QString& typed) {
    // Focus comes first so the keys reach the picker's line edit. The typed text narrows the list,
    // pick(0) takes the first match, and the wait lasts the dropdown's own pick time so the choice
    // is in place on return.
    dialog->itemPicker()->lineEdit()->setFocus();
    typeKeys(dialog->itemPicker()->lineEdit(), typed);
    dialog->itemPicker()->pick(0);
    settle(mezalo::SearchDropdown::kPickMs);
  }
};

// Group 0 is a single choice with one default option; group 1 is a multiple choice that is first
// refused and then corrected on the same page, so one send covers both kinds.
TEST_F(ProductGroupsFixture, GroupsEditedOnThePageAreSentInTheirForm) {
  ProductsScreen* page = openEditor(0);
  ASSERT_NE(page, nullptr);
  fillNew(page);
  press(page, QStringLiteral("addGroup"));
  press(page, QStringLiteral("addOption_0"));
  typeInto(page, QStringLiteral("optionLabel_0_0"), QStringLiteral("بزرگ"));
  typeInto(page, QStringLiteral("optionPrice_0_0"), QStringLiteral("1000"));
  EXPECT_EQ(named<mezalo::CustomTextField>(page, QStringLiteral("optionPrice_0_0"))->text(), QStringLiteral("1,000"));
  press(page, QStringLiteral("optionDefault_0_0"));
  press(page, QStringLiteral("groupRequired_0"));

  // A multiple-choice group whose maximum is under its minimum is refused.
  press(page, QStringLiteral("addGroup"));
  press(page, QStringLiteral("groupMulti_1"));
  typeInto(page, QStringLiteral("groupMin_1"), QStringLiteral("2"));
  typeInto(page, QStringLiteral("groupMax_1"), QStringLiteral("1"));
  // The minimum is 2 and the maximum 1 here. The check runs before any request is made, so the
  // store route stays empty and only the notice appears.
  click(page->sendButton());
  settle();
  EXPECT_TRUE(service.requestsTo(QString::fromLatin1(kStore)).isEmpty());
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_EQ(host->currentNotice()->message(), mezalo::ProductEditor::checkMessage());
  typeInto(page, QStringLiteral("groupMax_1"), QStringLiteral("3"));
  // Clearing the minimum keeps it; the field shows it again at the next build.
  typeInto(page, QStringLiteral("groupMin_1"), QString());
  // Adding an option is what triggers the rebuild, and the emptied minimum field then shows the
  // kept 2 again.
  press(page, QStringLiteral("addOption_1"));
  EXPECT_EQ(named<mezalo::CustomTextField>(page, QStringLiteral("groupMin_1"))->text(), QStringLiteral("2"));
  // The typed texts survive the rebuilds.
  EXPECT_EQ(named<mezalo::CustomTextField>(page, QStringLiteral("optionLabel_0_0"))->text(), QStringLiteral("بزرگ"));

  ASSERT_TRUE(sendAndWait(page));
  // The text is compared whole, so key order and value types count. The price shown as 1,000 goes
  // out as the number 1000, defaultOptions is the text true or false, and required is on or off.
  // Empty group names and an empty option label do not stop the send.
  EXPECT_EQ(
      field(lastFields(kStore), "options"),
      QStringLiteral(R"([{"name":"","type":"single","min":0,"max":0,"values":[{"label":"بزرگ","optionPrice":1000,)"
                     R"("defaultOptions":"true","product_usage":[]}],"collections":[],"required":"on"},)"
                     R"({"name":"","type":"multi","min":2,"max":3,"values":[{"label":"","optionPrice":0,)"
                     R"("defaultOptions":"false","product_usage":[]}],"collections":[],"required":"off"}])"));
}

TEST_F(ProductGroupsFixture, GroupsThisProgramCannotReadAreSentBackUnchanged) {
  // Three groups with the unreadable one in the middle, so that losing its place would show as
  // well as losing its content. Its type is triple, and its option price is a text with a
  // fraction.
  const QString stored = QStringLiteral(
      R"([{"name":"اندازه","type":"single","min":0,"max":0,"values":[],"collections":[],"required":"off"},)"
      R"({"name":"ویژه","type":"triple","min":1,"max":2,"values":[{"label":"x","optionPrice":"12.5"}],"required":"on"},)"
      R"({"name":"سس","type":"multi","min":0,"max":2,"values":[],"collections":[],"required":"off"}])");
  food(Json{{"id", 7}, {"name", "برگر"}, {"category_id", 5}, {"price", 5000}, {"variations", stored.toStdString()}});
  reloadMenu();
  // The item must still be listed although one of its groups cannot be read; otherwise the editor
  // would have nothing to open.
  bool listed = false;
  for (const auto& p : products().products()) listed = listed || p.id == 7;
  ASSERT_TRUE(listed);

  ProductsScreen* page = openEditor(7);
  ASSERT_NE(page, nullptr);
  // Block numbers count only the groups that were read: the third stored group is block 1, and
  // there is no block 2.
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("groupBlock_1")), nullptr);
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("groupBlock_2")), nullptr);
  EXPECT_EQ(named<mezalo::CustomTextField>(page, QStringLiteral("groupName_1"))->text(), QStringLiteral("سس"));
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_EQ(strips.first().text, mezalo::ProductEditor::unreadableGroupsMessage());
  EXPECT_TRUE(strips.first().error);
  ASSERT_TRUE(sendAndWait(page));
  // Equal to the stored text character for character, with the unreadable group still between the
  // other two.
  EXPECT_EQ(field(lastFields(kUpdate), "options"), stored);
}

TEST_F(ProductGroupsFixture, TrayEntriesComeFromTheMenuItemsNotYetInTheGroup) {
  // Items 3 and 4 exist to be offered in the tray. Item 7 holds a collection group that already
  // contains item 3.
  food(Json{{"id", 3}, {"name", "سیب زمینی"}, {"category_id", 5}, {"price", 1000}, {"variations", "[]"}});
  food(Json{{"id", 4}, {"name", "نوشابه"}, {"category_id", 5}, {"price", 800}, {"variations", "[]"}});
  food(Json{
      {"id", 7},
      {"name", "منوی برگر"},
      {"category_id", 5},
      {"price", 9000},
      {"variations", R"([{"name":"سینی","type":"collection","min":0,"max":0,"values":[],)"
                     R"("collections":[{"food_id":3,"min":1,"max":2,"count":1,"discount":10.0}],"required":"off"}])"}});
  reloadMenu();
  ProductsScreen* page = openEditor(7);
  ASSERT_NE(page, nullptr);
  // A collection group is neither single nor multiple choice, so both boxes are clear.
  EXPECT_FALSE(named<QCheckBox>(page, QStringLiteral("groupMulti_0"))->isChecked());
  EXPECT_FALSE(named<QCheckBox>(page, QStringLiteral("groupSingle_0"))->isChecked());
  EXPECT_EQ(named<QLabel>(page, QStringLiteral("entryName_0_0"))->text(), QStringLiteral("سیب زمینی"));
  EXPECT_EQ(named<mezalo::CustomTextField>(page, QStringLiteral("entryDiscount_0_0"))->text(), QStringLiteral("10"));
  // The item itself is offered too; the entry's item is not.
  auto* tray = named<QComboBox>(page, QStringLiteral("trayPicker_0"));
  // Three items are on the menu and item 3 is taken, which leaves items 4 and 7.
  ASSERT_EQ(tray->count(), 2);
  EXPECT_EQ(tray->placeholderText(), QStringLiteral("افزودن غذا به سیینی"));
  choose(tray, 0);
  // The first pick removed its item from the list, so index 0 now means the other one. The picker
  // is found again by name because the pick rebuilt the row.
  choose(named<QComboBox>(page, QStringLiteral("trayPicker_0")), 0);
  EXPECT_EQ(named<QComboBox>(page, QStringLiteral("trayPicker_0"))->count(), 0);
  // One stored entry plus the two picks.
  EXPECT_EQ(page->editor().groups().group(0).collections.size(), 3u);
  // Entry 1 is the first one added by a pick. Its count reaches the group data as it is typed,
  // with no send needed.
  typeInto(page, QStringLiteral("entryCount_0_1"), QStringLiteral("2"));
  EXPECT_EQ(page->editor().groups().group(0).collections[1].count, 2);

  // Switched to multiple choice: the entries go.
  press(page, QStringLiteral("groupMulti_0"));
  EXPECT_TRUE(page->editor().groups().group(0).collections.empty());
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("trayPicker_0")), nullptr);
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("addOption_0")), nullptr);
}

TEST_F(ProductGroupsFixture, RecipeRowsAreAddedAndRemovedThroughTheirDialogs) {
  food(Json{{"id", 7}, {"name", "کیک"}, {"category_id", 5}, {"price", 5000}, {"variations", "[]"}});
  // A stored recipe row: 1.5 of stock item 42 for item 7. It has its own id, which the rows added
  // on the page lack.
  insertRow("product_usage", Json{{"id", 501},
                                  {"rest_id", 12},
                                  {"item_id", 42},
                                  {"food_id", 7},
                                  {"amount", 1.5},
                                  {"deleted", 0},
                                  {"created_at", nullptr},
                                  {"updated_at", nullptr},
                                  {"update_code", 40}});
  reloadMenu();
  ProductsScreen* page = openEditor(7);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->usagePanel()->tileTexts(), QStringList{QStringLiteral("1.5 کیلوگرم شکر گلستان")});

  // A first pick in an earlier dialog is not reused.
  products().setItem(Json{{"id", 43}});
  // Opening the dialog must clear the item left in the controller by the line above; otherwise the
  // amount alone would be enough to add a row for stock item 43.
  click(page->usagePanel()->addButton());
  mezalo::RecipeItemDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(products().usageItem().empty());
  EXPECT_EQ(dialog->itemPicker()->field()->titleLabel()->text(), QStringLiteral("نام مواد اولیه"));
  type(dialog->amountField(), QStringLiteral("2"));
  click(dialog->addButton());
  EXPECT_TRUE(dialog->isVisible());  // no stock item
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_EQ(host->currentNotice()->message(), mezalo::ProductEditor::checkMessage());
  pickStock(dialog, QStringLiteral("آرد"));
  type(dialog->amountField(), QStringLiteral("دو"));
  // The stock item is now valid, so the amount alone is refused. The pick outlives the refusal,
  // and only the amount is typed again below.
  click(dialog->addButton());
  EXPECT_TRUE(dialog->isVisible());  // a word as amount
  type(dialog->amountField(), QStringLiteral("2"));
  click(dialog->addButton());
  settle();
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(page->usagePanel()->tileTexts(),
            (QStringList{QStringLiteral("1.5 کیلوگرم شکر گلستان"), QStringLiteral("2.0 کیلوگرم آرد گلستان")}));

  // The stored row removed: hidden here, sent marked deleted.
  click(page->usagePanel()->deleteButton(0));
  settle();
  EXPECT_EQ(page->usagePanel()->tileTexts(), QStringList{QStringLiteral("2.0 کیلوگرم آرد گلستان")});

  // An option's recipe through its own dialog.
  press(page, QStringLiteral("addGroup"));
  press(page, QStringLiteral("addOption_0"));
  auto* optionPanel = named<mezalo::OptionUsagePanel>(page, QStringLiteral("optionUsage_0_0"));
  click(optionPanel->addButton());
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(products().usageItem().empty());
  pickStock(dialog, QStringLiteral("شیر"));
  type(dialog->amountField(), QStringLiteral("0.2"));
  click(dialog->addButton());
  settle();
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(named<mezalo::OptionUsagePanel>(page, QStringLiteral("optionUsage_0_0"))->tileTexts(),
            QStringList{QStringLiteral("0.2 لیتر شیر کاله")});

  ASSERT_TRUE(sendAndWait(page));
  const auto fields = lastFields(kUpdate);
  const Json usage = Json::parse(field(fields, "usage").toStdString());
  // One tile is on screen but two rows are sent: the deleted stored row first, then the new one.
  ASSERT_EQ(usage.size(), 2u);
  EXPECT_EQ(usage[0]["id"], 501);
  EXPECT_EQ(usage[0]["deleted"], 1);
  EXPECT_EQ(usage[1]["item_id"], 41);
  EXPECT_EQ(usage[1]["food_id"], 7);
  // Compared as text because a number comparison would also accept a plain 2; the amount must go
  // out as a decimal.
  EXPECT_EQ(usage[1]["amount"].dump(), "2.0");
  const Json options = Json::parse(field(fields, "options").toStdString());
  // A row of an option's recipe carries only the stock item and the amount, without an id or a
  // food_id.
  EXPECT_EQ(options[0]["values"][0]["product_usage"], Json::parse(R"([{"item_id":43,"amount":0.2}])"));
  // The menu's own recipe list changed only by its reload.
  EXPECT_EQ(products().productUsages().size(), 1u);
}

// Rows added to an unsaved new item have no item to belong to, so they must go when the page is
// left instead of turning up in the next new item.
TEST_F(ProductGroupsFixture, RowsOfANewItemLeftUnsavedAreNotSentWithTheNext) {
  ProductsScreen* page = openEditor(0);
  ASSERT_NE(page, nullptr);
  click(page->usagePanel()->addButton());
  mezalo::RecipeItemDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  pickStock(dialog, QStringLiteral("آرد"));
  type(dialog->amountField(), QStringLiteral("1"));
  click(dialog->addButton());
  settle();
  // Makes sure there is a row to lose; without it the empty panel checked later would prove
  // nothing.
  ASSERT_EQ(page->usagePanel()->tileTexts().size(), 1);
  // Left through the side bar's list entry.
  mezalo::uiHost().replaceAllRoutes(QStringLiteral("/products"));
  settle();
  flushDeletes();

  // The earlier page was left with its route, so the pointer is taken anew before anything else is
  // checked.
  page = openEditor(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->usagePanel()->tileTexts().isEmpty());
  fillNew(page);
  ASSERT_TRUE(sendAndWait(page));
  EXPECT_EQ(field(lastFields(kStore), "usage"), QStringLiteral("[]"));
}

}  // namespace
}  // namespace product_view_test
