// The people's payments and receipts lists and the account turnover grid
// driven as a user drives them against the stand-in service (which writes a
// person's transaction, deletes entries and brings the rows back on the live
// channel): each list's rows and columns, its own remembered page and
// offset, the edit steps reaching the person transaction form, the delete,
// new transactions coming back as rows, the grid beside "/bankTurnover",
// the rights, the fit at three sizes and the screenshots.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/view/pages_fixture.h"
#include "controllers/shell/table_page_controller.h"
#include "fake_service/money_routes.h"
#include "reports/order_reports.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/tables/data_grid.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/accounts/account_editors.h"
#include "view/screens/accounts/account_pages.h"
#include "view/screens/money/add_user_transaction.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"
#include "view/screens/people/users_cycles.h"
#include "view/screens/people/users_payment.h"

namespace users_payment_view_test {
namespace {

using mezalo::Json;

// Seeds accounts, people, cheques and ledger entries into the local tables and the service's data,
// then opens a list by its route. The five entries cover the cases that decide which list a row
// belongs to: a payment, a receipt, a transfer without a person and two cheque movements. Tests
// press buttons in rows found by their reference text. Changes sent to the service come back as
// rows only through liveUpdate().
class PeopleLedgerPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // Assertions that fail in the base SetUp do not leave this function, so the failure is checked
    // before any row is written.
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7, 2000000);
    // Kind 1 is a till: it belongs to no bank, so its bank_id is stored as null. The second till,
    // 8, has no entry and serves as an account chosen elsewhere.
    account(5, 1, "صندوق سالن", std::nullopt, 0);
    account(8, 1, "صندوق بار", std::nullopt, 0);
    person(15, "علی", "رضایی");
    person(16, "مینا", "کریمی");
    // The two cheques differ in type, 1 for an issued and 2 for a received one. Entries 104 and
    // 105 point at them, and the type decides which form their edit button opens.
    cheque(Json{{"id", 9}, {"type", 1}, {"status", 0}, {"number", "781234"}, {"amount", 30000.0}});
    cheque(Json{{"id", 11}, {"type", 2}, {"status", 0}, {"number", "441002"}, {"amount", 40000.0}});
    entry(Json{{"id", 101},
               {"type", 1},
               {"user_id", 15},
               {"bank_id", 4},
               {"amount", 50000.0},
               {"description", "پرداخت اجاره"},
               {"reference_number", "R-101"},
               {"date", "2024-04-29T08:00:00.000Z"}});
    entry(Json{{"id", 102},
               {"type", 2},
               {"user_id", 16},
               {"bank_id", 5},
               {"amount", 70000.0},
               {"reference_number", "R-102"},
               {"date", "2024-04-30T08:00:00.000Z"}});
    // A transfer from account 4 to 5 without a user_id. It must show in neither person's list, but
    // it does belong to the turnover of account 4.
    entry(Json{
        {"id", 103}, {"type", 1}, {"bank_id", 4}, {"to_bank_id", 5}, {"amount", 10.0}, {"reference_number", "R-103"}});
    entry(Json{{"id", 104},
               {"type", 6},
               {"user_id", 15},
               {"bank_id", 4},
               {"cheque_id", 9},
               {"amount", 30000.0},
               {"reference_number", "R-104"},
               {"date", "2024-05-01T08:00:00.000Z"}});
    // The entry with the gaps: no account, no date and no reference. The lists then show today and
    // "ندارد", and editing it must leave no account selected.
    entry(
        Json{{"id", 105}, {"type", 6}, {"user_id", 16}, {"bank_id", nullptr}, {"cheque_id", 11}, {"amount", 40000.0}});
    // The rows were written straight into the tables, so the controllers have to read them before
    // a page is opened.
    reload();
  }
  void TearDown() override {
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    // The currency is shared by all tests of the process and some switch it to rial, so it is set
    // back here even when there is no window.
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }
  // Without a bank the field is written as JSON null and not left out. The row goes into both
  // stores, so a later live update works on the same accounts as the page.
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank, double balance) {
    Json row{{"id", id},           {"type", kind}, {"name", name}, {"bank_id", bank ? Json(*bank) : Json()},
             {"balance", balance}, {"deleted", 0}};
    insertRow("banks", row);
    data.putRow("banks", row);
  }
  void person(std::int64_t id, const char* first, const char* last) {
    Json row{{"id", id}, {"f_name", first}, {"l_name", last}, {"deleted", 0}};
    insertRow("users", row);
    data.putRow("users", row);
  }
  void cheque(Json row) {
    row["deleted"] = 0;
    insertRow("cheques", row);
    data.putRow("cheques", row);
  }
  // Takes the row by value because it adds the deleted flag. Every field not given stays absent,
  // which is how the tests make entries without a date or a reference.
  void entry(Json row) {
    row["deleted"] = 0;
    insertRow("financial_cycle", row);
    data.putRow("financial_cycle", row);
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }
  mezalo::UserController& people() { return mezalo::find<mezalo::UserController>(); }
  mezalo::TablePageController& places() { return mezalo::find<mezalo::TablePageController>(); }
  // Reads the tables again into the controllers. An assertion that fails here returns only from
  // this helper, so the calling test would run on while still being marked as failed.
  void reload() {
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
    ASSERT_TRUE(people().getUsers().has_value());
  }
  // The list of the route, its form opener recorded unless `realForm`.
  mezalo::PeopleLedgerList* open(const char* route, int width = 1300, int height = 800, bool realForm = false) {
    // By default the edit and add buttons do not open a dialog: the opener is replaced by one that
    // records the form type and entry id in `opened`. With `realForm` the page keeps its own
    // opener and the transaction form appears.
    auto* page = openPage<mezalo::PeopleLedgerList>(QString::fromUtf8(route), width, height);
    if (page && !realForm)
      page->setTransactionOpener([this](QWidget*, int formType, std::int64_t entryId) {
        opened.push_back({formType, entryId});
      });
    return page;
  }
  mezalo::PeopleLedgerList* current() { return qobject_cast<mezalo::PeopleLedgerList*>(nav->currentPage()); }
  // The texts of a row card's cells, in column order (the actions left out).
  static QStringList rowTexts(mezalo::TableRowCard* card) {
    // The result has five texts in any case, date, description, debit, credit and reference, and
    // empty ones for a null card. Callers may therefore index it without checking the size.
    QStringList out;
    for (int i = 0; i < 5; ++i) {
      auto* text = card ? qobject_cast<mezalo::ElidedText*>(card->cell(i)) : nullptr;
      out << (text ? text->text() : QString());
    }
    return out;
  }
  // The references of the rows shown, in order.
  static QStringList references(mezalo::PeopleLedgerList* page) {
    QStringList out;
    if (page && page->table())
      for (auto* card : page->table()->rowCards()) out << rowTexts(card)[4];
    return out;
  }
  // Returns the first row with this reference. Entry 105 has none of its own and is found by the
  // text shown instead, "ندارد", which works while just one such row is listed.
  static mezalo::TableRowCard* rowOf(mezalo::PeopleLedgerList* page, const char* reference) {
    if (!page || !page->table()) return nullptr;
    for (auto* card : page->table()->rowCards())
      if (rowTexts(card)[4] == QString::fromUtf8(reference)) return card;
    return nullptr;
  }
  // The card is looked up anew at each press, since a live update or a change of route can replace
  // the rows.
  void press(mezalo::PeopleLedgerList* page, const char* reference, const char* button) {
    auto* card = rowOf(page, reference);
    ASSERT_NE(card, nullptr) << reference;
    click(card->findChild<mezalo::CustomHoverButton*>(QString::fromLatin1(button)));
  }
  // The side bar entry `id` of the page on top (the wide panel).
  QAbstractButton* sideBarEntry(int id) {
    // A sub item is a view around its clickable row, so the row is returned for it; other entries
    // are buttons themselves. The result is null when the panel or the entry is not there.
    auto* p = panel();
    QWidget* w = p ? p->findChild<QWidget*>(QStringLiteral("sideBarEntry%1").arg(id)) : nullptr;
    if (auto* sub = qobject_cast<mezalo::SubItemView*>(w)) return sub->row();
    return qobject_cast<QAbstractButton*>(w);
  }
  // `shown` is taken before the press that sends: an accepted reply closes
  // and deletes the dialog while the events run.
  bool closes(const QPointer<mezalo::AddUserTransaction>& shown) {
    // Each round lets events run for a while, because the reply and the deletion of the dialog
    // both arrive through the event loop. The guarded pointer turns null on deletion, so a deleted
    // dialog counts as closed and is not touched.
    return testing_support::waitUntil([&] {
      settle(50);
      return !shown || !shown->isVisible();
    });
  }
  // A new transaction from the list's add control: the person, one part
  // from the account named `account` of `amount`, sent and back by live update.
  void sendNewTransaction(mezalo::PeopleLedgerList* page, const QString& account, const QString& amount) {
    click(page->addButton());
    auto* form = dialog<mezalo::AddUserTransaction>();
    ASSERT_NE(form, nullptr);
    // Taken while the dialog still exists, for closes() to watch after the send.
    QPointer<mezalo::AddUserTransaction> shown(form);
    EXPECT_EQ(form->form().entryId(), 0);
    EXPECT_EQ(form->form().formType(), page->receipts() ? 1 : 0);
    EXPECT_EQ(form->form().person(), nullptr) << "a new transaction starts without the person selected last";
    // Typing filters the list, and exactly one match is required before pick(0), so that the index
    // surely means person 15.
    form->personPicker()->lineEdit()->setText(QStringLiteral("رضایی"));
    settle();
    ASSERT_EQ(form->personPicker()->filtered().size(), 1u);
    form->personPicker()->pick(0);
    settle();
    addPart(form->editor(), QStringLiteral("بانک"));
    auto* block = form->editor()->block(0);
    ASSERT_NE(block, nullptr);
    block->accountPicker()->lineEdit()->setText(account);
    settle();
    ASSERT_EQ(block->accountPicker()->filtered().size(), 1u);
    block->accountPicker()->pick(0);
    settle();
    form->editor()->block(0)->amountField()->lineEdit()->setText(amount);
    click(form->sendButton());
    ASSERT_TRUE(closes(shown));
    // This macro ends the helper when a fatal failure occurs inside liveUpdate(); a plain call
    // would carry on after it.
    ASSERT_NO_FATAL_FAILURE(liveUpdate());
  }

  // What the recording opener was asked for, as pairs of form type and entry id. An id of 0 stands
  // for a new transaction.
  std::vector<std::pair<int, std::int64_t>> opened;
  // Built from the base fixture's service and data, which exist by then because base members are
  // constructed first. It is also destroyed before them.
  fake::MoneyRoutes moneyRoutes{service, data};
};

// Both lists show the amount under "بدهکار" and 0 under "بستانکار"; each
// holds its own side's entries with a person and every cheque movement.
TEST_F(PeopleLedgerPages, BothListsShowTheAmountAsDebitAndEveryChequeMovement) {
  auto* payments = open("/usersPayment");
  ASSERT_NE(payments, nullptr);
  EXPECT_EQ(payments->titleLabel()->text(), QStringLiteral("لیست پرداخت ها"));
  EXPECT_EQ(payments->addButton()->text(), QStringLiteral("ثبت انتقال "));
  EXPECT_FALSE(payments->showsRoundAdd());
  EXPECT_EQ(payments->place().kind(), mezalo::ListKind::UsersPayments);
  EXPECT_EQ(payments->sideBar()->selection(), (mezalo::SideBarSelection{9, 93, 932}));
  QStringList titles;
  for (const auto& c : payments->tableColumns()) titles << c.title;
  EXPECT_EQ(titles, (QStringList{"تاریخ", "شرح", "بدهکار", "بستانکار", "ارجاع", "عملیات"}));
  // The transfer between accounts is in neither list; both cheque movements
  // (of an issued and of a received cheque) in both.
  EXPECT_EQ(references(payments), (QStringList{"R-101", "R-104", "ندارد"}));
  // The stored time 2024-04-29 08:00Z is shown as 1403/2/10, with a leading space that is part of
  // the cell's text.
  EXPECT_EQ(rowTexts(rowOf(payments, "R-101")),
            (QStringList{" 1403/2/10", "پرداخت اجاره", "50,000 تومان", "0 تومان", "R-101"}));
  EXPECT_EQ(rowTexts(rowOf(payments, "R-104")).mid(2, 2), (QStringList{"30,000 تومان", "0 تومان"}));
  EXPECT_EQ(rowTexts(rowOf(payments, "ندارد")).mid(2, 2), (QStringList{"40,000 تومان", "0 تومان"}));
  click(payments->addButton());
  // Form type 0 is a payment, and id 0 asks for a new entry.
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::int64_t>>{{0, 0}}));

  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  // At 500 wide the round add control takes the place of the one with text, which the first part
  // checked at 1300.
  auto* receipts = open("/usersIncome", 500);
  ASSERT_NE(receipts, nullptr);
  EXPECT_EQ(receipts->titleLabel()->text(), QStringLiteral("لیست دریافت ها"));
  EXPECT_TRUE(receipts->showsRoundAdd());
  EXPECT_EQ(receipts->place().kind(), mezalo::ListKind::UsersIncomes);
  EXPECT_EQ(receipts->sideBar()->selection(), (mezalo::SideBarSelection{9, 93, 933}));
  EXPECT_EQ(references(receipts), (QStringList{"R-102", "R-104", "ندارد"}));
  // A receipt's amount stands under "بدهکار" too, 0 under "بستانکار"; a
  // movement without date shows today, one without reference "ندارد".
  EXPECT_EQ(rowTexts(rowOf(receipts, "R-102")), (QStringList{" 1403/2/11", "", "700,000 ریال", "0 ریال", "R-102"}));
  EXPECT_EQ(rowTexts(rowOf(receipts, "R-104")).mid(2, 2), (QStringList{"300,000 ریال", "0 ریال"}));
  const QStringList undated = rowTexts(rowOf(receipts, "ندارد"));
  // Worked out at run time because this fixture sets no fixed clock, so the day differs from run
  // to run.
  const QString today = QString::fromStdString(mezalo::jalaliText(mezalo::jalaliToday()));
  EXPECT_EQ(undated[0], QString(QStringLiteral(" ") + today));
  EXPECT_EQ(undated.mid(2, 2), (QStringList{"400,000 ریال", "0 ریال"}));
  click(receipts->addButton());
  EXPECT_EQ(opened.back(), (std::pair<int, std::int64_t>{1, 0}));
  EXPECT_TRUE(testing_support::isWhole(window.get()));
}

TEST_F(PeopleLedgerPages, EachListKeepsItsOwnPageAndOffset) {
  // Even numbers become payments and odd ones receipts, 30 of each. With the three seeded rows
  // both lists hold 33, which is enough for a second page. No live update follows, so the service
  // need not know them.
  for (int i = 0; i < 60; ++i)
    insertRow("financial_cycle", Json{{"id", 1000 + i},
                                      {"type", i % 2 ? 2 : 1},
                                      {"user_id", 15},
                                      {"bank_id", 4},
                                      {"amount", 1000.0 + i},
                                      {"date", "2024-03-20T10:00:00.000Z"},
                                      {"deleted", 0}});
  reload();
  // The sub entries 932 and 933 are pressed in the wide panel, so it has to be open before the
  // page is.
  mezalo::SideBarShared::instance().setExpanded(true);
  auto* payments = open("/usersPayment");
  ASSERT_NE(payments, nullptr);
  // Pages count from 0, so this is the second page.
  payments->table()->goToPage(1);
  settle();
  QScrollBar* bar = payments->table()->scrollArea()->verticalScrollBar();
  // A scroll bar limits its value to its maximum. Without this room the 150 below would be cut
  // down and the offset would compare with the wrong number.
  ASSERT_GT(bar->maximum(), 150);
  bar->setValue(150);
  EXPECT_EQ(places().usersPaymentPage, 1);
  EXPECT_DOUBLE_EQ(places().usersPaymentOffset, 150);

  // The receipts list opens on its own first page, through the side bar.
  click(sideBarEntry(933));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersIncome"));
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->table()->state().page(), 0);
  current()->table()->goToPage(1);
  settle();
  EXPECT_EQ(places().usersIncomePage, 1);
  // Paging through the receipts must not touch the place kept for the payments.
  EXPECT_EQ(places().usersPaymentPage, 1);
  // Leaves the receipts on page 0, so that the two kept pages differ at the end: 1 for the
  // payments and 0 for the receipts.
  current()->table()->goToPage(0);
  settle();

  click(sideBarEntry(932));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/usersPayment"));
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->table()->state().page(), 1);
  // Page and offset both return, although the page was left through the side bar and opened again
  // by its route.
  EXPECT_EQ(current()->table()->scrollArea()->verticalScrollBar()->value(), 150);
  EXPECT_EQ(places().usersIncomePage, 0);
}

TEST_F(PeopleLedgerPages, EditOpensTheFormOfTheEntrysKindAndDeleteAsksFirst) {
  // Selections are shared between screens. Each edit must replace this account by the entry's own,
  // or the form would start with the wrong one.
  money().setBank(0, 8);  // an account chosen on another screen
  auto* payments = open("/usersPayment");
  ASSERT_NE(payments, nullptr);
  press(payments, "R-101", "listEdit");
  EXPECT_EQ(people().selectedUser()->id, 15);
  EXPECT_EQ(money().selectedCycle()->id, 101);
  EXPECT_EQ(money().selectedBank()->id, 4);
  // An issued cheque's movement opens as its cheque's entry, not as a payment.
  press(current(), "R-104", "listEdit");
  auto* receipts = open("/usersIncome");
  press(receipts, "R-102", "listEdit");
  EXPECT_EQ(money().selectedBank()->id, 5);
  press(current(), "ندارد", "listEdit");
  // Entry 105 has no account, so the selection has to be cleared; keeping account 5 from the press
  // before would give the form an account the entry does not have.
  EXPECT_FALSE(money().selectedBank());
  EXPECT_EQ(people().selectedUser()->id, 16);
  // The form type comes from the entry and not from the list: 0 and 1 for a payment and a receipt,
  // 3 for the movement of the issued cheque and 4 for that of the received one.
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::int64_t>>{{0, 101}, {3, 104}, {1, 102}, {4, 105}}));

  // The real form opens on the entry with its one part.
  payments = open("/usersPayment", 1300, 800, true);
  press(payments, "R-101", "listEdit");
  auto* form = dialog<mezalo::AddUserTransaction>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->form().formType(), 0);
  EXPECT_EQ(form->form().entryId(), 101);
  EXPECT_EQ(form->form().person()->id, 15);
  EXPECT_NE(form->editor()->block(0), nullptr);
  // A stored entry is edited as a single part, so a second block must not exist.
  EXPECT_EQ(form->editor()->block(1), nullptr);
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();

  payments = current();
  press(payments, "R-101", "listDelete");
  auto* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(posted("delete_transaction").empty()) << "nothing is sent before the answer";
  click(ask->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("delete_transaction").empty(); }));
  // The body is compared byte by byte: the id goes out as a string and not as a number.
  EXPECT_EQ(sentBodies("delete_transaction")[0], QByteArray(R"({"id":"101"})"));
  // Waits for the reply to be handled before the rows are read. Otherwise the unchanged list below
  // could simply mean that nothing had come back yet.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  settle();
  EXPECT_EQ(references(current()), (QStringList{"R-101", "R-104", "ندارد"})) << "the row stays until the live update";
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  // The delete takes effect here only once the service's change arrives, so the page does not
  // remove the row by itself.
  EXPECT_EQ(references(current()), (QStringList{"R-104", "ندارد"}));
}

TEST_F(PeopleLedgerPages, NewTransactionsComeBackAsRowsOfTheirList) {
  // Leaves person 16 selected, so that sendNewTransaction() can show that a new form ignores the
  // selection.
  people().setItem(people().getUserById(16));  // selected on another screen
  auto* payments = open("/usersPayment", 1300, 800, true);
  ASSERT_NE(payments, nullptr);
  ASSERT_NO_FATAL_FAILURE(sendNewTransaction(payments, QStringLiteral("مرکزی"), QStringLiteral("1,250,000")));
  ASSERT_EQ(posted("add_user_transaction").size(), 1u);
  // The service gets the entry's type as text, "1" for a payment and "2" for a receipt, while the
  // form types are 0 and 1.
  EXPECT_EQ(posted("add_user_transaction")[0]["type"], "1");
  auto* after = current();
  ASSERT_NE(after, nullptr);
  // Three seeded rows and the new one. The list runs from the oldest id to the newest, so the new
  // row is the last.
  ASSERT_EQ(after->table()->rowCards().size(), 4u);
  const QStringList added = rowTexts(after->table()->rowCards().back());
  EXPECT_EQ(added[2], QStringLiteral("1,250,000 تومان"));
  EXPECT_EQ(added[3], QStringLiteral("0 تومان"));

  auto* receipts = open("/usersIncome", 1300, 800, true);
  ASSERT_NE(receipts, nullptr);
  ASSERT_NO_FATAL_FAILURE(sendNewTransaction(receipts, QStringLiteral("مرکزی"), QStringLiteral("80,000")));
  EXPECT_EQ(posted("add_user_transaction").back()["type"], "2");
  ASSERT_NE(current(), nullptr);
  ASSERT_EQ(current()->table()->rowCards().size(), 4u);
  const QStringList received = rowTexts(current()->table()->rowCards().back());
  // The receipt's amount under "بدهکار" too.
  EXPECT_EQ(received[2], QStringLiteral("80,000 تومان"));
  EXPECT_EQ(received[3], QStringLiteral("0 تومان"));
  // Neither transaction is in the other list.
  EXPECT_EQ(open("/usersPayment")->table()->rowCards().size(), 4u);
}

TEST_F(PeopleLedgerPages, AUserWithoutTheCustomersRightIsRefusedTheThreeRoutes) {
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET customers = 0 WHERE id = 1"));
  // The controller keeps the rights it has read, so the changed role counts only after this.
  ASSERT_TRUE(people().getRoles().has_value());
  for (const char* route : {"/usersPayment", "/usersIncome", "/userCycles?id=4"}) {
    EXPECT_FALSE(nav->replaceAll(QString::fromUtf8(route))) << route;
    // Lets pending events run first, so that a page opened late would also be noticed.
    settle();
    EXPECT_EQ(current(), nullptr) << route;
    EXPECT_EQ(qobject_cast<mezalo::UsersCycles*>(nav->currentPage()), nullptr) << route;
  }
}

// ---- Turnover grid ------------------------------------------------------------

class TurnoverGridPage : public PeopleLedgerPages {
protected:
  // Adds transfers in both directions on account 4, each stored as two entries joined by
  // relation_id. The base SetUp has loaded its rows already, so a second reload is needed for
  // these.
  void SetUp() override {
    PeopleLedgerPages::SetUp();
    if (HasFatalFailure()) return;
    account(6, 0, "ملی", 7, 0);
    // 4 to 6, 100,000: its source entry on 4; 6 to 4, 50,000: its destination entry on 4.
    entry(Json{{"id", 301},
               {"type", 1},
               {"bank_id", 4},
               {"to_bank_id", 6},
               {"amount", 100000.0},
               {"balance", 1900000.0},
               {"date", "2024-05-02T08:00:00.000Z"}});
    // The other half of transfer 301, kept on account 6. It must not appear in the turnover of
    // account 4.
    entry(Json{{"id", 302}, {"type", 2}, {"bank_id", 6}, {"relation_id", 301}, {"amount", 100000.0}});
    // The source half of the transfer into account 4. It names 4 as its target, so a search by
    // to_bank_id would list the transfer a second time beside 304.
    entry(Json{{"id", 303}, {"type", 1}, {"bank_id", 6}, {"to_bank_id", 4}, {"amount", 50000.0}});
    // The half that stands for the incoming transfer on account 4. It has no date, which the grid
    // shows as an empty cell, unlike the two lists, which show today.
    entry(Json{{"id", 304},
               {"type", 2},
               {"bank_id", 4},
               {"relation_id", 303},
               {"amount", 50000.0},
               {"balance", 1950000.0},
               {"reference_number", "T-304"}});
    // An entry of account 4 whose type the turnover leaves out.
    entry(Json{{"id", 305}, {"type", 5}, {"bank_id", 4}, {"amount", 7.0}});
    reload();
  }
  // Replaces the transfer opener by a counter. A test that wants the real dialog calls openPage
  // directly instead.
  mezalo::UsersCycles* openGrid(const char* route, int width = 1300, int height = 800) {
    auto* page = openPage<mezalo::UsersCycles>(QString::fromUtf8(route), width, height);
    if (page) page->setTransferOpener([this](QWidget*) { ++transfers; });
    return page;
  }
  // Reads the ids of the grid's present page in the order shown, after filters. With five rows and
  // 20 to a page these are all the rows.
  static std::vector<std::int64_t> keys(mezalo::DataGrid* grid) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < grid->state().pageRowCount(); ++r) out.push_back(grid->state().recordKey(r));
    return out;
  }
  // Finds the column by its key, so the tests do not depend on where the column stands.
  static QString cell(mezalo::DataGrid* grid, int row, const char* key) {
    return grid->state().cellText(row, grid->state().columnOfKey(QString::fromLatin1(key)));
  }
  int transfers = 0;
};

TEST_F(TurnoverGridPage, RowsAreTheAccountsTurnoverWithTheSameAmounts) {
  auto* page = openGrid("/userCycles?id=4");
  ASSERT_NE(page, nullptr);
  mezalo::DataGrid* grid = page->grid();
  // Newest first; the transfer in is listed once; type 5 is not.
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{304, 301, 104, 103, 101}));
  // Money coming in is credit and money going out is debit, here 50,000 in by 304 and 100,000 out
  // by 301. The grid's amounts end with a space, which the comparison below trims.
  EXPECT_EQ(cell(grid, 0, "credit"), QStringLiteral("50,000 تومان "));
  EXPECT_EQ(cell(grid, 0, "debit"), QStringLiteral("0 تومان "));
  EXPECT_EQ(cell(grid, 1, "debit"), QStringLiteral("100,000 تومان "));
  EXPECT_EQ(cell(grid, 1, "credit"), QStringLiteral("0 تومان "));
  EXPECT_EQ(cell(grid, 0, "number"), QStringLiteral("T-304"));
  EXPECT_EQ(cell(grid, 1, "number"), QStringLiteral("ندارد"));
  EXPECT_EQ(cell(grid, 0, "date"), QString());
  EXPECT_NE(grid->filterField(0), nullptr);
  EXPECT_TRUE(grid->filterField(0)->isVisible());
  EXPECT_EQ(grid->state().pageSize(), 20);
  EXPECT_TRUE(grid->pager()->isVisible());
  EXPECT_EQ(page->sideBar()->selection(), (mezalo::SideBarSelection{10, 102, -1}));

  // The same debit, credit and balance as "/bankTurnover?id=4".
  auto* turnover = openPage<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=4"));
  ASSERT_NE(turnover, nullptr);
  const auto cards = turnover->table()->rowCards();
  page = openGrid("/userCycles?id=4");
  grid = page->grid();
  ASSERT_EQ(cards.size(), static_cast<std::size_t>(grid->state().pageRowCount()));
  // The other page writes a bare "0" where the grid writes a zero with its currency. Both are
  // brought to one form, so that only real differences fail.
  const auto plain = [](const QString& shown) {
    return shown == QStringLiteral("0") ? mezalo::PriceHelper::getPrice(mezalo::Money::whole(0)) : shown;
  };
  for (int r = 0; r < grid->state().pageRowCount(); ++r) {
    QStringList banked;
    for (int col : {2, 3, 4})
      banked << plain(qobject_cast<mezalo::ElidedText*>(cards[static_cast<std::size_t>(r)]->cell(col))->text());
    EXPECT_EQ((QStringList{cell(grid, r, "debit").trimmed(), cell(grid, r, "credit").trimmed(),
                           cell(grid, r, "money").trimmed()}),
              banked)
        << r;
  }

  // A filter typed in the filter row narrows the rows after the pause; the
  // amounts filter as numbers.
  QLineEdit* debit = grid->filterField(grid->state().columnOfKey(QStringLiteral("debit")));
  ASSERT_NE(debit, nullptr);
  // Typed without separators although the cell shows 100,000, so the filter must compare the
  // number and not the text.
  QTest::keyClicks(debit, QStringLiteral("100000"));
  settle();
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{301}));
  // The credit filter is set before the debit one is taken away. An empty filter removes the
  // condition, and 304 is then the one row with a credit above 0.
  grid->state().setFilter(grid->state().columnOfKey(QStringLiteral("credit")),
                          {mezalo::FilterOperator::greaterThan, QStringLiteral("0")});
  grid->state().setFilter(grid->state().columnOfKey(QStringLiteral("debit")), {});
  settle();
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{304}));
}

TEST_F(TurnoverGridPage, WithoutAnIdTheGridIsEmptyWithItsPager) {
  auto* page = openGrid("/userCycles");
  ASSERT_NE(page, nullptr);
  // A route without an id gives account 0, which has no entries. The seven columns and the pager
  // must still be there.
  EXPECT_EQ(page->accountId(), 0);
  EXPECT_EQ(page->grid()->state().rowCount(), 0u);
  EXPECT_EQ(page->grid()->state().columnCount(), 7);
  EXPECT_TRUE(page->grid()->pager()->isVisible());
}

TEST_F(TurnoverGridPage, TheAddControlsOpenATransferAndTheChoicesChangeNothing) {
  auto* page = openGrid("/userCycles?id=4");
  ASSERT_NE(page, nullptr);
  // The wide layout has no title of its own; at 500 below it appears together with the round add
  // control.
  EXPECT_EQ(page->titleLabel(), nullptr);
  EXPECT_FALSE(page->showsRoundAdd());
  EXPECT_EQ(page->addButton()->text(), QStringLiteral("ثبت انتقال "));
  click(page->addButton());
  EXPECT_EQ(transfers, 1);

  page = openGrid("/userCycles?id=4", 500);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->showsRoundAdd());
  ASSERT_NE(page->titleLabel(), nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("گردش حساب بانک"));
  click(page->addButton());
  EXPECT_EQ(transfers, 2);

  // The real entry point opens the transfer dialog for a new transfer.
  page = openPage<mezalo::UsersCycles>(QStringLiteral("/userCycles?id=4"));
  click(page->addButton());
  EXPECT_NE(dialog<mezalo::TransferDialog>(), nullptr);
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();

  // "ویرایش", "پاک کردن", Enter and a double tap: nothing is sent or opened.
  page = openGrid("/userCycles?id=4");
  mezalo::DataGrid* grid = page->grid();
  int runs = 0;
  // Counts the runs of the grid's Enter action. Return and the double click below must each cause
  // one, which proves that the input reached the grid even though nothing else happens.
  QObject::connect(grid, &mezalo::DataGrid::enterKeyRun, [&] { ++runs; });
  click(grid->actionButton(0, QStringLiteral("edit")));
  click(grid->actionButton(1, QStringLiteral("delete")));
  QTableView* body = grid->view(mezalo::DataGrid::Pane::body);
  body->setFocus();
  // A key goes to the current cell, so the second row is made current before Return is sent.
  body->setCurrentIndex(body->model()->index(1, 0));
  QTest::keyClick(body, Qt::Key_Return);
  const QRect at = body->visualRect(body->model()->index(1, 0));
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at.center());
  QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at.center());
  settle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{304, 301, 104, 103, 101}));
  // Works on existing dialogs, hidden ones too, which is why those of the step before were
  // flushed.
  EXPECT_TRUE(window->findChildren<QDialog*>().isEmpty());
  for (auto* ask : window->findChildren<mezalo::PopUp*>()) EXPECT_FALSE(ask->isVisible());
  EXPECT_TRUE(posted("delete_transaction").empty());
  EXPECT_EQ(transfers, 2);
}

TEST_F(TurnoverGridPage, PagesAreWholeAtThreeSizes) {
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    SCOPED_TRACE(size.width());
    for (const char* route : {"/usersPayment", "/usersIncome"}) {
      auto* list = open(route, size.width(), size.height());
      ASSERT_NE(list, nullptr);
      // The control changes below 600: at 1366 and 1024 the button with text is used, at 500 the
      // round one.
      EXPECT_EQ(list->showsRoundAdd(), size.width() < 600);
      EXPECT_TRUE(testing_support::isWhole(window.get())) << route;
    }
    auto* grid = openGrid("/userCycles?id=4", size.width(), size.height());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
  }
}

class PeopleLedgerScreenshots : public TurnoverGridPage {};

// Under Xvfb (app_people_ledger_screenshots): the payments and the receipts
// lists (both with the cheque movements) at 1366x768, 1024x768 and 500x800
// in rial, and the turnover grid with its filter row at 1300 and 500; saved
// under build/screenshots/people_ledger.
TEST_F(PeopleLedgerScreenshots, ReceiptsListAndTurnoverGrid) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_people_ledger_screenshots)";
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    for (const char* route : {"/usersPayment", "/usersIncome"}) {
      ASSERT_NE(open(route, size.width(), size.height()), nullptr);
      // mid(1) drops the leading slash of the route, giving names such as usersPayment_1366.
      EXPECT_TRUE(testing_support::saveScreenshot(
          window.get(), QStringLiteral("people_ledger"),
          QStringLiteral("%1_%2").arg(QString::fromUtf8(route).mid(1)).arg(size.width())));
    }
  }
  for (int width : {1300, 500}) {
    ASSERT_NE(openGrid("/userCycles?id=4", width), nullptr);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("people_ledger"),
                                                QStringLiteral("turnover_grid_%1").arg(width)));
  }
}

}  // namespace
}  // namespace users_payment_view_test
