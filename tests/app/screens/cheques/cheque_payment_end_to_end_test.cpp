// An issued cheque from start to finish, driven as a user drives it against
// the stand-in service: the "پرداختی" list's add control opens the person
// payment dialog through the list's own opener, a payment with one issued
// cheque part is sent, the service's rows come back on the live channel and
// the cheque shows on the "پرداختی" list (and not on " دریافتی"); its edit
// step opens the dialog again as a cheque edit with that part.
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "app/view/pages_fixture.h"
#include "fake_service/cheque_routes.h"
#include "fake_service/money_routes.h"
#include "support/ledger_reads.h"
#include "sync/live_channel.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/cheques/cheque_pages.h"
#include "view/screens/money/add_user_transaction.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"

namespace cheque_payment_e2e_test {
namespace {

using mezalo::Json;
using ChequeField = mezalo::PaymentParts::ChequeField;

class ChequePaymentEndToEnd : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    Json account{{"id", 4}, {"type", 0}, {"name", "ملت مرکزی"}, {"bank_id", 7}, {"balance", 0.0}, {"deleted", 0}};
    insertRow("banks", account);
    data.putRow("banks", account);
    insertRow("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    // One received cheque already held, so that the other tab is not empty by accident.
    Json received{{"id", 11}, {"type", 2}, {"status", 0}, {"number", "441002"}, {"amount", 340000.0}, {"deleted", 0}};
    insertRow("cheques", received);
    data.putRow("cheques", received);
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
  }
  void TearDown() override {
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    PagesFixture::TearDown();
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }

  // The list of `type` as the route opens it, with its own transaction opener.
  mezalo::Cheques* open(int type) { return openPage<mezalo::Cheques>(QStringLiteral("/cheques?type=%1").arg(type)); }
  mezalo::Cheques* current() { return qobject_cast<mezalo::Cheques*>(nav->currentPage()); }
  // The visible person payment dialog's card, once one is shown.
  mezalo::AddUserTransaction* shownForm() {
    mezalo::AddUserTransaction* found = nullptr;
    testing_support::waitUntil([&] {
      found = nullptr;
      for (auto* f : window->findChildren<mezalo::AddUserTransaction*>())
        if (f->isVisible()) found = f;
      return found != nullptr;
    });
    return found;
  }
  static mezalo::TableRowCard* rowOf(mezalo::Cheques* page, const char* number) {
    if (!page) return nullptr;
    for (auto* card : page->table()->rowCards()) {
      auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1));
      if (cell && cell->text() == QString::fromUtf8(number)) return card;
    }
    return nullptr;
  }
  static QString cellText(mezalo::TableRowCard* card, int column) {
    auto* cell = card ? qobject_cast<mezalo::ElidedText*>(card->cell(column)) : nullptr;
    return cell ? cell->text() : QStringLiteral("<none>");
  }
  // What a status control shows: "accept", "decline", or the box's text.
  static QString shown(mezalo::TableRowCard* card, const char* name) {
    auto* button = card ? card->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    if (!button) return QStringLiteral("<none>");
    const QVariant picture = button->property("picture");
    return picture.isValid() ? picture.toString() : button->text();
  }
  // Types part of a name and picks the one entry it finds.
  void pickOne(mezalo::SearchDropdown* picker, const QString& typed) {
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setText(typed);
    settle();
    ASSERT_EQ(picker->filtered().size(), 1u) << typed.toStdString();
    picker->pick(0);
    settle();
  }

  fake::MoneyRoutes moneyRoutes{service, data};
  fake::ChequeRoutes chequeRoutes{service, data};
};

TEST_F(ChequePaymentEndToEnd, AnIssuedChequePaidFromTheListArrivesOnItsTabAndEditsAsItsPart) {
  auto* issued = open(1);
  ASSERT_NE(issued, nullptr);
  EXPECT_TRUE(issued->findChild<QPushButton*>(QStringLiteral("chequesTab1"))->isChecked());
  EXPECT_TRUE(issued->table()->rowCards().empty());
  ASSERT_EQ(issued->addButton()->text().trimmed(), QStringLiteral("ثبت چک"));

  // The list's own opener: a new payment, no person carried over.
  click(issued->addButton());
  mezalo::AddUserTransaction* form = shownForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->form().formType(), 0);
  EXPECT_EQ(form->form().entryId(), 0);
  EXPECT_TRUE(form->personPicker()->text().isEmpty());

  pickOne(form->personPicker(), QStringLiteral("رضایی"));
  addPart(form->editor(), QStringLiteral("چک"));
  ASSERT_EQ(form->editor()->blockCount(), 1);
  auto* block = form->editor()->block(0);
  ASSERT_EQ(block->kind(), mezalo::PaymentParts::Block::Cheque);
  EXPECT_EQ(form->form().parts().part(0).at("type"), 3);
  pickOne(block->accountPicker(), QStringLiteral("مرکزی"));
  block = form->editor()->block(0);  // the block may be rebuilt on a pick
  block->chequeField(ChequeField::Number)->lineEdit()->setText(QStringLiteral("556677"));
  block->chequeField(ChequeField::SerialNumber)->lineEdit()->setText(QStringLiteral("1403009990001234"));
  block->amountField()->lineEdit()->setText(QStringLiteral("450,000"));
  pickDate(block->dateButton(), QDate(2024, 5, 1));  // 1403/2/12
  block = form->editor()->block(0);
  EXPECT_EQ(block->dateButton()->text(), QStringLiteral("1403/2/12"));

  // Both presses before any event runs: the accepted reply closes the dialog.
  QPointer<mezalo::AddUserTransaction> sent(form);
  click(form->sendButton());
  click(form->sendButton());
  ASSERT_TRUE(waitForEvents([&] { return !sent || !sent->isVisible(); }));
  ASSERT_EQ(posted("add_user_transaction").size(), 1u);
  EXPECT_EQ(posted("add_user_transaction")[0]["type"], "1");
  EXPECT_EQ(posted("add_user_transaction")[0]["user_id"], "34");
  const Json parts = mezalo::decodeJson(posted("add_user_transaction")[0]["parts"].get<std::string>()).value_or(Json());
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]["type"], 3);
  EXPECT_EQ(parts[0]["bank_id"], "4");
  EXPECT_EQ(parts[0]["number"], "556677");
  EXPECT_EQ(parts[0]["serial_number"], "1403009990001234");
  EXPECT_EQ(parts[0]["amount"], 450000.0);
  EXPECT_EQ(parts[0]["date"], "2024-05-01T00:00:00.000");
  EXPECT_EQ(parts[0]["description"], "چک به علی رضایی");
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/cheques?type=1"));

  // The service's rows come back on the live channel: the list shows the new cheque, not passed.
  liveUpdate();
  ASSERT_TRUE(waitForEvents([&] { return rowOf(current(), "556677") != nullptr; }));
  issued = current();
  ASSERT_EQ(issued->table()->rowCards().size(), 1u);
  auto* row = rowOf(issued, "556677");
  EXPECT_EQ(cellText(row, 0), QStringLiteral("1403/2/12"));
  EXPECT_EQ(cellText(row, 2), QStringLiteral("1403009990001234"));
  EXPECT_EQ(cellText(row, 3), mezalo::PriceHelper::getPrice(mezalo::Money::whole(450000)));
  EXPECT_EQ(cellText(row, 5), QStringLiteral("ملت مرکزی"));         // the issuing account
  EXPECT_EQ(shown(row, "chequeUpper"), QStringLiteral("پاس شده"));  // the form of a cheque not passed
  EXPECT_EQ(shown(row, "chequeLower"), QStringLiteral("decline"));

  // Not on the received tab, which still holds only the received cheque.
  click(issued->findChild<QPushButton*>(QStringLiteral("chequesTab0")));
  settle();
  ASSERT_EQ(nav->currentRoute(), QStringLiteral("/cheques?type=0"));
  EXPECT_EQ(rowOf(current(), "556677"), nullptr);
  EXPECT_NE(rowOf(current(), "441002"), nullptr);

  // The edit step from the new row: the payment dialog as a cheque edit, its one part that cheque.
  issued = open(1);
  ASSERT_NE(issued, nullptr);
  const auto cheques = testing_support::storedCheques(money(), 1);
  ASSERT_EQ(cheques.size(), 1u);
  std::int64_t entryId = 0;
  for (const auto& e : testing_support::storedEntries(money()))
    if (e.cheque_id == cheques.front().id) entryId = e.id.value_or(0);
  ASSERT_GT(entryId, 0) << "the service wrote the entry that names the cheque";
  click(rowOf(issued, "556677")->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  mezalo::AddUserTransaction* edit = shownForm();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->form().formType(), 3);
  EXPECT_EQ(edit->form().entryId(), entryId);
  EXPECT_EQ(edit->personPicker()->text(), QStringLiteral("علی رضایی"));
  ASSERT_EQ(edit->editor()->blockCount(), 1);
  auto* part = edit->editor()->block(0);
  EXPECT_EQ(part->kind(), mezalo::PaymentParts::Block::Cheque);
  EXPECT_EQ(part->chequeField(ChequeField::Number)->text(), QStringLiteral("556677"));
  EXPECT_EQ(part->chequeField(ChequeField::SerialNumber)->text(), QStringLiteral("1403009990001234"));
  EXPECT_EQ(part->amountField()->text(), QStringLiteral("450,000"));
  EXPECT_EQ(part->dateButton()->text(), QStringLiteral("1403/2/12"));
  EXPECT_EQ(part->accountPicker()->text(), QStringLiteral("ملت مرکزی"));
  const auto& prefilled = edit->form().parts().part(0);
  EXPECT_EQ(prefilled.at("type"), 3);
  EXPECT_EQ(prefilled.at("cheque_id"), cheques.front().id.value_or(0));
}

}  // namespace
}  // namespace cheque_payment_e2e_test
