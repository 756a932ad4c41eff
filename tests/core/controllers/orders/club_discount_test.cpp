/*
 * Checks which club discounts a customer may use on a given day and how the order cart applies the
 * chosen one. The first tests call the eligibility, picking and card text functions directly. The
 * CartClub tests drive an OrderCart over a MenuContext, whose club field holds the current choice.
 * The cart keeps its own last seen choice and catches up through syncClubDiscount, the club switch
 * or a recalculation. The application clock, UI host and currency are global settings, so code
 * that changes them here sets them back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cart_doubles.h"
#include "controllers/orders/club_discount.h"
#include "controllers/orders/order_cart.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "util/price_helper.h"

using namespace cart_test;

namespace {

// The parse result is dereferenced unchecked, so the text has to be a valid date.
Timestamp clubDay(const char* iso) { return *Timestamp::parse(iso); }

// Works on its own copy of the discount. A null start or end leaves that date unset, which makes
// the discount open on that side.
CrmWalletModel dated(CrmWalletModel c, const char* start, const char* end) {
  if (start) c.start_date = clubDay(start);
  if (end) c.end_date = clubDay(end);
  return c;
}

// 20 May 2024, 21:00 UTC: 00:30 on 21 May in Tehran.
constexpr std::int64_t kLateEvening = 1716238800000;

}  // namespace

// A discount is eligible when its status is 1, it belongs to the order's customer and today lies
// within its dates, both end days included. Each row breaks one of these conditions or sits on the
// edge of one.
TEST(ClubDiscount, Eligibility) {
  const QDate today(2024, 5, 21);
  CrmWalletModel inactive = clubDiscount(1, 9, 0, 10.0);
  inactive.status = 0;
  CrmWalletModel noStatus = clubDiscount(1, 9, 0, 10.0);
  // A missing status counts as inactive, not as a default of active.
  noStatus.status.reset();
  struct Case {
    const char* name;
    CrmWalletModel discount;
    std::optional<std::int64_t> customer;
    bool eligible;
  };
  // Today is a plain date, so times of day must not matter: a start at 23:00 on 21 May already
  // counts for the whole of 21 May.
  const Case cases[] = {
      {"active, undated, the customer's", clubDiscount(1, 9, 0, 10.0), 9, true},
      {"another person's", clubDiscount(1, 8, 0, 10.0), 9, false},
      {"no customer", clubDiscount(1, 9, 0, 10.0), std::nullopt, false},
      {"inactive", inactive, 9, false},
      {"without a status", noStatus, 9, false},
      {"starts tomorrow", dated(clubDiscount(1, 9, 0, 10.0), "2024-05-22", nullptr), 9, false},
      {"starts today", dated(clubDiscount(1, 9, 0, 10.0), "2024-05-21T23:00:00", nullptr), 9, true},
      {"ended yesterday", dated(clubDiscount(1, 9, 0, 10.0), nullptr, "2024-05-20T12:00:00"), 9, false},
      {"ends today: the whole day counts", dated(clubDiscount(1, 9, 0, 10.0), nullptr, "2024-05-21T00:00:00"), 9, true},
      // 20:30 UTC on the 20th is 00:00 on the 21st in Tehran.
      {"ends on a UTC time that is today locally", dated(clubDiscount(1, 9, 0, 10.0), nullptr, "2024-05-20T20:30:00Z"),
       9, true},
      {"within its dates", dated(clubDiscount(1, 9, 0, 10.0), "2024-05-01", "2024-06-01"), 9, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isEligibleClubDiscount(c.discount, c.customer, today), c.eligible) << c.name;

  // At this instant the UTC date is still 20 May, so getting 21 May shows that the day is taken in
  // local time.
  ManualClock clock(kLateEvening);
  setAppClock(&clock);
  EXPECT_EQ(clubToday(), today);
  // The clock is a local object, so the global pointer to it has to be cleared before the test
  // returns.
  setAppClock(nullptr);
}

// Discounts 3, 4 and 5 follow 2 in the list but fail on person, status and end date. Taking the
// last entry without filtering would give 5 instead of 2.
TEST(ClubDiscount, PicksTheCustomersLatestEligible) {
  const QDate today(2024, 5, 21);
  CrmWalletModel inactive = clubDiscount(4, 9, 0, 30.0);
  inactive.status = 0;
  const std::vector<CrmWalletModel> all{clubDiscount(1, 9, 0, 10.0), clubDiscount(2, 9, 1, 500.0),
                                        clubDiscount(3, 8, 0, 20.0), inactive,
                                        dated(clubDiscount(5, 9, 0, 40.0), nullptr, "2024-05-01")};
  const auto listed = eligibleClubDiscounts(all, 9, today);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, 1);
  EXPECT_EQ(listed[1].id, 2);
  ASSERT_NE(latestEligibleClubDiscount(all, 9, today), nullptr);
  EXPECT_EQ(latestEligibleClubDiscount(all, 9, today)->id, 2);
  // A customer without discounts gets null, not somebody else's discount.
  EXPECT_EQ(latestEligibleClubDiscount(all, 7, today), nullptr);
  EXPECT_TRUE(eligibleClubDiscounts(all, std::nullopt, today).empty());
}

// Type 0 is shown as a percentage with two decimals, type 1 as a money amount in the current
// currency. A missing amount reads as zero in both forms.
TEST(ClubDiscount, CardTexts) {
  CrmWalletModel described = clubDiscount(1, 9, 0, 12.5);
  described.description = "تخفیف تولد";
  CrmWalletModel blank = clubDiscount(1, 9, 0, 12.5);
  blank.description = "";
  EXPECT_EQ(club_text::description(described), QStringLiteral("تخفیف تولد"));
  EXPECT_EQ(club_text::description(blank), QStringLiteral("بدون توضیحات"));
  EXPECT_EQ(club_text::description(clubDiscount(1, 9, 0, 1.0)), QStringLiteral("بدون توضیحات"));
  EXPECT_EQ(club_text::amountCaption(), QStringLiteral("مقدار تخفیف: "));

  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 0, 12.5)), QStringLiteral("12.50%"));
  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 0, std::nullopt)), QStringLiteral("0.00%"));
  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 1, 25000.9)), QStringLiteral("25,000"));
  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 1, std::nullopt)), QStringLiteral("0"));
  PriceHelper::setCurrency(Currency::rial);
  // The fraction is cut before the change to rial: 25000.9 becomes 25,000 and then 250,000, not
  // 250,009. The percentage below is unaffected by the currency.
  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 1, 25000.9)), QStringLiteral("250,000"));
  EXPECT_EQ(club_text::amount(clubDiscount(1, 9, 0, 12.5)), QStringLiteral("12.50%"));
  // The currency is shared by the whole process, so toman is put back for the tests that follow.
  PriceHelper::setCurrency(Currency::toman);
}

namespace {

// A cart over a one-item menu (12,345, tax 9) for customer 9, on a fixed day.
class CartClub : public ::testing::Test {
protected:
  // The clock and host are installed before the cart exists. One unit of the item gives a subtotal
  // of 12,345 and a tax of 1,111, which is 9% (1,111.05) cut to a whole amount.
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    menu_.menu = {item(1, "پیتزا", 12345)};
    menu_.tax = 9;
    menu_.customer = person(9);
    CrmWalletModel expired = dated(clubDiscount(5, 9, 0, 50.0), nullptr, "2024-05-01");
    CrmWalletModel inactive = clubDiscount(6, 9, 0, 60.0);
    inactive.status = 0;
    menu_.clubs = {clubDiscount(1, 9, 0, 10.0), clubDiscount(2, 9, 1, 2000.0), clubDiscount(3, 8, 0, 30.0), expired,
                   inactive};
    cart_ = std::make_unique<OrderCart>(menu_, chooser_);
    // _addProduct takes a position in this list, not an item id, so the list has to be set before
    // the first add.
    cart_->setShownProducts(menu_.menu);
    cart_->setClubDiscountList(&list_);
    cart_->_addProduct(0);
  }
  // The cart goes first, while the clock and host are still installed.
  void TearDown() override {
    cart_.reset();
    setUiHost(nullptr);
    setAppClock(nullptr);
  }
  OrderCart& cart() { return *cart_; }

  ManualClock clock_{kLateEvening};
  RecordingUiHost ui_;
  MenuContext menu_;
  ScriptedChooser chooser_;
  RecordingClubList list_;
  // Declared after the menu, chooser and list it was given, so it would also be destroyed before
  // them.
  std::unique_ptr<OrderCart> cart_;
};

}  // namespace

// Switching in either direction chooses the latest eligible discount anew, so an earlier pick from
// the list does not survive a switch.
TEST_F(CartClub, TheSwitchPicksTheLatestEligibleEveryTime) {
  cart()._changeCrmWallet();
  EXPECT_TRUE(cart().clubOn());
  ASSERT_TRUE(menu_.club && cart().lastSeenClubDiscount());
  EXPECT_EQ(menu_.club->id, 2);  // the later of the two eligible; expired and inactive ones come after it
  EXPECT_EQ(cart().lastSeenClubDiscount()->id, 2);
  EXPECT_EQ(cart().totals().clubAmount, Money::whole(2000));

  // Another one chosen from the list is followed.
  menu_.chooseClubDiscount(1);
  EXPECT_TRUE(cart().syncClubDiscount());
  // 10% of 12,345 is 1,234.5, cut to 1,234.
  EXPECT_EQ(cart().totals().clubAmount, Money::whole(1234));

  // Off: the latest is chosen again, but does not count.
  cart()._changeCrmWallet();
  EXPECT_FALSE(cart().clubOn());
  EXPECT_EQ(menu_.club->id, 2);
  EXPECT_EQ(cart().totals().clubAmount, Money::whole(0));

  // On again: the latest once more.
  menu_.chooseClubDiscount(1);
  // Discount 1 was chosen while the switch was off; turning it on replaces that choice with 2.
  cart()._changeCrmWallet();
  EXPECT_TRUE(cart().clubOn());
  EXPECT_EQ(menu_.club->id, 2);
  EXPECT_EQ(cart().totals().clubAmount, Money::whole(2000));

  // Forced on stays on.
  cart()._changeCrmWallet(true);
  EXPECT_TRUE(cart().clubOn());
}

// Without a customer even a forced switch stays off and chooses nothing. The list can still be
// opened, with 0 standing for no customer.
TEST_F(CartClub, NothingWithoutACustomer) {
  menu_.customer.reset();
  cart()._changeCrmWallet(true);
  EXPECT_FALSE(cart().clubOn());
  EXPECT_FALSE(menu_.club.has_value());
  cart()._walletList();
  EXPECT_EQ(list_.openedFor, std::vector<std::int64_t>{0});
  menu_.customer = person(9);
  cart()._walletList();
  EXPECT_EQ(list_.openedFor, (std::vector<std::int64_t>{0, 9}));
}

TEST_F(CartClub, OnlyAnEligibleChoiceLowersThePayable) {
  cart().setClubOn(true);
  for (std::int64_t id : {3, 5, 6}) {  // another person's, expired, inactive
    menu_.chooseClubDiscount(id);
    // Makes sure the choice was really made, so that the zero below comes from eligibility and not
    // from an empty choice.
    ASSERT_TRUE(menu_.club.has_value());
    cart().syncClubDiscount();
    EXPECT_EQ(cart().appliedClubDiscount(), nullptr) << id;
    EXPECT_EQ(cart().totals().clubAmount, Money::whole(0)) << id;
    EXPECT_EQ(cart().totals().payableAmount, Money::whole(12345 + 1111)) << id;
  }
  // The customer's own, chosen while another customer is on the order.
  menu_.chooseClubDiscount(1);
  menu_.customer = person(8);
  // Changing the customer in the context does not notify the cart, so the test recalculates
  // itself. Discount 1 belongs to customer 9 and must not count for customer 8.
  cart()._calculate(false);
  EXPECT_EQ(cart().totals().clubAmount, Money::whole(0));
}

TEST_F(CartClub, AChoiceFromTheListIsFollowedKeepingTheTypedDiscount) {
  cart().setClubOn(true);
  cart().typeDiscount(QStringLiteral("0"));
  // Nothing new was chosen since the cart last looked, so there is nothing to follow.
  EXPECT_FALSE(cart().syncClubDiscount());
  menu_.chooseClubDiscount(1);
  ASSERT_TRUE(cart().syncClubDiscount());
  EXPECT_EQ(cart().lastSeenClubDiscount()->id, 1);
  EXPECT_EQ(cart().totals().discount, QStringLiteral("0"));
  EXPECT_EQ(cart().totals().club, QStringLiteral("1,234"));
  EXPECT_EQ(cart().totals().tax, QStringLiteral("1,111"));
  // The club amount comes off after tax: 12,345 + 1,111 - 1,234 = 12,222. The tax stays at 1,111,
  // as without a club discount.
  EXPECT_EQ(cart().totals().payable, QStringLiteral("12,222"));
  // The previous call recorded discount 1 as seen, so the same choice is not reported twice.
  EXPECT_FALSE(cart().syncClubDiscount());

  // The switch keeps the typed text too.
  cart().typeDiscount(QStringLiteral("1000"));
  cart()._changeCrmWallet(true);
  EXPECT_EQ(cart().totals().discount, QStringLiteral("1000"));
  EXPECT_EQ(cart().totals().discountAmount, Money::whole(1000));
}
