/*
 * Checks which club discounts a customer is offered, how their cards read, and what a tap on one
 * does to the cart. Rows are inserted into crm_wallet and reach the club through reloadClub(), so
 * a test that adds a row has to reload before opening a list. The first two tests build the list
 * directly in the window, while the last goes through the cart's dialog and follows the choice
 * from the club back into the totals.
 */
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_cart.h"
#include "controllers/orders/order_controller.h"
#include "order_dialogs_fixture.h"
#include "platform/session.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/orders/cart_dialogs.h"
#include "view/screens/orders/wallet_list.h"

namespace order_view_test {
namespace {

// Customer 9's club: two eligible discounts, one ended yesterday, one
// inactive, one not started; customer 8 has one of its own.
class WalletListTest : public OrderDialogsFixture {
protected:
  // Type 0 amounts are shown as percentages and type 1 as money. The fixed dates work only while
  // the clock in use stands between the end of 13 and the start of 15. Row 17 has no amount but is
  // still listed for customer 9.
  void SetUp() override {
    OrderDialogsFixture::SetUp();
    wallet(11, 9, 0, 12.5, "تخفیف تولد");
    wallet(12, 9, 1, 25000.9, nullptr);
    wallet(13, 9, 0, 40.0, "پایان یافته", 1, nullptr, "2024-05-20T12:00:00.000");
    wallet(14, 9, 0, 30.0, "غیرفعال", 0);
    wallet(15, 9, 0, 30.0, "هنوز شروع نشده", 1, "2024-05-22T00:00:00.000");
    wallet(16, 8, 0, 50.0, "مشتری دیگر");
    wallet(17, 9, 0, std::nullopt, "درصد بدون مقدار");
    reloadClub();
  }

  void wallet(std::int64_t id, std::int64_t user, std::int64_t type, std::optional<double> amount,
              const char* description, std::int64_t status = 1, const char* start = nullptr,
              const char* end = nullptr) {
    Json row{{"id", id}, {"user_id", user}, {"type", type}, {"status", status}};
    // A missing amount or description is stored as an explicit null, whereas a missing date leaves
    // its field out of the row altogether.
    row["amount"] = amount ? Json(*amount) : Json();
    row["description"] = description ? Json(description) : Json();
    if (start) row["start_date"] = start;
    if (end) row["end_date"] = end;
    insert("crm_wallet", row);
  }

  // The window becomes the list's parent, so a list lives until the window goes unless the test
  // deletes it.
  WalletList* list(std::int64_t userId) {
    auto* w = new WalletList(userId, venue.club(), window.get());
    w->resize(600, 340);
    showWindow();
    w->show();
    return w;
  }

  static std::vector<std::int64_t> ids(const WalletList* w) {
    std::vector<std::int64_t> out;
    // An entry without an id appears as -1, which matches no inserted row and so fails the
    // comparison instead of being skipped.
    for (const auto& e : w->entries()) out.push_back(e.id.value_or(-1));
    return out;
  }
};

TEST_F(WalletListTest, ListsTheCustomersEligibleDiscounts) {
  // Chosen before the list is built, so the first drawing must already mark card 12.
  venue.club().setWallet(12);
  WalletList* w = list(9);
  EXPECT_EQ(ids(w), (std::vector<std::int64_t>{11, 12, 17}));
  const auto cards = w->cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_FALSE(cards[0]->isChosen());
  EXPECT_TRUE(cards[1]->isChosen());
  EXPECT_EQ(cards[1]->fill(), QColor(activeTheme().canvas));
  EXPECT_EQ(cards[0]->fill(), QColor(Qt::white));
  EXPECT_EQ(cards[0]->descriptionLabel()->text(), QStringLiteral("تخفیف تولد"));
  EXPECT_EQ(cards[0]->amountLabel()->text(), QStringLiteral("مقدار تخفیف: 12.50%"));
  EXPECT_EQ(cards[1]->descriptionLabel()->text(), QStringLiteral("بدون توضیحات"));
  // The fraction of 25000.9 is dropped rather than rounded up. In rial the same card reads 250,000
  // and not 250,009, so the fraction goes before the factor of 10 is applied.
  EXPECT_EQ(cards[1]->amountLabel()->text(), QStringLiteral("مقدار تخفیف: 25,000"));
  EXPECT_EQ(cards[2]->amountLabel()->text(), QStringLiteral("مقدار تخفیف: 0.00%"));
  EXPECT_EQ(w->emptyLabel(), nullptr);

  // Redrawn when the venue changes: the display currency's factor, the new choice.
  PriceHelper::setCurrency(Currency::rial);
  venue.club().setWallet(11);
  ASSERT_EQ(w->cards().size(), 3u);
  EXPECT_EQ(w->cards()[1]->amountLabel()->text(), QStringLiteral("مقدار تخفیف: 250,000"));
  EXPECT_TRUE(w->cards()[0]->isChosen());
  EXPECT_FALSE(w->cards()[1]->isChosen());
}

TEST_F(WalletListTest, AChoiceTheOrderMayNotUseIsNotListed) {
  // One ended discount, one inactive, and one of another customer: being chosen in the club must
  // neither add them to the list nor mark a different card.
  for (std::int64_t chosen : {13, 14, 16}) {
    venue.club().setWallet(chosen);
    WalletList* w = list(9);
    EXPECT_EQ(ids(w), (std::vector<std::int64_t>{11, 12, 17})) << chosen;
    for (const WalletCard* card : w->cards()) EXPECT_FALSE(card->isChosen()) << chosen;
    // Removes the list from the window before the next round creates its own.
    delete w;
  }
  // No customer: nothing, whatever is chosen.
  venue.club().setWallet(11);
  WalletList* none = list(0);
  EXPECT_TRUE(none->entries().empty());
  ASSERT_NE(none->emptyLabel(), nullptr);
}

// The list opened by the cart for its customer: a tap chooses, closes, and
// the cart follows keeping the typed discount.
TEST_F(WalletListTest, ATapChoosesClosesAndTheTotalsFollow) {
  food(item(1, "پیتزا", 12345));
  reloadMenu();
  mezalo::setCurrentRestId(7);  // signed in as the restaurant of the profile
  insert("restaurants", Json{{"id", 7}, {"vendor_type", 0}, {"tax", 9}});
  ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
  UserModel customer;
  customer.id = 9;
  people.setItem(customer);
  wallet(18, 9, 0, 10.0, "ده درصد");
  // Row 18 was added after the set-up had loaded the club, so a second load is needed for it to
  // become the fourth card.
  reloadClub();
  showWindow();

  ControllerCartContext context(products, venue, people);
  CartDialogs dialogs(window.get(), products, venue, people, mezalo::find<mezalo::OrderController>());
  OrderCart cart(context, dialogs);
  cart.setClubDiscountList(&dialogs);
  // Carries a choice made in the list over to the cart. With the cart as the connection's context
  // object, the link ends when the cart is destroyed.
  QObject::connect(&venue.club(), &RestaurantClub::changed, &cart, [&cart] { cart.syncClubDiscount(); });
  cart.setShownProducts(products.products());
  cart._addProduct(0);
  // A typed discount of 0 leaves the club's share as the only deduction, and the check after the
  // tap shows that it is kept.
  cart.typeDiscount(QStringLiteral("0"));
  cart.setClubOn(true);

  cart._walletList();
  QDialog* dialog = dialogs.openDialog();
  ASSERT_NE(dialog, nullptr);
  // The dialog must be on screen before its size is compared and a card's centre is clicked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_EQ(dialog->size(), QSize(600, 340));
  auto* w = dialog->findChild<WalletList*>();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->cards().size(), 4u);  // 11, 12, 17 and 18
  WalletCard* tenPercent = w->cards()[3];
  QTest::mouseClick(tenPercent, Qt::LeftButton, {}, tenPercent->rect().center());
  // Taken before events are pumped, because that may delete the dialog and leave the raw pointer
  // dangling. The check below accepts both a deleted and a hidden dialog.
  const QPointer<QDialog> shown = dialog;  // a closed dialog is deleted later
  testing_support::pumpEvents(3);
  EXPECT_TRUE(shown.isNull() || !shown->isVisible());
  ASSERT_TRUE(venue.club().selectedWallet().has_value());
  EXPECT_EQ(venue.club().selectedWallet()->id, 18);
  EXPECT_TRUE(cart.clubOn());
  EXPECT_EQ(cart.totals().discount, QStringLiteral("0"));
  // Ten percent of 12,345 is 1,234.5, shown as 1,234. Tax is 9 % of the full price, 1,111, so the
  // payable sum is 12,345 + 1,111 − 1,234 = 12,222; taxing after the club discount would give
  // about 12,110.
  EXPECT_EQ(cart.totals().club, QStringLiteral("1,234"));
  EXPECT_EQ(cart.totals().payable, QStringLiteral("12,222"));
  // Runs the closed dialog's pending deletion while the cart and dialogs on this stack are still
  // alive.
  flushDeletes();
}

}  // namespace
}  // namespace order_view_test
