// Every counter screen whole at the three window sizes a cashier meets
// (1366×768, 1024×768 and 500×800): the dashboard, the side bar open, the
// waiter page, the order hub, the order screen with a six-line cart of long
// names (a choice, add-ons, a customer), its variation dialog, the order
// details, the payment dialog with three payers and the orders list. Each
// text shown in full or elided with its hover, no control cut or out of
// reach (support/fit_check.h). Under Xvfb (app_counter_fit_screenshots) each
// size is saved under build/screenshots/counter_fit.
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "app/screens/order_details/order_details_fixture.h"
#include "app/screens/order_details/pay_add_fixture.h"
#include "app/screens/orders/order_screen_fixture.h"
#include "controllers/menu/product_controller.h"
#include "support/fit_check.h"
#include "support/legibility.h"
#include "support/screenshots.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/waiter_call_screen.h"
#include "view/screens/order_details/order_details_screen.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/orders_screen.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/order_screen.h"
#include "view/screens/orders/order_tiles.h"
#include "view/screens/orders/select_variation_dialog.h"

namespace counter_fit_test {
namespace {

using mezalo::Json;
using namespace order_screen_test;
using namespace cart_test;

// Must stay clear of ids 20 to 23, which SetUp gives to the long-named dishes: the tests find a
// dish by its id, among the tiles and in shownProducts().
constexpr std::int64_t kKebab = 30;

// `name` serves both as the trace label and as the tail of the picture's file name, so it has to
// be plain Latin text that is valid in a file name.
struct Size {
  int width;
  int height;
  const char* name;
};
// The order matters: the loops go from widest to narrowest and leave the window at 500x800.
// ADiscountAboveTheSubtotal goes on from that last size without resizing again.
constexpr Size kSizes[] = {{1366, 768, "1366x768"}, {1024, 768, "1024x768"}, {500, 800, "500x800"}};

// After each size is set and settled: the fit of `root`, and its picture in
// the screenshot run.
void expectWholeAtEverySize(QWidget* window, QWidget* root, const QString& name,
                            const std::function<void(const Size&)>& resize) {
  // `root` is taken once and measured at all three sizes, so it must outlive each resize. Callers
  // whose page may be replaced on a resize pass the window itself.
  for (const Size& size : kSizes) {
    SCOPED_TRACE(name.toStdString() + " at " + size.name);
    // The callback has to settle the layout itself, since nothing waits between it and the check.
    // An ASSERT inside it leaves only the callback: the failure is recorded, yet the check and the
    // picture for that size still run.
    resize(size);
    // An EXPECT, so a size that does not fit still gets its picture and the sizes after it are
    // still tried.
    EXPECT_TRUE(testing_support::isWhole(root));
    if (testing_support::isScreenshotRun()) {
      // The page's name and the size make the file name, as in dashboard_500x800, so two tests
      // sharing a `name` would overwrite each other's pictures.
      EXPECT_TRUE(testing_support::saveScreenshot(window, QStringLiteral("counter_fit"),
                                                  name + QLatin1Char('_') + QString::fromLatin1(size.name)));
    }
  }
}

// ---- Dashboard, side bar, waiter page, hub, orders list, details ---------------

class CounterPagesFit : public view_test::OrderDetailsFixture {
protected:
  void SetUp() override {
    OrderDetailsFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this test the
    // lines below would run on a fixture that is not fully set up.
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    grant({"pos", "waiter", "orders", "acounting", "reports", "customers", "inventory", "setting", "food"});
    loadAccounts();
    // Ids run from 1 to 12 in the order of the list, so the described tables are 1, 3, 5 and 12.
    // The orders below use 3 and 12, whose descriptions are long.
    int id = 1;
    for (const char* where : {"کنار پنجره", "", "بالکن طبقه دوم رو به حیاط", "", "سالن بزرگ", "", "", "", "", "", "",
                              "حیاط پشتی زیر درخت توت"}) {
      // An empty string in the list is stored as a null description, so tables with and without
      // one are both laid out.
      insertRow("rest_tables", Json{{"id", id},
                                    {"table_number", id},
                                    {"table_description", *where ? Json(where) : Json()},
                                    {"deleted", 0},
                                    {"is_active", 1}});
      ++id;
    }
    // A failed read is fatal here, and googletest then skips the test body, so no page is measured
    // without its settings.
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
    insertRow("users", Json{{"id", 501},
                            {"f_name", "عبدالرحمن"},
                            {"l_name", "شریعتمداری اصفهانی"},
                            {"phone", "09121234567"},
                            {"type", 0},
                            {"deleted", 0}});
    // Read after the row above is inserted, so that the customer is there to be found; order 1201
    // names the same id, 501.
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
    // Open orders of every kind: a table with its description, take-away,
    // no table, an amount over a million, a customer with a long name.
    const Json customer = Json(R"({"contact_person_name":"عبدالرحمن شریعتمداری اصفهانی",)"
                               R"("contact_person_number":"09121234567"})");
    // The widest case in each field at once: an eight-digit amount, the table with a long
    // description, a long customer name and an age of over an hour and a half. OrderDetails opens
    // this order.
    insertRow("orders", order(1201, {{"order_number", 1201},
                                     {"created_at", minutesAgo(95)},
                                     {"order_amount", 12345678},
                                     {"table_number", 3},
                                     {"order_status", "processing"},
                                     {"user_id", 501},
                                     {"delivery_address", customer}}));
    // Take-away is stored with table number -1, so this order has no table to describe. It is also
    // the one order here marked as paid.
    insertRow("orders", order(1202, {{"order_number", 1202},
                                     {"created_at", minutesAgo(12)},
                                     {"order_type", "take_away"},
                                     {"table_number", -1},
                                     {"order_amount", 104500},
                                     {"payment_status", "paid"},
                                     {"order_status", "confirmed"}}));
    // Table 12 is the last in the list and has a description, so a two-digit number and a long
    // text meet in one place, together with a long note.
    insertRow("orders", order(1203, {{"order_number", 1203},
                                     {"created_at", minutesAgo(40)},
                                     {"table_number", 12},
                                     {"order_status", "pending"},
                                     {"order_amount", 987654},
                                     {"order_note", "بدون پیاز، سس جداگانه، نان اضافه و نوشابه خانواده سرد"}}));
    // The sparse case: no creation time and no update code, so the pages must also fit when there
    // is no age to work out.
    insertRow("orders", order(1204, {{"created_at", nullptr}, {"order_amount", 45000}, {"update_code", nullptr}}));
    // Two add-ons with different quantities, 3 and 1, shared by the first and third lines of order
    // 1201; the line between them has none, so both kinds of line are measured together.
    const Json addOns =
        Json::array({Json{{"id", 1}, {"name", "پنیر گودا اضافه"}, {"price", 25000}, {"quantity", 3}},
                     Json{{"id", 2}, {"name", "سس قارچ مخصوص سرآشپز"}, {"price", 15000}, {"quantity", 1}}});
    fullLine(1201, 71, "پیتزا مخصوص دو نفره با پنیر پیتزا، قارچ تازه و فلفل دلمه ای", 4550000, 2, addOns);
    fullLine(1201, 72, "لاته کارامل با شیر بادام", 185000, 3);
    fullLine(1201, 73, "سالاد سزار با مرغ گریل شده", 3700000, 1, addOns);
    line(1202, 74, 2, "چای سیاه");
    line(1203, 75, 1, "کیک شکلاتی");
    // The calls come from tables 1, 4, 7 and 10 and are 4, 34, 64 and 94 minutes old. Only table 1
    // has a description, and the ages fall on both sides of an hour.
    for (int i = 0; i < 4; ++i)
      insertRow(
          "calling_waiters",
          Json{{"id", 1 + i}, {"table_id", 1 + 3 * i}, {"status", "pending"}, {"created_at", minutesAgo(4 + 30 * i)}});
    // Comes last because the rows above are written straight to the tables; a reload before them
    // would miss them.
    reloadOrders();
  }

  // Opens the route, then checks the window at every size.
  void checkRoute(const QString& route, const QString& name) {
    // The page is first laid out wide and then narrowed while it is open, so the checks cover a
    // live change of layout and not just a fresh page at each size.
    window->resize(1366, 768);
    ASSERT_TRUE(nav->replaceAll(route));
    showWindow();
    settle();
    expectWholeAtEverySize(window.get(), window.get(), name, [this](const Size& s) {
      window->resize(s.width, s.height);
      settle();
      // Widgets replaced by the new layout may still await deletion. They are removed before the
      // check so they are not measured, and the second settle lets the layout close up after them.
      flushDeletes();
      settle();
    });
  }
};

TEST_F(CounterPagesFit, Dashboard) { checkRoute(QStringLiteral("/"), QStringLiteral("dashboard")); }

TEST_F(CounterPagesFit, SideBarOpen) {
  // Set before the route opens, so the side bar is already wide when the page is first built.
  mezalo::SideBarShared::instance().setExpanded(true);
  window->resize(1366, 768);
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/")));
  showWindow();
  settle();
  expectWholeAtEverySize(window.get(), window.get(), QStringLiteral("side_bar_open"), [this](const Size& s) {
    window->resize(s.width, s.height);
    settle();
    flushDeletes();
    // Looked up again at each size instead of being kept from before the resize, since the page
    // shown may no longer be the same object.
    auto* page = qobject_cast<mezalo::DashboardScreen*>(nav->currentPage());
    ASSERT_NE(page, nullptr);
    // The expanded state is enough where the side bar stands beside the body. In the narrow layout
    // it lives in a drawer, which has to be opened.
    if (!page->frame()->sideBarBesideBody()) page->frame()->openDrawer();
    settle();
    // The orders group and the money group open, with their sub-entries.
    for (int group : {4, 9}) {
      // Fetched anew for each group, because opening the first group may change the panel, and a
      // pointer kept from before the click could be stale.
      mezalo::SideBarPanel* side = panel();
      ASSERT_NE(side, nullptr);
      // A click toggles the group, so one still open from the size before must be left alone or it
      // would be closed.
      if (auto* view = side->groupView(group); view && !view->isExpanded())
        QTest::mouseClick(view->row(), Qt::LeftButton);
      settle();
    }
  });
}

TEST_F(CounterPagesFit, WaiterPage) {
  checkRoute(QStringLiteral("/callingWaiter?type=0"), QStringLiteral("waiter_page"));
}

TEST_F(CounterPagesFit, OrderHub) { checkRoute(QStringLiteral("/orders-first"), QStringLiteral("order_hub")); }

TEST_F(CounterPagesFit, OrdersList) { checkRoute(QStringLiteral("/orders?type=2"), QStringLiteral("orders_list")); }

TEST_F(CounterPagesFit, OrderDetails) {
  window->resize(1366, 768);
  mezalo::OrderDetailsScreen* page = openDetails(1201);
  ASSERT_NE(page, nullptr);
  settle();
  expectWholeAtEverySize(window.get(), window.get(), QStringLiteral("order_details"), [this](const Size& s) {
    window->resize(s.width, s.height);
    settle();
    flushDeletes();
    settle();
  });
}

// ---- The order screen and its variation dialog ----------------------------------

class OrderScreenFit : public order_screen_test::OrderScreenFixture {
protected:
  void SetUp() override {
    OrderScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    using namespace mezalo;
    const char* names[] = {"پیتزا مخصوص دو نفره با پنیر پیتزا، قارچ تازه و فلفل دلمه ای",
                           "لاته کارامل با شیر بادام و خامه", "سالاد سزار با مرغ گریل شده و سس مخصوص",
                           "ساندویچ استیک گوشت گوساله با نان باگت"};
    // Prices fall by 900,000 a dish: 4,550,000, 3,650,000, 2,750,000 and 1,850,000 for ids 20 to
    // 23. The discount test relies on the last of these being below 2,500,000.
    for (int i = 0; i < 4; ++i) food(item(20 + i, names[i], 4550000 - 900000 * i), 41);
    // A line of six-figure price and a choice whose words take two lines.
    food(item(kKebab, "کباب برگ", 495000, 0, "amount",
              std::vector<Variations>{valueGroup("سرو", {option("با برنج ایرانی و گوجه کبابی", 0), option("نان", 0)})}),
         41);
    // Add-ons enough for three rows of three, of long names.
    const char* addOnNames[] = {"پنیر گودا اضافه", "سس قارچ مخصوص", "نان سیر",     "زیتون پرورده", "قارچ",
                                "سس تند",          "خیارشور",       "ژامبون گوشت", "پیاز کاراملی"};
    // Ids 60 to 68, priced from 15,000 to 135,000. EachStepOfANewOrder counts these nine and the
    // fixture's own one as ten tiles, so a change in their number must be made there too.
    for (int i = 0; i < 9; ++i)
      insertRow(
          "add_ons",
          Json{{"id", 60 + i}, {"name", addOnNames[i]}, {"price", 15000 * (i + 1)}, {"status", 1}, {"deleted", 0}});
    // Read once the dishes and add-ons are in the tables, so that the order screen has them to
    // show.
    ASSERT_TRUE(find<ProductController>().getProducts().has_value());
    insertRow("users", Json{{"id", 77},
                            {"f_name", "عبدالرحمن"},
                            {"l_name", "شریعتمداری اصفهانی"},
                            {"phone", "09121234567"},
                            {"type", 0},
                            {"deleted", 0}});
    // fillCart looks up customer 77 through this controller, so the users have to be read after
    // the row is inserted and before the cart is filled.
    ASSERT_TRUE(find<UserController>().getUsers().has_value());
    venueWith({{1, "کنار پنجره"}, {2, nullptr}, {3, "بالکن طبقه دوم"}, {4, nullptr}, {5, nullptr}, {6, nullptr}});
  }

  // Six lines with long names: the four long items, the burger large, tea;
  // cream three times under the first, once under tea; a customer.
  void fillCart(mezalo::OrderScreen* page) {
    using namespace mezalo;
    OrderCart& cart = page->entry().cart();
    for (std::int64_t id : {20, 21, 22, 23}) click(tileOf(page, id));
    // The loop needs the burger's position in this list, not its id, because _addVariant takes the
    // index. Adding it this way skips the variation dialog that a click on its tile opens.
    const auto& items = cart.shownProducts();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].id == kBurger) cart._addVariant(i, *items[i].variations, {valueChoice({option("بزرگ", 3000)})});
    click(tileOf(page, kTea));
    // The first dish is selected before the add-on is tapped, so that the taps go to it and not to
    // the tea added last.
    cart._selectRow(0);
    for (int i = 0; i < 3; ++i) cart.addOnTapped(0, PickerLayout::wide);
    find<UserController>().setItem(find<UserController>().getUserById(77));
    // Table 3 is one of the two tables that SetUp gives a description, so the chosen table's text
    // is long too.
    page->entry().tapTable(3);
    cart.typeDiscount(QStringLiteral("125000"));
    settle();
  }
};

TEST_F(OrderScreenFit, ASixLineCartOfLongNames) {
  mezalo::OrderScreen* page = openOrder(0, 0, 1366, 768);
  ASSERT_NE(page, nullptr);
  fillCart(page);
  // Six dishes make six lines, and the three taps on one add-on account for the seventh: repeated
  // taps raise its count instead of adding lines. A wrong number here means the fit below would be
  // measured on another cart.
  ASSERT_EQ(page->entry().cart().lines().size(), 7u);
  expectWholeAtEverySize(window.get(), window.get(), QStringLiteral("order_screen"), [this](const Size& s) {
    resizeTo(s.width, s.height);
    settle();
  });
}

// A discount typed above the subtotal: the field keeps it, the applied one
// stands under it, whole at every size and beside the open side bar.
TEST_F(OrderScreenFit, ADiscountAboveTheSubtotal) {
  using namespace mezalo;
  OrderScreen* page = openOrder(0, 0, 1366, 768);
  ASSERT_NE(page, nullptr);
  click(tileOf(page, 23));  // 1,850,000
  // The dish costs 1,850,000, so this is 650,000 more than the subtotal, and the typed and the
  // applied discount must differ.
  page->entry().cart().typeDiscount(QStringLiteral("2500000"));
  settle();
  // Without this the size checks could pass simply because the row they are meant to measure is
  // hidden.
  ASSERT_TRUE(page->totals()->appliedRow()->isVisible());
  expectWholeAtEverySize(window.get(), window.get(), QStringLiteral("discount_above_subtotal"), [this](const Size& s) {
    resizeTo(s.width, s.height);
    settle();
  });
  // At 500 the totals stand below the cart: scrolled to, the applied one is in view.
  for (QWidget* p = page->totals()->appliedRow(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      // The climb through the parents stops at the nearest scroll area around the row. If there is
      // none, nothing is scrolled and the picture is taken as it stands.
      area->ensureWidgetVisible(page->totals()->appliedRow());
      break;
    }
  settle();
  if (testing_support::isScreenshotRun()) {
    // The suffix keeps this picture apart from the one the loop saved at 500x800 before scrolling.
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fit"),
                                                QStringLiteral("discount_above_subtotal_500x800_totals")));
  }
  resizeTo(1024, 768);
  SideBarShared::instance().setExpanded(true);
  // Settled twice: widening the side bar narrows the page, and the page's own change of layout may
  // need another round.
  settle();
  settle();
  EXPECT_TRUE(page->totals()->appliedRow()->isVisible());
  EXPECT_TRUE(testing_support::isWhole(window.get()));
  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fit"),
                                                QStringLiteral("discount_above_subtotal_side_bar_open_1024x768")));
  }
  // The side bar's state is shared by the whole process and would carry over into the next test.
  // Only EXPECTs stand between opening and closing it, so a failed check still reaches this line.
  SideBarShared::instance().setExpanded(false);
}

TEST_F(OrderScreenFit, TheVariationDialog) {
  mezalo::OrderScreen* page = openOrder(0, 0, 1366, 768);
  ASSERT_NE(page, nullptr);
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    resizeTo(size.width, size.height);
    // The page is asked for again after the resize, as the earlier pointer may no longer be the
    // page on show.
    page = qobject_cast<mezalo::OrderScreen*>(nav->currentPage());
    ASSERT_NE(page, nullptr);
    click(tileOf(page, kBurger));
    QDialog* dialog = page->dialogs().openDialog();
    ASSERT_NE(dialog, nullptr);
    settle();
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(
          testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fit"),
                                          QStringLiteral("variation_dialog_") + QString::fromLatin1(size.name)));
    }
    // Rejected so that nothing is added to the cart, and flushed so that openDialog() at the next
    // size cannot return this dialog.
    dialog->reject();
    flushDeletes();
  }
}

// The cart as a cashier meets it: no sideways scrolling, the count's box and
// the actions whole within the cart's width.
::testing::AssertionResult cartWithinItsWidth(mezalo::CartTable* cart) {
  // Reports a missing table as a failed check, so callers can pass cartTable() straight in without
  // a null test.
  if (!cart) return ::testing::AssertionFailure() << "no cart";
  const int columns = cart->horizontalHeader()->length();
  // Columns wider in total than the viewport are what makes a table scroll sideways. With columns
  // of 200, 120 and 100 in a viewport of 400, the message reads "the columns take 420 of 400: 200
  // 120 100".
  if (columns > cart->viewport()->width()) {
    QStringList widths;
    for (int c = 0; c < cart->horizontalHeader()->count(); ++c)
      widths << QString::number(cart->horizontalHeader()->sectionSize(c));
    return ::testing::AssertionFailure() << "the columns take " << columns << " of " << cart->viewport()->width()
                                         << ": " << widths.join(QLatin1Char(' ')).toStdString();
  }
  for (int row = 0; row < cart->model()->rowCount(); ++row)
    if (QLineEdit* field = cart->quantityField(row)) {
      // The field's place is turned into viewport coordinates, so it can be compared with the
      // viewport's rectangle whatever widgets lie between them.
      const QRect at(field->mapTo(cart->viewport(), QPoint(0, 0)), field->size());
      // A row with 10 pixels or less in view at the bottom is excused: in a viewport 600 high, a
      // row starting at 595 passes, while one starting at 560 with its field cut is reported. Rows
      // scrolled off the top are not excused, so the cart should stand at its start.
      if (!cart->viewport()->rect().contains(at) && cart->rowViewportPosition(row) + 10 < cart->viewport()->height())
        return ::testing::AssertionFailure() << "row " << row << "'s count at " << at.left() << ".." << at.right()
                                             << " of " << cart->viewport()->width();
    }
  return ::testing::AssertionSuccess();
}

// Each step of a new order at each size: a line just added (not selected),
// a line with a two-line choice, the add-ons' tab, the side bar opened.
TEST_F(OrderScreenFit, EachStepOfANewOrder) {
  using namespace mezalo;
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    // Each size starts with the side bar closed, also when an earlier test in the same process
    // left it open.
    SideBarShared::instance().setExpanded(false);
    OrderScreen* page = openOrder(0, 0, size.width, size.height);
    ASSERT_NE(page, nullptr);
    const auto shot = [&](const char* step) {
      if (testing_support::isScreenshotRun()) {
        EXPECT_TRUE(testing_support::saveScreenshot(
            window.get(), QStringLiteral("counter_fit"),
            QString::fromLatin1(step) + QLatin1Char('_') + QString::fromLatin1(size.name)));
      }
    };
    {
      SCOPED_TRACE("a line just added");
      click(tileOf(page, 20));
      settle();
      // One line after one click also shows that the order opened empty, with nothing carried over
      // from the size before.
      ASSERT_EQ(page->entry().cart().lines().size(), 1u);
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(cartWithinItsWidth(page->cartTable()));
      EXPECT_TRUE(testing_support::everyIconButtonHasAHover(window.get()));
      shot("line_added");
    }
    {
      SCOPED_TRACE("a two-line choice");
      OrderCart& cart = page->entry().cart();
      const auto& items = cart.shownProducts();
      // The kebab is added with its choice already made, as a click on its tile would bring up the
      // dialog instead. The index passed is its position in the shown list.
      for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].id == kKebab)
          cart._addVariant(i, *items[i].variations, {valueChoice({option("با برنج ایرانی و گوجه کبابی", 0)})});
      settle();
      ASSERT_EQ(cart.lines().size(), 2u);
      CartTable* table = page->cartTable();
      ASSERT_NE(table, nullptr);
      // Row 1 is the kebab, as the pizza added in the step before holds row 0.
      QLabel* choice = table->choiceLabel(1);
      ASSERT_NE(choice, nullptr);
      // The label must be at least as tall as its wrapped text needs at its present width, or the
      // second line would be cut.
      EXPECT_GE(choice->height(), choice->heightForWidth(choice->width()));
      // Guards the premise of the step: with a line spacing of 20 the text must need 40 or more.
      // If the words fitted on one line, the height check above would prove nothing about
      // wrapping.
      EXPECT_GE(choice->heightForWidth(choice->width()), 2 * choice->fontMetrics().lineSpacing());  // two lines
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(cartWithinItsWidth(table));
      shot("two_line_choice");
    }
    {
      SCOPED_TRACE("the add-ons");
      ASSERT_NE(page->tabs(), nullptr);
      click(page->tabs()->tab(1));
      settle();
      ASSERT_NE(page->addOnPicker(), nullptr);
      EXPECT_EQ(page->addOnPicker()->tiles().size(), 10);  // cream and nine more
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      shot("add_ons");
    }
    {
      SCOPED_TRACE("the side bar opened");
      click(page->tabs()->tab(0));  // the add-ons beside it: TheAddOnsBesideTheOpenSideBar
      settle();
      // The same step takes two forms: beside the body the shared state widens the side bar and
      // squeezes the cart, while in the narrow layout the bar comes as a drawer.
      if (page->frame()->sideBarBesideBody())
        SideBarShared::instance().setExpanded(true);
      else
        page->frame()->openDrawer();
      settle();
      settle();
      // Opening the side bar can change the layout, so the page is fetched again before its cart
      // is measured.
      page = qobject_cast<OrderScreen*>(nav->currentPage());
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(cartWithinItsWidth(page->cartTable()));
      shot("side_bar_open");
    }
    SideBarShared::instance().setExpanded(false);
  }
}

// The add-ons' tab with the side bar opened beside the order at 1024: the
// single column's tiles narrow to the panel.
TEST_F(OrderScreenFit, TheAddOnsBesideTheOpenSideBar) {
  using namespace mezalo;
  OrderScreen* page = openOrder(0, 0, 1024, 768);
  ASSERT_NE(page, nullptr);
  // The tab is chosen while the side bar is still closed, so the tiles are first laid out at full
  // width and then have to narrow.
  click(page->tabs()->tab(1));
  settle();
  SideBarShared::instance().setExpanded(true);
  settle();
  settle();
  EXPECT_TRUE(testing_support::isWhole(window.get()));
  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fit"),
                                                QStringLiteral("add_ons_side_bar_open_1024x768")));
  }
  // Put back for the tests that follow, since the state outlives this fixture.
  SideBarShared::instance().setExpanded(false);
}

// ---- The payment dialog with three payers ----------------------------------------

class PayAddFit : public pay_add_test::PayAddFixture {};

TEST_F(PayAddFit, ThreePayers) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    mezalo::PayAdd* d = open(size.width, size.height);
    ASSERT_NE(d, nullptr);
    // Cards are counted from 0, so the third click is what makes card(2) exist; the check below
    // stops the test if a payer was not added.
    for (int i = 0; i < 3; ++i) click(d->addPayerButton());
    ASSERT_NE(d->card(2), nullptr);
    testing_support::pumpEvents(5);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(
          testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fit"),
                                          QStringLiteral("pay_add_three_payers_") + QString::fromLatin1(size.name)));
    }
    // Each size opens a dialog of its own, so this one is closed and its pending deletes are run
    // before the next opens.
    frame()->close();
    flushDeletes();
  }
}

}  // namespace
}  // namespace counter_fit_test
