// The money accounts' pages driven as a user drives them against the
// stand-in service (which writes accounts and ledger entries and brings them
// back on the live channel): the accounts list and its tabs, the account
// editor, a turnover's colours and the transfer dialog end to end.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/view/pages_fixture.h"
#include "controllers/shell/table_page_controller.h"
#include "fake_service/money_routes.h"
#include "support/screenshots.h"
#include "sync/live_channel.h"
#include "util/price_helper.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/durvan_table_parts.h"
#include "view/base/search_dropdown.h"
#include "view/screens/accounts/account_editors.h"
#include "view/screens/accounts/account_pages.h"

namespace accounts_view_test {
namespace {

using mezalo::Json;

class AccountsPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7, 50000);
    account(5, 1, "صندوق اصلی", std::nullopt, 0);
    reload();
  }
  void TearDown() override {
    // Dialogs still open after a failed case are rejected while the window and the controllers
    // they use still exist.
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    // The currency is static state that outlives the fixture, so it is put back to toman for the
    // next case.
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }
  // Writes the row twice: through insertRow, and into data, the store handed to MoneyRoutes, so
  // that the service knows the same accounts when a transfer names them. An absent bank becomes a
  // JSON null.
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank, double balance) {
    Json row{{"id", id},           {"type", kind}, {"name", name}, {"bank_id", bank ? Json(*bank) : Json()},
             {"balance", balance}, {"deleted", 0}};
    insertRow("banks", row);
    data.putRow("banks", row);
  }
  mezalo::RestaurantController& money() { return mezalo::find<mezalo::RestaurantController>(); }
  // The assertions end this helper alone; a caller runs on after a failed load.
  void reload() {
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. If the route leads
  // to another page type the cast gives null, so callers check the result before using it.
  template <class Page>
  Page* open(const QString& route, int width = 1300) {
    window->resize(width, 800);
    EXPECT_TRUE(nav->replaceAll(route));
    showWindow();
    settle();
    auto* page = qobject_cast<Page*>(nav->currentPage());
    EXPECT_NE(page, nullptr) << route.toStdString();
    return page;
  }
  // Matches the whole path, so the tail must be exact. A body that is not valid JSON still counts
  // as one post, as a null value.
  std::vector<Json> posted(const char* tail) {
    std::vector<Json> out;
    for (const auto& r : service.requests())
      if (r.path == QStringLiteral("/api/v1/vendor/") + QLatin1String(tail))
        out.push_back(mezalo::decodeJson(r.body.toStdString()).value_or(Json()));
    return out;
  }
  // The channel has to be up before newUpdate is asked for, hence the wait between the two; settle
  // then lets the resulting events run.
  void liveUpdate() {
    auto& socket = mezalo::find<mezalo::SocketController>();
    socket.initSocket();
    ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
    ASSERT_TRUE(socket.newUpdate());
    settle();
  }
  // Polls, since the dialog may appear some events after the click. On a timeout it returns what
  // the last look found, which may be null or a dialog that is not visible.
  mezalo::TransferDialog* transferDialog() {
    mezalo::TransferDialog* found = nullptr;
    testing_support::waitUntil([&] {
      found = window->findChild<mezalo::TransferDialog*>();
      return found && found->isVisible();
    });
    return found;
  }
  // The labels of a row card's cells, in column order.
  static QStringList rowTexts(mezalo::TableRowCard* card, int columns) {
    QStringList out;
    for (int i = 0; i < columns; ++i) {
      auto* label = qobject_cast<QLabel*>(card->cell(i));
      // A cell that is not a label gives an empty string instead of being left out, so an index
      // into the list remains the column number.
      out << (label ? label->text() : QString());
    }
    return out;
  }
  // Being a member of this class, it is built after the inherited service and data it refers to
  // and destroyed before them.
  fake::MoneyRoutes moneyRoutes{service, data};
};

TEST_F(AccountsPages, ListTabsAddAndRowTap) {
  auto* list = open<mezalo::BanksList>(QStringLiteral("/banksList?type=1"));
  ASSERT_NE(list, nullptr);
  auto* tab = list->findChild<QPushButton*>(QStringLiteral("banksListTab1"));
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isChecked());
  EXPECT_EQ(tab->text(), QStringLiteral("صندوق"));
  EXPECT_EQ(list->table()->rowCards().size(), 1u);
  // The add control opens a new bank account whatever the tab.
  click(list->addButton());
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankAdd?type=0&id=0"));

  // Type 7 belongs to no tab: none of the three is checked and the table is empty, rather than
  // falling back to the first kind.
  auto* none = open<mezalo::BanksList>(QStringLiteral("/banksList?type=7"));
  ASSERT_NE(none, nullptr);
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(none->findChild<QPushButton*>(QStringLiteral("banksListTab%1").arg(k))->isChecked());
  EXPECT_TRUE(none->table()->rowCards().empty());

  auto* banks = open<mezalo::BanksList>(QStringLiteral("/banksList?type=0"));
  ASSERT_EQ(banks->table()->rowCards().size(), 1u);
  click(banks->table()->rowCards().front()->cell(2));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/bankTurnover?id=4"));
}

TEST_F(AccountsPages, AccountEditorPostsAndReturnsToItsKind) {
  auto* page = open<mezalo::AddBankPage>(QStringLiteral("/bankAdd?type=1&id=0"));
  ASSERT_NE(page, nullptr);
  click(page->sendButton());  // an empty name sends nothing
  EXPECT_TRUE(posted("add_bank").empty());
  page->nameField()->lineEdit()->setText(QStringLiteral("صندوق دوم"));
  click(page->sendButton());
  // The return to the list of kind 1 marks the end of the send, so the posts are counted after it.
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentRoute() == QStringLiteral("/banksList?type=1"); }));
  ASSERT_EQ(posted("add_bank").size(), 1u);
  // The whole object is compared, so an extra field, such as an id for a new account, would fail
  // the case. The type travels as a string.
  EXPECT_EQ(posted("add_bank").front(), (Json{{"type", "1"}, {"name", "صندوق دوم"}}));
  liveUpdate();
  // The seeded account 5 and the new one; the second is known here through the live update.
  EXPECT_EQ(money().getBankTypes(1).size(), 2u);
}

TEST_F(AccountsPages, TransferEndToEnd) {
  auto* list = open<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"));
  ASSERT_NE(list, nullptr);
  click(list->addButton());
  auto* dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  using Side = mezalo::TransferEditor::Side;
  auto* source = dialog->picker(Side::Source);
  // The source side starts on kind 0, so account 4 is its one choice.
  ASSERT_EQ(source->filtered().size(), 1u);
  source->pick(0);
  settle();
  // The destination is switched to kind 1 first, which leaves account 5 as its one choice.
  click(dialog->kindButton(Side::Destination, 1));
  ASSERT_EQ(dialog->picker(Side::Destination)->filtered().size(), 1u);
  dialog->picker(Side::Destination)->pick(0);
  settle();
  EXPECT_EQ(money().selectedBank()->id, 4);
  EXPECT_EQ(money().selectedToBank()->id, 5);
  // Typed with separators, as a user sees it; the posted fee is checked below as the bare "1000".
  dialog->amountField()->lineEdit()->setText(QStringLiteral("12,500"));
  dialog->feeField()->lineEdit()->setText(QStringLiteral("1,000"));
  click(dialog->sendButton());
  click(dialog->sendButton());  // ignored while the first is sent
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("add_transaction").empty(); }));
  QPointer<mezalo::TransferDialog> shown(dialog);
  ASSERT_TRUE(testing_support::waitUntil([&] {
    // Closing needs the event loop, so each poll runs the pending events before it looks at the
    // dialog.
    settle();
    return !shown || !shown->isVisible();
  }));
  settle();
  ASSERT_EQ(posted("add_transaction").size(), 1u);
  EXPECT_EQ(posted("add_transaction").front()["fee"], "1000");
  liveUpdate();
  reload();
  // One transfer with a fee makes three ledger entries. The transfer list shows one row for them,
  // the turnover of account 4 two and that of account 5 one.
  EXPECT_EQ(money().cycles().size(), 3u);

  auto* transfers = qobject_cast<mezalo::BankTransition*>(nav->currentPage());
  ASSERT_NE(transfers, nullptr);
  EXPECT_EQ(transfers->table()->rowCards().size(), 1u);

  auto* turnover = open<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=4"));
  ASSERT_NE(turnover, nullptr);
  const auto cards = turnover->table()->rowCards();
  ASSERT_EQ(cards.size(), 2u);
  // The fee stands first, above the transfer. Its balance has both sums taken off: 50000 - 12500 -
  // 1000 = 36500.
  const QStringList fee = rowTexts(cards[0], 6);
  EXPECT_EQ(fee[2], mezalo::PriceHelper::getPrice(1000));
  EXPECT_EQ(fee[4], mezalo::PriceHelper::getPrice(50000 - 12500 - 1000));
  EXPECT_EQ(rowTexts(cards[1], 6)[2], mezalo::PriceHelper::getPrice(12500));
  auto* destination = open<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=5"));
  ASSERT_EQ(destination->table()->rowCards().size(), 1u);
  // Money coming in is read from column 3, while the outgoing sums of account 4 were read from
  // column 2.
  EXPECT_EQ(rowTexts(destination->table()->rowCards()[0], 6)[3], mezalo::PriceHelper::getPrice(12500));
}

// An empty subclass gives the pictures a suite name of their own, by which a run can pick them,
// while the seeding is inherited.
class AccountsScreenshots : public AccountsPages {};

// Under Xvfb (app_accounts_screenshots): the accounts list at 1300 and 500,
// a turnover with red and green rows at both widths, and the transfer dialog
// with the source drop-down open; saved under build/screenshots/accounts.
TEST_F(AccountsScreenshots, ListTurnoverAndTransferDialog) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_accounts_screenshots)";
  // The balances form a running sum: 80000, less 12500 is 67500, less the fee of 1000 is 66500.
  // The fee points at its transfer through relation_id 62.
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
       {"description", "کارمزد خدمات بانکی"}}};
  // Each entry is taken by copy, because the array is const and the shared date and deleted fields
  // are added here.
  for (Json e : entries) {
    e["date"] = "2024-03-24T08:00:00.000Z";
    e["deleted"] = 0;
    insertRow("financial_cycle", e);
  }
  reload();
  for (int width : {1300, 500}) {
    open<mezalo::BanksList>(QStringLiteral("/banksList?type=0"), width);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"),
                                                QStringLiteral("accounts_list_%1").arg(width)));
    open<mezalo::BankTurnover>(QStringLiteral("/bankTurnover?id=4"), width);
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"),
                                                QStringLiteral("turnover_%1").arg(width)));
  }
  auto* list = open<mezalo::BankTransition>(QStringLiteral("/bankTrsansitions"), 1300);
  ASSERT_NE(list, nullptr);
  click(list->addButton());
  auto* dialog = transferDialog();
  ASSERT_NE(dialog, nullptr);
  auto* source = dialog->picker(mezalo::TransferEditor::Side::Source);
  // A click in the field opens the drop-down, which is meant to be in the picture.
  click(source->lineEdit());
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("accounts"), QStringLiteral("transfer_dialog")));
}

}  // namespace
}  // namespace accounts_view_test
