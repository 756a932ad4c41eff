// The people list and the person dialog driven as a user drives them against
// the stand-in service (which stores, switches and deletes people and brings
// them back on the live channel): the tabs and their routes, the columns,
// the debtors following every change of orders, the last-order texts on one
// ticker, the awaited status switch, deleting, adding and editing a person
// with the short and the advanced view, and the fit at three window sizes.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/view/pages_fixture.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/sort_order.h"
#include "controllers/shell/table_page_controller.h"
#include "fake_service/user_routes.h"
#include "platform/second_ticker.h"
#include "reports/order_reports.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/side_bar.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/people/user_add.h"
#include "view/screens/people/users_list.h"

namespace people_view_test {
namespace {

using mezalo::Json;
using mezalo::UserAdd;
using mezalo::UsersList;

// Fixture for the tests of the people list and its dialog. SetUp installs the people routes,
// stores four people and three orders, and has the UserController read people, provinces and
// cities; a test then opens a page by its route and reads the rows through names() and rowOf().
// Page, row and cell pointers last only until the page or table is replaced, so tests ask
// current() and rowOf() again after a navigation or a live update.
class PeoplePages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // An ASSERT that fails inside the base SetUp returns from that function only, so the failure
    // has to be looked for here before anything is built on the fixture.
    if (HasFatalFailure()) return;
    grant({"customers"});
    fake::installPeopleRoutes(service, data);
    // 15 active, paid up, last order 3 h 5 min ago; 16 inactive, no counts;
    // 17 owes an order of last year; 18 owes only a canceled one.
    person(Json{{"id", 15},
                {"f_name", "علی"},
                {"l_name", "رضایی"},
                {"phone", "09121234567"},
                {"status", 1},
                {"order_count", 3},
                {"last_perches", minutesAgo(185)}});
    person(Json{{"id", 16}, {"f_name", "سارا"}, {"l_name", "نوری"}, {"phone", "09350001122"}, {"status", 0}});
    // 400 * 24 * 60 is 576000 minutes, so the last order lies 400 days back and sorts well before
    // Ali's, which is 185 minutes old.
    person(Json{{"id", 17},
                {"f_name", "مهدی"},
                {"l_name", "کاظمی"},
                {"phone", "09190000017"},
                {"status", 1},
                {"order_count", 1250},
                {"last_perches", minutesAgo(400 * 24 * 60)}});
    // Negar has neither a last name nor a last order: the first gives her row's text a trailing
    // space (see kNegar), the second puts her among the people sorted after every known time.
    person(Json{{"id", 18}, {"f_name", "نگار"}, {"phone", "09190000018"}, {"status", 1}, {"order_count", 2}});
    order(Json{{"id", 701}, {"user_id", 15}, {"payment_status", "paid"}, {"order_status", "delivered"}});
    order(Json{{"id", 702}, {"user_id", 17}, {"payment_status", "unpaid"}, {"order_status", "delivered"}},
          "2023-04-01T12:00:00.000");
    order(Json{{"id", 703}, {"user_id", 18}, {"payment_status", "unpaid"}, {"order_status", "canceled"}});
    // The read comes after the rows above are stored, so the controller holds them before a page
    // opens. A test that adds people later has to call getUsers() again for the same reason.
    ASSERT_TRUE(users().getUsers().has_value());
    ASSERT_TRUE(users().fetchProvinces().has_value());
    ASSERT_TRUE(users().fetchCities().has_value());
  }
  void TearDown() override {
    // The currency is set through a static call and would outlive the test that changed it;
    // amounts typed in the next test would then be read in rial.
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    // GoogleTest runs TearDown even when SetUp failed fatally, so the window may not exist.
    // Dialogs still open are closed before the base class takes the rest down.
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    PagesFixture::TearDown();
  }
  static mezalo::UserController& users() { return mezalo::find<mezalo::UserController>(); }
  // Stores the same row twice, through insertRow and through data.putRow, so that both places
  // agree about the person. The row is taken by value, so the added "deleted" field does not reach
  // the caller's object.
  void person(Json row) {
    row["deleted"] = 0;
    insertRow("users", row);
    data.putRow("users", row);
  }
  // Fills in the fields the tests do not vary, overwriting the caller's values for them, and
  // stores the order in both places as person() does. Without createdAt the order is 60 minutes
  // old.
  void order(Json row, const std::string& createdAt = {}) {
    row["order_amount"] = 1250000;
    row["deleted"] = 0;
    row["order_type"] = "take_away";
    row["created_at"] = createdAt.empty() ? minutesAgo(60) : createdAt;
    insertRow("orders", row);
    data.putRow("orders", row);
  }
  // The page number in the route picks the list: 0 shows everyone, and the tests expect the
  // debtors for 1 and for 2.
  UsersList* open(int page, int width = 1300) {
    return openPage<UsersList>(QStringLiteral("/users?page=%1").arg(page), width);
  }
  // Null when the page on top is of another type, for example a person's account opened from a
  // row.
  UsersList* current() const { return qobject_cast<UsersList*>(nav->currentPage()); }
  // The ids of the rows shown, in order.
  static std::vector<QString> names(UsersList* page) {
    std::vector<QString> out;
    if (!page || !page->table()) return out;
    for (auto* card : page->table()->rowCards())
      if (auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1))) out.push_back(cell->text());
    return out;
  }
  // Finds the first row whose name cell equals the text exactly, trailing space included, and
  // gives null when none does. People of the same name cannot be told apart here.
  static mezalo::TableRowCard* rowOf(UsersList* page, const QString& name) {
    if (!page || !page->table()) return nullptr;
    for (auto* card : page->table()->rowCards()) {
      auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1));
      if (cell && cell->text() == name) return card;
    }
    return nullptr;
  }
  // The tabs are found by object name, "usersTab0" for everyone and "usersTab1" for the debtors.
  static QPushButton* tab(UsersList* page, int id) {
    return page->findChild<QPushButton*>(QStringLiteral("usersTab%1").arg(id));
  }
  QStringList snackTexts() const {
    QStringList out;
    for (const auto& s : host->snackBars()) out << s.text;
    return out;
  }
  // Focuses the edit, enters the text as keys and lets events run, so the handlers of an edit have
  // acted before the next line. A failed ASSERT leaves only this helper; the calling test goes on.
  void type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    testing_support::typeKeys(edit, text);
    testing_support::pumpEvents(2);
  }
  UserAdd* addDialog() { return dialog<UserAdd>(); }
  // Gives a null Json while nothing has been posted, so the tests wait for a recorded "add_user"
  // before they read fields from it.
  Json lastAddUser() const {
    const auto bodies = posted("add_user");
    return bodies.empty() ? Json() : bodies.back();
  }
};

const QString kAli = QStringLiteral("علی رضایی");
const QString kSara = QStringLiteral("سارا نوری");
const QString kMahdi = QStringLiteral("مهدی کاظمی");
// The trailing space belongs to the text: the name cell joins first and last name with a space,
// and Negar has no last name.
const QString kNegar = QStringLiteral("نگار ");

TEST_F(PeoplePages, TabsColumnsAndTheirRoutes) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست تمام مشتریان"));
  EXPECT_EQ(page->addButton()->text(), QStringLiteral("افزودن شخص جدید"));
  EXPECT_EQ(page->place().kind(), mezalo::ListKind::Users);
  EXPECT_TRUE(tab(page, 0)->isChecked());
  EXPECT_FALSE(tab(page, 1)->isChecked());
  // The rows come in id order, 15 to 18, which is the order the sort and debtor tests compare
  // against.
  EXPECT_EQ(names(page), (std::vector<QString>{kAli, kSara, kMahdi, kNegar}));
  QStringList titles;
  for (const auto& c : page->tableColumns()) titles << c.title;
  EXPECT_EQ(titles,
            (QStringList{QString(), QStringLiteral("نام"), QStringLiteral("شماره تماس"), QStringLiteral("مجموع سفارش"),
                         QStringLiteral("آخرین سفارش"), QStringLiteral("وضعیت"), QStringLiteral("عملیات")}));
  auto* ali = rowOf(page, kAli);
  ASSERT_NE(ali, nullptr);
  // The number is shown as a left-to-right run, so the cell's text is not the bare digits and the
  // expected value goes through the same helper.
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(ali->cell(2))->text(),
            mezalo::leftToRightRun(QStringLiteral("09121234567")));
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(ali->cell(3))->text(), QStringLiteral("3"));
  // 185 minutes are 3 * 60 + 5, hence 3 hours and 5 minutes.
  EXPECT_EQ(qobject_cast<mezalo::TimeWidget*>(ali->cell(4))->text(), QStringLiteral("3 ساعت و 5 دقیقه پیش"));
  EXPECT_TRUE(qobject_cast<mezalo::DurvanSwitch*>(ali->cell(5))->status());
  auto* sara = rowOf(page, kSara);
  // Sara's row has no order_count and no last_perches: the count falls back to 0 and the time to a
  // text saying it is not available.
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(sara->cell(3))->text(), QStringLiteral("0"));
  EXPECT_EQ(qobject_cast<mezalo::TimeWidget*>(sara->cell(4))->text(), QStringLiteral("در دسترس نیست"));
  EXPECT_FALSE(qobject_cast<mezalo::DurvanSwitch*>(sara->cell(5))->status());
  // The count is plain digits, with no thousands separator.
  EXPECT_EQ(qobject_cast<mezalo::ElidedText*>(rowOf(page, kMahdi)->cell(3))->text(), QStringLiteral("1250"));

  // The debtors tab replaces the page: only the one owing a live order.
  click(tab(page, 1));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/users?page=1"));
  // Depth 1 shows that the tab took the place of the page and was not pushed above it, so
  // switching tabs leaves no trail to go back through.
  EXPECT_EQ(nav->depth(), 1);
  page = current();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(tab(page, 1)->isChecked());
  // Ali's order is paid and Negar's unpaid one is canceled, so neither owes anything; Mahdi's
  // unpaid, delivered order counts although it is from an earlier year.
  EXPECT_EQ(names(page), std::vector<QString>{kMahdi});

  // Any other page shows the debtors with neither tab selected.
  page = open(2);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(tab(page, 0)->isChecked() || tab(page, 1)->isChecked());
  EXPECT_EQ(names(page), std::vector<QString>{kMahdi});

  // A row, and its eye, open the person's account above the list.
  for (int viaEye = 0; viaEye < 2; ++viaEye) {
    page = open(0);
    mezalo::TableRowCard* row = rowOf(page, kAli);
    ASSERT_NE(row, nullptr);
    click(viaEye ? row->cell(0) : static_cast<QWidget*>(row));
    settle();
    EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersOrder?user_id=15&type=0&page=0")) << viaEye;
    // Depth 2 means exactly one page was opened; a click on the eye that also counted as a click
    // on the row would give 3.
    EXPECT_EQ(nav->depth(), 2);
    nav->pop();
    settle();
    EXPECT_NE(current(), nullptr);
  }
}

TEST_F(PeoplePages, LastOrderSortsInTimeOrderWithNoneAfterAndCountsAsNumbers) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->table(), nullptr);
  // Column 4 is the last order. Mahdi's is 400 days old and Ali's 185 minutes, so the older comes
  // first; Sara and Negar have none and follow in their former order.
  page->table()->tapSort(4);
  settle();
  EXPECT_EQ(names(page), (std::vector<QString>{kMahdi, kAli, kSara, kNegar}));
  // Column 3 holds 0, 2, 3 and 1250. Compared as text, "1250" would come before "2"; compared as
  // numbers, Mahdi is last.
  page->table()->tapSort(3);
  settle();
  EXPECT_EQ(names(page), (std::vector<QString>{kSara, kNegar, kAli, kMahdi}));
}

// The debtors tab a page at a time: its pages, a search of the name among
// the debtors only, and a page of the search.
TEST_F(PeoplePages, TheDebtorsTabPagesAndSearchesItsOwnPeople) {
  // 45 more people; those of odd number owe an order (23 of them), the
  // others paid theirs.
  for (int i = 0; i < 45; ++i) {
    // Ids 100 to 144 for the people and 800 to 844 for their orders keep clear of the rows stored
    // in SetUp.
    const std::int64_t id = 100 + i;
    person(Json{{"id", id}, {"f_name", "شخص"}, {"l_name", std::to_string(i)}, {"status", 1}});
    order(Json{{"id", 800 + i},
               {"user_id", id},
               {"payment_status", i % 2 ? "unpaid" : "paid"},
               {"order_status", "delivered"}});
  }
  ASSERT_TRUE(users().getUsers().has_value());
  auto* page = open(1);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->table(), nullptr);
  // Mahdi (17), then the debtors among the new people in person order.
  std::vector<QString> debtors{kMahdi};
  // The odd numbers from 1 to 43 are 22 people; with Mahdi that makes 23 debtors, so the first
  // page holds 20 and the second the remaining 3.
  for (int i = 1; i < 45; i += 2) debtors.push_back(QStringLiteral("شخص %1").arg(i));
  ASSERT_EQ(debtors.size(), 23u);
  EXPECT_EQ(names(page), std::vector<QString>(debtors.begin(), debtors.begin() + 20));
  page->table()->goToPage(1);
  settle();
  EXPECT_EQ(names(page), std::vector<QString>(debtors.begin() + 20, debtors.end()));

  // "شخص 1" finds 1, 11 to 19, 21, 31 and 41 among everyone; the debtors of them only.
  page->table()->goToPage(0);
  page->table()->searchTextChanged(1, QStringLiteral("شخص 1"));
  settle();
  std::vector<QString> found;
  // The match includes the space before the digit, so only numbers beginning with 1 fit. Of 1 and
  // 10 to 19, the even ones have paid and drop out, which leaves six.
  for (int i : {1, 11, 13, 15, 17, 19}) found.push_back(QStringLiteral("شخص %1").arg(i));
  EXPECT_EQ(names(page), found);
  page->table()->searchTextChanged(1, QStringLiteral("شخص 2"));
  settle();
  // Numbers beginning with 2 are 2 and 20 to 29; the even ones have paid, so five debtors are
  // left.
  EXPECT_EQ(names(page),
            (std::vector<QString>{QStringLiteral("شخص 21"), QStringLiteral("شخص 23"), QStringLiteral("شخص 25"),
                                  QStringLiteral("شخص 27"), QStringLiteral("شخص 29")}));
  // Sorted by name, descending (texts compared by code: "شخص 29" before "شخص 3"):
  // the last page holds the first names.
  page->table()->searchTextChanged(1, QString());
  // The first tap sorts ascending and the second turns it to descending. As text, "شخص 1" is the
  // start of "شخص 11" and so ranks lowest, which puts 13, 11 and 1 on the last page; as numbers it
  // would be 5, 3 and 1.
  page->table()->tapSort(1);
  page->table()->tapSort(1);
  page->table()->goToPage(1);
  settle();
  EXPECT_EQ(names(page),
            (std::vector<QString>{QStringLiteral("شخص 13"), QStringLiteral("شخص 11"), QStringLiteral("شخص 1")}));
}

TEST_F(PeoplePages, DebtorsFollowLiveOrdersBeyondTheHeldOnes) {
  auto* page = open(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(names(page), std::vector<QString>{kMahdi});
  // A new unpaid order of Sara, and Mahdi's old order paid, by live update.
  data.putRow("orders", Json{{"id", 704},
                             {"user_id", 16},
                             {"payment_status", "unpaid"},
                             {"order_status", "pending"},
                             {"order_amount", 30000},
                             {"order_type", "take_away"},
                             {"deleted", 0},
                             {"created_at", minutesAgo(1)}});
  // The same id 702 as in SetUp, with the same amount, type and date; only the payment has
  // changed, so Mahdi owes nothing any more.
  Json paid{{"id", 702},
            {"user_id", 17},
            {"payment_status", "paid"},
            {"order_status", "delivered"},
            {"order_amount", 1250000},
            {"order_type", "take_away"},
            {"deleted", 0},
            {"created_at", "2023-04-01T12:00:00.000"}};
  data.putRow("orders", paid);
  liveUpdate();
  page = current();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(nav->depth(), 1);
  // Both changes show after one update: Sara comes in with her pending, unpaid order and Mahdi
  // leaves.
  EXPECT_EQ(names(page), std::vector<QString>{kSara});
}

TEST_F(PeoplePages, LastOrderTextsAdvanceOnOneTickerWithNothingRebuilt) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  auto* cell = qobject_cast<mezalo::TimeWidget*>(rowOf(page, kAli)->cell(4));
  ASSERT_NE(cell, nullptr);
  // The QPointer turns null if the cell is destroyed. It is asserted before each later use of the
  // raw pointer, so a rebuilt table fails the test and does not read a dead widget.
  QPointer<mezalo::TimeWidget> same(cell);
  EXPECT_TRUE(page->ticker()->isRunning());
  int ticks = 0;
  QObject::connect(page->ticker(), &mezalo::SecondTicker::ticked, page, [&] { ++ticks; });
  // 3 h 5 min and 0.4 s ago when shown (the page settled 400 ms): the whole
  // minutes are cut, never rounded, so 59 s on it still reads 5, a second more 6.
  clock.advance(59'000);
  testing_support::pumpEvents(2);
  EXPECT_EQ(ticks, 59);
  ASSERT_TRUE(same);
  EXPECT_EQ(cell->text(), QStringLiteral("3 ساعت و 5 دقیقه پیش"));
  clock.advance(1'000);
  testing_support::pumpEvents(2);
  EXPECT_EQ(ticks, 60);
  ASSERT_TRUE(same);
  EXPECT_EQ(cell->text(), QStringLiteral("3 ساعت و 6 دقیقه پیش"));
  // The row found anew must hold the very same widget, which shows that only the text changed.
  EXPECT_EQ(qobject_cast<mezalo::TimeWidget*>(rowOf(page, kAli)->cell(4)), cell);
}

TEST_F(PeoplePages, DeleteAsksFirstPostsAndShowsTheReply) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  click(rowOf(page, kAli)->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listDelete")));
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("آیا مطمئنید؟"));
  click(ask->yesButton());
  // Waits for the request and for the overlay to go: the request is recorded before the reply has
  // been handled, and the notice checked below depends on that reply.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("delete_user").empty() && !host->isLoading(); }));
  // The whole body is compared: the id goes out as a string and nothing else is sent with it.
  EXPECT_EQ(posted("delete_user")[0].dump(), R"({"id":"15"})");
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت حذف شد")));
  // The row is looked for only after the live update, and on the page current at that time, since
  // the one opened above may have been replaced.
  liveUpdate();
  EXPECT_EQ(rowOf(current(), kAli), nullptr);

  // The reply lost (the stand-in here deleted nothing): never the generic
  // failure; the list read again still shows the person, said in a notice
  // that stands on the page; sent once.
  service.setOverride([](const fake::RecordedRequest& request) -> std::optional<fake::Reply> {
    // Only the deletion is answered with a dropped reply. No value leaves other requests to the
    // service, so the list can still be read again.
    if (!request.path.endsWith(QStringLiteral("delete_user"))) return std::nullopt;
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return dropped;
  });
  ASSERT_NE(rowOf(current(), kSara), nullptr);
  click(rowOf(current(), kSara)->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listDelete")));
  ASSERT_NE(shownPopUp(), nullptr);
  click(shownPopUp()->yesButton());
  // The posts of the whole test are counted, so 2 means Ali's deletion and one for Sara. The same
  // count at the end, after everything has settled, rules out a repeat.
  ASSERT_TRUE(testing_support::waitUntil([&] { return posted("delete_user").size() == 2 && !host->isLoading(); }));
  settle();
  service.setOverride({});
  EXPECT_FALSE(snackTexts().contains(mezalo::ErrorSnackBar::genericError()));
  QLabel* notice = current()->deletionNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  // The expected notice is taken from the record of what was sent, so the test also needs the
  // deletion to have gone through the form; without such a record there is nothing to compare
  // with.
  const auto& sent = current()->deletion(mezalo::FormId::DeletePerson)->lastSent();
  ASSERT_TRUE(sent.has_value()) << "the deletion did not go through the form's sending";
  EXPECT_EQ(notice->text(), sent->notFoundText());
  EXPECT_EQ(posted("delete_user").size(), 2u);
}

TEST_F(PeoplePages, TheStatusSwitchIsAwaitedAndShowsTheRowThatComesBack) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  auto* sw = qobject_cast<mezalo::DurvanSwitch*>(rowOf(page, kAli)->cell(5));
  ASSERT_NE(sw, nullptr);
  // The overlay and the disabled switch are checked before waitUntil lets the reply in. The second
  // click falls on a disabled widget, and the single post counted below shows that it sent
  // nothing.
  QTest::mouseClick(sw, Qt::LeftButton);
  // Until the reply: the overlay, and no second tap.
  EXPECT_TRUE(host->isLoading());
  EXPECT_FALSE(sw->isEnabled());
  QTest::mouseClick(sw, Qt::LeftButton);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  ASSERT_EQ(posted("status_user").size(), 1u);
  // The state sent is the one wanted, 0 for an active person being switched off, and both values
  // are strings.
  EXPECT_EQ(posted("status_user")[0].dump(), R"({"id":"15","status":"0"})");
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت ذخیره شد")));
  liveUpdate();
  // The switch is looked up again because the live update may have rebuilt the row. It must show
  // the new state and accept taps once more.
  sw = qobject_cast<mezalo::DurvanSwitch*>(rowOf(current(), kAli)->cell(5));
  ASSERT_NE(sw, nullptr);
  EXPECT_FALSE(sw->status());
  EXPECT_TRUE(sw->isEnabled());
}

TEST_F(PeoplePages, PageAndScrollComeBackAfterLeaving) {
  // With the four from SetUp there are 44 people, so at 20 to a page the second page is full.
  for (int i = 0; i < 40; ++i)
    person(Json{{"id", 100 + i}, {"f_name", "شخص"}, {"l_name", std::to_string(i)}, {"status", 1}});
  ASSERT_TRUE(users().getUsers().has_value());
  auto& places = mezalo::find<mezalo::TablePageController>();
  // Set before the page opens, because the page takes its starting position from this controller.
  places.users = 1;
  auto* page = open(0, 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->place().page(), 1);
  EXPECT_EQ(page->table()->rowCards().size(), 20u);
  // The offset is kept in the controller and not in the page, which is why it can still be read
  // after opening an account and coming back.
  page->place().storeOffset(120);
  click(page->table()->rowCards().front());
  settle();
  nav->pop();
  settle();
  EXPECT_EQ(current()->place().page(), 1);
  EXPECT_DOUBLE_EQ(places.usersOffset, 120);
}

TEST_F(PeoplePages, AddingAfterAnEditStartsEmptyAndSendsANewPerson) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  click(rowOf(page, kAli)->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral(" بروزرسانی شخص "));
  EXPECT_EQ(editor->lastNameField()->text(), QStringLiteral("رضایی"));
  // The edit dialog is closed and its deletion carried out before adding starts, so the next
  // addDialog() can only find the new one.
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();

  click(current()->addButton());
  editor = addDialog();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral(" افزودن شخص جدید"));
  EXPECT_TRUE(editor->firstNameField()->text().isEmpty() && editor->lastNameField()->text().isEmpty());
  EXPECT_TRUE(editor->phoneSearch()->text().isEmpty());
  click(editor->toggleLink());
  EXPECT_TRUE(editor->isAdvanced());
  EXPECT_EQ(editor->toggleLink()->text(), QStringLiteral("کمتر ..."));
  EXPECT_EQ(editor->typeBox()->currentText(), QStringLiteral("مشتری"));
  // A new person gets today's date as membership date, while the birth date stays unset. The body
  // sent below shows the difference: the first is in it, the second is not.
  EXPECT_EQ(editor->membershipButton()->text(), UserAdd::dateText(mezalo::jalaliToday()));
  EXPECT_EQ(editor->birthButton()->text(), QStringLiteral("انتخاب کنید"));
  EXPECT_FALSE(editor->birthClear()->isVisible());

  // The refusals, in their order.
  click(editor->sendButton());
  EXPECT_EQ(host->snackBars().back().text, QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد"));
  type(editor->lastNameField()->lineEdit(), QStringLiteral("کریمی"));
  click(editor->sendButton());
  EXPECT_EQ(host->snackBars().back().text, QStringLiteral("شماره شخص نمیتواند خالی باشد"));
  type(editor->phoneSearch()->lineEdit(), QStringLiteral("09127654321"));
  click(editor->sendButton());
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_TRUE(posted("add_user").empty());

  // With rial chosen, the 12500 typed below is ten times the amount in toman, so the body must
  // carry "1250".
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  type(editor->firstNameField()->lineEdit(), QStringLiteral("رضا"));
  type(editor->creditField()->lineEdit(), QStringLiteral("12500"));
  // The choices combine the first and last name just typed, in both orders, with and without a
  // leading dash.
  EXPECT_EQ(editor->editor().aliasChoices(),
            (QStringList{QStringLiteral(" - کریمی"), QStringLiteral("کریمی"), QStringLiteral(" - رضا کریمی"),
                         QStringLiteral(" - کریمی،رضا"), QStringLiteral("رضا کریمی"), QStringLiteral("کریمی،رضا")}));
  editor->typeBox()->setCurrentIndex(1);
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // test emits it to have the pick handled.
  Q_EMIT editor->typeBox()->activated(1);
  // A refusal keeps the dialog with its input.
  service.script("POST", vendorPath("add_user"),
                 fake::Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تکراری است"}]})"));
  click(editor->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !editor->editor().sending(); }));
  flushDeletes();
  QPointer<UserAdd> shown(editor);
  ASSERT_TRUE(shown && shown->isVisible());
  EXPECT_EQ(editor->lastNameField()->text(), QStringLiteral("کریمی"));
  EXPECT_EQ(nav->depth(), 1);

  click(editor->sendButton());
  ASSERT_TRUE(
      testing_support::waitUntil([&] { return posted("add_user").size() == 2u && (!shown || !shown->isVisible()); }));
  const Json body = lastAddUser();
  // A new person is marked by type "new" and has no id. An edit is the reverse, as the next test
  // shows: an id and no type.
  EXPECT_EQ(body["type"], "new");
  EXPECT_FALSE(body.contains("id"));
  EXPECT_EQ(body["wallet_balance"], "1250");
  EXPECT_EQ(body["user_type"], "1");
  EXPECT_EQ(body["l_name"], "کریمی");
  // Choices never made are left out of the body and not sent as empty values.
  EXPECT_FALSE(body.contains("province_id") || body.contains("city_id") || body.contains("birth_date"));
  EXPECT_TRUE(body.contains("date_of_membership"));
  for (const auto& [key, value] : body.items()) EXPECT_TRUE(value.is_string()) << key;
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/users?page=0"));
  EXPECT_EQ(nav->depth(), 1);
  ASSERT_TRUE(users().selectedUser().has_value());
  EXPECT_EQ(users().selectedUser()->l_name, "کریمی");
  // 18 is the highest id stored in SetUp, so a larger one must have been given by the service. A
  // missing id counts as 0 and fails.
  EXPECT_GT(users().selectedUser()->id.value_or(0), 18);
}

TEST_F(PeoplePages, APhoneThatMatchesLoadsThePersonAndAMissingLastNameStillEditsById) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  editor->phoneSearch()->lineEdit()->setFocus();
  testing_support::typeKeys(editor->phoneSearch()->lineEdit(), QStringLiteral("09190000018"));
  // The suggestions wait for kFocusMs on the test's clock, so the panel cannot be expected before
  // the clock is moved on.
  clock.advance(mezalo::SearchDropdown::kFocusMs);
  testing_support::pumpEvents(3);
  ASSERT_TRUE(editor->phoneSearch()->isPanelShown());
  ASSERT_EQ(editor->phoneSearch()->filtered().size(), 1u);
  editor->phoneSearch()->pick(0);  // Negar, stored without a last name
  testing_support::pumpEvents(3);
  EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("نگار"));
  EXPECT_TRUE(editor->lastNameField()->text().isEmpty());
  // A last name is required for sending, and this person was stored without one.
  type(editor->lastNameField()->lineEdit(), QStringLiteral("شریفی"));
  // Taken before sending, so that the same count afterwards shows the person was changed in place
  // and not added a second time.
  const auto heldBefore = data.rows("users").size();
  QPointer<UserAdd> shown(editor);
  click(editor->sendButton());
  ASSERT_TRUE(
      testing_support::waitUntil([&] { return !posted("add_user").empty() && (!shown || !shown->isVisible()); }));
  const Json body = lastAddUser();
  EXPECT_EQ(body["id"], "18");
  EXPECT_FALSE(body.contains("type"));
  EXPECT_EQ(body["phone"], "09190000018");
  EXPECT_EQ(data.rows("users").size(), heldBefore);
  EXPECT_EQ(users().selectedUser()->id, 18);
}

// A new number (no person has it) opens no suggestion panel over the name
// rows: a pointer's click on the first name lands there and the typing
// follows it. Escape then asks before the typed person is lost; "خیر" keeps
// the dialog as it was.
TEST_F(PeoplePages, ANewNumberLeavesTheNameRowsInReachAndEscapeAsksFirst) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  editor->phoneSearch()->lineEdit()->setFocus();
  testing_support::typeKeys(editor->phoneSearch()->lineEdit(), QStringLiteral("09127770000"));
  // The wait matters for the check that follows: before this time has passed the panel would be
  // closed whatever the number.
  clock.advance(mezalo::SearchDropdown::kFocusMs);
  settle();
  EXPECT_FALSE(editor->phoneSearch()->isPanelShown());
  QLineEdit* first = editor->firstNameField()->lineEdit();
  QWidget* top = editor->window();
  // Through the window's hit test, as a pointer's click goes.
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, first->mapTo(top, first->rect().center()));
  settle();
  ASSERT_EQ(QApplication::focusWidget(), first);
  // The keys go to whichever widget has the focus, as they do for a user, and the phone is checked
  // to have taken none of them.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Reza"));
  EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Reza"));
  EXPECT_EQ(editor->phoneSearch()->text(), QStringLiteral("09127770000"));

  QPointer<UserAdd> shown(editor);
  QTest::keyClick(first, Qt::Key_Escape);
  settle();
  ASSERT_NE(host->openConfirm(), nullptr) << "Escape asks first";
  // Rejecting the question stands for "خیر": the dialog must stay visible with its input, and
  // nothing may have been posted.
  host->openConfirm()->reject();
  flushDeletes();
  ASSERT_TRUE(shown && shown->isVisible());
  EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Reza"));
  EXPECT_TRUE(posted("add_user").empty());
}

TEST_F(PeoplePages, LoadingAPersonShowsTheirDatesAndAProvincePickNarrowsTheCities) {
  Json withDates{{"id", 20},
                 {"f_name", "پری"},
                 {"l_name", "مقدم"},
                 {"phone", "0912"},
                 {"status", 1},
                 {"birth_date", "1991-03-21T00:00:00.000"},
                 {"date_of_membership", "2024-03-20T00:00:00.000"}};
  person(withDates);
  ASSERT_TRUE(users().getUsers().has_value());
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  click(rowOf(page, QStringLiteral("پری مقدم"))->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  click(editor->toggleLink());
  // 21 March 1991 is the first day of 1370 and 20 March 2024 the first of 1403 in the Jalali
  // calendar. Month and day are shown without leading zeros.
  EXPECT_EQ(editor->birthButton()->text(), QStringLiteral("1370/1/1"));
  EXPECT_TRUE(editor->birthClear()->isVisible());
  EXPECT_EQ(editor->membershipButton()->text(), QStringLiteral("1403/1/1"));
  // The next person has no dates: none shown, membership today.
  users().setItem(users().getUserById(15));
  testing_support::pumpEvents(2);
  EXPECT_EQ(editor->birthButton()->text(), QStringLiteral("انتخاب کنید"));
  EXPECT_EQ(editor->membershipButton()->text(), UserAdd::dateText(mezalo::jalaliToday()));

  click(editor->provinceButton());
  auto* sheet = editor->openSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_LE(sheet->window()->height(), mezalo::ChoiceSheet::kMaxHeight);
  const auto& province = users().provinces().front();
  const QString provinceName = QString::fromStdString(province.name.value_or(""));
  const int all = sheet->list()->count();
  EXPECT_EQ(static_cast<std::size_t>(all), users().provinces().size());
  testing_support::typeKeys(sheet->search(), provinceName);
  ASSERT_GE(sheet->list()->count(), 1);
  // Fewer entries than before the typing show that the search filters the list; the first entry
  // alone could contain the name by chance.
  EXPECT_LT(sheet->list()->count(), all);
  EXPECT_TRUE(sheet->list()->item(0)->text().contains(provinceName));
  // pick() goes by position in the list, so the filter is cleared first to make entry 0 the first
  // province again.
  sheet->search()->clear();
  sheet->pick(0);
  flushDeletes();
  EXPECT_EQ(editor->editor().form().provinceId, province.id);
  EXPECT_EQ(editor->provinceButton()->text(), QString::fromStdString(province.name.value_or("")));
  click(editor->cityButton());
  sheet = editor->openSheet();
  ASSERT_NE(sheet, nullptr);
  // The sheet must offer exactly the cities the editor allows for the chosen province.
  ASSERT_EQ(static_cast<std::size_t>(sheet->list()->count()), editor->editor().cityChoices().size());
  sheet->pick(0);
  flushDeletes();
  const auto city = editor->editor().form().cityId;
  ASSERT_TRUE(city.has_value());
  // Another province clears the city.
  click(editor->provinceButton());
  // The sheet is asked for anew each time it is opened, because the former one was closed by its
  // pick and its deletion carried out.
  sheet = editor->openSheet();
  sheet->pick(1);
  flushDeletes();
  // A city belongs to its province, so keeping the old one would send a pair that does not fit
  // together. The button goes back to its placeholder.
  EXPECT_EQ(editor->editor().form().cityId, std::nullopt);
  EXPECT_EQ(editor->cityButton()->text(), QStringLiteral("شهر"));
}

// A number stored with its country's "+" is one left-to-right run in its
// cell (drawn "+98...", not "...98+"); the search and sort see it bare.
TEST_F(PeoplePages, APhoneWithItsPlusIsOneLeftToRightRunInItsCell) {
  person(Json{{"id", 19}, {"f_name", "Sam"}, {"l_name", "Adler"}, {"phone", "+989125551041"}, {"status", 1}});
  ASSERT_TRUE(users().getUsers().has_value());
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  mezalo::TableRowCard* row = rowOf(page, QStringLiteral("Sam Adler"));
  ASSERT_NE(row, nullptr);
  auto* cell = qobject_cast<mezalo::ElidedText*>(row->cell(2));
  ASSERT_NE(cell, nullptr);
  // The two isolate marks are part of the cell's text. Searching or sorting by it needs
  // withoutDirectionMarks(), which gives back the number as stored.
  EXPECT_EQ(cell->text(), QChar(mezalo::kLeftToRightIsolate) + QStringLiteral("+989125551041") +
                              QChar(mezalo::kPopDirectionalIsolate));
  EXPECT_EQ(mezalo::withoutDirectionMarks(cell->text()), QStringLiteral("+989125551041"));
}

TEST_F(PeoplePages, WholeAtEverySize) {
  struct Size {
    int width, height;
    const char* name;
  };
  for (const Size& s : {Size{1366, 768, "1366x768"}, Size{1024, 768, "1024x768"}, Size{500, 800, "500x800"}}) {
    SCOPED_TRACE(s.name);
    auto* page = open(1, s.width);
    ASSERT_NE(page, nullptr);
    // Opening the page sets the width only; the resize fixes the height as well, so that the fit
    // is checked at the full size named.
    window->resize(s.width, s.height);
    settle();
    // Below a width of 600 the add button takes its round form, so of the three sizes only 500
    // shows it.
    EXPECT_EQ(page->showsRoundAdd(), s.width < 600);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    click(page->addButton());
    UserAdd* editor = addDialog();
    ASSERT_NE(editor, nullptr);
    click(editor->toggleLink());
    settle();
    EXPECT_TRUE(testing_support::isWhole(editor->window()));
    // Closed and deleted before the next size, otherwise addDialog() could find this dialog again.
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
  }
}

// Beside the open side bar at 1366 every column title is shown (two lines
// where one is too short) and no column lies beyond the left edge.
TEST_F(PeoplePages, TitlesWholeBesideTheOpenSideBarAt1366) {
  // The side bar's state is one shared instance for the whole program, so it is closed again at
  // the end and does not narrow the pages of later tests.
  mezalo::SideBarShared::instance().setExpanded(true);
  // The loop's number hides the helper tab() within this test.
  for (int tab : {0, 1}) {
    auto* page = open(tab, 1366);
    ASSERT_NE(page, nullptr);
    window->resize(1366, 768);
    settle();
    for (auto* heading : page->table()->findChildren<mezalo::HeadingTitle*>())
      EXPECT_FALSE(heading->drawn().elided) << tab << ": " << heading->text().toStdString();
    // The left edge of each card is measured in window coordinates; a negative value would mean
    // columns pushed out of view.
    for (auto* card : page->table()->rowCards()) EXPECT_GE(card->mapTo(window.get(), QPoint()).x(), 0) << tab;
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                  QStringLiteral("people_%1_1366_side_bar_open").arg(tab)));
    }
  }
  mezalo::SideBarShared::instance().setExpanded(false);
}

// A new person whose reply is lost after the service stored them: the
// dialog never sends again by itself and says so in a notice that stands on
// it, whole (or, when the lists read again show the person, closes).
TEST_F(PeoplePages, ALostReplyIsNeverPostedAgainAndSaidOnTheDialog) {
  auto* page = open(0);
  ASSERT_NE(page, nullptr);
  liveUpdate();
  click(page->addButton());
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  type(editor->lastNameField()->lineEdit(), QStringLiteral("کریمی"));
  type(editor->phoneSearch()->lineEdit(), QStringLiteral("09127654321"));
  type(editor->firstNameField()->lineEdit(), QStringLiteral("رضا"));
  settle();
  service.setOverride([](const fake::RecordedRequest& request) -> std::optional<fake::Reply> {
    if (!request.path.endsWith(QStringLiteral("add_user"))) return std::nullopt;
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return dropped;
  });
  QPointer<UserAdd> shown(editor);
  click(editor->sendButton());
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return !shown || (!shown->editor().isSending() && !shown->editor().outcomeNotice().isEmpty()); }));
  // Leaves time for a repeated request to appear before the posts are counted.
  settle();
  service.setOverride({});
  EXPECT_EQ(posted("add_user").size(), 1u) << "never posted again";
  EXPECT_FALSE(snackTexts().contains(mezalo::FormEditor::unknownOutcomeMessage()));
  if (shown) {
    EXPECT_TRUE(shown->outcomeNoticeLabel()->isVisible());
    EXPECT_TRUE(testing_support::isWhole(shown->window()));
  }
}

// ---- Screenshots (Xvfb) ---------------------------------------------------------

class PeopleScreenshots : public PeoplePages {};

TEST_F(PeopleScreenshots, DebtorsTabAndTheAdvancedEditor) {
  // Skipping leaves the test body at once, though SetUp has already run.
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "pictures only in the screenshot run";
  auto* page = open(1, 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("people"), QStringLiteral("debtors_1300")));
  click(rowOf(page, kMahdi)->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  UserAdd* editor = addDialog();
  ASSERT_NE(editor, nullptr);
  // The company, alias and province used below belong to the advanced view, so it is opened first.
  click(editor->toggleLink());
  type(editor->companyField()->lineEdit(), QStringLiteral("پارس"));
  editor->aliasSearch()->lineEdit()->setFocus();
  // The alias suggestions also open only after kFocusMs, and the picture needs the panel to be
  // there.
  clock.advance(mezalo::SearchDropdown::kFocusMs);
  settle();
  EXPECT_TRUE(editor->aliasSearch()->isPanelShown());
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("people"), QStringLiteral("editor_alias")));
  click(editor->provinceButton());
  settle();
  ASSERT_NE(editor->openSheet(), nullptr);
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("people"), QStringLiteral("editor_province")));
}

// A new person's editor after a number no one has and a first name, at the
// three sizes: no suggestion panel over the name rows.
TEST_F(PeopleScreenshots, TheEditorAfterANewNumberAtThreeSizes) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "pictures only in the screenshot run";
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    auto* page = open(0, size.width());
    ASSERT_NE(page, nullptr);
    window->resize(size);
    settle();
    click(page->addButton());
    UserAdd* editor = addDialog();
    ASSERT_NE(editor, nullptr);
    editor->phoneSearch()->lineEdit()->setFocus();
    testing_support::typeKeys(editor->phoneSearch()->lineEdit(), QStringLiteral("+989125551041"));
    clock.advance(mezalo::SearchDropdown::kFocusMs);
    settle();
    type(editor->firstNameField()->lineEdit(), QStringLiteral("رضا"));
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("people"),
                                                QStringLiteral("editor_new_number_%1").arg(size.width())));
    // The editor holds typed input, and QDialog's reject() is the path Escape takes, which asks
    // before input is lost. Calling done() directly ends the dialog without that path, so no
    // question is left open for the next size.
    for (QDialog* d : window->findChildren<QDialog*>()) d->done(QDialog::Rejected);
    flushDeletes();
  }
}

}  // namespace
}  // namespace people_view_test
