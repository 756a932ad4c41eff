// The person payment dialog driven as a user drives it against the stand-in
// service, which writes the ledger entries and cheques of a transaction and
// brings them back on the live channel: direction by form type, the person
// picker, parts added through the "نوع پرداخت" control, one post for two
// presses, a refusal that keeps the dialog, the edit prefills, and the new
// issued cheque arriving by live update.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/view/pages_fixture.h"
#include "fake_service/money_routes.h"
#include "registration.h"
#include "reports/order_reports.h"
#include "support/fit_check.h"
#include "support/ledger_reads.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/layout/rounded_box.h"
#include "view/screens/money/add_user_transaction.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"

namespace user_transaction_view_test {
namespace {

using mezalo::Json;

// Drives the person payment dialog from opening to the stored result. The fixture seeds two
// accounts and two people, and its helpers fill the form by typing into the pickers as a user
// would. The selected person, entry and account live in shared controllers, so a case sets them
// before opening the dialog when it edits an entry. After a send, the posted body is checked
// first, then liveUpdate and reload bring the written rows back for a look at the ledger. Other
// cases cover a refused send, prefilled edits and the window sizes.
constexpr const char* kAddUserTx = "add_user_transaction";
// The full path is what service.script takes; posted is given the short name above.
const QString kAddUserTxPath = QStringLiteral("/api/v1/vendor/add_user_transaction");

class UserTxDialog : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7, 100000);
    account(5, 1, "صندوق سالن", std::nullopt, 0);
    insertRow("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    insertRow("users", Json{{"id", 35}, {"f_name", "مریم"}, {"l_name", "احمدی"}, {"deleted", 0}});
    // People are loaded here once, because reload covers money alone; a case that adds users has
    // to load them again itself.
    ASSERT_TRUE(people().getUsers().has_value());
    reload();
    window->resize(1000, 800);
    showWindow();
  }
  void TearDown() override {
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    PagesFixture::TearDown();
  }
  // The row is written both through insertRow and into data, which MoneyRoutes works on, so a
  // payment finds the account on the service's side as well.
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank, double balance) {
    Json row{{"id", id},           {"type", kind}, {"name", name}, {"bank_id", bank ? Json(*bank) : Json()},
             {"balance", balance}, {"deleted", 0}};
    insertRow("banks", row);
    data.putRow("banks", row);
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }
  mezalo::UserController& people() { return mezalo::find<mezalo::UserController>(); }
  mezalo::OrderController& orders() { return mezalo::find<mezalo::OrderController>(); }
  // Call this after inserting money rows and before opening a form that is to show them.
  void reload() {
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
  }
  // Returns null when no dialog was opened, which is what an entry that is not loaded leads to.
  mezalo::AddUserTransaction* open(int formType, std::int64_t entryId) {
    QDialog* dialog = mezalo::openAddUserTransaction(window.get(), mezalo::services(), formType, entryId);
    if (!dialog) return nullptr;
    settle();
    return dialog->findChild<mezalo::AddUserTransaction*>();
  }
  // The typed text must narrow the list to exactly one person, as pick(0) takes the first of the
  // filtered rows. The assertions stop this helper, not the case that called it.
  void pickPerson(mezalo::AddUserTransaction* form, const QString& typed) {
    form->personPicker()->lineEdit()->setText(typed);
    settle();
    ASSERT_EQ(form->personPicker()->filtered().size(), 1u);
    form->personPicker()->pick(0);
    settle();
  }
  // Types part of an account's name and picks the one account it finds.
  void pickAccount(mezalo::SearchDropdown* picker, const QString& typed) {
    picker->lineEdit()->setText(typed);
    settle();
    ASSERT_EQ(picker->filtered().size(), 1u) << typed.toStdString();
    picker->pick(0);
    settle();
  }
  // A filled account part (the bank account) and a filled issued cheque.
  void fillAccountAndCheque(mezalo::AddUserTransaction* form) {
    // The order matters: the account part becomes block 0 and the cheque block 1, and the checks
    // on the posted parts rely on these positions. The case must have picked a person itself.
    addPart(form->editor(), QStringLiteral("بانک"));
    auto* bank = form->editor()->block(0);
    ASSERT_NE(bank, nullptr);
    pickAccount(bank->accountPicker(), QStringLiteral("ملت"));
    bank->amountField()->lineEdit()->setText(QStringLiteral("50,000"));
    addPart(form->editor(), QStringLiteral("چک"));
    auto* cheque = form->editor()->block(1);
    ASSERT_NE(cheque, nullptr);
    ASSERT_EQ(cheque->kind(), mezalo::PaymentParts::Block::Cheque);
    // Another piece of the same name: "ملت" and "مرکزی" both find account 4, so both parts draw on
    // one account.
    pickAccount(cheque->accountPicker(), QStringLiteral("مرکزی"));
    // Asked for again after the pick, so that the fields below are filled on the block the editor
    // holds now.
    cheque = form->editor()->block(1);
    cheque->amountField()->lineEdit()->setText(QStringLiteral("30,000"));
    using F = mezalo::PaymentParts::ChequeField;
    cheque->chequeField(F::SerialNumber)->lineEdit()->setText(QStringLiteral("1234567890123456"));
    cheque->chequeField(F::Number)->lineEdit()->setText(QStringLiteral("777"));
    cheque->chequeField(F::OrderTo)->lineEdit()->setText(QStringLiteral("علی رضایی"));
  }
  // `shown` is taken before the press that sends: an accepted reply closes
  // and deletes the dialog while the events run.
  bool closes(const QPointer<mezalo::AddUserTransaction>& shown) {
    // Either state counts as closed: already deleted, which empties the QPointer, or still there
    // but hidden.
    return waitForEvents([&] { return !shown || !shown->isVisible(); });
  }
  fake::MoneyRoutes moneyRoutes{service, data};
};

TEST_F(UserTxDialog, DirectionFollowsTheFormType) {
  // The two edit cases below need an entry that is loaded; id 14 serves both.
  insertRow("financial_cycle", Json{{"id", 14}, {"type", 6}, {"bank_id", 4}, {"amount", 1.0}, {"deleted", 0}});
  reload();
  struct Case {
    int formType;
    std::int64_t entry;
    const char* title;
    const char* send;
    std::int64_t chequeKind;
  };
  // Form types 0 and 3 pay out and make cheques of kind 3, types 1 and 4 take in and make kind 4.
  // The later type of each pair edits an existing entry.
  const Case cases[] = {
      {0, 0, " افزودن پرداخت جدید", "افزودن انتقال جدید", 3},
      {3, 14, "به روز رسانی پرداخت ", "به روز رسانی انتقال ", 3},
      {1, 0, " افزودن دریافت جدید", " افزودن دریافت جدید", 4},
      {4, 14, "به روز رسانی دریافت ", "به روز رسانی دریافت ", 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.formType);
    // Set for the new forms too, with 0, so that a case does not keep the entry of the one before
    // it.
    money().setCycle(k.entry);
    auto* form = open(k.formType, k.entry);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->text(), QString::fromUtf8(k.title));
    EXPECT_EQ(form->sendButton()->label(), QString::fromUtf8(k.send));
    EXPECT_EQ(form->dateButton()->text(),
              QString::fromStdString(mezalo::jalaliText(orders().reportScope().selectedDate())));
    EXPECT_EQ(form->editor()->popUp()->height(), 150);
    // An edit may open with parts already in place, so the count taken before adding is also the
    // index of the new part.
    const int before = form->editor()->blockCount();
    addPart(form->editor(), QStringLiteral("چک"));
    ASSERT_EQ(form->editor()->blockCount(), before + 1);
    EXPECT_EQ(form->form().parts().part(static_cast<std::size_t>(before)).at("type"), k.chequeKind);
    // An issued cheque picks among the bank accounts; a received one types its bank.
    auto* block = form->editor()->block(before);
    EXPECT_EQ(block->accountPicker() != nullptr, k.chequeKind == 3);
    EXPECT_EQ(block->issuingBankField() != nullptr, k.chequeKind == 4);
    // Closed and settled within the loop, so the next case opens its form without this one on
    // screen.
    form->window()->close();
    settle();
  }
  // An edit of an entry that is not loaded opens nothing.
  EXPECT_EQ(mezalo::openAddUserTransaction(window.get(), mezalo::services(), 3, 404), nullptr);
}

// A picked person's name stands in the field as it is written.
TEST_F(UserTxDialog, APickedPersonsNameKeepsItsCapitals) {
  insertRow("users", Json{{"id", 36}, {"f_name", "Sara"}, {"l_name", "McLean"}, {"deleted", 0}});
  insertRow("users", Json{{"id", 37}, {"f_name", "Reza"}, {"l_name", "K"}, {"alias", "Chef REZA"}, {"deleted", 0}});
  ASSERT_TRUE(people().getUsers().has_value());
  auto* form = open(0, 0);
  ASSERT_NE(form, nullptr);
  // Typed in small letters on purpose: the search ignores case, while the field must show the name
  // as stored.
  pickPerson(form, QStringLiteral("mclean"));
  EXPECT_EQ(form->personPicker()->text(), QStringLiteral("Sara McLean"));
  ASSERT_TRUE(people().selectedUser().has_value());
  EXPECT_EQ(people().selectedUser()->id, 36);
  pickPerson(form, QStringLiteral("chef"));
  // This person has an alias, which the field shows in place of "Reza K".
  EXPECT_EQ(form->personPicker()->text(), QStringLiteral("Chef REZA"));
}

TEST_F(UserTxDialog, PaymentWithAChequeEndToEnd) {
  people().setItem(people().getUserById(35));  // left by another screen
  auto* form = open(0, 0);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->personPicker()->text().isEmpty());
  // Opening a new payment clears the person left selected in the shared controller, so a payment
  // cannot go to somebody chosen elsewhere.
  EXPECT_FALSE(people().selectedUser());
  click(form->sendButton());
  settle();
  EXPECT_TRUE(posted(kAddUserTx).empty()) << "no person: nothing is sent";

  pickPerson(form, QStringLiteral("رضایی"));
  ASSERT_TRUE(people().selectedUser());
  EXPECT_EQ(people().selectedUser()->id, 34);
  fillAccountAndCheque(form);

  QPointer<mezalo::AddUserTransaction> shown(form);
  click(form->sendButton());
  click(form->sendButton());  // ignored while the first is sent
  ASSERT_TRUE(closes(shown));
  ASSERT_EQ(posted(kAddUserTx).size(), 1u);
  // Payments go out as type "1". The top-level amount is null because each part carries its own
  // sum.
  const Json body = posted(kAddUserTx).front();
  EXPECT_EQ(body["type"], "1");
  EXPECT_EQ(body["user_id"], "34");
  EXPECT_EQ(body["description"], "انتقال وجه از ملت مرکزی به علی رضایی");
  EXPECT_TRUE(body["amount"].is_null());
  EXPECT_EQ(body["date"], orders().reportScope().selectedDateTimeText());
  // The parts travel as JSON text inside the JSON body, so they need a second decoding.
  const Json parts = mezalo::decodeJson(body["parts"].get<std::string>()).value_or(Json());
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]["bank_id"], 4);
  EXPECT_EQ(parts[0]["amount"], 50000.0);
  EXPECT_EQ(parts[0]["description"], "انتقال وجه از ملت مرکزی به علی رضایی");
  EXPECT_EQ(parts[1]["type"], 3);
  // A cheque part sends its bank_id as a string, whereas the account part above sends a number.
  EXPECT_EQ(parts[1]["bank_id"], "4");
  EXPECT_EQ(parts[1]["description"], "چک به علی رضایی");

  // The service's rows come back: the issued cheque, not passed, and the entries.
  liveUpdate();
  reload();
  // Kind 1 asks for the issued cheques and kind 2 for the received ones; the sum below shows that
  // the one cheque was stored under a single kind.
  const auto issuedCheques = testing_support::storedCheques(money(), 1);
  ASSERT_EQ(issuedCheques.size() + testing_support::storedCheques(money(), 2).size(), 1u);
  const auto& cheque = issuedCheques.front();
  EXPECT_EQ(cheque.type, static_cast<std::int64_t>(mezalo::ChequeKind::Issued));
  EXPECT_EQ(cheque.status, 0);
  EXPECT_EQ(cheque.amount, mezalo::Money::whole(30000));
  EXPECT_EQ(cheque.number, "777");
  EXPECT_EQ(testing_support::storedCheques(money(), 1).size(), 1u);
  EXPECT_TRUE(testing_support::storedCheques(money(), 2).empty());
  // The two parts, account and cheque, give two ledger entries.
  ASSERT_EQ(testing_support::storedEntries(money()).size(), 2u);
  // The account part alone lowers the balance: 100000 - 50000 = 50000. The cheque of 30000 has not
  // passed yet, so it takes nothing off.
  EXPECT_EQ(money().getBankById(4)->balance, mezalo::Money::whole(50000));
}

TEST_F(UserTxDialog, RefusalKeepsTheDialogWithItsParts) {
  auto* form = open(1, 0);
  ASSERT_NE(form, nullptr);
  pickPerson(form, QStringLiteral("احمدی"));
  addPart(form->editor(), QStringLiteral("صندوق"));
  pickAccount(form->editor()->block(0)->accountPicker(), QStringLiteral("صندوق"));
  form->editor()->block(0)->amountField()->lineEdit()->setText(QStringLiteral("20,000"));
  // The scripted refusal answers the first press; the second press below is accepted by the
  // ordinary route.
  service.script("POST", kAddUserTxPath,
                 fake::Reply::json(422, R"({"errors":[{"code":"x","message":"تراکنش ثبت نشد"}]})"));
  click(form->sendButton());
  // Both conditions are needed: the service records the post before the form has handled the
  // reply, and until then the form is still sending.
  ASSERT_TRUE(testing_support::waitUntil([&] { return posted(kAddUserTx).size() == 1u && !form->form().isSending(); }));
  settle();
  ASSERT_TRUE(form->isVisible());
  EXPECT_FALSE(form->sendButton()->isLoading());
  EXPECT_EQ(form->editor()->blockCount(), 1);
  EXPECT_EQ(form->editor()->block(0)->amountField()->text(), QStringLiteral("20,000"));
  // A receipt is type "2", and its description runs the other way, from the person to the account.
  EXPECT_EQ(posted(kAddUserTx).front()["type"], "2");
  EXPECT_EQ(posted(kAddUserTx).front()["description"], "انتقال وجه از مریم احمدی به صندوق سالن");
  // Sent again, accepted: it closes.
  QPointer<mezalo::AddUserTransaction> shown(form);
  click(form->sendButton());
  ASSERT_TRUE(closes(shown));
  // The refused attempt counts as well, so two posts show that the form could be sent again
  // unchanged.
  EXPECT_EQ(posted(kAddUserTx).size(), 2u);
}

TEST_F(UserTxDialog, EditsPrefillTheirOnePart) {
  insertRow("cheques", Json{{"id", 50},
                            {"type", 2},
                            {"number", "888"},
                            {"bank_name", "سامان"},
                            {"amount", 90000.0},
                            {"date", "2024-04-10T00:00:00.000"},
                            {"deleted", 0}});
  // Entry 14 leads to cheque 50 through cheque_id; the form is expected to take the number and the
  // date from that cheque.
  insertRow("financial_cycle", Json{{"id", 14},
                                    {"type", 6},
                                    {"user_id", 34},
                                    {"bank_id", 4},
                                    {"cheque_id", 50},
                                    {"amount", 90000.0},
                                    {"deleted", 0}});
  insertRow("financial_cycle", Json{{"id", 12}, {"type", 1}, {"bank_id", 5}, {"amount", 40000.0}, {"deleted", 0}});
  // The fee is an entry of its own, tied to entry 12 by relation_id.
  insertRow("financial_cycle",
            Json{{"id", 20}, {"type", 3}, {"relation_id", 12}, {"bank_id", 5}, {"amount", 1500.0}, {"deleted", 0}});
  reload();
  // An edit takes its person, entry and account from the shared controllers, so all three are set
  // before the form opens.
  people().setItem(people().getUserById(34));
  money().setCycle(14);
  money().setBank(0, 4);
  auto* cheque = open(4, 14);
  ASSERT_NE(cheque, nullptr);
  EXPECT_EQ(cheque->personPicker()->text(), QStringLiteral("علی رضایی"));
  ASSERT_EQ(cheque->editor()->blockCount(), 1);
  auto* block = cheque->editor()->block(0);
  EXPECT_EQ(block->kind(), mezalo::PaymentParts::Block::Cheque);
  EXPECT_EQ(block->chequeField(mezalo::PaymentParts::ChequeField::Number)->text(), QStringLiteral("888"));
  // The stored date is Gregorian and the button shows the Jalali one: 1 Farvardin 1403 fell on 20
  // March 2024, so 10 April is day 22 of month 1.
  EXPECT_EQ(block->dateButton()->text(), QStringLiteral("1403/1/22"));
  cheque->window()->close();
  settle();

  money().setCycle(12);
  money().setBank(0, 5);
  auto* transfer = open(1, 12);
  ASSERT_NE(transfer, nullptr);
  ASSERT_EQ(transfer->editor()->blockCount(), 1);
  EXPECT_EQ(transfer->editor()->block(0)->feeField()->text(), QStringLiteral("1,500"));
  // The id of the fee entry is kept in the part beside its amount, so the fee stays linked to the
  // entry it came from.
  EXPECT_EQ(transfer->form().parts().part(0).at("fee_id"), 20);
  QPointer<mezalo::AddUserTransaction> shown(transfer);
  click(transfer->sendButton());
  ASSERT_TRUE(closes(shown));
  ASSERT_EQ(posted(kAddUserTx).size(), 1u);
  // Sent without a change, the edit carries the id of its entry, which tells it apart from a new
  // payment.
  EXPECT_EQ(posted(kAddUserTx).front()["id"], "12");
}

// The payment form's card whole in the windows a cashier meets, its rows
// scrolling where the window is lower than the card.
TEST_F(UserTxDialog, IsWholeAtThreeSizes) {
  showWindow();
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    SCOPED_TRACE(size.width());
    // The window takes its size before the form opens, so the dialog is laid out for that size
    // from the start.
    window->resize(size);
    settle();
    auto* form = open(0, 0);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(testing_support::isWhole(form->window()));
    qobject_cast<QDialog*>(form->window())->reject();
    // The rejected dialog is deleted before the next size, so that no old form is left under the
    // window.
    flushDeletes();
  }
}

// A suite name of its own for the picture run. The seeding of the parent still happens before the
// case decides to skip.
class UserTxScreenshots : public UserTxDialog {};

// Under Xvfb (app_user_transaction_screenshots): the payment form with an
// account part and a cheque part, saved under build/screenshots/money.
TEST_F(UserTxScreenshots, FormWithAnAccountAndAChequePart) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_user_transaction_screenshots)";
  auto* form = open(0, 0);
  ASSERT_NE(form, nullptr);
  pickPerson(form, QStringLiteral("رضایی"));
  fillAccountAndCheque(form);
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("user_transaction_top")));
  // Qt limits the value to the bar's maximum, so a number far beyond the form's height means the
  // very bottom.
  form->findChild<QScrollArea*>()->verticalScrollBar()->setValue(10000);
  settle();
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("money"),
                                              QStringLiteral("user_transaction_bottom")));
}

}  // namespace
}  // namespace user_transaction_view_test
