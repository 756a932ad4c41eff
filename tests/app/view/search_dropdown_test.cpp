// The search drop-down driven by focus, typing and clicks, on the manual clock.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/view/view_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "records/money/bank_model.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"

namespace view_test {
namespace {

using mezalo::Json;
using mezalo::SearchDropdown;
using mezalo::SearchKind;

// Drives a search drop-down through focus, typing, picks and window changes, and checks what it
// shows, what it reports and what it hands to the controllers. The helpers put the field at a
// known spot in the window and give it the focus; the tests then move the manual clock to just
// before and exactly onto the moment something is due. Picks are read back from the controllers,
// so tests that pick bank accounts load them there first. One plain test checks the item helpers
// without a window.
class SearchDropdownTest : public SignedInViewFixture {
protected:
  void SetUp() override {
    SignedInViewFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // lines below could use a window that was not made.
    if (HasFatalFailure()) return;
    other = new QLineEdit(window.get());
    // Clear of the drop-down and its open panel, which together reach from y 40 down to 330.
    other->setGeometry(500, 600, 200, 30);
  }

  // Places the field by hand rather than in a layout, so that the panel's position can be worked
  // out from fixed numbers. The window is its parent, but a test may delete it sooner.
  SearchDropdown* dropdown(SearchKind kind, std::vector<Json> items) {
    SearchDropdown::Options o;
    o.label = QStringLiteral("حساب");
    o.hint = QStringLiteral("جستجو");
    o.kind = kind;
    o.items = std::move(items);
    auto* d = new SearchDropdown(o, window.get());
    d->setGeometry(40, 40, 300, 90);
    // Needed when the window is already on screen: a child added to a visible parent stays hidden
    // until it is shown.
    d->show();
    return d;
  }

  // The window must be shown first, or the field cannot really hold the focus. The assertion ends
  // this helper, not the test that called it.
  void focus(SearchDropdown* d) {
    d->lineEdit()->setFocus();
    ASSERT_TRUE(d->lineEdit()->hasFocus());
  }

  // An empty result can mean that there is no list or that the list has no rows; tests that care
  // also look at isPanelShown() or emptyLabel().
  static QStringList lines(SearchDropdown* d) {
    QStringList out;
    if (!d->listView()) return out;
    for (int i = 0; i < d->listView()->count(); ++i) out << d->listView()->item(i)->text();
    return out;
  }

  // Stores the rows in the local table, then has the controller read them. A bank pick is matched
  // by id against these loaded accounts, so this has to come before the pick.
  void loadAccounts() {
    for (const Json& row : {Json{{"id", 1}, {"type", 0}, {"name", "ملت مرکزی"}, {"balance", 250000}, {"deleted", 0}},
                            Json{{"id", 2}, {"type", 0}, {"name", "صندوق"}, {"balance", -500}, {"deleted", 0}}})
      ASSERT_TRUE(db().insert("banks", row));
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().money().getBanks());
  }

  // The three differ in their alias: an empty one, one in mixed case, and no such key at all. Part
  // of a phone number can single out a person: "0000" fits the second, "7654" the third.
  static std::vector<Json> people() {
    return {Json{{"id", 1}, {"f_name", "Abbas"}, {"l_name", "Rahimi"}, {"phone", "+989121112233"}, {"alias", ""}},
            Json{{"id", 2}, {"f_name", "سارا"}, {"l_name", "کریمی"}, {"phone", "+989350000000"}, {"alias", "SaRi"}},
            Json{{"id", 3}, {"f_name", "Leila"}, {"l_name", "Ahmadi"}, {"phone", "+989127654321"}}};
  }

  // Somewhere for the focus to go when a test takes it away from the drop-down; the window owns
  // it.
  QLineEdit* other = nullptr;
};

TEST_F(SearchDropdownTest, FocusListsEveryItemAfter350msAndTypingFilters) {
  SearchDropdown* d = dropdown(SearchKind::userName, people());
  showWindow();
  // Attached before the focus, so the first opening is recorded too.
  QSignalSpy overlay(d, &SearchDropdown::overlayChanged);
  focus(d);
  // Stopping at 349 and then adding 1 pins the delay to exactly 350 ms.
  clock.advance(349);
  EXPECT_FALSE(d->isPanelShown());
  clock.advance(1);
  ASSERT_TRUE(d->isPanelShown());
  EXPECT_EQ(lines(d), (QStringList{"Abbas Rahimi", QStringLiteral("سارا کریمی"), "Leila Ahmadi"}));
  // Under the field, as wide as it, 200 high, in the window (not a window of its own).
  EXPECT_EQ(d->panel()->parentWidget(), window.get());
  // The field starts at y 40 and is 90 high, so the panel begins at 130 with the field's left edge
  // and width.
  EXPECT_EQ(d->panel()->geometry(), QRect(40, 130, 300, 200));
  EXPECT_TRUE(d->lineEdit()->hasFocus());

  QSignalSpy changed(d, &SearchDropdown::changed);
  // The capitals are swapped on purpose: "aB" still finds "Abbas". The two keys give the two
  // change reports counted below.
  QTest::keyClicks(d->lineEdit(), QStringLiteral("aB"));
  EXPECT_EQ(lines(d), (QStringList{"Abbas Rahimi"}));
  EXPECT_EQ(changed.size(), 2);
  // userName does not search phones; an alias counts.
  d->lineEdit()->clear();
  QTest::keyClicks(d->lineEdit(), QStringLiteral("0912"));
  EXPECT_TRUE(lines(d).isEmpty());
  EXPECT_TRUE(d->emptyLabel()->isVisible());
  EXPECT_EQ(d->emptyLabel()->text(), QStringLiteral("دیتایی وجود ندارد"));
  d->lineEdit()->clear();
  // Matches the alias "SaRi", yet the row goes on showing the person's name.
  QTest::keyClicks(d->lineEdit(), QStringLiteral("sari"));
  EXPECT_EQ(lines(d), (QStringList{QStringLiteral("سارا کریمی")}));

  // Picking a person with an alias writes the alias as written, 350 ms later.
  changed.clear();
  // visualItemRect() answers in the viewport's coordinates, so the click goes to the viewport and
  // not to the list widget.
  QTest::mouseClick(d->listView()->viewport(), Qt::LeftButton, {},
                    d->listView()->visualItemRect(d->listView()->item(0)).center());
  EXPECT_FALSE(d->isPanelShown());
  // The clock has not moved since the click: the controller gets the person at once, while the
  // field keeps the typed "sari" until the delay is over.
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().selectedUser().has_value());
  EXPECT_EQ(mezalo::find<mezalo::UserController>().selectedUser()->id, 2);
  EXPECT_EQ(d->text(), QStringLiteral("sari"));
  clock.advance(350);
  EXPECT_EQ(d->text(), QStringLiteral("SaRi"));
  EXPECT_TRUE(changed.isEmpty());  // people are not reported
  // Leaves time for a late timer to open or close the panel again, which would add to the reports
  // read below.
  clock.advance(1000);
  // Shown and taken away in pairs.
  QList<bool> reports;
  for (const auto& r : overlay) reports << r[0].toBool();
  EXPECT_EQ(reports, (QList<bool>{true, false}));
}

// A person's field takes a new number: without a match it shows no panel at
// all (an empty one would cover the rows below and take their clicks).
TEST_F(SearchDropdownTest, KindUserFindsByPhoneAndShowsNoPanelWithoutMatches) {
  SearchDropdown* d = dropdown(SearchKind::user, people());
  showWindow();
  focus(d);
  // No clock step follows: typing opens the panel without waiting out the focus delay.
  QTest::keyClicks(d->lineEdit(), QStringLiteral("0000"));
  ASSERT_TRUE(d->isPanelShown());
  EXPECT_EQ(lines(d), (QStringList{QStringLiteral("سارا کریمی")}));
  d->lineEdit()->clear();
  QTest::keyClicks(d->lineEdit(), QStringLiteral("zzz"));
  EXPECT_FALSE(d->isPanelShown());
  // Looks by object name through the whole window, so a leftover panel the field no longer points
  // to would be noticed as well.
  for (QWidget* gone : window->findChildren<QWidget*>(QStringLiteral("searchPanel"))) EXPECT_FALSE(gone->isVisible());
  d->lineEdit()->clear();
  QTest::keyClicks(d->lineEdit(), QStringLiteral("7654"));
  // The index counts the filtered rows: "7654" leaves one person, so 0 is the third of people().
  // For this kind the field then receives the phone number, not the name.
  d->pick(0);
  clock.advance(350);
  EXPECT_EQ(d->text(), QStringLiteral("+989127654321"));
}

TEST_F(SearchDropdownTest, PickingAnAccountHandsItOverAtOnceAndWritesItsNameLater) {
  loadAccounts();
  // Ids 1 and 2 are among the loaded accounts; 9 is not, and serves the pick further down that
  // must clear the choice.
  auto accounts = std::vector<Json>{Json{{"id", 1}, {"name", "ملت مرکزی"}, {"balance", 250000}, {"bank_id", 4}},
                                    Json{{"id", 2}, {"name", "صندوق"}, {"balance", -500}},
                                    Json{{"id", 9}, {"name", "حساب بسته"}, {"balance", 0}}};
  SearchDropdown* d = dropdown(SearchKind::bank, accounts);
  showWindow();
  QSignalSpy changed(d, &SearchDropdown::changed);
  auto& restaurant = mezalo::find<mezalo::RestaurantController>();
  focus(d);
  clock.advance(350);
  ASSERT_EQ(d->listView()->count(), 3);
  auto* balance =
      d->listView()->itemWidget(d->listView()->item(0))->findChild<QLabel*>(QStringLiteral("accountBalance"));
  ASSERT_NE(balance, nullptr);
  // The number 250000 from the item is shown grouped in threes, and a positive balance carries the
  // "success" role.
  EXPECT_EQ(balance->text(), QStringLiteral("250,000"));
  EXPECT_EQ(balance->property("textRole").toString(), QStringLiteral("success"));

  QTest::mouseClick(d->listView()->viewport(), Qt::LeftButton, {},
                    d->listView()->visualItemRect(d->listView()->item(1)).center());
  ASSERT_TRUE(restaurant.money().selectedBank().has_value());
  EXPECT_EQ(restaurant.money().selectedBank()->id, 2);
  // Nothing was typed, so the field stays empty until the delayed write.
  EXPECT_EQ(d->text(), QString());
  clock.advance(349);
  EXPECT_EQ(d->text(), QString());
  clock.advance(1);
  EXPECT_EQ(d->text(), QStringLiteral("صندوق"));
  // Unlike a person, an account is reported through changed, once and with its name.
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toString(), QStringLiteral("صندوق"));

  // An account that is no longer loaded clears the choice.
  focus(d);
  // Emptied so that the name written by the last pick does not filter the list; index 2 below has
  // to mean the third account.
  d->setText(QString());
  clock.advance(350);
  d->pick(2);
  // Account 2 was selected before, so an empty choice shows that the pick cleared it.
  EXPECT_FALSE(restaurant.money().selectedBank().has_value());

  // No match: the panel says so.
  focus(d);
  QTest::keyClicks(d->lineEdit(), QStringLiteral("xyz"));
  ASSERT_TRUE(d->isPanelShown());
  EXPECT_TRUE(d->emptyLabel()->isVisible());
  EXPECT_EQ(d->emptyLabel()->text(), QStringLiteral("دیتایی وجود ندارد"));
}

TEST_F(SearchDropdownTest, EveryKindHandsItsPickToItsController) {
  // The toBank case needs this: its item has id 1, which must be found among the loaded accounts.
  loadAccounts();
  auto& restaurant = mezalo::find<mezalo::RestaurantController>();
  auto& products = mezalo::find<mezalo::ProductController>();
  // One item serves all the kinds. Its name differs from that of loaded account 1, so "Shir" in
  // the field shows that the text comes from the item.
  const Json thing{{"id", 1}, {"name", "Shir"}};
  struct Case {
    SearchKind kind;
    std::function<bool()> handedOver;
  };
  const Case cases[] = {
      {SearchKind::toBank,
       [&] {
         // Both halves matter: the pick must fill the target account and leave the ordinary bank
         // choice empty.
         return restaurant.money().selectedToBank() && restaurant.money().selectedToBank()->id == 1 &&
                !restaurant.money().selectedBank();
       }},
      {SearchKind::unit, [&] { return restaurant.stock().selectedUnit() == thing; }},
      {SearchKind::brand, [&] { return restaurant.stock().selectedBrand() == thing; }},
      {SearchKind::item, [&] { return restaurant.stock().selectedItem() == thing; }},
      {SearchKind::productItem, [&] { return products.usageItem() == thing; }},
  };
  showWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SearchDropdown* d = dropdown(c.kind, {thing});
    QSignalSpy changed(d, &SearchDropdown::changed);
    focus(d);
    clock.advance(350);
    ASSERT_TRUE(d->isPanelShown());
    // Checked before the pick too, so that a value left by an earlier case cannot pass for this
    // one's.
    EXPECT_FALSE(c.handedOver());
    d->pick(0);
    EXPECT_TRUE(c.handedOver());
    clock.advance(350);
    EXPECT_EQ(d->text(), QStringLiteral("Shir"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("Shir"));
    // Removed before the next round, which puts its own field at the same spot.
    delete d;
  }
  // Any other kind only writes the name: no controller changes.
  restaurant.stock().setItem(Json::object());
  SearchDropdown* d = dropdown(SearchKind::other, {thing});
  focus(d);
  clock.advance(350);
  d->pick(0);
  clock.advance(350);
  EXPECT_EQ(d->text(), QStringLiteral("Shir"));
  // The loop had left the picked item in the controller, hence the reset to an empty object;
  // finding it still empty shows that this pick did not touch it.
  EXPECT_EQ(restaurant.stock().selectedItem(), Json::object());
}

TEST_F(SearchDropdownTest, TheListFollowsTheFieldAfterAWindowChange) {
  SearchDropdown* d = dropdown(SearchKind::other, {Json{{"name", "الف"}}, Json{{"name", "ب"}}});
  showWindow();
  focus(d);
  clock.advance(350);
  ASSERT_TRUE(d->isPanelShown());
  // Attached once the panel is open, so it records just the closing and reopening that the resize
  // causes.
  QSignalSpy overlay(d, &SearchDropdown::overlayChanged);
  d->move(100, 200);
  window->resize(820, 650);
  // The panel keeps its old place for 399 ms and moves on the 400th. The field is now at 100,200
  // and 90 high, which puts the panel at 100,290.
  clock.advance(399);
  EXPECT_EQ(d->panel()->geometry().topLeft(), QPoint(40, 130));
  clock.advance(1);
  ASSERT_TRUE(d->isPanelShown());
  EXPECT_EQ(d->panel()->geometry().topLeft(), QPoint(100, 290));
  QList<bool> reports;
  for (const auto& r : overlay) reports << r[0].toBool();
  EXPECT_EQ(reports, (QList<bool>{false, true}));
  // Losing the focus takes it away 350 ms later.
  other->setFocus();
  clock.advance(350);
  EXPECT_FALSE(d->isPanelShown());
}

// The id a picked record hands over, whatever form the row gave it; the
// records' items keep their order.
TEST(SearchDropdownItems, PickedIdsAndItemsOfRecords) {
  // Whole numbers count as ids, whether stored as a number or as text. Other text, null, a missing
  // key, an item that is no object and a fraction give no id; 2.5 is not cut to 2.
  const std::pair<Json, std::optional<std::int64_t>> cases[] = {{Json{{"id", 4}}, 4},
                                                                {Json{{"id", "12"}}, 12},
                                                                {Json{{"id", "x"}}, std::nullopt},
                                                                {Json{{"id", nullptr}}, std::nullopt},
                                                                {Json{{"name", "ملت"}}, std::nullopt},
                                                                {Json(5), std::nullopt},
                                                                {Json{{"id", 2.5}}, std::nullopt}};
  for (const auto& [item, id] : cases) EXPECT_EQ(mezalo::pickedItemId(item), id) << item.dump();
  std::vector<mezalo::BankModel> accounts(2);
  // Falling ids, so a helper that sorted its records would fail the checks below.
  accounts[0].id = 9;
  accounts[1].id = 3;
  const std::vector<Json> items = mezalo::dropdownItems(accounts);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(mezalo::pickedItemId(items[0]), 9);
  EXPECT_EQ(mezalo::pickedItemId(items[1]), 3);
}

TEST_F(SearchDropdownTest, DestroyedWithItsThreeTimersPendingNothingRunsLater) {
  loadAccounts();
  SearchDropdown* d = dropdown(SearchKind::bank, {Json{{"id", 1}, {"name", "ملت مرکزی"}}});
  showWindow();
  QSignalSpy changed(d, &SearchDropdown::changed);
  focus(d);
  clock.advance(350);
  d->pick(0);  // the pick timer
  // Carries out at once whatever deletion the pick left to deleteLater, before the next panel
  // opens.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  focus(d);                                              // the focus timer
  QTest::keyClicks(d->lineEdit(), QStringLiteral("a"));  // the panel, shown at once
  ASSERT_TRUE(d->isPanelShown());
  window->resize(900, 650);  // the window timer
  const std::size_t pending = clock.pendingTimers();
  // A lower bound, since other parts of the view may have timers on the same clock.
  EXPECT_GE(pending, 3U);
  changed.clear();
  delete d;
  // The panel is a child of the window, not of the field, so deleting the field does not remove it
  // through Qt's parent tree; the drop-down has to take it along. No events run in between, so it
  // must be gone immediately.
  EXPECT_TRUE(window->findChildren<QWidget*>(QStringLiteral("searchPanel")).isEmpty());
  // Well past the 350 and 400 ms delays: a timer still alive would fire here on the deleted field.
  clock.advance(1000);
  window->resize(700, 650);  // no hook left on the window
  clock.advance(1000);
  testing_support::pumpEvents();
  EXPECT_EQ(changed.size(), 0);
  EXPECT_TRUE(window->findChildren<QWidget*>(QStringLiteral("searchPanel")).isEmpty());
}

}  // namespace
}  // namespace view_test
