// The order screen driven by clicks and typing: its two layouts and the
// crossing between them, the menu side, the cart rows, the totals panel and
// its fields, the drop-downs, the table picker and the tabs, and saving.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "controllers/orders/cart_table_model.h"
#include "order_screen_fixture.h"
#include "support/screenshots.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/print_question.h"
#include "view/screens/orders/select_variation_dialog.h"
#include "view/screens/people/user_add.h"

namespace order_screen_test {
namespace {

// The clicks and checks shared by the tests below. In an ordinary run shot does nothing, so a test
// may call it at any step; in the screenshot run a picture that cannot be saved fails the test
// without ending it.
class OrderScreenTest : public OrderScreenFixture {
protected:
  // The window's picture in the screenshot run (under Xvfb).
  void shot(const QString& name) {
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fixes"), name));
    }
  }
  // The field is asked for again on each call and not kept, so a test that crosses between the
  // layouts reads the one the panel has now.
  CustomTextField* totalsField(OrderScreen* page, OrderTotalsPanel::Field f) { return page->totals()->field(f); }
  QLineEdit* discountEdit(OrderScreen* page) { return totalsField(page, OrderTotalsPanel::Discount)->lineEdit(); }
};

}  // namespace

// The edge between the layouts lies between 599 px (narrow) and 600 px (wide). The narrow page has
// a title and a filled app bar, the wide one a side bar beside the body and an empty app bar. The
// order is entered once, at 599 px, and the checks after each resize show what survives the
// change.
TEST_F(OrderScreenTest, TheLayoutFollowsTheWidthAndKeepsTheOrderAcross) {
  venueWith({{1, nullptr}, {2, nullptr}});
  OrderScreen* page = openOrder(0, 0, 599);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isNarrow());
  ASSERT_NE(page->titleLabel(), nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("ثبت سفارش جدید"));
  EXPECT_FALSE(page->frame()->sideBarBesideBody());
  EXPECT_FALSE(page->frame()->appBar()->isEmptyBar());
  EXPECT_EQ(page->frame()->bodyContainer(), nullptr);  // no loading overlay

  click(tileOf(page, kTea));
  click(tileOf(page, kTea));
  discountEdit(page)->setFocus();
  discountEdit(page)->selectAll();
  typeInto(discountEdit(page), QStringLiteral("500"));
  choose(page->choices()->statusBox(), 2);  // "درحال پخت"

  resizeTo(600);
  EXPECT_FALSE(page->isNarrow());
  EXPECT_EQ(page->titleLabel(), nullptr);
  EXPECT_TRUE(page->frame()->sideBarBesideBody());
  EXPECT_TRUE(page->frame()->appBar()->isEmptyBar());
  EXPECT_EQ(page->cartTable()->model()->rowCount(), 1);
  EXPECT_EQ(page->cartTable()->quantityField(0)->text(), QStringLiteral("2"));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("500"));
  EXPECT_EQ(page->choices()->statusBox()->currentText(), QStringLiteral("درحال پخت"));
  // Two teas are 20,000; the typed 500 leaves 19,500, and 9 % tax on that is 1,755, so 21,255. The
  // typed discount comes off before the tax: taken off after it, the same order would come to
  // 21,300.
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Payable)->text(), QStringLiteral("21,255"));
  // The wide page has two states of its own for the drop-downs: at 600 px the status box is 150 px
  // wide, and at 1300 px the boxes share the width of the row.
  EXPECT_FALSE(page->choices()->sharesWidth());
  EXPECT_EQ(page->choices()->statusBox()->width(), 150);

  resizeTo(1300);
  EXPECT_TRUE(page->choices()->sharesWidth());
  resizeTo(599);
  EXPECT_TRUE(page->isNarrow());
  EXPECT_EQ(page->cartTable()->quantityField(0)->text(), QStringLiteral("2"));
  // The entry chosen by its position at 599 px is still in the cart, as the status word an order
  // stores, after three changes of width.
  EXPECT_EQ(page->entry().cart().orderStatus(), "processing");
}

TEST_F(OrderScreenTest, TheMenuSideFiltersAndAsksForChoices) {
  venueWith({});
  OrderScreen* page = openOrder();
  // Two categories give three tiles, since the first one shows the whole menu. The list is taken
  // before the click and tiles[1] is asked for its colour after it, so this check relies on the
  // strip keeping its tiles through a tap.
  const auto tiles = page->categoryStrip()->tiles();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_EQ(tiles[0]->title(), QStringLiteral("همه"));
  EXPECT_EQ(page->menuGrid()->tiles().size(), 3);
  click(tiles[1]);  // drinks
  ASSERT_EQ(page->menuGrid()->tiles().size(), 1);
  EXPECT_EQ(page->menuGrid()->tiles()[0]->title(), QStringLiteral("چای"));
  EXPECT_EQ(tiles[1]->textColour(), QColor(activeTheme().primary));
  click(page->categoryStrip()->tiles()[0]);
  EXPECT_EQ(page->menuGrid()->tiles().size(), 3);

  // An item with groups asks for a choice first.
  click(tileOf(page, kBurger));
  // The tap alone adds nothing. A line is made when the dialog is confirmed, so the cart is empty
  // while the dialog is open and is still empty once the rejection has been worked through.
  ASSERT_NE(page->dialogs().openDialog(), nullptr);
  EXPECT_TRUE(page->entry().cart().isEmpty());
  page->dialogs().openDialog()->reject();
  testing_support::pumpEvents(3);
  EXPECT_TRUE(page->entry().cart().isEmpty());
}

TEST_F(OrderScreenTest, CartRowsShowTheirChoiceKindAndSelection) {
  venueWith({});
  OrderScreen* page = openOrder();
  OrderCart& cart = page->entry().cart();
  click(tileOf(page, kTea));
  // The first argument is a position in shownProducts, not an id: tea is 0, cake 1 and the burger
  // 2. The group and the chosen value are handed over directly, so the line is made without the
  // dialog.
  cart._addVariant(2, {page->entry().cart().shownProducts()[2].variations->front()},
                   {valueChoice({option("بزرگ", 3000)})});
  testing_support::pumpEvents(2);
  CartTable* table = page->cartTable();
  ASSERT_EQ(table->model()->rowCount(), 2);
  EXPECT_EQ(table->choiceLabel(0)->text(), QStringLiteral("ندارد"));
  EXPECT_FALSE(table->changeButton(0)->isVisibleTo(table));
  EXPECT_EQ(table->choiceLabel(1)->text(), QStringLiteral("بزرگ"));
  EXPECT_TRUE(table->changeButton(1)->isVisibleTo(table));
  EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("کد "));

  // A tap selects a row; an add-on goes under it in grey.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
  testing_support::pumpEvents(2);
  EXPECT_EQ(cart.selectedRow(), 0);
  EXPECT_EQ(table->rowFill(0), QColor(activeTheme().primary));
  click(page->tabs()->tab(1));
  ASSERT_EQ(page->tabContent(), page->addOnPicker());
  // The add-on goes in at row 1, right under the selected tea, and pushes the burger down to row
  // 2. That is why the grey fill is looked for in row 1, while row 2, an ordinary line that is not
  // selected, has no fill colour at all.
  click(page->addOnPicker()->tiles()[0]);
  ASSERT_EQ(table->model()->rowCount(), 3);
  EXPECT_EQ(table->rowFill(1), QColor(0xBD, 0xBD, 0xBD));
  EXPECT_FALSE(table->rowFill(2).isValid());

  // Plus, minus and typing in the count.
  click(table->plusButton(0));
  EXPECT_EQ(table->quantityField(0)->text(), QStringLiteral("2"));
  // An emptied field counts as half-finished typing: the count stays at 2 and does not fall to 0,
  // which would take the line away. Of "x5" the letter is refused and the digit taken, and 5 times
  // 10,000 gives the total of 50,000.
  table->quantityField(0)->setFocus();
  table->quantityField(0)->selectAll();
  QTest::keyClick(table->quantityField(0), Qt::Key_Backspace);
  EXPECT_EQ(cart.lines()[0].count, 2);  // an empty field waits
  QTest::keyClicks(table->quantityField(0), QStringLiteral("x5"));
  EXPECT_EQ(table->quantityField(0)->text(), QStringLiteral("5"));
  EXPECT_EQ(cart.lines()[0].total, mezalo::Money::whole(50000));
  // Minus on a count of 1 removes the line and does not leave it at 0. The burger then moves up
  // from row 2 to row 1, the row the steps below work on.
  click(table->minusButton(1));  // the add-on at 1 goes
  EXPECT_EQ(table->model()->rowCount(), 2);
  // The selected row's link stays readable on the primary fill: white, not
  // the primary colour it has elsewhere.
  const QColor linkInk = table->changeButton(1)->palette().color(QPalette::ButtonText);
  // The ink has to be read before this click, while row 1 is not selected. Read after it, the
  // later comparison would set the selected colour against itself.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
  testing_support::pumpEvents(2);
  ASSERT_EQ(cart.selectedRow(), 1);
  EXPECT_EQ(table->changeButton(1)->palette().color(QPalette::ButtonText), QColor(Qt::white));
  EXPECT_NE(linkInk, QColor(Qt::white));
  // Changing a choice goes through the variation dialog.
  click(table->changeButton(1));
  ASSERT_NE(page->dialogs().openDialog(), nullptr);
  page->dialogs().openDialog()->reject();
}

TEST_F(OrderScreenTest, TheDiscountFieldAndThePercentSwitch) {
  venueWith({});
  OrderScreen* page = openOrder();
  click(tileOf(page, kCake));  // its own 15 %: 150
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("150"));
  // Switching to percent starts again from 0, so the 150 in the field is not taken for 150 %.
  // Switching back keeps the digits and changes what they mean: 10 takes 100 off the cake's 1,000
  // as a percentage, and 10 as an amount.
  click(page->totals()->percentSwitch());
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("0"));
  discountEdit(page)->selectAll();
  typeInto(discountEdit(page), QStringLiteral("10"));
  EXPECT_EQ(page->entry().cart().totals().discountAmount, mezalo::Money::whole(100));
  click(page->totals()->percentSwitch());  // off: 10 is an amount now
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("10"));
  EXPECT_EQ(page->entry().cart().totals().discountAmount, mezalo::Money::whole(10));
  // Digits only, grouped: "." is refused.
  discountEdit(page)->selectAll();
  // The keys arrive one by one: 1, 2, the refused point and 5, which leaves 125. The next call
  // types without selecting first, so its 0 is added at the end and makes 1250, shown with its
  // separator.
  typeInto(discountEdit(page), QStringLiteral("12.5"));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("125"));
  // One more digit makes 1,250 on a subtotal of 1,000: the field keeps it.
  typeInto(discountEdit(page), QStringLiteral("0"));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("1,250"));
}

// A discount typed larger than the subtotal stays in the field as typed; the
// subtotal applies, and stands under it ("تخفیف اعمال شده") while the two
// differ; the order stores what applied.
TEST_F(OrderScreenTest, ADiscountBeyondTheSubtotalStaysAsTypedWithTheAppliedOneUnderIt) {
  venueWith({});
  OrderScreen* page = openOrder();
  // Eight teas are 80,000 and five cakes 5,000, so the subtotal is 85,000. It is counted before
  // discounts: the cakes' own 15 % is not taken off it.
  for (int i = 0; i < 8; ++i) click(tileOf(page, kTea));
  for (int i = 0; i < 5; ++i) click(tileOf(page, kCake));
  ASSERT_EQ(page->totals()->field(OrderTotalsPanel::Subtotal)->text(), QStringLiteral("85,000"));
  EXPECT_FALSE(page->totals()->appliedRow()->isVisible());
  discountEdit(page)->setFocus();
  discountEdit(page)->selectAll();
  // Only 85,000 of the typed 100,000 can apply. The field and the applied row therefore show
  // different numbers, and the payable sum is 0 with no tax left over, because nothing remains to
  // be taxed.
  typeInto(discountEdit(page), QStringLiteral("100000"));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("100,000"));
  EXPECT_TRUE(page->totals()->appliedRow()->isVisible());
  EXPECT_EQ(page->totals()->appliedField()->text(), QStringLiteral("85,000"));
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Payable)->text(), QStringLiteral("0"));
  shot(QStringLiteral("discount_beyond_subtotal"));
  // The cart grows past it: the field still holds 100,000, which now applies whole.
  for (int i = 0; i < 3; ++i) click(tileOf(page, kTea));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("100,000"));
  EXPECT_FALSE(page->totals()->appliedRow()->isVisible());
  EXPECT_EQ(page->entry().cart().totals().discountAmount, Money::whole(100000));
  // Below the subtotal the typed amount stays as typed.
  discountEdit(page)->selectAll();
  typeInto(discountEdit(page), QStringLiteral("12500"));
  EXPECT_EQ(discountEdit(page)->text(), QStringLiteral("12,500"));
  discountEdit(page)->selectAll();
  typeInto(discountEdit(page), QStringLiteral("200000"));
  EXPECT_EQ(page->totals()->appliedField()->text(), QStringLiteral("115,000"));
  // Saved while the field holds 200,000 against a subtotal of 115,000: the row gets the 115,000
  // that applied and an order amount of 0, not a negative one. The query's result is unwrapped
  // once here, and what is left is an optional that is empty when no order was stored.
  click(page->actionRow()->saveButton());
  const auto row = *db().queryFirst("SELECT restaurant_discount_amount, order_amount FROM orders");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ((*row)["restaurant_discount_amount"], 115000);
  EXPECT_EQ((*row)["order_amount"], 0);
}

TEST_F(OrderScreenTest, TheRemainingFieldIsColouredByItsSign) {
  venueWith({});
  OrderScreen* page = openOrder();
  // Three states, three fills. An empty cart has nothing remaining; one tea leaves 10,900 with its
  // tax to be paid; 20,000 paid against that puts the remainder below zero, at -9,100. The cart is
  // recalculated after setPaid, before the colour is read.
  EXPECT_EQ(page->totals()->remainingFill(), QColor(activeTheme().card));
  click(tileOf(page, kTea));
  EXPECT_EQ(page->totals()->remainingFill(), QColor(activeTheme().focus));
  page->entry().cart().setPaid(Money::whole(20000));
  page->entry().cart()._calculate(true);
  EXPECT_EQ(page->totals()->remainingFill(), QColor(activeTheme().canvas));
}

TEST_F(OrderScreenTest, TheCustomerBringsTheClubAndTakesItAway) {
  venueWith({});
  OrderScreen* page = openOrder();
  click(tileOf(page, kTea));
  EXPECT_FALSE(page->totals()->clubSwitchRow()->isVisible());
  // Setting the selected person in the user controller is the whole action here. The screen has to
  // pick it up by itself, fill in the name, show the club rows and turn the club switch on without
  // a tap.
  find<UserController>().setItem(find<UserController>().getUserById(kCustomer));
  testing_support::pumpEvents(2);
  EXPECT_EQ(page->headerCard()->customerField()->text(), QStringLiteral("علی رضایی"));
  EXPECT_TRUE(page->totals()->clubSwitchRow()->isVisible());
  EXPECT_TRUE(page->totals()->listRow()->isVisible());
  EXPECT_TRUE(page->totals()->clubSwitch()->status());
  // The club's 10 % of 10,000 is 1,000. The tax stays at 900, reckoned on the full 10,000, so
  // 10,000 + 900 - 1,000 = 9,900. A typed discount lowers the taxed amount, the club does not; if
  // it did, the sum here would be 9,810.
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Club)->text(), QStringLiteral("1,000"));
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Payable)->text(), QStringLiteral("9,900"));
  click(page->totals()->listButton());
  ASSERT_NE(page->dialogs().openDialog(), nullptr);
  page->dialogs().openDialog()->reject();
  testing_support::pumpEvents(2);

  // Removing the customer takes the club's 1,000 away too and the payable sum goes back to 10,900.
  // The emptied customer field holds one space, so a comparison with an empty text would fail.
  click(page->headerCard()->removeCustomerButton());
  EXPECT_FALSE(page->totals()->clubSwitchRow()->isVisible());
  EXPECT_FALSE(page->totals()->row(OrderTotalsPanel::Club)->isVisible());
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Payable)->text(), QStringLiteral("10,900"));
  EXPECT_EQ(page->headerCard()->customerField()->text(), QStringLiteral(" "));
}

TEST_F(OrderScreenTest, TheCustomerFieldOpensThePersonDialog) {
  venueWith({});
  OrderScreen* page = openOrder();
  click(tileOf(page, kTea));
  QTest::mouseClick(page->headerCard()->customerField()->lineEdit(), Qt::LeftButton);
  testing_support::pumpEvents(3);
  QDialog* dialog = page->dialogs().openDialog();
  ASSERT_NE(dialog, nullptr);
  auto* person = dialog->findChild<UserAdd*>();
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->titleLabel()->text(), QStringLiteral(" بروزرسانی شخص "));
  // No last name: refused with its message.
  click(person->sendButton());
  EXPECT_TRUE(dialog->isVisible());
  // Found by part of the phone and picked: the chosen person, its names shown
  // (the dialog is the window typed in, whatever window the refusal's strip took).
  QApplication::setActiveWindow(person->window());
  person->phoneSearch()->lineEdit()->setFocus();
  // The digits 1234 stand in the middle of 09121234567, so the match is not bound to the start of
  // the number. The panel appears after a delay, and moving the test clock by kFocusMs brings it
  // up without a real wait.
  QTest::keyClicks(person->phoneSearch()->lineEdit(), QStringLiteral("1234"));
  clock.advance(SearchDropdown::kFocusMs);
  testing_support::pumpEvents(3);
  ASSERT_TRUE(person->phoneSearch()->isPanelShown());
  person->phoneSearch()->pick(0);
  testing_support::pumpEvents(3);
  EXPECT_EQ(person->lastNameField()->text(), QStringLiteral("رضایی"));
  // The order screen follows at once: the customer and its club.
  EXPECT_EQ(page->headerCard()->customerField()->text(), QStringLiteral("علی رضایی"));
  EXPECT_TRUE(page->entry().cart().clubOn());
  // Closing may also delete the dialog once flushDeletes runs. The guarded pointer turns null in
  // that case, so the check can accept both a deleted and a hidden dialog without touching freed
  // memory.
  QPointer<QDialog> open = dialog;
  click(person->sendButton());
  flushDeletes();
  EXPECT_TRUE(open.isNull() || !open->isVisible());
  EXPECT_EQ(find<OrderController>().user()["f_name"], "علی");
  EXPECT_EQ(page->totals()->field(OrderTotalsPanel::Payable)->text(), QStringLiteral("9,900"));
}

TEST_F(OrderScreenTest, ANewCustomerIsPostedAndTheReplysPersonBecomesTheCustomer) {
  venueWith({});
  OrderScreen* page = openOrder();
  // The dialog is opened through the entry itself, which gives the same UserAdd form as a click on
  // the customer field.
  page->entry().addUser();
  testing_support::pumpEvents(3);
  auto* person = page->dialogs().openDialog()->findChild<UserAdd*>();
  ASSERT_NE(person, nullptr);
  typeInto(person->phoneSearch()->lineEdit(), QStringLiteral("09350001122"));
  typeInto(person->firstNameField()->lineEdit(), QStringLiteral("Sara"));
  typeInto(person->lastNameField()->lineEdit(), QStringLiteral("Karimi"));
  click(person->sendButton());
  const QString path = QStringLiteral("/api/v1/vendor/add_user");
  // The person becomes the selected one when the reply to the post arrives, which takes an unknown
  // number of event turns. The test therefore waits for the outcome, up to 10,000 ms, before it
  // looks at the request and the name.
  ASSERT_TRUE(testing_support::waitUntil([&] { return find<UserController>().selectedUser().has_value(); }, 10000));
  ASSERT_EQ(service.requestsTo(path).size(), 1);
  // The body is searched as raw text, so this check depends on the JSON being written without a
  // space after the colon.
  EXPECT_NE(service.requestsTo(path).first().body.indexOf("\"type\":\"new\""), -1);
  EXPECT_EQ(find<UserController>().selectedUser()->l_name, "Karimi");
  testing_support::pumpEvents(3);
  EXPECT_EQ(page->headerCard()->customerField()->text(), QStringLiteral("Sara Karimi"));
}

TEST_F(OrderScreenTest, AccountsNamedAlikeAreChosenByPosition) {
  venueWith({});
  OrderScreen* page = openOrder();
  QComboBox* payment = page->choices()->paymentBox();
  ASSERT_EQ(payment->count(), 3);
  EXPECT_EQ(payment->currentText(), QStringLiteral("صندوق"));
  // Accounts 5 and 6 have the same name, and position 2 is account 6. A lookup by the shown text
  // would stop at the first of the two and book the money on account 5.
  choose(payment, 2);
  ASSERT_TRUE(page->entry().cart().paymentAccount().has_value());
  EXPECT_EQ(page->entry().cart().paymentAccount()->id, 6);
  // Type and table go together.
  choose(page->choices()->typeBox(), 1);
  EXPECT_EQ(page->entry().cart().table(), -1);
  // Take-away's -1 with its minus at the left (a left-to-right mark before it).
  EXPECT_EQ(page->headerCard()->tableField()->text(), QChar(0x200E) + QStringLiteral("-1"));
}

TEST_F(OrderScreenTest, TheNarrowLayoutLeavesReachesItsTabsAndMarksAnEdit) {
  venueWith({{1, nullptr}});
  OrderScreen* page = openOrder(0, 0, 500);
  ASSERT_TRUE(page->isNarrow());
  EXPECT_EQ(page->actionRow()->saveButton()->property("iconName").toString(), QStringLiteral("add"));
  click(page->tabs()->tab(1));
  EXPECT_EQ(page->tabContent(), page->addOnPicker());
  click(page->tabs()->tab(2));
  ASSERT_EQ(page->tabContent(), page->noteField());
  page->noteField()->editor()->setFocus();
  // The cart is read straight after the insertion, with no events run in between and nothing to
  // confirm the note, so the editor has to pass its text on at once.
  page->noteField()->editor()->insertPlainText(QStringLiteral("بدون شکر"));  // as typed
  EXPECT_EQ(page->entry().cart().note(), QStringLiteral("بدون شکر"));
  click(tileOf(page, kTea));
  // Leaving with a tea in the cart and a note written goes to the orders page and stores nothing:
  // an order reaches the database through saving, not through going back.
  click(page->backButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/orders-first"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);

  // Editing: the same title, the pencil.
  insertRow("orders", Json{{"id", 5001},
                           {"order_status", "processing"},
                           {"order_type", "take_away"},
                           {"table_number", -1},
                           {"payment_status", "unpaid"},
                           {"update_code", 3},
                           {"deleted", 0}});
  // getorders reads the row just inserted into the controller, and getOrderEdit then opens the
  // order screen itself. That is why no openOrder is called and the page is taken from the
  // navigator. The old page has been left by now and is not used again.
  ASSERT_TRUE(find<OrderController>().getorders().has_value());
  ASSERT_TRUE(find<OrderController>().getOrderEdit(5001).has_value());
  settle();
  auto* edit = qobject_cast<OrderScreen*>(nav->currentPage());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->titleLabel()->text(), QStringLiteral("ثبت سفارش جدید"));
  EXPECT_EQ(edit->actionRow()->saveButton()->property("iconName").toString(), QStringLiteral("edit"));
  EXPECT_EQ(edit->choices()->statusBox()->currentText(), QStringLiteral("درحال پخت"));
  EXPECT_EQ(edit->choices()->typeBox()->currentText(), QStringLiteral("بیرون بر"));
}

TEST_F(OrderScreenTest, TheTablePicker) {
  // One row per way of opening the screen. openedWith is the table number given to the route, and
  // marked has an entry for each expected tile, so its length is also the expected number of
  // tiles.
  struct Case {
    const char* name;
    std::vector<std::pair<std::int64_t, Json>> tables;
    std::int64_t openedWith;
    std::vector<bool> marked;
  };
  const Case cases[] = {
      {"no tables", {}, 0, {}},
      {"take-away marks nothing", {{1, nullptr}, {2, nullptr}}, -1, {false, false}},
      {"no table marks nothing", {{1, nullptr}, {2, nullptr}}, 0, {false, false}},
      {"two tables of one number", {{3, nullptr}, {3, "پنجره"}, {4, ""}}, 3, {true, true, false}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db().execute("DELETE FROM rest_tables").has_value());
    // venueWith also inserts the restaurant with its fixed id of 1, so it can run once per test.
    // Later cases insert their tables alone, after the old ones were deleted, and read the
    // business settings again so that the picker sees them.
    if (first) {
      venueWith(c.tables);
      first = false;
    } else {
      int id = 100;
      for (const auto& [number, description] : c.tables)
        insertRow("rest_tables", Json{{"id", id++},
                                      {"table_number", number},
                                      {"table_description", description},
                                      {"deleted", 0},
                                      {"is_active", 1}});
      ASSERT_TRUE(find<RestaurantController>().venue().getBusinessSetting().has_value());
    }
    OrderScreen* page = openOrder(0, c.openedWith);
    ASSERT_EQ(page->tablePicker()->tiles().size(), static_cast<int>(c.marked.size()));
    // The mark goes by table number, not by row: with 3 chosen, both tables numbered 3 are marked.
    // Neither -1 nor 0 is the number of a table here, so those cases mark nothing.
    for (int i = 0; i < static_cast<int>(c.marked.size()); ++i)
      EXPECT_EQ(page->tablePicker()->isMarked(i), c.marked[i]);
    if (c.tables.size() == 3) {
      EXPECT_EQ(page->tablePicker()->tiles()[1]->subtitle(), QStringLiteral("پنجره"));
      EXPECT_EQ(page->tablePicker()->tiles()[2]->subtitle(), QString());  // present but empty: nothing
      EXPECT_EQ(page->tablePicker()->tiles()[0]->fill(), QColor(activeTheme().primary));
      // Tapping table 4 moves the mark: both the header field and the picker follow, and the tiles
      // numbered 3 lose theirs.
      click(page->tablePicker()->tiles()[2]);
      EXPECT_EQ(page->headerCard()->tableField()->text(), QStringLiteral("4"));
      EXPECT_TRUE(page->tablePicker()->isMarked(2));
      EXPECT_FALSE(page->tablePicker()->isMarked(0));
    }
  }
  // A description longer than its tile is scaled down whole, wide and
  // narrow, never cut; a short one keeps its size.
  ASSERT_TRUE(db().execute("DELETE FROM rest_tables").has_value());
  const QString longer = QStringLiteral("بالکن طبقه دوم رو به حیاط پشتی");
  for (const auto& [number, description] : {std::pair<int, QString>{7, longer}, {8, QStringLiteral("حیاط")}})
    insertRow("rest_tables", Json{{"id", 200 + number},
                                  {"table_number", number},
                                  {"table_description", description.toStdString()},
                                  {"deleted", 0},
                                  {"is_active", 1}});
  ASSERT_TRUE(find<RestaurantController>().venue().getBusinessSetting().has_value());
  for (const int width : {1366, 500}) {
    SCOPED_TRACE(width);
    OrderScreen* page = openOrder(0, 0, width, 768);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tablePicker()->tiles().size(), 2);
    const OrderTile* tile = page->tablePicker()->tiles()[0];
    // Wide: two lines of the square; narrow: one line.
    EXPECT_EQ(tile->drawnSubtitle().count(QLatin1Char('\n')), width > 600 ? 1 : 0);
    // A line break in the drawn text takes the place of a space. With the break turned back into a
    // space the text has to equal the whole description, which proves that no word was dropped or
    // shortened.
    EXPECT_EQ(QString(tile->drawnSubtitle()).replace(QLatin1Char('\n'), QLatin1Char(' ')), longer);
    EXPECT_LT(tile->subtitleScale(), 1.0);
    // The scale has to be below 1, since the text does not fit at full size, and above a floor, so
    // that it stays legible. The floor is lower on the narrow page because the text has one line
    // there and not two.
    EXPECT_GT(tile->subtitleScale(), width > 600 ? 0.6 : 0.3);
    EXPECT_EQ(tile->toolTip(), longer);
    EXPECT_EQ(page->tablePicker()->tiles()[1]->drawnSubtitle(), QStringLiteral("حیاط"));
    shot(QStringLiteral("table_picker_%1").arg(width));
    EXPECT_DOUBLE_EQ(page->tablePicker()->tiles()[1]->subtitleScale(), 1.0);
  }
  // Tapping the active tab reports the same index and changes nothing.
  int reported = -1;
  // The tabs are built here on their own, without a page, so that the callback's report and the
  // slide can be watched alone.
  PostTabs tabs(0, Qt::Vertical, [&](int i) { reported = i; });
  tabs.tab(0)->click();
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(tabs.active(), 0);
  // A slide begins with the new tab at 0 and ends with it at 1 and the old one at 0. The clock is
  // moved by the full kSlideMs, so the end values are compared exactly and not caught halfway.
  tabs.setActive(2);
  EXPECT_DOUBLE_EQ(tabs.shown(2), 0.0);
  clock.advance(PostTabs::kSlideMs);
  testing_support::pumpEvents(2);
  EXPECT_DOUBLE_EQ(tabs.shown(2), 1.0);
  EXPECT_DOUBLE_EQ(tabs.shown(0), 0.0);
}

TEST_F(OrderScreenTest, SavingFromTheButtonOpensTheHub) {
  venueWith({{4, nullptr}});
  OrderScreen* page = openOrder(0, -1);
  EXPECT_EQ(page->choices()->typeBox()->currentText(), QStringLiteral("بیرون بر"));
  click(tileOf(page, kTea));
  // The screen was opened for take-away, and a tap on a table turns the type to indoor. It is the
  // other direction of the link between the two: choosing take-away clears the table, choosing a
  // table ends take-away.
  click(page->tablePicker()->tiles()[0]);
  EXPECT_EQ(page->choices()->typeBox()->currentText(), QStringLiteral("داخل رستوران"));
  click(page->actionRow()->saveButton());
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/orders-first"));
  // A depth of 1 shows that saving replaced the order page and did not put the orders page on top
  // of it, so going back cannot return to an order already saved.
  EXPECT_EQ(nav->depth(), 1);
  const auto row = *db().queryFirst("SELECT table_number, order_type FROM orders");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ((*row)["table_number"], 4);
  EXPECT_EQ((*row)["order_type"], "indoor");
}

TEST_F(OrderScreenTest, ThePrintQuestionAnswersOnceAndAClickBesideItSaysNothing) {
  venueWith({});
  OrderScreen* page = openOrder();
  // act is one way to leave the question, and answer is what the callback must then receive: true,
  // false, or no value when the question was dismissed without a choice.
  struct Case {
    const char* name;
    std::function<void(PrintQuestion*)> act;
    std::optional<bool> answer;
  };
  const Case cases[] = {
      {"with printing", [](PrintQuestion* q) { q->withPrintingButton()->click(); }, true},
      {"without printing", [](PrintQuestion* q) { q->withoutPrintingButton()->click(); }, false},
      {"a click beside the card", [](PrintQuestion* q) { QTest::mouseClick(q, Qt::LeftButton, {}, QPoint(5, 5)); },
       std::nullopt},
      {"Escape", [](PrintQuestion* q) { QTest::keyClick(q, Qt::Key_Escape); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int answers = 0;
    // The start value differs from the expected answer in each case: false where true is expected,
    // true where false or no value is. A callback that never runs therefore cannot pass for a
    // right answer.
    std::optional<bool> got = !c.answer.value_or(false);
    PrintQuestion* q = PrintQuestion::ask(page, [&](std::optional<bool> a) {
      ++answers;
      got = a;
    });
    testing_support::pumpEvents(2);
    EXPECT_EQ(q->card()->size(), PrintQuestion::kCardSize);
    EXPECT_EQ(q->titleLabel()->text(), QStringLiteral("یک گزینه انتخاب کنبد"));
    c.act(q);
    testing_support::pumpEvents(3);
    // Dismissing the question also calls back, once, with no value. The caller is told in all four
    // cases and is not left waiting.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, c.answer);
  }
}

TEST_F(OrderScreenTest, TheCartTableModelFollowsTheCartRowByRow) {
  venueWith({});
  OrderScreen* page = openOrder();
  // A second model over the same entry, apart from the one in the page's table. It is made while
  // the cart is empty, so its signals cover the whole life of the lines below, and the tester, set
  // to Fatal, stops the run at the first signal that does not fit the row count.
  CartTableModel model(page->entry());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  OrderCart& cart = page->entry().cart();
  int inserted = 0, removed = 0, resets = 0;
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  click(tileOf(page, kTea));
  // The rows go tea, cake, and then cream between them once the tea is selected, so the add-on is
  // read in row 1 and the cake in row 2.
  click(tileOf(page, kCake));
  cart._selectRow(0);
  ASSERT_TRUE(cart.addOnTapped(0, PickerLayout::wide));
  // The same add-on again raises the count of its line to 2 and adds no row, so this step must not
  // show up in the number of insertions.
  cart._addAddOns(0);  // one more of the same: a change in place
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.text(1, CartTableModel::Name), QStringLiteral("خامه"));
  EXPECT_EQ(model.text(1, CartTableModel::Actions), QStringLiteral("2"));
  EXPECT_EQ(model.text(2, CartTableModel::UnitPrice), QStringLiteral("1,000 تومان"));
  EXPECT_EQ(model.rowKind(0), CartTableModel::RowKind::selected);
  EXPECT_EQ(model.rowKind(1), CartTableModel::RowKind::addOn);
  // One call takes out two neighbouring rows, the tea and its cream, and they are reported as a
  // single removal. The cake is left as row 0.
  cart._removeProductAddon(0);  // the tea goes with its add-on
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.text(0, CartTableModel::Code), QStringLiteral("2"));
  cart._reset();
  EXPECT_EQ(model.rowCount(), 0);
  // The three insertions are tea, cake and cream; the two removals are the tea with its cream, and
  // the last row at _reset. Emptying the cart is reported as a removal and not as a model reset,
  // on which a view would drop its selection and scroll position.
  EXPECT_EQ(inserted, 3);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(resets, 0);
}

}  // namespace order_screen_test

namespace order_screen_test {

// A line added below the cart's visible rows is scrolled into view with its
// code, price and total; a choice of three lines and more is whole in its
// row from the moment the line is added (1366 and 500 wide).
TEST_F(OrderScreenTest, ANewLineIsShownAndItsLongChoiceIsWhole) {
  venueWith({});
  VariationValue plain = option("معمولی", 0);
  plain.defaultOptions = true;
  food(item(31, "کباب برگ", 495000, 0, "amount",
            std::vector<Variations>{
                valueGroup("سرو", {option("با برنج ایرانی، گوجه کبابی، کره و زعفران و سبزی خوردن تازه", 0), plain})}),
       41);
  // Ten items make enough lines to fill the cart beyond its visible part. Their ids may repeat
  // those of the categories, since the two are kept in separate tables. The products were already
  // loaded in SetUp, so they are read once more.
  for (int i = 0; i < 10; ++i) food(item(40 + i, ("غذای شماره " + std::to_string(i + 1)).c_str(), 100000 + i), 41);
  ASSERT_TRUE(find<ProductController>().getProducts().has_value());
  for (const int width : {1366, 500}) {
    SCOPED_TRACE(width);
    OrderScreen* page = openOrder(0, 0, width, 768);
    ASSERT_NE(page, nullptr);
    CartTable* table = page->cartTable();
    for (int i = 0; i < 10; ++i) {
      // The line number must equal i on the second width too, so openOrder has to bring up a page
      // with an empty cart and not carry the first pass's lines over.
      click(tileOf(page, 40 + i));
      const int last = table->model()->rowCount() - 1;
      ASSERT_EQ(last, i);
      for (int column : {CartTableModel::Code, CartTableModel::UnitPrice, CartTableModel::Total}) {
        // visualRect is given in the viewport's own coordinates, so a row scrolled out of view has
        // a rectangle outside the viewport's. Asking for containment demands the whole cell, not
        // just an edge of it.
        const QRect cell = table->visualRect(table->model()->index(last, column));
        EXPECT_TRUE(table->viewport()->rect().contains(cell)) << "line " << i << " column " << column;
      }
    }
    OrderCart& cart = page->entry().cart();
    const auto& items = cart.shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == 31)
        cart._addVariant(i, *items[i].variations,
                         {valueChoice({option("با برنج ایرانی، گوجه کبابی، کره و زعفران و سبزی خوردن تازه", 0)})});
    testing_support::pumpEvents(2);
    const int last = table->model()->rowCount() - 1;
    QLabel* choice = table->choiceLabel(last);
    ASSERT_NE(choice, nullptr);
    // This checks the test's own premise first: at this column width the text really needs three
    // lines or more. If it did not, the height checks after it would pass without showing
    // anything.
    ASSERT_GE(choice->heightForWidth(choice->width()), 3 * choice->fontMetrics().lineSpacing());
    EXPECT_GE(choice->height(), choice->heightForWidth(choice->width()));
    // The row has to hold the choice text and, under it, the link that changes it. A row measured
    // from the text alone would cut the link off.
    EXPECT_GE(table->rowHeight(last), choice->height() + table->changeButton(last)->fontMetrics().height());
    const QRect row = table->visualRect(table->model()->index(last, CartTableModel::Description));
    // Its code, price and total stand in the middle of the row: in view.
    EXPECT_GE(row.center().y(), 0);
    // Only the middle of the row is asked to be in view, since a row with so long a choice may be
    // taller than the space the cart has.
    EXPECT_LE(row.center().y(), table->viewport()->height());
    shot(QStringLiteral("cart_long_choice_%1").arg(width));
    // Item 40 is already the first line, so this tap raises its count to 2 and adds no line, even
    // though the last line is the one scrolled to.
    click(tileOf(page, 40));  // an existing line grows: nothing jumps away from it
    EXPECT_EQ(cart.lines().front().count, 2);
  }
}

// The club switch stays where it was when the club's rows come and go, so
// a second tap finds it (the totals beside the cart grow upwards).
TEST_F(OrderScreenTest, TheClubSwitchStaysUnderThePointer) {
  venueWith({});
  OrderScreen* page = openOrder(0, 0, 1366, 768);
  click(tileOf(page, kTea));
  find<UserController>().setItem(find<UserController>().getUserById(kCustomer));
  settle();
  DurvanSwitch* sw = page->totals()->clubSwitch();
  ASSERT_TRUE(sw->isVisible());
  ASSERT_TRUE(page->entry().cart().clubOn());
  // The place is measured against the window and not the panel, because the pointer rests on the
  // window while the panel's rows come and go around the switch.
  const QPoint at = sw->mapTo(window.get(), QPoint(0, 0));
  click(sw);
  settle();
  EXPECT_FALSE(page->entry().cart().clubOn());
  EXPECT_FALSE(page->totals()->listRow()->isVisible());
  EXPECT_EQ(sw->mapTo(window.get(), QPoint(0, 0)), at);
  shot(QStringLiteral("club_off_1366"));
  // The second tap where the first one was.
  const QPoint centre = at + QPoint(sw->width() / 2, sw->height() / 2);
  // The second tap goes to whatever widget now lies under the old centre, and not to the switch by
  // name, so a switch that moved away would be missed just as a person would miss it. childAt may
  // return a child of the switch or null; for null both conditions are false and the test ends
  // before the click.
  QWidget* under = window->childAt(centre);
  ASSERT_TRUE(under == sw || sw->isAncestorOf(under));
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), centre));
  settle();
  EXPECT_TRUE(page->entry().cart().clubOn());
  EXPECT_EQ(sw->mapTo(window.get(), QPoint(0, 0)), at);
}

// "تغییر" under an add-on line opens the choice of the line it was added
// under, and the confirmed choice re-prices that line; an add-on under an
// item without choices has no link.
TEST_F(OrderScreenTest, AnAddOnsChangeOpensItsLinesChoice) {
  venueWith({});
  OrderScreen* page = openOrder(0, 0, 1366, 768);
  OrderCart& cart = page->entry().cart();
  click(tileOf(page, kTea));
  // The burger has a group, so its tap opens the dialog and the line appears after the
  // confirmation. Confirming without a choice is accepted because the small size is marked as the
  // default.
  click(tileOf(page, kBurger));
  QDialog* dialog = page->dialogs().openDialog();
  ASSERT_NE(dialog, nullptr);
  auto* chooser = dialog->findChild<SelectVariationDialog*>();
  ASSERT_NE(chooser, nullptr);
  click(chooser->confirmButton());  // the default: small
  testing_support::pumpEvents(3);
  ASSERT_EQ(cart.lines().size(), 2u);
  CartTable* table = page->cartTable();
  // The lower row goes first. Cream under the burger lands in row 2 and leaves the tea at row 0,
  // so both numbers in the list stay right; starting with the tea would move the burger from row 1
  // to row 2.
  for (int row : {1, 0}) {  // cream under the burger, then under the tea
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, CartTableModel::Name)).center());
    testing_support::pumpEvents(2);
    ASSERT_EQ(cart.selectedRow(), row);
    click(page->tabs()->tab(1));
    click(page->addOnPicker()->tiles()[0]);
    click(page->tabs()->tab(0));
  }
  // Tea, cream; burger, cream.
  ASSERT_EQ(cart.lines().size(), 4u);
  ASSERT_TRUE(cart.lines()[3].isAddOnLine());
  // Row 1 is the cream under the tea, which has no groups, and row 3 the cream under the burger.
  // They are the same add-on, so the link depends on the line above and not on the add-on.
  EXPECT_FALSE(table->changeButton(1)->isVisibleTo(table));
  ASSERT_TRUE(table->changeButton(3)->isVisibleTo(table));
  click(table->changeButton(3));
  dialog = page->dialogs().openDialog();
  ASSERT_NE(dialog, nullptr);
  chooser = dialog->findChild<SelectVariationDialog*>();
  ASSERT_NE(chooser, nullptr);
  shot(QStringLiteral("add_on_change_1366"));
  click(chooser->optionBox(0, 1));  // large, 3,000 more
  click(chooser->confirmButton());
  testing_support::pumpEvents(3);
  // The burger goes from 5,000 to 8,000 with the large size's 3,000. The link was clicked in the
  // cream's row 3, yet the new price lands in row 2 and the cream stays at 1,000.
  EXPECT_EQ(cart.lines()[2].price, Money::whole(8000));
  EXPECT_EQ(cart.lines()[3].price, Money::whole(1000));
  EXPECT_EQ(table->choiceLabel(2)->text(), QStringLiteral("بزرگ"));
}

}  // namespace order_screen_test

namespace order_screen_test {

// Right after a save the hub's list shows every order its pager counts, the
// new one first, each row on screen in the list's view.
TEST_F(OrderScreenTest, AfterASaveTheHubListsWhatItsPagerCounts) {
  venueWith({});
  // Five stored orders and the one saved below make six, the number the pager's label has to show.
  for (std::int64_t id = 501; id <= 505; ++id)
    insertRow("orders", Json{{"id", id},
                             {"order_status", "pending"},
                             {"order_type", "indoor"},
                             {"payment_status", "unpaid"},
                             {"order_amount", 1000 * id},
                             {"restaurant_id", 1},
                             {"update_code", id},
                             {"deleted", 0}});
  ASSERT_TRUE(find<OrderController>().getorders().has_value());
  OrderScreen* page = openOrder(0, 0, 1366, 768);
  click(tileOf(page, kTea));
  click(page->actionRow()->saveButton());
  // The first pass looks at the hub straight after the save, the second once the page has settled.
  // A list that is right only after its layout has been worked through fails in the first pass.
  // The page and its table are fetched again each time, in case they were replaced in between.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "at once" : "settled");
    auto* hub = qobject_cast<OrderHubScreen*>(nav->currentPage());
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->incompleteTable(), nullptr);
    // The name before :: is looked up among namespaces and types, so hub:: still means the
    // namespace although a local variable is called hub here.
    hub::IncompleteOrdersTable* list = hub->incompleteTable();
    EXPECT_EQ(list->rangeLabel()->text(), QStringLiteral("1–6 از 6"));
    ASSERT_EQ(list->rows().size(), 6u);
    QWidget* view = list->scrollArea()->viewport();
    // Six row objects alone do not prove that six orders can be seen, since a row may exist hidden
    // or with no height. Both are ruled out for each row.
    for (hub::HoverableDataRow* row : list->rows()) {
      EXPECT_TRUE(row->isVisibleTo(window.get()));
      EXPECT_GT(row->height(), 0);
    }
    // The first row's rectangle is brought into the viewport's coordinates and must overlap it, so
    // a list that is filled but scrolled or laid out past its view fails. The message gives the
    // row's top and the view's height.
    const QRect first(list->rows().front()->mapTo(view, QPoint(0, 0)), list->rows().front()->size());
    EXPECT_TRUE(view->rect().intersects(first)) << first.top() << " in " << view->height();
    if (pass == 0) shot(QStringLiteral("hub_after_save_1366"));
    settle();
  }
}

}  // namespace order_screen_test
