// The money accounts' pages driven as a user drives them against the
// stand-in service (which writes accounts and ledger entries and brings them
// back on the live channel): the accounts list and its tabs, the account
// editor, a turnover's colours and the transfer dialog end to end.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/view/pages_fixture.h"
#include "controllers/shell/table_page_controller.h"
#include "fake_service/money_routes.h"
#include "support/fit_check.h"
#include "support/ledger_reads.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/accounts/account_editors.h"
#include "view/screens/accounts/account_pages.h"

namespace accounts_view_test {
namespace {

using mezalo::Json;

// Each test starts with one account of kind 0 at a bank (id 4, balance 50000) and one of kind 1
// without a bank (id 5, balance 0). The counts and balances expected in the tests build on these
// two, so a change to the seed moves them all.
class AccountsPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function; without this check the
    // seeding would go on with a fixture that is half set up.
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7, 50000);
    account(5, 1, "صندوق اصلی", std::nullopt, 0);
    // The rows above went straight into the database, so the controller has to read them before a
    // page is opened.
    reload();
  }
  // Dialogs still open are rejected while the window exists. The currency is process-wide and some
  // tests switch it to rial, so it is put back here even when such a test stopped halfway.
  void TearDown() override {
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank, double balance) {
    Json row{{"id", id},           {"type", kind}, {"name", name}, {"bank_id", bank ? Json(*bank) : Json()},
             {"balance", balance}, {"deleted", 0}};
    insertRow("banks", row);
    data.putRow("banks", row);
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }
  // Brings the controller's lists in line with the local database; call it after each direct
  // insertRow. A failed read returns from this helper only, so the calling test goes on with old
  // lists.
  void reload() {
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
  }
  mezalo::TransferDialog* transferDialog() { return dialog<mezalo::TransferDialog>(); }
  // The texts of a row card's cells, in column order.
  static QStringList rowTexts(mezalo::TableRowCard* card, int columns) {
    QStringList out;
    for (int i = 0; i < columns; ++i) {
      // A cell may be missing or may not be a text. It then gives an empty string rather than
      // being skipped, so an index in the result stays the column number.
      auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(i));
      out << (text ? text->text() : QString());
    }
    return out;
  }
  // A cell that is no text gives an invalid QColor, which equals none of the theme's colours, so
  // the comparison fails instead of crashing.
  static QColor inkOf(mezalo::TableRowCard* card, int column) {
    auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
    return text ? text->ink() : QColor();
  }
  mezalo::TablePageController& places() { return mezalo::find<mezalo::TablePageController>(); }
  template <class Page>
  Page* current() {
    // Null when the page on top is of another type. Navigation can replace the page, so the tests
    // ask again after each move instead of keeping the old pointer.
    return qobject_cast<Page*>(nav->currentPage());
  }
  template <class W>
  static W* inRow(mezalo::TableRowCard* card, const char* objectName) {
    return card ? card->findChild<W*>(QString::fromLatin1(objectName)) : nullptr;
  }
  // Presses the row's delete and "بله", and waits for the pop-up to close.
  void deleteRow(mezalo::TableRowCard* card) {
    click(inRow<mezalo::CustomHoverButton>(card, "listDelete"));
    mezalo::PopUp* ask = shownPopUp();
    ASSERT_NE(ask, nullptr);
    click(ask->yesButton());
    // The pop-ups are looked up afresh on each try, since one that closes may be deleted while
    // events run. The assertions here end only this helper; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(testing_support::waitUntil([&] {
      for (auto* p : window->findChildren<mezalo::PopUp*>())
        if (p->isVisible()) return false;
      return true;
    }));
    settle();
  }
  // A ledger entry held by the stand-in and the local database.
  void entry(Json row) {
    // The row is taken by value so that it can be completed: it is always marked as not deleted,
    // while the date is filled in only when the caller gave none.
    row["deleted"] = 0;
    if (!row.contains("date")) row["date"] = "2024-03-20T10:00:00.000Z";
    insertRow("financial_cycle", row);
    data.putRow("financial_cycle", row);
  }
  // The side bar entry `id` of the page on top (the wide panel).
  QAbstractButton* sideBarEntry(int id) {
    auto* p = panel();
    QWidget* w = p ? p->findChild<QWidget*>(QStringLiteral("sideBarEntry%1").arg(id)) : nullptr;
    // An entry with sub-items is a container whose pressable part is its row; a plain entry is the
    // button itself. Without a panel or with an unknown id the result is null.
    if (auto* sub = qobject_cast<mezalo::SubItemView*>(w)) return sub->row();
    return qobject_cast<QAbstractButton*>(w);
  }
  // Types `text` key by key (Persian letters too) where the cursor is.
  void typeText(QLineEdit* edit, const QString& text) {
    // Unlike QLineEdit::setText, key presses also emit textEdited, so the field behaves as it does
    // under a user's hands. The edit needs the focus first.
    testing_support::typeKeys(edit, text);
    testing_support::pumpEvents(3);
  }
  // The count is the total since the test began, not the number of new requests. A timeout is not
  // reported here: what has arrived is returned, and the caller checks the size.
  std::vector<Json> waitPosted(const char* tail, std::size_t count) {
    testing_support::waitUntil([&] { return posted(tail).size() >= count; });
    return posted(tail);
  }
  // Built on the base fixture's service and data, which are constructed before this member and
  // destroyed after it.
  fake::MoneyRoutes moneyRoutes{service, data};
};

TEST_F(AccountsPages, ListTabsAddAndRowTap) {
  auto* list = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=1"));
  ASSERT_NE(list, nullptr);
  // The number at the end of a tab's object name is the account kind it shows, the same number as
  // "type" in the route.
  auto* tab = list->findChild<QPushButton*>(QStringLiteral("banksListTab1"));
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isChecked());
  EXPECT_EQ(tab->text(), QStringLiteral("صندوق"));
  // Of the two seeded accounts only the cash box, id 5, is of kind 1.
  EXPECT_EQ(list->table()->rowCards().size(), 1u);
  // The add control opens a new bank account whatever the tab.
  click(list->addButton());
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankAdd?type=0&id=0"));

  // Kind 7 has no tab: the page must still open, with none of the three tabs checked and an empty
  // table.
  auto* none = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=7"));
  ASSERT_NE(none, nullptr);
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(none->findChild<QPushButton*>(QStringLiteral("banksListTab%1").arg(k))->isChecked());
  EXPECT_TRUE(none->table()->rowCards().empty());

  auto* banks = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  ASSERT_EQ(banks->table()->rowCards().size(), 1u);
  // Pressing a text cell, and not one of the row's buttons, opens the turnover of that row's
  // account.
  click(banks->table()->rowCards().front()->cell(2));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankTurnover?id=4"));
}

TEST_F(AccountsPages, AccountEditorPostsAndReturnsToItsKind) {
  auto* page = openPage<mezalo::AddBankPage>(QStringLiteral("/bankAdd?type=1&id=0"));
  ASSERT_NE(page, nullptr);
  click(page->sendButton());  // an empty name sends nothing
  EXPECT_TRUE(posted("add_bank").empty());
  page->nameField()->lineEdit()->setText(QStringLiteral("صندوق دوم"));
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=1"); }));
  // One request in all also confirms that the press with the empty name sent nothing, even late.
  ASSERT_EQ(posted("add_bank").size(), 1u);
  // The kind goes out as a string, and a new cash box sends neither bank fields nor an id.
  EXPECT_EQ(posted("add_bank").front(), (Json{{"type", "1"}, {"name", "صندوق دوم"}}));
  liveUpdate();
  // The seeded cash box and the one just added, which reaches the controller through the live
  // update.
  EXPECT_EQ(money().getBankTypes(1).size(), 2u);
}

TEST_F(AccountsPages, TransferEndToEnd) {
  auto* list = openPage<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"));
  ASSERT_NE(list, nullptr);
  click(list->addButton());
  auto* dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  // Watched from the start: an accepted reply closes and deletes it while events run.
  QPointer<mezalo::TransferDialog> shown(dialog);
  using Side = mezalo::TransferEditor::Side;
  auto* source = dialog->picker(Side::Source);
  // The source starts on the bank accounts, so account 4 is the one choice offered.
  ASSERT_EQ(source->filtered().size(), 1u);
  source->pick(0);
  settle();
  // The destination is switched to cash boxes before picking, so that its list holds account 5
  // instead of account 4.
  click(dialog->kindButton(Side::Destination, 1));
  ASSERT_EQ(dialog->picker(Side::Destination)->filtered().size(), 1u);
  dialog->picker(Side::Destination)->pick(0);
  settle();
  // The picks are held by the money controller, not only by the dialog's fields.
  EXPECT_EQ(money().selectedBank()->id, 4);
  EXPECT_EQ(money().selectedToBank()->id, 5);
  dialog->amountField()->lineEdit()->setText(QStringLiteral("12,500"));
  dialog->feeField()->lineEdit()->setText(QStringLiteral("1,000"));
  // Two presses before any event runs (the stand-in's reply cannot close the
  // dialog in between): the second is ignored while the first is sent.
  QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
  QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("add_transaction").empty(); }));
  ASSERT_TRUE(waitForEvents([&] { return !shown || !shown->isVisible(); }));
  settle();
  // Counted after the dialog has closed and events have settled, so a request from the second
  // press would have shown up by now.
  ASSERT_EQ(posted("add_transaction").size(), 1u);
  // Typed as "1,000": the grouping comma is taken out before sending.
  EXPECT_EQ(posted("add_transaction").front()["fee"], "1000");
  liveUpdate();
  reload();
  // One transfer is stored as three ledger entries: the transfer itself, its arrival in the other
  // account and its fee.
  EXPECT_EQ(testing_support::storedEntries(money()).size(), 3u);

  auto* transfers = qobject_cast<mezalo::BankTransition*>(nav->currentPage());
  ASSERT_NE(transfers, nullptr);
  // Only the transfer has a row here; its arrival and its fee are not listed as transfers of their
  // own.
  EXPECT_EQ(transfers->table()->rowCards().size(), 1u);

  auto* turnover = openPage<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=4"));
  ASSERT_NE(turnover, nullptr);
  const auto cards = turnover->table()->rowCards();
  // The arrival belongs to account 5, so account 4 shows two rows: the fee on top and the transfer
  // beneath it.
  ASSERT_EQ(cards.size(), 2u);
  const QStringList fee = rowTexts(cards[0], 6);
  EXPECT_EQ(fee[2], mezalo::PriceHelper::getPrice(mezalo::Money::whole(1000)));
  // The balance after both entries: 50000 - 12500 - 1000 = 36500.
  EXPECT_EQ(fee[4], mezalo::PriceHelper::getPrice(mezalo::Money::whole(50000 - 12500 - 1000)));
  EXPECT_EQ(rowTexts(cards[1], 6)[2], mezalo::PriceHelper::getPrice(mezalo::Money::whole(12500)));
  const QColor red(mezalo::activeTheme().schemeError);
  const QColor green(mezalo::activeTheme().canvas);
  EXPECT_EQ(inkOf(cards[0], 2), red);
  EXPECT_EQ(inkOf(cards[1], 2), red);
  auto* destination = openPage<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=5"));
  ASSERT_EQ(destination->table()->rowCards().size(), 1u);
  // Money coming in stands in column 3, while money going out stood in column 2 of the source's
  // rows.
  EXPECT_EQ(rowTexts(destination->table()->rowCards()[0], 6)[3],
            mezalo::PriceHelper::getPrice(mezalo::Money::whole(12500)));
  EXPECT_EQ(inkOf(destination->table()->rowCards()[0], 3), green);
  // The back arrow of a cash box's turnover opens the bank accounts.
  click(destination->findChild<QWidget*>(QStringLiteral("bankTurnoverBack")));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/banksList?type=0"));
}

TEST_F(AccountsPages, EachKindKeepsItsPageAndKind7RemembersNothing) {
  // With the seeded one this makes 46 cash boxes, enough for a third page. They go into the local
  // database only, which suffices because the service is never asked about them.
  for (int i = 0; i < 45; ++i)
    insertRow("banks", Json{{"id", 100 + i},
                            {"type", 1},
                            {"name", "صندوق " + std::to_string(i)},
                            {"bank_id", nullptr},
                            {"balance", 0.0},
                            {"deleted", 0}});
  reload();
  auto* boxes = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=1"));
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->findChild<QPushButton*>(QStringLiteral("banksListTab0"))->text(), QStringLiteral("بانک"));
  EXPECT_EQ(boxes->findChild<QPushButton*>(QStringLiteral("banksListTab2"))->text(), QStringLiteral("تنخواه گردان"));
  // Pages count from 0, so this is the third one.
  boxes->table()->goToPage(2);
  settle();
  // The place is kept in a controller that outlives the page, with one field for each kind, so it
  // can be restored when the page is built again.
  EXPECT_EQ(places().banksPage1, 2);

  // To the bank accounts by their tab: their own first page; the cash boxes keep theirs.
  click(boxes->findChild<QPushButton*>(QStringLiteral("banksListTab0")));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/banksList?type=0"));
  auto* banks = current<mezalo::BanksList>();
  ASSERT_NE(banks, nullptr);
  EXPECT_EQ(banks->table()->state().page(), 0);
  EXPECT_EQ(places().banksPage1, 2);
  click(banks->findChild<QPushButton*>(QStringLiteral("banksListTab1")));
  settle();
  boxes = current<mezalo::BanksList>();
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->table()->state().page(), 2);
  EXPECT_TRUE(boxes->findChild<QPushButton*>(QStringLiteral("banksListTab1"))->isChecked());
  // An account without a bank has an empty picture cell.
  EXPECT_EQ(boxes->table()->rowCards().front()->cell(1), nullptr);

  // Kind 7: its table is empty and opens on the first page, and no kind's place moves.
  places().banksPage2 = 1;
  auto* none = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=7"));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->table()->rowCards().empty());
  EXPECT_EQ(none->table()->state().page(), 0);
  none->table()->goToPage(1);
  settle();
  // The three places are as they were: 0 for the bank accounts never paged, 2 from the cash boxes,
  // and the 1 set by hand.
  EXPECT_EQ(places().banksPage0, 0);
  EXPECT_EQ(places().banksPage1, 2);
  EXPECT_EQ(places().banksPage2, 1);
}

TEST_F(AccountsPages, EyeSearchInRialAndDeletingTheLastAccount) {
  auto* banks = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  ASSERT_NE(banks, nullptr);
  click(banks->findChild<QWidget*>(QStringLiteral("banksListEye4")));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankTurnover?id=4"));

  // In rial the balance is searched as shown: 50000 is "500000".
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  banks = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  // One toman is ten rial, so the balance of 50000 is shown, and therefore searched, as 500000.
  banks->table()->searchTextChanged(3, QStringLiteral("500000"));
  settle();
  EXPECT_EQ(banks->table()->rowCards().size(), 1u);
  // Not contained in "500000", so the row drops out.
  banks->table()->searchTextChanged(3, QStringLiteral("50001"));
  settle();
  EXPECT_TRUE(banks->table()->rowCards().empty());
  mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);

  // The only cash box deleted: {"id":5} posted, the live update leaves an empty table.
  auto* boxes = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=1"));
  ASSERT_EQ(boxes->table()->rowCards().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(deleteRow(boxes->table()->rowCards().front()));
  const auto requests = service.requestsTo(QStringLiteral("/api/v1/vendor/delete_bank"));
  ASSERT_EQ(requests.size(), 1);
  // The raw body is compared, so the id has to go out as a number here, unlike the strings that
  // add_bank sends.
  EXPECT_EQ(requests[0].body, QByteArray(R"({"id":5})"));
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  // The page is looked up again after the live update instead of trusting the pointer from before
  // it.
  boxes = current<mezalo::BanksList>();
  ASSERT_NE(boxes, nullptr);
  EXPECT_TRUE(boxes->table()->rowCards().empty());
  EXPECT_TRUE(money().getBankTypes(1).empty());
}

TEST_F(AccountsPages, EditingFillsTheFormOfItsKindAndSendsTheIdLast) {
  auto* boxes = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=1"));
  ASSERT_NE(boxes, nullptr);
  click(inRow<mezalo::CustomHoverButton>(boxes->table()->rowCards().front(), "listEdit"));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankAdd?type=1&id=5"));
  auto* page = current<mezalo::AddBankPage>();
  ASSERT_NE(page, nullptr);
  // A cash box: only its name, no bank fields.
  ASSERT_NE(page->nameField(), nullptr);
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("صندوق اصلی"));
  // The bank name field is not merely hidden for a cash box; it does not exist, so code working
  // with every kind has to expect null.
  EXPECT_EQ(page->bankName(), nullptr);
  EXPECT_EQ(page->findChild<mezalo::CustomTextField*>(QStringLiteral("addBankBranch")), nullptr);

  // A tab pressed while editing opens an empty form of its kind.
  click(page->findChild<QPushButton*>(QStringLiteral("addBankTab2")));
  settle();
  // The id falls back to 0 with the change of kind, so account 5 is not edited as an account of
  // kind 2.
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankAdd?type=2&id=0"));
  page = current<mezalo::AddBankPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->editor().isEdit());
  EXPECT_TRUE(page->nameField()->text().isEmpty());
  page->nameField()->lineEdit()->setText(QStringLiteral("تنخواه آشپزخانه"));
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=2"); }));
  // back() is the latest request. Its dumped text has no "id", so a new account was sent rather
  // than a change to the cash box opened before.
  EXPECT_EQ(posted("add_bank").back().dump(), Json({{"type", "2"}, {"name", "تنخواه آشپزخانه"}}).dump());

  // A bank account's edit: filled from the account, "id" last.
  auto* banks = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  click(inRow<mezalo::CustomHoverButton>(banks->table()->rowCards().front(), "listEdit"));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankAdd?type=0&id=4"));
  page = current<mezalo::AddBankPage>();
  ASSERT_NE(page, nullptr);
  // The field shows the account's own name, which differs here from the name of its bank, "ملت".
  EXPECT_EQ(page->bankName()->text(), QStringLiteral("ملت مرکزی"));
  page->findChild<mezalo::CustomTextField*>(QStringLiteral("addBankBranch"))
      ->lineEdit()
      ->setText(QStringLiteral("ونک"));
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=0"); }));
  const Json sent = posted("add_bank").back();
  // Comparing the dumped text checks the order of the keys as well as the values. Fields left
  // empty are sent as empty strings, and bank 7 is kept because the name was not touched, although
  // it is not the bank's own name.
  EXPECT_EQ(sent.dump(), Json({{"type", "0"},
                               {"bank_id", "7"},
                               {"name", "ملت مرکزی"},
                               {"branch", "ونک"},
                               {"account_number", ""},
                               {"card_number", ""},
                               {"iban", ""},
                               {"account_owner", ""},
                               {"id", "4"}})
                             .dump());
}

TEST_F(AccountsPages, TheBankNameTypedDecidesTheBankSent) {
  auto* page = openPage<mezalo::AddBankPage>(QStringLiteral("/bankAdd?type=0&id=0"));
  ASSERT_NE(page, nullptr);
  // No bank yet: the drawn bank picture, 200 wide, in place of a logo.
  auto defaultPicture = [&] {
    return page->picture()->image().isEmpty() && !page->picture()->showsPlaceholder() &&
           page->picture()->width() == 200;
  };
  EXPECT_TRUE(defaultPicture());
  auto* field = page->bankName();
  // The keys go where the cursor is, so the field takes the focus before anything is typed.
  field->lineEdit()->setFocus();
  typeText(field->lineEdit(), QStringLiteral("مل"));
  settle();
  // Two letters leave the single bank name that was seeded; picking it completes the text to
  // "ملت".
  ASSERT_EQ(field->filtered().size(), 1u);
  field->pick(0);
  settle();
  EXPECT_EQ(field->text(), QStringLiteral("ملت"));
  // A chosen bank narrows the picture to 60 for its logo; the drawn default takes 200.
  EXPECT_EQ(page->picture()->width(), 60);
  const std::pair<const char*, const char*> typed[] = {{"addBankBranch", "مرکزی"},
                                                       {"addBankAccountNumber", "5544"},
                                                       {"addBankCardNumber", "6104"},
                                                       {"addBankIban", "IR12"},
                                                       {"addBankOwner", "سارا محمدی"}};
  for (const auto& [name, text] : typed)
    page->findChild<mezalo::CustomTextField*>(QLatin1String(name))->lineEdit()->setText(QString::fromUtf8(text));

  // Refused: the form stays with what was typed.
  service.script("POST", QStringLiteral("/api/v1/vendor/add_bank"),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"تکراری است"}]})"));
  // The refusal scripted above answers this request; the next send, further down, is accepted.
  click(page->sendButton());
  auto sent = waitPosted("add_bank", 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].dump(), Json({{"type", "0"},
                                  {"bank_id", "7"},
                                  {"name", "ملت"},
                                  {"branch", "مرکزی"},
                                  {"account_number", "5544"},
                                  {"card_number", "6104"},
                                  {"iban", "IR12"},
                                  {"account_owner", "سارا محمدی"}})
                                .dump());
  // The request has reached the service by now, but the form is checked only once its reply has
  // been handled too.
  ASSERT_TRUE(testing_support::waitUntil([&] { return !page->editor().isSending(); }));
  settle();
  // Comparing pointers shows that it is the same page, not a new one filled in again.
  EXPECT_EQ(current<mezalo::AddBankPage>(), page);
  EXPECT_EQ(field->text(), QStringLiteral("ملت"));
  EXPECT_EQ(page->findChild<mezalo::CustomTextField*>(QStringLiteral("addBankOwner"))->text(),
            QStringLiteral("سارا محمدی"));

  // Typed on to a name no bank has: no bank, the drawn picture again.
  field->lineEdit()->setFocus();
  // Drops any selection and puts the cursor at the end, so the next keys add to the name instead
  // of replacing it.
  field->lineEdit()->end(false);
  typeText(field->lineEdit(), QStringLiteral(" ۲"));
  settle();
  EXPECT_EQ(field->text(), QStringLiteral("ملت ۲"));
  EXPECT_TRUE(defaultPicture());
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=0"); }));
  sent = posted("add_bank");
  ASSERT_EQ(sent.size(), 2u);
  // The earlier pick of bank 7 does not stick: once the text no longer matches a bank, none is
  // sent.
  EXPECT_TRUE(sent[1]["bank_id"].is_null());
  EXPECT_EQ(sent[1]["name"], "ملت ۲");
}

TEST_F(AccountsPages, TransfersKeepTheirPlaceThroughTheSideBarAndAreDeleted) {
  for (int i = 0; i < 45; ++i)
    insertRow("financial_cycle", Json{{"id", 1 + i},
                                      {"type", 1},
                                      {"bank_id", 4},
                                      {"to_bank_id", 5},
                                      {"amount", 1000.0 + i},
                                      {"date", "2024-03-20T10:00:00.000Z"},
                                      {"deleted", 0}});
  entry(Json{{"id", 71}, {"type", 1}, {"bank_id", 4}, {"to_bank_id", 5}, {"amount", 12500.0}});
  entry(Json{{"id", 72}, {"type", 2}, {"bank_id", 5}, {"relation_id", 71}, {"amount", 12500.0}});
  entry(Json{{"id", 73}, {"type", 3}, {"bank_id", 4}, {"relation_id", 71}, {"amount", 1000.0}});
  reload();
  // sideBarEntry looks in the wide panel, so the side bar has to be expanded before its entries
  // are pressed.
  mezalo::SideBarShared::instance().setExpanded(true);
  auto* list = openPage<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"));
  ASSERT_NE(list, nullptr);
  list->table()->goToPage(1);
  settle();
  QScrollBar* bar = list->table()->scrollArea()->verticalScrollBar();
  // A scroll bar cuts a value to its maximum, so on a shorter page the 150 below would not be what
  // is stored.
  ASSERT_GT(bar->maximum(), 150);
  bar->setValue(150);
  // Both the page and the scroll offset are written as they change, without leaving the page
  // first.
  EXPECT_EQ(places().bankTransitionPage, 1);
  EXPECT_DOUBLE_EQ(places().bankTransitionOffset, 150);

  // Away to the accounts and back, both through the side bar.
  click(sideBarEntry(942));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/banksList?type=0"));
  click(sideBarEntry(943));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankTrsansitions"));
  list = current<mezalo::BankTransition>();
  ASSERT_NE(list, nullptr);
  // The page was built anew, so its page number and scroll position can only come from the stored
  // place.
  EXPECT_EQ(list->table()->state().page(), 1);
  EXPECT_EQ(list->table()->scrollArea()->verticalScrollBar()->value(), 150);

  // The last page holds the transfer with its fee (lowest id first): deleted, it goes with its entries.
  list->table()->goToPage(2);
  settle();
  // 46 transfers at 20 a page leave 46 - 40 = 6 on the third page.
  ASSERT_EQ(list->table()->rowCards().size(), 6u);
  // With the lowest id first, the highest one, 71, is in the last row.
  mezalo::TableRowCard* last = list->table()->rowCards().back();
  ASSERT_NO_FATAL_FAILURE(deleteRow(last));
  const auto requests = service.requestsTo(QStringLiteral("/api/v1/vendor/delete_transaction"));
  ASSERT_EQ(requests.size(), 1);
  // Only the transfer's id is sent; entries 72 and 73 are not named and go with it through their
  // relation.
  EXPECT_EQ(requests[0].body, QByteArray(R"({"id":71})"));
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  list = current<mezalo::BankTransition>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->table()->rowCards().size(), 5u);
  // Entries 71, 72 and 73 must all be gone, while the plain transfers with ids 1 to 45 stay.
  for (const auto& e : testing_support::storedEntries(money())) EXPECT_LT(e.id.value_or(0), 71) << *e.id;
}

TEST_F(AccountsPages, TheTransferDialogOpensAnEditFilledAndANewOneEmpty) {
  entry(Json{{"id", 81},
             {"type", 1},
             {"bank_id", 4},
             {"to_bank_id", 5},
             {"amount", 12500.5},
             {"description", "انتقال به صندوق"},
             {"date", "2024-03-20T10:00:00.000Z"}});
  entry(Json{{"id", 82}, {"type", 2}, {"bank_id", 5}, {"relation_id", 81}, {"amount", 12500.5}});
  entry(Json{{"id", 83}, {"type", 3}, {"bank_id", 4}, {"relation_id", 81}, {"amount", 100.0}});
  reload();
  // Switched before the dialog opens, because the fields are filled from the stored toman amounts
  // at that moment: 12500.5 becomes 125005, and the fee of 100 becomes 1000.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  auto* list = openPage<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"));
  ASSERT_EQ(list->table()->rowCards().size(), 1u);
  click(inRow<mezalo::CustomHoverButton>(list->table()->rowCards().front(), "listEdit"));
  auto* dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  using Side = mezalo::TransferEditor::Side;
  // The amounts times the factor, the decimal kept (the field groups the digits).
  EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("125,005"));
  EXPECT_EQ(dialog->feeField()->text(), QStringLiteral("1,000"));
  // 20 March 2024 is the first day of the Persian year 1403.
  EXPECT_EQ(dialog->dateButton()->text(), QStringLiteral("1403/1/1"));
  EXPECT_EQ(dialog->picker(Side::Source)->text(), QStringLiteral("ملت مرکزی"));
  EXPECT_EQ(dialog->picker(Side::Destination)->text(), QStringLiteral("صندوق اصلی"));
  // The kind follows from the account being edited: account 5 is a cash box, so the destination
  // opens on kind 1 without a press.
  EXPECT_EQ(dialog->editor().kind(Side::Destination), 1);
  EXPECT_EQ(dialog->picker(Side::Destination)->filtered().size(), 1u);  // the cash boxes offered

  // Refused: the dialog stays with its input.
  service.script("POST", QStringLiteral("/api/v1/vendor/add_transaction"),
                 fake::Reply::json(422, R"({"errors":[{"code":"x","message":"نه"}]})"));
  click(dialog->sendButton());
  auto sent = waitPosted("add_transaction", 1);
  ASSERT_EQ(sent.size(), 1u);
  std::vector<std::string> keys;
  for (auto it = sent[0].begin(); it != sent[0].end(); ++it) keys.push_back(it.key());
  ASSERT_GE(keys.size(), 3u);
  // An edit sends the ids of all three ledger entries, the transfer, its fee and its arrival,
  // after the other fields, so that none of them is written a second time.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
            (std::vector<std::string>{"id", "fee_id", "to_cycle_id"}));
  // Turned back into toman before sending: 125005 / 10 = 12500.5, with the half kept, and 1000 /
  // 10 = 100.
  EXPECT_EQ(sent[0]["amount"], "12500.5");
  EXPECT_EQ(sent[0]["fee"], "100");
  ASSERT_TRUE(testing_support::waitUntil([&] { return !dialog->editor().isSending(); }));
  settle();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("125,005"));
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  settle();
  // The closed dialog is deleted before the next one opens, so that the lookup below finds the new
  // one.
  flushDeletes();

  // A new transfer after the edit: both pickers empty, nothing sent without picks.
  click(list->addButton());
  dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->picker(Side::Source)->text().isEmpty());
  EXPECT_TRUE(dialog->picker(Side::Destination)->text().isEmpty());
  dialog->amountField()->lineEdit()->setText(QStringLiteral("5,000"));
  click(dialog->sendButton());
  settle();
  // Still the one refused request from before: an amount without accounts sends nothing.
  EXPECT_EQ(posted("add_transaction").size(), 1u);
  EXPECT_TRUE(dialog->isVisible());
}

// The transfer dialog's card whole in the windows a cashier meets, its rows
// scrolling where the window is lower than the card.
TEST_F(AccountsPages, TheTransferDialogIsWholeAtThreeSizes) {
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* list = openPage<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"), s.width, s.height);
    ASSERT_NE(list, nullptr);
    click(list->addButton());
    auto* dialog = transferDialog();
    ASSERT_NE(dialog, nullptr);
    settle();
    // The transfer dialog is a widget inside a top-level window, and it is that window which is
    // measured and then rejected.
    EXPECT_TRUE(testing_support::isWhole(dialog->window()));
    qobject_cast<QDialog*>(dialog->window())->reject();
    // Removes the closed dialog before the next size opens its own.
    flushDeletes();
  }
}

// The account page is a page's form card: Enter moves from row to row and
// presses send in the last; Escape leaves for the page under it, asking first
// once something is typed ("خیر" keeps the page with its input).
TEST_F(AccountsPages, TheAccountPageTakesTheCardsKeys) {
  auto* list = openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  ASSERT_NE(list, nullptr);
  // Pushed over the list, so that Escape has a page to go back to. The lambda returns a value, so
  // it cannot use ASSERT; the callers check the page for null instead.
  const auto pushEditor = [&] {
    EXPECT_TRUE(nav->push(QStringLiteral("/bankAdd?type=0&id=0")));
    settle();
    return current<mezalo::AddBankPage>();
  };
  auto* page = pushEditor();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isPage());
  EXPECT_EQ(page->sendButton()->objectName(), QStringLiteral("addBankSend"));
  // Captures the variable by reference, so after each pushEditor it searches the new page and not
  // the one that was left.
  auto field = [&](const char* name) { return page->findChild<mezalo::CustomTextField*>(QLatin1String(name)); };
  QTest::keyClick(field("addBankBranch")->lineEdit(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/banksList?type=0")) << "nothing typed: left at once";

  page = pushEditor();
  ASSERT_NE(page, nullptr);
  page->bankName()->lineEdit()->setFocus();
  typeText(page->bankName()->lineEdit(), QStringLiteral("ملت"));
  field("addBankBranch")->lineEdit()->setFocus();
  QTest::keyClick(field("addBankBranch")->lineEdit(), Qt::Key_Return);
  // Enter in the branch moves on to the account number, and the check after it makes sure that
  // nothing was sent on the way.
  EXPECT_TRUE(testing_support::waitUntil([&] { return field("addBankAccountNumber")->lineEdit()->hasFocus(); }));
  EXPECT_TRUE(posted("add_bank").empty());

  // A missing pop-up returns from the lambda only, so each call is wrapped in
  // ASSERT_NO_FATAL_FAILURE.
  const auto answer = [&](bool yes) {
    mezalo::PopUp* ask = shownPopUp();
    ASSERT_NE(ask, nullptr);
    click(yes ? ask->yesButton() : ask->noButton());
    settle();
  };
  QTest::keyClick(field("addBankAccountNumber")->lineEdit(), Qt::Key_Escape);
  ASSERT_NO_FATAL_FAILURE(answer(false));
  EXPECT_EQ(current<mezalo::AddBankPage>(), page) << "\"خیر\" keeps the page";
  EXPECT_EQ(page->bankName()->text(), QStringLiteral("ملت"));

  // Enter in the owner, the last row, sends.
  field("addBankOwner")->lineEdit()->setFocus();
  QTest::keyClick(field("addBankOwner")->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=0"); }));
  ASSERT_EQ(posted("add_bank").size(), 1u);
  EXPECT_EQ(posted("add_bank").front()["name"], "ملت");

  page = pushEditor();
  ASSERT_NE(page, nullptr);
  // Text set by code counts as input too: Escape must ask here just as it does after typed keys.
  field("addBankIban")->lineEdit()->setText(QStringLiteral("IR12"));
  QTest::keyClick(field("addBankIban")->lineEdit(), Qt::Key_Escape);
  ASSERT_NO_FATAL_FAILURE(answer(true));
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/banksList?type=0")) << "\"بله\" leaves without a send";
  // The one request is the send from the owner field; leaving with "بله" adds none.
  EXPECT_EQ(posted("add_bank").size(), 1u);
}

// The account page whole in the windows a cashier meets, each kind's form.
TEST_F(AccountsPages, TheAccountPageIsWholeAtThreeSizes) {
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    // The two differ in height: kind 0 has all the bank fields, kind 1 only a name.
    for (int kind : {0, 1}) {
      SCOPED_TRACE(testing::Message() << s.width << " kind " << kind);
      auto* page = openPage<mezalo::AddBankPage>(QStringLiteral("/bankAdd?type=%1&id=0").arg(kind), s.width, s.height);
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(testing_support::isWhole(window.get()));
    }
  }
}

// A suite of its own, so that a test filter can pick the screenshots or leave them out, with the
// same seeded accounts.
class AccountsScreenshots : public AccountsPages {};

// Under Xvfb (app_accounts_screenshots): the accounts list at 1300 and 500,
// a turnover with red and green rows at both widths, and the transfer dialog
// with the source drop-down open; saved under build/screenshots/accounts.
TEST_F(AccountsScreenshots, ListTurnoverAndTransferDialog) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_accounts_screenshots)";
  // Each balance follows from the one before: 80000, less 12500 is 67500, less 1000 is 66500, less
  // 2500 is 64000. The first entry brings money in and the others take it out, which gives both
  // colours; the long description shows how a row copes with too much text.
  const Json entries[] = {
      {{"id", 61}, {"type", 2}, {"bank_id", 4}, {"amount", 80000.0}, {"balance", 80000.0}, {"description", "فروش روز"}},
      {{"id", 62},
       {"type", 1},
       {"bank_id", 4},
       {"to_bank_id", 5},
       {"amount", 12500.0},
       {"balance", 67500.0},
       {"description", "انتقال وجه از ملت مرکزی به صندوق اصلی"},
       {"reference_number", "۱۲۳"}},
      {{"id", 63},
       {"type", 3},
       {"bank_id", 4},
       {"relation_id", 62},
       {"amount", 1000.0},
       {"balance", 66500.0},
       {"description", "کارمزد خدمات بانکی"}},
      {{"id", 64},
       {"type", 7},
       {"bank_id", 4},
       {"amount", 2500.0},
       {"balance", 64000.0},
       {"description", "خرید شیر، خامه و دانه قهوه برای هفته دوم ماه از بن قهوه پارسیان و لبنیات تازه با تخفیف"}}};
  // Copied, because the entries are const and each still needs its date and deleted mark. They go
  // into the local database only, as no request is made about them.
  for (Json e : entries) {
    e["date"] = "2024-03-24T08:00:00.000Z";
    e["deleted"] = 0;
    insertRow("financial_cycle", e);
  }
  reload();
  for (int width : {1300, 500}) {
    openPage<mezalo::BanksList>(QStringLiteral("/banksList?type=0"), width);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"),
                                                QStringLiteral("accounts_list_%1").arg(width)));
    openPage<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=4"), width);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"),
                                                QStringLiteral("turnover_%1").arg(width)));
  }
  // The bank editor with the drawn bank picture in place of a logo, in the
  // three windows a cashier meets.
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    openPage<mezalo::AddBankPage>(QStringLiteral("/bankAdd?type=0&id=0"), size.width(), size.height());
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"),
                                                QStringLiteral("bank_editor_%1").arg(size.width())));
  }
  auto* list = openPage<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"), 1300);
  ASSERT_NE(list, nullptr);
  click(list->addButton());
  auto* dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  auto* source = dialog->picker(mezalo::TransferEditor::Side::Source);
  // A press in the field opens its drop-down, which has to be open when the picture is taken.
  click(source->lineEdit());
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"), QStringLiteral("transfer_dialog")));
}

}  // namespace
}  // namespace accounts_view_test
