/*
 * Runs the order cart through tables of small scenarios and checks its lines, selection, variation
 * choices and totals. Each scenario gets a fresh Env with a sample menu, a scripted variation
 * dialog and a recording UI host, and calls open() once the menu is as it needs it. Items and
 * add-ons are addressed by position, while the expected lines are compared by id. Adding or
 * changing an item with choices takes two steps: the cart files a request with the chooser, and
 * the line changes when the test confirms it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cart_doubles.h"
#include "controllers/orders/order_cart.h"
#include "platform/ui_host.h"
#include "util/price_helper.h"

using namespace cart_test;

namespace {

// Positions in the menu grid and in the add-on picker.
enum MenuAt { kCoffee, kPizza, kFries, kSoda, kBurger, kCake };
// The values index addOnList in sampleMenu, so both orders have to stay the same.
enum AddOnAt { kSauce, kCheese };

// Item ids are the MenuAt position plus one, so kCoffee (0) is id 1. The pizza's tray refers to
// fries and soda by their ids 3 and 4. Tax and vendor type stay 0 unless a scenario sets them.
MenuContext sampleMenu() {
  MenuContext m;
  m.menu = {
      item(1, "قهوه", 10000),
      item(2, "پیتزا", 5000, 0, "amount", std::vector<Variations>{trayGroup("سینی", {trayItem(3, 0), trayItem(4, 0)})}),
      item(3, "سیب زمینی", 1000),
      item(4, "نوشابه", 2000),
      item(5, "برگر", 8000, 0, "amount",
           std::vector<Variations>{valueGroup("اندازه", {option("بزرگ", 3000), option("کوچک", 0)}),
                                   valueGroup("افزودنی", {option("پنیر", 1500), option("قارچ", 500)}, true)}),
      item(6, "کیک", 12500),
  };
  // Add-on ids start at 10, apart from the menu's 1 to 6, so a list of line ids shows which lines
  // are add-ons.
  m.addOnList = {addOn(10, "سس", 1000), addOn(11, "پنیر اضافه", 2500)};
  BankModel bank;
  bank.id = 4;
  bank.name = "ملت";
  // The cart takes this default bank as its payment account when it is created.
  m.bank = bank;
  return m;
}

// One entry per burger group, in the order of the groups. The options add 3,000 + 1,500 + 500 to
// the base of 8,000, so such a line costs 13,000.
std::vector<Variant> bigWithCheese() {
  return {valueChoice({option("بزرگ", 3000)}), valueChoice({option("پنیر", 1500), option("قارچ", 500)})};
}

// One cart over the sample menu, with a recorded screen.
struct Env {
  // The cart is created over the menu and chooser, so they are declared before it and outlive it.
  MenuContext menu = sampleMenu();
  ScriptedChooser chooser;
  RecordingUiHost ui;
  std::unique_ptr<OrderCart> cart;

  Env() { setUiHost(&ui); }
  // Runs even when a scenario stops early on a failed assertion, so neither the host pointer nor a
  // switch to rial leaks into the next one.
  ~Env() {
    cart.reset();
    setUiHost(nullptr);
    PriceHelper::setCurrency(Currency::toman);
  }
  // Kept apart from the constructor so that a scenario can change the menu, tax or currency before
  // the cart is created.
  OrderCart& open() {
    cart = std::make_unique<OrderCart>(menu, chooser);
    cart->setShownProducts(menu.menu);
    return *cart;
  }
};

// Product and add-on lines share one list, so the result shows both what is in the cart and how
// add-ons are placed under products.
std::vector<std::int64_t> ids(const OrderCart& c) {
  std::vector<std::int64_t> out;
  for (const auto& l : c.lines()) out.push_back(l.id);
  return out;
}

std::vector<std::int64_t> counts(const OrderCart& c) {
  std::vector<std::int64_t> out;
  for (const auto& l : c.lines()) out.push_back(l.count);
  return out;
}

// Every line has its quantity text, showing its count, and a total of price × count.
void expectLinesInStep(const OrderCart& c) {
  // The sizes have to agree before the loop indexes both lists. A failure here leaves only this
  // helper, not the scenario that called it.
  ASSERT_EQ(c.quantityTexts().size(), c.lines().size());
  for (std::size_t i = 0; i < c.lines().size(); ++i) {
    EXPECT_EQ(c.quantityTexts()[i], QString::number(c.lines()[i].count)) << "line " << i;
    EXPECT_EQ(c.lines()[i].total, c.lines()[i].price * c.lines()[i].count) << "line " << i;
  }
}

// The function returns void because the ASSERT macros return from the function they are used in. A
// failed one ends its scenario, and the table goes on with the next.
struct CartCase {
  const char* name;
  std::function<void(Env&)> run;
};

}  // namespace

// The payment account is the menu's default bank, and -1 stands for no selected row. The add-ons
// are available before anything has been added.
TEST(OrderCart, StartsWithTheHeaderValuesOfANewOrder) {
  Env e;
  OrderCart& c = e.open();
  EXPECT_EQ(c.orderType(), "indoor");
  EXPECT_EQ(c.orderStatus(), "confirmed");
  ASSERT_TRUE(c.paymentAccount().has_value());
  EXPECT_EQ(c.paymentAccount()->id, 4);
  EXPECT_EQ(c.table(), 0);
  EXPECT_FALSE(c.percentDiscount() || c.typedDiscount() || c.clubOn());
  EXPECT_FALSE(c.lastSeenCustomer() || c.lastSeenClubDiscount());
  EXPECT_EQ(c.selectedRow(), -1);
  EXPECT_EQ(c.addOns().size(), 2u);
  EXPECT_TRUE(c.lines().empty() && c.note().isEmpty());
}

TEST(OrderCart, Operations) {
  const CartCase cases[] = {
      {"three taps on a plain item give one line of count 3",
       [](Env& e) {
         OrderCart& c = e.open();
         // The first tap creates the line; the next two find it, since it has neither a choice nor
         // add-ons, and raise its count.
         for (int i = 0; i < 3; ++i) c._addProduct(kCoffee);
         ASSERT_EQ(c.lines().size(), 1u);
         EXPECT_EQ(c.lines()[0].count, 3);
         EXPECT_EQ(c.lines()[0].total, Money::whole(30000));
         EXPECT_FALSE(c.lines()[0].variant.has_value());
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("30,000"));
         expectLinesInStep(c);
       }},
      {"a choice confirmed twice gives two lines; option prices add to the unit price",
       [](Env& e) {
         OrderCart& c = e.open();
         for (int i = 0; i < 2; ++i) {
           c._addProduct(kBurger);
           // Confirming takes the request off the list, so each round sees exactly one.
           ASSERT_EQ(e.chooser.requests.size(), 1u);
           EXPECT_EQ(e.chooser.requests[0].groups.size(), 2u);
           EXPECT_FALSE(e.chooser.requests[0].preset.has_value());
           EXPECT_TRUE(c.lines().size() == static_cast<std::size_t>(i)) << "nothing before the confirmation";
           e.chooser.confirm(bigWithCheese());
         }
         // Lines with a choice are not merged, even when the choices are identical.
         EXPECT_EQ(counts(c), (std::vector<std::int64_t>{1, 1}));
         EXPECT_EQ(c.lines()[0].price, Money::whole(8000 + 3000 + 1500 + 500));
         EXPECT_EQ(c.lines()[1].variant->size(), 2u);
         EXPECT_EQ(c.lines()[1].variations.size(), 2u);
       }},
      {"forced, an item with groups makes a plain line without asking",
       [](Env& e) {
         OrderCart& c = e.open();
         // The second argument skips the dialog. The line gets the base price of 8,000 without
         // options but still carries the item's groups.
         c._addProduct(kBurger, true);
         c._addProduct(kBurger, true);
         EXPECT_TRUE(e.chooser.requests.empty());
         ASSERT_EQ(c.lines().size(), 1u);
         EXPECT_EQ(c.lines()[0].count, 2);
         EXPECT_EQ(c.lines()[0].price, Money::whole(8000));
         EXPECT_EQ(c.lines()[0].variations.size(), 2u);
       }},
      {"a plain tap never adds to a line with a choice",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addVariant(kBurger, e.menu.menu[kBurger].variations.value(), bigWithCheese());
         c._addProduct(kBurger, true);
         // The forced add looks for a plain line of the burger. The existing line has a choice, so
         // a second line is made instead of a count of 2.
         EXPECT_EQ(counts(c), (std::vector<std::int64_t>{1, 1}));
         EXPECT_FALSE(c.lines()[1].variant.has_value());
       }},
      {"a dismissed choice adds nothing; an empty choice adds nothing",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kPizza);
         e.chooser.dismiss();
         // An empty choice is not taken as a plain pizza.
         c._addVariant(kPizza, {}, {});
         EXPECT_TRUE(c.lines().empty());
       }},
      {"a tray choice is priced by count, the same when added and when changed",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kPizza);
         e.chooser.confirm({trayChoice({trayItem(3, 2, 10.0), trayItem(4, 1)})});
         ASSERT_EQ(c.lines().size(), 1u);
         // Two fries at 1,000 less 10% make 1,800 and one soda makes 2,000; with the pizza's 5,000
         // the unit price is 8,800.
         EXPECT_EQ(c.lines()[0].price, Money::whole(5000 + 1800 + 2000));
         c._changeProductVariations(0);
         ASSERT_EQ(e.chooser.requests.size(), 1u);
         ASSERT_TRUE(e.chooser.requests[0].preset.has_value());
         // Confirming the unchanged preset must give 8,800 again. The price is worked out from the
         // menu price, so the tray is not added on top of the old total.
         e.chooser.confirmPreset();
         EXPECT_EQ(c.lines()[0].price, Money::whole(8800));
         EXPECT_EQ(c.lines()[0].total, Money::whole(8800));
       }},
      {"a tray item no longer on the menu prices as 0 and is left out of the label",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kPizza);
         e.chooser.confirm({trayChoice({trayItem(3, 2, 10.0), trayItem(99, 3)})});
         // Item 99 is not on the menu, so its count of 3 adds nothing and only the fries' 1,800 is
         // left on top of the base.
         EXPECT_EQ(c.lines()[0].price, Money::whole(5000 + 1800));
         EXPECT_EQ(c._setVariantLabel(*c.lines()[0].variant), QStringLiteral("سیب زمینی"));
       }},
      {"the same add-on twice under one line gives one add-on line of count 2 right after it",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._addProduct(kSoda);
         c._selectRow(0);
         EXPECT_TRUE(c.addOnTapped(kSauce, PickerLayout::wide));
         EXPECT_TRUE(c.addOnTapped(kSauce, PickerLayout::narrow));
         // The add-on is inserted right after the coffee and pushes the soda down. The second tap
         // finds that line and raises its count, whichever layout it came from.
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1, 10, 4}));
         EXPECT_EQ(c.lines()[1].count, 2);
         EXPECT_EQ(c.lines()[1].food_id, 1);
         EXPECT_EQ(c.productLineOf(1), 0);
         EXPECT_EQ(c.selectedRow(), 0);
         // 10,000 for the coffee, 2 × 1,000 for the sauce and 2,000 for the soda.
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("14,000"));
         expectLinesInStep(c);
       }},
      {"a newer add-on goes ahead of the line's earlier add-ons",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._addAddOns(kCheese);
         // A new add-on is inserted directly below its product line, so the latest one comes
         // first.
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1, 11, 10}));
         EXPECT_EQ(c.addOnLinesOf(0), (std::vector<int>{1, 2}));
       }},
      {"an item whose plain line has an add-on starts a new line; its add-ons stay under their own line",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._addProduct(kCoffee);  // line 0 has an add-on: a new plain line
         c._addProduct(kCoffee);  // the new line has none: one more unit on it
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1, 10, 1}));
         EXPECT_EQ(counts(c), (std::vector<std::int64_t>{1, 1, 2}));
         c._selectRow(2);
         c._addAddOns(kSauce);
         // The sauce under the second coffee gets its own line at the end; it is not merged with
         // the one at row 1, which belongs to the first coffee.
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1, 10, 1, 10}));
         EXPECT_EQ(counts(c), (std::vector<std::int64_t>{1, 1, 2, 1}));
         EXPECT_EQ(c.productLineOf(1), 0);
         // Both sauces carry food_id 1, so the id cannot tell the two coffees apart. The owning
         // line follows from the position in the list.
         EXPECT_EQ(c.productLineOf(3), 2);
         EXPECT_EQ(c.lines()[3].food_id, 1);  // still written as the menu item's id
       }},
      {"minus at count 1 removes the line with its add-ons and quantity texts",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._addAddOns(kCheese);
         c._addProduct(kSoda);
         c._addProduct(kSoda);
         // Plus and then minus bring the coffee back to 1, which shows that minus only lowers the
         // count while it is above 1.
         c._addProductAddon(0);
         c._removeProductAddon(0);  // 2 -> 1
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1, 11, 10, 4}));
         c._removeProductAddon(0);  // removes coffee and its two add-ons
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{4}));
         // The soda's text moves up with its line; texts and lines are matched by index and have
         // to be removed together.
         EXPECT_EQ(c.quantityTexts(), (std::vector<QString>{QStringLiteral("2")}));
         EXPECT_EQ(c.selectedRow(), -1);
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("4,000"));
         expectLinesInStep(c);
       }},
      {"minus on an add-on line removes only it",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._removeProductAddon(1);
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1}));
         // The product line is still there, so its selection stays.
         EXPECT_EQ(c.selectedRow(), 0);
       }},
      {"tapping an add-on line selects nothing; tapping the selected row clears it",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._selectRow(0);
         // Row 0 was cleared by the tap before, so this shows that an add-on row cannot be
         // selected itself. The tap at row 1 further down shows that it does not clear a selection
         // either.
         c._selectRow(1);
         EXPECT_EQ(c.selectedRow(), -1);
         c._selectRow(0);
         c._selectRow(1);
         EXPECT_EQ(c.selectedRow(), 0);
         c._selectRow(0);
         EXPECT_EQ(c.selectedRow(), -1);
         // A row past the end is ignored.
         c._selectRow(7);
         EXPECT_EQ(c.selectedRow(), -1);
       }},
      {"after the selected line is removed an add-on tap is refused: a snack bar when wide",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._addProduct(kSoda);
         c._selectRow(1);
         c._removeProductAddon(1);
         // The selection is cleared and does not slide to the coffee, or the next add-on would go
         // under the wrong item.
         EXPECT_EQ(c.selectedRow(), -1);
         EXPECT_FALSE(c.addOnTapped(kSauce, PickerLayout::narrow));
         // In the narrow layout the tap is refused without a message; the return value is the only
         // sign.
         EXPECT_TRUE(e.ui.snacks.isEmpty());
         EXPECT_FALSE(c.addOnTapped(kSauce, PickerLayout::wide));
         ASSERT_EQ(e.ui.snacks.size(), 1);
         EXPECT_EQ(e.ui.snacks[0].text, OrderCart::noSelectedRowMessage());
         EXPECT_TRUE(e.ui.snacks[0].isError);
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1}));
       }},
      {"removing an earlier line moves the selection with its line",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce);
         c._addProduct(kSoda);
         c._addProduct(kFries);
         c._selectRow(3);
         c._removeProductAddon(0);  // coffee and its add-on go
         // Rows are coffee, sauce, soda, fries. Two rows go above the fries, so the selection
         // moves from 3 to 1.
         EXPECT_EQ(c.selectedRow(), 1);
         c._addAddOns(kCheese);
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{4, 3, 11}));
         // The cheese lands under the fries (id 3), which confirms that the moved selection still
         // points at the same line.
         EXPECT_EQ(c.lines()[2].food_id, 3);
       }},
      {"reset empties the lines and the note and keeps the header values",
       [](Env& e) {
         OrderCart& c = e.open();
         UserModel customer;
         customer.id = 9;
         c.setTable(5);
         c.setLastSeenCustomer(customer);
         c.setClubOn(true);
         c.setTypedDiscount(true);
         c.setNote(QStringLiteral("بدون شکر"));
         c._addProduct(kCoffee);
         c._selectRow(0);
         // Only what belongs to the lines is dropped, along with the note and the selection.
         // Table, customer, account, club switch and typed discount flag stay.
         c._reset();
         EXPECT_TRUE(c.lines().empty() && c.quantityTexts().empty() && c.note().isEmpty());
         EXPECT_EQ(c.selectedRow(), -1);
         EXPECT_EQ(c.table(), 5);
         EXPECT_EQ(c.lastSeenCustomer()->id, 9);
         EXPECT_EQ(c.paymentAccount()->id, 4);
         EXPECT_TRUE(c.clubOn() && c.typedDiscount());
         EXPECT_TRUE(c.totals().subtotal.isEmpty());
         c._reset();  // an empty cart still clears the note
         EXPECT_TRUE(c.note().isEmpty());
       }},
      {"the label of a choice",
       [](Env& e) {
         OrderCart& c = e.open();
         // Options within a group are joined by a comma and a space, groups by a comma alone.
         EXPECT_EQ(c._setVariantLabel({valueChoice({option("A"), option("B")}), valueChoice({option("C")})}),
                   QStringLiteral("A, B,C"));
         // Tray items are named from the menu by their id, and their counts do not appear.
         EXPECT_EQ(c._setVariantLabel({trayChoice({trayItem(3, 1), trayItem(4, 2)})}),
                   QStringLiteral("سیب زمینی, نوشابه"));
         EXPECT_EQ(c._setVariantLabel({}), QString());
       }},
      {"with stock-costed add-ons an add-on is priced at its last purchase",
       [](Env& e) {
         // With vendor type 2 an add-on costs its newest purchase price instead of its list price:
         // 700 rather than 1,000, so three make 2,100.
         e.menu.vendor = 2;
         e.menu.purchasePrices[10] = 700;
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce, 3);
         EXPECT_EQ(c.lines()[1].price, Money::whole(700));
         EXPECT_EQ(c.lines()[1].total, Money::whole(2100));
         c._addAddOns(kCheese);  // no purchase of the item: 0
         // Row 1 is now the cheese, since a new add-on goes ahead of the sauce. Its list price of
         // 2,500 is not used as a fallback.
         EXPECT_EQ(c.lines()[1].price, Money::whole(0));
       }},
      {"a dismissed change leaves the line's choice and price as they were",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kBurger);
         e.chooser.confirm(bigWithCheese());
         // Has to be a copy; a reference would change along with the line and the comparison would
         // prove nothing.
         const SelectedFood before = c.lines()[0];
         c._changeProductVariations(0);
         ASSERT_EQ(e.chooser.requests.size(), 1u);
         // The dialog edits its own copies while it is open.
         auto& preset = *e.chooser.requests[0].preset;
         // Edits the request in place. If the cart shared its groups or choice with the dialog,
         // these edits would show up in the line even after a dismissal.
         preset[0].values->push_back(option("کوچک", 0));
         e.chooser.requests[0].groups[0].name = "تغییر کرده";
         e.chooser.dismiss();
         EXPECT_EQ(c.lines()[0], before);
       }},
      {"a change confirmed after its line went changes nothing",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kBurger);
         e.chooser.confirm(bigWithCheese());
         c._addProduct(kCoffee);
         c._changeProductVariations(0);
         c._removeProductAddon(0);
         // The request was made for the burger at row 0, where the coffee now stands. Applying the
         // answer by row number alone would re-price the coffee.
         e.chooser.confirm({valueChoice({option("کوچک", 0)})});
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1}));
         EXPECT_EQ(c.lines()[0].price, Money::whole(10000));
       }},
      {"a change on an add-on line or of an item no longer on the menu changes nothing",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCake);
         c._selectRow(0);
         c._addAddOns(kSauce);
         // Copied so that both refused changes can be checked against the same starting point.
         const auto before = c.lines();
         // Row 1 is the sauce, an add-on line, which has no choice of its own to change.
         c._changeVariant(1, {}, {valueChoice({option("بزرگ", 3000)})});
         // The cake is the last menu entry, so removing it leaves the other positions valid. The
         // lookup by id then finds nothing and the change is dropped.
         e.menu.menu.pop_back();  // the cake leaves the menu
         c._changeVariant(0, {}, {valueChoice({option("بزرگ", 3000)})});
         EXPECT_EQ(c.lines(), before);
       }},
      {"an add-on line's change asks for the choice of the line it was added under",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._addProduct(kBurger);
         e.chooser.confirm(bigWithCheese());
         c._selectRow(0);
         c._addAddOns(kSauce);  // under the coffee: a plain item, no choice to change
         c._selectRow(2);
         c._addAddOns(kCheese, 2);  // under the burger
         ASSERT_EQ(ids(c), (std::vector<std::int64_t>{1, 10, 5, 11}));
         // -1 means that there is no choice to change, here because the coffee is a plain item.
         // Its add-on at row 1 gives the same answer.
         EXPECT_EQ(c.choiceLineOf(0), -1);
         EXPECT_EQ(c.choiceLineOf(1), -1);
         EXPECT_EQ(c.choiceLineOf(2), 2);
         EXPECT_EQ(c.choiceLineOf(3), 2);
         c._changeProductVariations(1);
         EXPECT_TRUE(e.chooser.requests.empty());
         // Row 3 is the cheese under the burger, so the dialog opens with the burger's two groups
         // and its present choice.
         c._changeProductVariations(3);
         ASSERT_EQ(e.chooser.requests.size(), 1u);
         EXPECT_EQ(e.chooser.requests[0].groups.size(), 2u);
         ASSERT_TRUE(e.chooser.requests[0].preset.has_value());
         EXPECT_EQ(e.chooser.requests[0].preset->size(), 2u);
         e.chooser.confirm({valueChoice({option("کوچک", 0)})});
         // The burger is re-priced; the add-on stays as it was.
         EXPECT_EQ(c.lines()[2].price, Money::whole(8000));
         // Two cheeses at 2,500 each. The confirmed change goes to the line that owns the choice,
         // not to the add-on row it was started from.
         EXPECT_EQ(c.lines()[3].total, Money::whole(5000));
         EXPECT_EQ(c.productLineOf(3), 2);
       }},
      {"a written add-on line carries foodId and quantity",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._selectRow(0);
         c._addAddOns(kSauce, 2);
         // The add-on line is written with the menu item's id as foodId and its count as quantity.
         // A product line has no quantity key, as the last check shows.
         const Json addOnMap = c.lines()[1].toJson();
         EXPECT_EQ(addOnMap["foodId"], 1);
         EXPECT_EQ(addOnMap["quantity"], 2);
         EXPECT_EQ(addOnMap["isOption"], 1);
         EXPECT_EQ(addOnMap["discount_type"], "percent");
         EXPECT_FALSE(c.lines()[0].toJson().contains("quantity"));
       }},
      {"add-ons need a selected row and a count of at least 1",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         // No row is selected yet, so there is nothing to put the add-on under.
         c._addAddOns(kSauce);
         c._selectRow(0);
         c._addAddOns(kSauce, 0);
         // The sample has two add-ons, so position 5 is out of range and is ignored.
         c._addAddOns(5);
         EXPECT_EQ(ids(c), (std::vector<std::int64_t>{1}));
       }},
  };
  // Each scenario gets its own Env, so nothing carries over. The trace puts the scenario's name
  // into any failure message.
  for (const CartCase& k : cases) {
    SCOPED_TRACE(k.name);
    Env e;
    k.run(e);
  }
}

TEST(OrderCart, Totals) {
  const CartCase cases[] = {
      {"in rial a typed amount is read back into the stored unit",
       [](Env& e) {
         // Set before the cart is opened so that its texts are written in rial from the start. One
         // stored unit shows as ten, so 12,500 reads 125,000.
         PriceHelper::setCurrency(Currency::rial);
         OrderCart& c = e.open();
         c._addProduct(kCake);
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("125,000"));
         c.typeDiscount(QStringLiteral("10,000"));
         EXPECT_TRUE(c.typedDiscount());
         // The separators are dropped and the rial amount is divided by ten, giving 1,000.
         EXPECT_EQ(c.discountValue(), Money::whole(1000));
         EXPECT_EQ(c.totals().discount, QStringLiteral("10,000"));
         EXPECT_EQ(c.totals().payable, QStringLiteral("115,000"));
         c._addProductAddon(0);  // rewritten from the stored amount: still 10,000 shown
         EXPECT_EQ(c.totals().discount, QStringLiteral("10,000"));
         // Two cakes at 12,500 less the stored 1,000. The second unit must not convert the
         // discount a second time.
         EXPECT_EQ(c.totals().payableAmount, Money::whole(24000));
       }},
      {"the paid amount stays through recalculations; a typed amount is rewritten when not kept",
       [](Env& e) {
         OrderCart& c = e.open();
         // Paid is set while the cart is still empty and has to survive the adds that follow.
         c.setPaid(Money::whole(150000));
         for (int i = 0; i < 3; ++i) c._addProduct(kCoffee);
         EXPECT_EQ(c.totals().paid, QStringLiteral("150,000"));
         EXPECT_EQ(c.paid(), Money::whole(150000));
         // Remaining is paid less payable: 150,000 - 30,000. It is positive when more was paid
         // than is owed.
         EXPECT_EQ(c.totals().remaining, QStringLiteral("120,000"));
         c.typeDiscount(QStringLiteral("2500"));
         // Typing leaves the text alone so that it does not change under the user's cursor. The
         // next add writes it back from the stored amount, with separators.
         EXPECT_EQ(c.totals().discount, QStringLiteral("2500"));
         c._addProduct(kCoffee);
         EXPECT_EQ(c.totals().discount, QStringLiteral("2,500"));
         EXPECT_EQ(c.totals().paid, QStringLiteral("150,000"));
         EXPECT_TRUE(c.totals().rounding.isEmpty());
       }},
      {"an empty cart clears the totals and leaves club, service charge and paid",
       [](Env& e) {
         e.menu.customer = person(9);
         e.menu.club = clubDiscount(1, 9, 1, 500);
         OrderCart& c = e.open();
         c.setClubOn(true);
         c.setServiceCharge(Money::whole(1000));
         c.setPaid(Money::whole(5000));
         c._addProduct(kCoffee);
         EXPECT_EQ(c.totals().club, QStringLiteral("500"));
         // 10,000 + 1,000 service charge - 500 club discount.
         EXPECT_EQ(c.totals().payable, QStringLiteral("10,500"));
         // Removing the only line takes the path for an empty cart, which blanks the computed
         // texts but does not touch the three fields checked last.
         c._removeProductAddon(0);
         const TotalsPanel& p = c.totals();
         EXPECT_TRUE(p.subtotal.isEmpty() && p.discount.isEmpty() && p.tax.isEmpty() && p.payable.isEmpty() &&
                     p.remaining.isEmpty());
         EXPECT_EQ(p.club, QStringLiteral("500"));
         EXPECT_EQ(p.serviceCharge, QStringLiteral("1,000"));
         EXPECT_EQ(p.paid, QStringLiteral("5,000"));
         EXPECT_TRUE(c.quantityTexts().empty());
       }},
      {"the percent switch: on sets 0, a typed percentage counts, off keeps it as an amount",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c.setPercentDiscount(true);
         // Switching on starts from 0, so an earlier amount is not read as a percentage.
         EXPECT_EQ(c.totals().discount, QStringLiteral("0"));
         c.typeDiscount(QStringLiteral("10"));
         EXPECT_EQ(c.totals().discountAmount, Money::whole(1000));
         c._addProduct(kCoffee);  // percent mode keeps the percentage in the field
         EXPECT_EQ(c.totals().discount, QStringLiteral("10"));
         // The percentage is applied again to the new subtotal: 10% of 20,000.
         EXPECT_EQ(c.totals().discountAmount, Money::whole(2000));
         c.setPercentDiscount(false);
         // The number stays and its meaning changes: 10 percent becomes an amount of 10.
         EXPECT_EQ(c.totals().discountAmount, Money::whole(10));
         c.setPercentDiscount(true);
         // Above 100 the percentage stays as typed; the whole subtotal applies.
         c.typeDiscount(QStringLiteral("150"));
         EXPECT_EQ(c.totals().discount, QStringLiteral("150"));
         EXPECT_EQ(c.discountValue(), Money::whole(150));
         // 150% of 20,000 would be 30,000, so the discount is held at the subtotal. The applied
         // amount is shown separately because the field keeps 150.
         EXPECT_EQ(c.totals().appliedDiscount, QStringLiteral("20,000"));
         EXPECT_EQ(c.totals().payable, QStringLiteral("0"));
         c._addProduct(kCoffee);
         EXPECT_EQ(c.totals().discount, QStringLiteral("150"));
         // The limit follows the subtotal, now three coffees, while the typed percentage is
         // unchanged.
         EXPECT_EQ(c.totals().discountAmount, Money::whole(30000));
         EXPECT_EQ(c.totals().appliedDiscount, QStringLiteral("30,000"));
       }},
      {"a discount typed above the subtotal is kept as typed while the cart grows",
       [](Env& e) {
         // The prices are replaced before open(), so the cart starts with one coffee at 120,000
         // and a tax rate of 10.
         e.menu.menu[kCoffee] = item(1, "قهوه", 120000);
         e.menu.menu[kSoda] = item(4, "نوشابه", 35000);
         e.menu.tax = 10;
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c.typeDiscount(QStringLiteral("150000"));
         // As typed in the field; the subtotal applies, and is shown beside it.
         EXPECT_EQ(c.totals().discount, QStringLiteral("150000"));
         EXPECT_EQ(c.discountValue(), Money::whole(150000));
         // The amount used is the smaller of the typed 150,000 and the subtotal of 120,000. The
         // typed value is kept apart from it, as the soda added next shows.
         EXPECT_EQ(c.totals().discountAmount, Money::whole(120000));
         EXPECT_EQ(c.totals().appliedDiscount, QStringLiteral("120,000"));
         EXPECT_EQ(c.totals().payable, QStringLiteral("0"));
         // The cart grows past what was typed: all of it applies, nothing beside it.
         c._addProduct(kSoda);
         EXPECT_EQ(c.totals().discount, QStringLiteral("150,000"));
         EXPECT_EQ(c.totals().discountAmount, Money::whole(150000));
         EXPECT_EQ(c.totals().appliedDiscount, QString());
         // 155,000 - 150,000 leaves 5,000, and 10% tax adds 500. Tax is taken after the discount.
         EXPECT_EQ(c.totals().payable, QStringLiteral("5,500"));
         EXPECT_EQ(c.totals().payableAmount, Money::whole(5500));
         // And shrinks again: the subtotal applies once more.
         c._removeProductAddon(1);
         // The stored 150,000 is limited again, so neither limiting nor growing has overwritten
         // what was typed.
         EXPECT_EQ(c.totals().discountAmount, Money::whole(120000));
         EXPECT_EQ(c.totals().appliedDiscount, QStringLiteral("120,000"));
       }},
      {"a changed choice keeps the typed discount text",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kBurger);
         e.chooser.confirm(bigWithCheese());
         c.typeDiscount(QStringLiteral("2500"));
         c._changeProductVariations(0);
         e.chooser.confirm({valueChoice({option("کوچک", 0)})});
         EXPECT_EQ(c.lines()[0].price, Money::whole(8000));
         // Unlike an add, a changed choice recalculates without rewriting the field, so the text
         // has no separator.
         EXPECT_EQ(c.totals().discount, QStringLiteral("2500"));
         // The new unit price of 8,000 less 2,500.
         EXPECT_EQ(c.totals().payable, QStringLiteral("5,500"));
       }},
      {"the lines' own discounts, tax and club from the venue",
       [](Env& e) {
         // The item has a discount of 10 percent of its own. Nothing is typed, so the discount
         // field shows the sum from the lines.
         e.menu.menu[kCoffee] = item(1, "قهوه", 10000, 10, "percent");
         e.menu.tax = 9;
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         c._addProduct(kCoffee);
         EXPECT_EQ(c.totals().discount, QStringLiteral("2,000"));
         // 9% of 18,000, which is the subtotal of 20,000 less the 2,000 discount.
         EXPECT_EQ(c.totals().tax, QStringLiteral("1,620"));
         EXPECT_EQ(c.totals().payable, QStringLiteral("19,620"));
         // Nothing has been paid, so the whole payable shows as a negative remainder.
         EXPECT_EQ(c.totals().remaining, QStringLiteral("-19,620"));
       }},
      {"typing a quantity",
       [](Env& e) {
         OrderCart& c = e.open();
         c._addProduct(kCoffee);
         // An empty field is a step in typing, not a count of 0, so the line and the totals stay
         // as they are.
         c.typeQuantity(0, QString());  // cleared to type anew: the line keeps its count
         EXPECT_EQ(c.quantityTexts()[0], QString());
         EXPECT_EQ(c.lines()[0].count, 1);
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("10,000"));
         c.typeQuantity(0, QStringLiteral("4"));  // a count recalculates at once
         EXPECT_EQ(c.lines()[0].total, Money::whole(40000));
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("40,000"));
         c.typeQuantity(0, QStringLiteral("0"));
         // Zero is not accepted as a count: the line keeps the last valid one, 4, and is not
         // removed.
         EXPECT_EQ(c.lines()[0].count, 4);
         EXPECT_EQ(c.totals().subtotal, QStringLiteral("40,000"));
         c.quantityEditFinished(0);  // leaving the field brings the count back
         EXPECT_EQ(c.quantityTexts()[0], QStringLiteral("4"));
         // The same recovery from an empty field: leaving it restores the text from the line's
         // count.
         c.typeQuantity(0, QString());
         c.quantityEditFinished(0);
         EXPECT_EQ(c.quantityTexts()[0], QStringLiteral("4"));
         EXPECT_EQ(c.lines()[0].count, 4);
       }},
  };
  // A fresh Env matters here because the first scenario switches to rial, and its destructor puts
  // toman back before the next one runs.
  for (const CartCase& k : cases) {
    SCOPED_TRACE(k.name);
    Env e;
    k.run(e);
  }
}
