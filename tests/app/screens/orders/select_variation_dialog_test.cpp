/*
 * Drives the variation dialog with simulated mouse and key input, first on its own and then behind
 * the cart. On its own, open() places the dialog in the fixture's window and its callback appends
 * to `submitted`, so an empty vector after a click on confirm means the choice was refused. The
 * cart tests reuse the same click helpers, but there the cart opens the dialog through CartDialogs
 * and the outcome is read from the cart's lines. The helpers pump events after a click, so the
 * checks see the state once queued work has run.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_cart.h"
#include "order_dialogs_fixture.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/number_picker.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/select_variation_dialog.h"

namespace order_view_test {
namespace {

// Positions in the list burgerGroups() returns, used as plain int indexes into the dialog, the
// submitted variants and the cart line. They hold only while the whole list, or its unbroken
// beginning, is shown; tests that open the tray alone address it as group 0.
enum Group { kSize, kToppings, kExtras, kTray };

class SelectVariationDialogTest : public OrderDialogsFixture {
protected:
  // The base set-up has to come first because it provides the window and the menu helpers. The
  // layout has no margins, so the dialog added by open() gets the full window area.
  void SetUp() override {
    OrderDialogsFixture::SetUp();
    sampleMenu();
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
  }

  // The dialog's content in the window, recording what it hands back.
  SelectVariationDialog* open(const std::vector<Variations>& groups,
                              const std::optional<std::vector<Variant>>& preset = std::nullopt) {
    // The window is the parent and owns the dialog, so tests don't delete it. The callback
    // captures the fixture and moves each confirmed choice into `submitted`.
    auto* dialog = new SelectVariationDialog(
        groups, preset, [this](VariationChooser::Choice c) { submitted.push_back(std::move(c)); }, products,
        window.get());
    window->layout()->addWidget(dialog);
    showWindow();
    return dialog;
  }

  // A fatal assertion here leaves only this helper; the calling test carries on after a null
  // widget. The click lands at the centre of the widget, so the widget must be laid out and
  // visible.
  static void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    testing_support::pumpEvents(3);
  }
  // `values` must not exceed the number of options in the group, since each box is dereferenced
  // unchecked.
  static std::vector<bool> ticks(SelectVariationDialog* d, int group, int values) {
    std::vector<bool> out;
    for (int v = 0; v < values; ++v) out.push_back(d->optionBox(group, v)->isChecked());
    return out;
  }
  // An empty string stands for no notice on show, so a comparison with an expected message also
  // fails when nothing was raised.
  QString notice() const { return host->currentNotice() ? host->currentNotice()->message() : QString(); }

  // Picks the drop-down's line `row` as a pointer would: open the list, click the line.
  static void pickFromAdder(QComboBox* adder, int row) {
    // The popup must be open and its events handled before the line's rectangle is read, as the
    // view is laid out only then. The click goes to the viewport because item views take mouse
    // input there and visualRect() uses its coordinates. Rows count within the current list, which
    // shrinks after a pick.
    adder->showPopup();
    testing_support::pumpEvents(3);
    QAbstractItemView* view = adder->view();
    const QRect line = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line.center());
    testing_support::pumpEvents(3);
  }

  std::vector<VariationChooser::Choice> submitted;
};

TEST_F(SelectVariationDialogTest, OptionGroupsTickByTheirKind) {
  SelectVariationDialog* d = open(burgerGroups());
  // Single: the default shows ticked; another tick replaces it.
  EXPECT_EQ(ticks(d, kSize, 2), (std::vector<bool>{true, false}));
  click(d->optionBox(kSize, 1));
  EXPECT_EQ(ticks(d, kSize, 2), (std::vector<bool>{false, true}));

  // Multi at most 2: the third tick does not hold; clearing one lets it in.
  click(d->optionBox(kToppings, 0));
  click(d->optionBox(kToppings, 1));
  // With 0 and 1 ticked the group is at its limit of 2, so this click leaves {true, true, false}.
  // Once 0 is cleared, the same click gives {false, true, true}.
  click(d->optionBox(kToppings, 2));
  EXPECT_EQ(ticks(d, kToppings, 3), (std::vector<bool>{true, true, false}));
  click(d->optionBox(kToppings, 0));
  click(d->optionBox(kToppings, 2));
  EXPECT_EQ(ticks(d, kToppings, 3), (std::vector<bool>{false, true, true}));
  ASSERT_NE(d->findChild<QLabel*>(QStringLiteral("variationLimit")), nullptr);

  // A group without a name shows only whether it is mandatory.
  EXPECT_EQ(d->titleLabel(kExtras), nullptr);
  EXPECT_EQ(d->requiredLabel(kExtras)->text(), QStringLiteral("اختیاری"));
  EXPECT_EQ(d->titleLabel(kSize)->text(), QStringLiteral("اندازه"));
  EXPECT_EQ(d->requiredLabel(kSize)->text(), QStringLiteral("اجباری"));
}

TEST_F(SelectVariationDialogTest, MandatoryOptionGroupsBlockTheConfirmation) {
  std::vector<Variations> groups = burgerGroups();
  // Keeps size, toppings and extras and drops the tray at index 3, so only tick boxes decide
  // whether the confirmation passes.
  groups.resize(3);
  SelectVariationDialog* d = open(groups);
  click(d->confirmButton());  // toppings are mandatory and none is ticked
  EXPECT_TRUE(submitted.empty());
  EXPECT_EQ(notice(), QStringLiteral("انتخاب حداقل یک گزینه اجباری است..."));
  EXPECT_EQ(host->currentNotice()->title(), QStringLiteral("خطا"));
  EXPECT_TRUE(d->isVisible());

  click(d->optionBox(kToppings, 1));
  click(d->confirmButton());  // the unnamed group is optional: nothing ticked there passes
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].variants[kToppings].values->at(0).label, "قارچ");
  // A group with nothing ticked still has its entry, holding an empty list, so indexes in
  // `variants` keep matching those of the groups.
  EXPECT_TRUE(submitted[0].variants[kExtras].values->empty());
}

TEST_F(SelectVariationDialogTest, TraysCountAndGrow) {
  // The tray is made mandatory and opened alone, which makes it group 0 throughout this test.
  Variations tray = burgerGroups()[kTray];
  tray.required = VariationRequired::on;
  SelectVariationDialog* d = open({tray});
  EXPECT_EQ(d->trayName(0, 0)->text(), QStringLiteral("سیب زمینی سرخ کرده"));
  EXPECT_EQ(d->trayPicker(0, 1)->field()->text(), QStringLiteral("0"));

  // A mandatory tray with every count 0 is refused; one of 1 passes.
  click(d->confirmButton());
  EXPECT_TRUE(submitted.empty());
  EXPECT_EQ(notice(), QStringLiteral("انتخاب حداقل یک گزینه اجباری است..."));
  click(d->trayPicker(0, 1)->plusButton());
  EXPECT_EQ(d->choice().count(0, 1), 1);

  // A minus sign is never taken into a count.
  QLineEdit* field = d->trayPicker(0, 0)->field();
  field->setFocus();
  // Selecting the text first makes the typed keys replace the 0 instead of being added to it. The
  // test leaves open which number "-3" ends as, as long as no minus stays and the count isn't
  // negative; typing 0 then restores a known count.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("-3"));
  EXPECT_FALSE(field->text().contains(QLatin1Char('-')));
  EXPECT_GE(d->choice().count(0, 0), 0);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("0"));
  EXPECT_EQ(d->choice().count(0, 0), 0);

  // The drop-down offers the menu items not in the tray; a pick joins with a count of 0.
  QComboBox* adder = d->trayAdder(0);
  EXPECT_EQ(adder->placeholderText(), QStringLiteral("افزودن به سینی"));
  EXPECT_EQ(adder->currentIndex(), -1);
  ASSERT_EQ(adder->count(), 2);  // the burger and the salad
  EXPECT_EQ(adder->itemText(1), QStringLiteral("سالاد فصل"));
  // Row 1 is the salad. It becomes the tray's third row, index 2, and leaves the drop-down, so the
  // burger moves up to be its only line.
  pickFromAdder(adder, 1);
  ASSERT_NE(d->trayName(0, 2), nullptr);
  EXPECT_EQ(d->trayName(0, 2)->text(), QStringLiteral("سالاد فصل"));
  EXPECT_EQ(d->trayPicker(0, 2)->field()->text(), QStringLiteral("0"));
  ASSERT_EQ(adder->count(), 1);
  EXPECT_EQ(adder->itemText(0), QStringLiteral("برگر ویژه"));
  EXPECT_EQ(d->choice().count(0, 1), 1) << "earlier counts stay";

  click(d->confirmButton());
  ASSERT_EQ(submitted.size(), 1u);
  const auto& items = *submitted[0].variants[0].collections;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].count, 1);
  EXPECT_EQ(items[2].food_id, 6);
  // The submitted groups grow along with the variants: the added salad is part of the tray's
  // definition too, even though its count is 0.
  EXPECT_EQ(submitted[0].groups[0].collections.size(), 3u);
}

TEST_F(SelectVariationDialogTest, TraysFollowTheMenu) {
  SelectVariationDialog* d = open({burgerGroups()[kTray]});
  click(d->trayPicker(0, 0)->plusButton());
  // Storing item 3 again under a new name, then reloading, must rename the tray's first row
  // without resetting its count of 1. The new item 7 isn't in the tray, so the drop-down goes from
  // two lines to three.
  food(item(3, "سیب زمینی ویژه", 1000));
  food(item(7, "دوغ", 1500));
  reloadMenu();
  EXPECT_EQ(d->trayName(0, 0)->text(), QStringLiteral("سیب زمینی ویژه"));
  EXPECT_EQ(d->trayPicker(0, 0)->field()->text(), QStringLiteral("1"));
  EXPECT_EQ(d->trayAdder(0)->count(), 3);
}

// The dialog as the cart's chooser, over the running program's controllers.
class VariationDialogOnTheCart : public SelectVariationDialogTest {
protected:
  // The cart is built from the context and the dialogs, so both must exist before it. Product
  // indexes passed to _addProduct() refer to the list given to setShownProducts().
  void SetUp() override {
    SelectVariationDialogTest::SetUp();
    showWindow();
    context = std::make_unique<ControllerCartContext>(products, venue, people);
    dialogs =
        std::make_unique<CartDialogs>(window.get(), products, venue, people, mezalo::find<mezalo::OrderController>());
    cart = std::make_unique<OrderCart>(*context, *dialogs);
    cart->setShownProducts(products.products());
  }
  // An open dialog is rejected and pending deletions are run while the cart and its helpers still
  // exist. The cart goes next, ahead of the dialogs and context it was built from, and the base
  // tears down last.
  void TearDown() override {
    if (QDialog* d = dialogs->openDialog()) d->reject();
    flushDeletes();
    cart.reset();
    dialogs.reset();
    context.reset();
    SelectVariationDialogTest::TearDown();
  }
  // Returns null for a hidden dialog as well as a missing one, because a closed dialog can outlive
  // its closing until deletions are flushed.
  SelectVariationDialog* shown() {
    QDialog* d = dialogs->openDialog();
    return d && d->isVisible() ? d->findChild<SelectVariationDialog*>() : nullptr;
  }

  std::unique_ptr<ControllerCartContext> context;
  std::unique_ptr<CartDialogs> dialogs;
  std::unique_ptr<OrderCart> cart;
};

TEST_F(VariationDialogOnTheCart, ConfirmedPricesTheLineAndDismissedChangesNothing) {
  cart->_addProduct(0);  // the burger asks for a choice
  SelectVariationDialog* d = shown();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(cart->lines().empty());
  click(d->optionBox(kToppings, 0));  // cheese, 1500
  click(d->trayPicker(kTray, 0)->plusButton());
  click(d->trayPicker(kTray, 0)->plusButton());
  // The tray now adds 2 × 900 + 1 × 2000 = 3800 to the base 5000, which gives 8800 before
  // toppings.
  click(d->trayPicker(kTray, 1)->plusButton());
  // Without the cheese: 5000 + 1000 less 10 % twice + 2000 once.
  click(d->optionBox(kToppings, 0));
  click(d->optionBox(kToppings, 1));  // mushroom, 500
  click(d->confirmButton());
  ASSERT_EQ(cart->lines().size(), 1u);
  // The cheese was ticked and then cleared, so its 1500 must not be left in the price: 8800 + 500
  // = 9300.
  EXPECT_EQ(cart->lines()[0].price, mezalo::Money::whole(8800 + 500));
  EXPECT_EQ(shown(), nullptr) << "the dialog closes after the confirmation";
  flushDeletes();

  // Opened for the line: its choice shows.
  cart->_changeProductVariations(0);
  d = shown();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(ticks(d, kToppings, 3), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(d->trayPicker(kTray, 0)->field()->text(), QStringLiteral("2"));
  EXPECT_EQ(d->trayPicker(kTray, 1)->field()->text(), QStringLiteral("1"));

  // Changed in the dialog, then dismissed: the line keeps its choice and price.
  click(d->optionBox(kSize, 1));
  click(d->optionBox(kToppings, 2));
  click(d->trayPicker(kTray, 0)->minusButton());
  pickFromAdder(d->trayAdder(kTray), 1);
  click(d->closeButton());
  EXPECT_EQ(shown(), nullptr);
  flushDeletes();
  const SelectedFood& line = cart->lines()[0];
  EXPECT_EQ(line.price, mezalo::Money::whole(9300));
  EXPECT_EQ(line.variant->at(kSize).values->at(0).label, "کوچک");
  EXPECT_EQ(line.variant->at(kToppings).values->size(), 1u);
  EXPECT_EQ(line.variant->at(kTray).collections->at(0).count, 2);
  EXPECT_EQ(line.variant->at(kTray).collections->size(), 2u);
  // The line's own group definition must also stay at two items; the pick from the drop-down was
  // discarded with the rest.
  EXPECT_EQ(line.variations.at(kTray).collections.size(), 2u);

  // Confirmed: re-priced by the menu as it stands.
  cart->_changeProductVariations(0);
  d = shown();
  ASSERT_NE(d, nullptr);
  click(d->optionBox(kToppings, 1));  // the mushroom off
  click(d->optionBox(kToppings, 0));  // the cheese on
  click(d->confirmButton());
  // Swapping mushroom for cheese replaces 500 with 1500, making 10300. The tray still counts 2 and
  // 1, which shows that the dismissed edits didn't return when the dialog was reopened.
  EXPECT_EQ(cart->lines()[0].price, mezalo::Money::whole(8800 + 1500));
}

TEST_F(VariationDialogOnTheCart, ClosingWithEscapeIsADismissal) {
  cart->_addProduct(0);
  SelectVariationDialog* d = shown();
  ASSERT_NE(d, nullptr);
  click(d->optionBox(kToppings, 0));
  // The key goes to the enclosing QDialog, whose standard handling of Escape is to reject. The
  // tick made before it must not lead to a line in the cart.
  QTest::keyClick(dialogs->openDialog(), Qt::Key_Escape);
  testing_support::pumpEvents(3);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(cart->lines().empty());
}

}  // namespace
}  // namespace order_view_test
