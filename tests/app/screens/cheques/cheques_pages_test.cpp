// The cheques list and the pass dialog driven as a user drives them against
// the stand-in service (which changes and deletes cheques, writes the
// deposit entry of a pass and brings them back on the live channel): the
// kind tabs, the two status controls, the edit steps reaching the person
// payment dialog's entry point, the delete, and the pass end to end.
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "fake_service/cheque_routes.h"
#include "support/fit_check.h"
#include "support/ledger_reads.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/frame/side_bar.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/cheques/cheque_pages.h"

namespace cheques_view_test {
namespace {

using mezalo::Json;

class ChequesPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    grant({"customers", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    account(4, 0, "ملت مرکزی", 7);
    account(5, 1, "صندوق اصلی", std::nullopt);
    insertRow("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    // Issued: 9 not passed, 10 passed. Received: 11 dated 1403/2/10, 12 passed, 14 without a date.
    cheque(Json{{"id", 9},
                {"type", 1},
                {"status", 0},
                {"number", "781234"},
                {"amount", 950000.0},
                {"order_to", "محمد کاظمی"},
                {"bank_name", "بانک ملت"},
                {"date", "2024-04-29T00:00:00.000"}});
    cheque(Json{{"id", 10}, {"type", 1}, {"status", 1}, {"number", "781235"}, {"amount", 620000.0}});
    cheque(Json{{"id", 11},
                {"type", 2},
                {"status", 0},
                {"number", "441002"},
                {"amount", 340000.0},
                {"serial_number", "1403005550001112"},
                {"date", "2024-04-29T00:00:00.000"}});
    cheque(Json{{"id", 12}, {"type", 2}, {"status", 1}, {"number", "441003"}, {"amount", 180000.0}});
    cheque(Json{{"id", 14}, {"type", 2}, {"status", 0}, {"number", "441004"}, {"amount", 1000.0}});
    entry(Json{{"id", 40}, {"type", 6}, {"user_id", 34}, {"bank_id", 4}, {"cheque_id", 9}, {"amount", 950000.0}});
    entry(Json{{"id", 42}, {"type", 6}, {"user_id", 34}, {"bank_id", nullptr}, {"cheque_id", 11}});
    reload();
  }
  void TearDown() override {
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    PagesFixture::TearDown();
  }
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank) {
    Json row{{"id", id},       {"type", kind}, {"name", name}, {"bank_id", bank ? Json(*bank) : Json()},
             {"balance", 0.0}, {"deleted", 0}};
    insertRow("banks", row);
    data.putRow("banks", row);
  }
  void cheque(Json row) {
    row["deleted"] = 0;
    insertRow("cheques", row);
    data.putRow("cheques", row);
  }
  void entry(Json row) {
    row["deleted"] = 0;
    insertRow("financial_cycle", row);
    data.putRow("financial_cycle", row);
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }
  void reload() {
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getCheques().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
  }
  // The list of `type`, its entry point to the payment dialog recorded.
  mezalo::Cheques* open(int type, int width = 1300) {
    auto* page = openPage<mezalo::Cheques>(QStringLiteral("/cheques?type=%1").arg(type), width);
    if (page)
      page->setTransactionOpener([this](QWidget*, int formType, std::int64_t entryId) {
        opened.push_back({formType, entryId});
      });
    return page;
  }
  // The row card whose number column shows `number`.
  static mezalo::TableRowCard* rowOf(mezalo::Cheques* page, const char* number) {
    if (!page) return nullptr;
    for (auto* card : page->table()->rowCards()) {
      auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1));
      if (cell && cell->text() == QString::fromUtf8(number)) return card;
    }
    return nullptr;
  }
  static QAbstractButton* control(mezalo::TableRowCard* card, const char* name) {
    return card ? card->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
  }
  // What a status control shows: "accept", "decline", or the box's text.
  static QString shown(QAbstractButton* button) {
    if (!button) return QStringLiteral("<none>");
    const QVariant picture = button->property("picture");
    return picture.isValid() ? picture.toString() : button->text();
  }
  mezalo::ChequePassDialog* passDialog() { return dialog<mezalo::ChequePassDialog>(); }

  std::vector<std::pair<int, std::int64_t>> opened;
  fake::ChequeRoutes chequeRoutes{service, data};
};

TEST_F(ChequesPages, KindsTabsColumnsAndTheAddControl) {
  auto* issued = open(1);
  ASSERT_NE(issued, nullptr);
  EXPECT_EQ(issued->titleLabel()->text(), QStringLiteral("لیست چک ها"));
  EXPECT_EQ(issued->place().kind(), mezalo::ListKind::IssuedCheques);
  EXPECT_TRUE(issued->findChild<QPushButton*>(QStringLiteral("chequesTab1"))->isChecked());
  EXPECT_EQ(issued->table()->rowCards().size(), 2u);
  ASSERT_NE(rowOf(issued, "781234"), nullptr);
  EXPECT_FALSE(issued->showsRoundAdd());
  QStringList titles;
  for (const auto& c : issued->tableColumns()) titles << c.title;
  EXPECT_EQ(titles, (QStringList{QStringLiteral("تاریخ"), QStringLiteral("شماره"), QStringLiteral("شماره صیاد"),
                                 QStringLiteral("مبلغ"), QStringLiteral("در وجه"), QStringLiteral("بانک"),
                                 QStringLiteral("وضعیت"), QStringLiteral("عملیات")}));
  auto* none = qobject_cast<mezalo::ElidedText*>(rowOf(issued, "781235")->cell(4));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("ندارد"));
  click(issued->addButton());
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::int64_t>>{{0, 0}}));

  // A passed cheque: the accept picture above, the boxed "پاس نشده" below; one
  // not passed: the boxed "پاس شده" above, the decline picture below.
  EXPECT_EQ(shown(control(rowOf(issued, "781235"), "chequeUpper")), QStringLiteral("accept"));
  EXPECT_EQ(shown(control(rowOf(issued, "781235"), "chequeLower")), QStringLiteral("پاس نشده"));
  EXPECT_EQ(shown(control(rowOf(issued, "781234"), "chequeUpper")), QStringLiteral("پاس شده"));
  EXPECT_EQ(shown(control(rowOf(issued, "781234"), "chequeLower")), QStringLiteral("decline"));

  click(issued->findChild<QPushButton*>(QStringLiteral("chequesTab0")));
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/cheques?type=0"));
  for (int type : {0, 7}) {
    auto* received = open(type, 500);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->table()->rowCards().size(), 3u) << type;
    EXPECT_EQ(rowOf(received, "781234"), nullptr);
    EXPECT_TRUE(received->showsRoundAdd());
    EXPECT_EQ(received->findChild<QPushButton*>(QStringLiteral("chequesTab0"))->isChecked(), type == 0);
    click(received->addButton());
  }
  // Type 7 remembers nothing: it starts on page 0 every time.
  EXPECT_EQ(qobject_cast<mezalo::Cheques*>(nav->currentPage())->place().kind(), std::nullopt);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened.back(), (std::pair<int, std::int64_t>{0, 0}));
}

// At 1366 beside the open side bar the list stands whole: every column title
// shown (in two lines where one is too short), the Sayad number never elided
// (its digits wrap, read left to right), and no column beyond the left edge.
TEST_F(ChequesPages, WholeBesideTheOpenSideBarAt1366) {
  mezalo::SideBarShared::instance().setExpanded(true);
  auto* page = open(0, 1366);
  ASSERT_NE(page, nullptr);
  window->resize(1366, 768);
  settle();
  const auto headings = page->table()->findChildren<mezalo::HeadingTitle*>();
  ASSERT_EQ(headings.size(), 8);
  for (auto* heading : headings) EXPECT_FALSE(heading->drawn().elided) << heading->text().toStdString();
  auto* row = rowOf(page, "441002");
  ASSERT_NE(row, nullptr);
  auto* sayad = qobject_cast<mezalo::ElidedText*>(row->cell(2));
  ASSERT_NE(sayad, nullptr);
  EXPECT_EQ(sayad->text(), QStringLiteral("1403005550001112"));
  EXPECT_FALSE(sayad->isCut()) << sayad->shownLines().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(sayad->layoutDirection(), Qt::LeftToRight);
  for (int column = 0; column < 8; ++column) {
    QWidget* cell = row->cell(column);
    ASSERT_NE(cell, nullptr) << column;
    EXPECT_GE(cell->mapTo(window.get(), QPoint()).x(), 0) << column;
  }
  EXPECT_TRUE(testing_support::isWhole(window.get()));
  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                QStringLiteral("cheques_1366_side_bar_open")));
  }
  mezalo::SideBarShared::instance().setExpanded(false);
}

TEST_F(ChequesPages, StatusControlsPostOnTheIssuedListAndOpenThePassOnReceivedOnes) {
  auto* issued = open(1);
  ASSERT_NE(issued, nullptr);
  // The pictures show the status and post nothing.
  click(control(rowOf(issued, "781234"), "chequeLower"));
  click(control(rowOf(issued, "781235"), "chequeUpper"));
  EXPECT_TRUE(posted("status_cheque").empty());
  EXPECT_FALSE(host->isLoading());

  // The overlay is on from the press until the reply (however soon it comes).
  QList<bool> loading;
  QObject watcher;
  QObject::connect(host.get(), &mezalo::QtUiHost::loadingChanged, &watcher, [&](bool on) { loading << on; });
  click(control(rowOf(issued, "781234"), "chequeUpper"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  EXPECT_EQ(loading, (QList<bool>{true, false}));
  ASSERT_EQ(posted("status_cheque").size(), 1u);
  EXPECT_EQ(posted("status_cheque")[0].dump(), R"({"id":"9","status":"1"})");
  // The changed cheque comes back on the live channel: now the boxed "پاس نشده" below.
  liveUpdate();
  issued = qobject_cast<mezalo::Cheques*>(nav->currentPage());
  ASSERT_EQ(shown(control(rowOf(issued, "781234"), "chequeLower")), QStringLiteral("پاس نشده"));
  click(control(rowOf(issued, "781234"), "chequeLower"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return posted("status_cheque").size() == 2u; }));
  EXPECT_EQ(posted("status_cheque")[1].dump(), R"({"id":"9","status":"0"})");
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));

  for (int type : {0, 7}) {
    auto* received = open(type);
    ASSERT_NE(received, nullptr);
    click(control(rowOf(received, "441002"), "chequeUpper"));
    auto* dialog = passDialog();
    ASSERT_NE(dialog, nullptr) << type;
    EXPECT_EQ(dialog->form().chequeId(), 11);
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
  }
  EXPECT_EQ(posted("status_cheque").size(), 2u);
}

TEST_F(ChequesPages, EditOpensThePaymentOfTheNamingEntryAndDeleteAsksFirst) {
  auto* issued = open(1);
  ASSERT_NE(issued, nullptr);
  money().setBank(1, 5);
  click(rowOf(issued, "781234")->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::int64_t>>{{3, 40}}));
  EXPECT_EQ(mezalo::find<mezalo::UserController>().selectedUser()->id, 34);
  EXPECT_EQ(money().selectedBank()->id, 4);  // the first selection, which the payment dialog reads
  // A cheque that no entry names opens nothing.
  issued = qobject_cast<mezalo::Cheques*>(nav->currentPage());
  click(rowOf(issued, "781235")->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  EXPECT_EQ(opened.size(), 1u);

  auto* received = open(0);
  click(rowOf(received, "441002")->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listEdit")));
  EXPECT_EQ(opened.back(), (std::pair<int, std::int64_t>{4, 42}));
  EXPECT_FALSE(money().selectedBank());  // the entry names no account

  received = qobject_cast<mezalo::Cheques*>(nav->currentPage());
  click(rowOf(received, "441004")->findChild<mezalo::CustomHoverButton*>(QStringLiteral("listDelete")));
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("delete_cheque").empty(); }));
  EXPECT_EQ(posted("delete_cheque")[0].dump(), R"({"id":"14"})");
  liveUpdate();
  received = qobject_cast<mezalo::Cheques*>(nav->currentPage());
  EXPECT_EQ(rowOf(received, "441004"), nullptr);
  EXPECT_EQ(received->table()->rowCards().size(), 2u);
}

TEST_F(ChequesPages, PassDialogEndToEnd) {
  money().setBank(0, 5);  // a cash box picked on another screen
  const auto reportDate = mezalo::find<mezalo::ReportScope>().selectedDate();
  auto* received = open(0);
  ASSERT_NE(received, nullptr);
  click(control(rowOf(received, "441002"), "chequeUpper"));
  auto* dialog = passDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dateButton()->text(), QStringLiteral("1403/2/10"));
  EXPECT_TRUE(dialog->picker()->text().isEmpty());
  EXPECT_FALSE(money().selectedBank());
  click(dialog->sendButton());  // no account
  EXPECT_TRUE(posted("status_cheque").empty());

  click(dialog->picker()->lineEdit());
  settle();
  ASSERT_EQ(dialog->picker()->filtered().size(), 1u);  // bank accounts only
  dialog->picker()->pick(0);
  clock.advance(mezalo::SearchDropdown::kPickMs + 10);
  settle();
  EXPECT_EQ(money().selectedBank()->id, 4);
  EXPECT_EQ(dialog->picker()->text(), QStringLiteral("ملت مرکزی"));
  pickDate(dialog->dateButton(), QDate(2024, 5, 1));  // 1403/2/12
  EXPECT_EQ(dialog->dateButton()->text(), QStringLiteral("1403/2/12"));
  EXPECT_EQ(mezalo::find<mezalo::ReportScope>().selectedDate(), reportDate);

  // A refusal keeps the dialog with its account.
  service.script("POST", QStringLiteral("/api/v1/vendor/status_cheque"),
                 fake::Reply::json(422, R"({"errors":[{"code":"x","message":"نه"}]})"));
  QPointer<mezalo::ChequePassDialog> shownDialog(dialog);
  click(dialog->sendButton());
  click(dialog->sendButton());  // ignored while the first is sent
  ASSERT_TRUE(testing_support::waitUntil([&] { return !dialog->form().isSending(); }));
  settle();
  ASSERT_TRUE(shownDialog);
  EXPECT_EQ(posted("status_cheque").size(), 1u);
  EXPECT_EQ(money().selectedBank()->id, 4);

  click(dialog->sendButton());
  ASSERT_TRUE(waitForEvents([&] { return !shownDialog; }));
  const auto bodies = posted("status_cheque");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[1].dump(), R"({"id":"11","status":"1","bank_name":"ملت مرکزی","bank_name_id":"7","bank_id":"4",)"
                              R"("date":"2024-05-01T00:00:00.000"})");
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/cheques?type=0"));
  EXPECT_FALSE(money().selectedBank());

  // The pass comes back: the cheque passed and its deposit entry in the account.
  liveUpdate();
  received = qobject_cast<mezalo::Cheques*>(nav->currentPage());
  EXPECT_EQ(shown(control(rowOf(received, "441002"), "chequeUpper")), QStringLiteral("accept"));
  bool deposit = false;
  for (const auto& e : testing_support::storedEntries(money()))
    deposit = deposit || (e.cheque_id == 11 && e.bank_id == 4 && e.amount == mezalo::Money::whole(340000));
  EXPECT_TRUE(deposit);

  // A passed cheque is refused and nothing is sent; one without date opens on today.
  auto* again = mezalo::openChequePass(received, money(), 11);
  auto* view = again->findChild<mezalo::ChequePassDialog*>();
  ASSERT_NE(view, nullptr);
  view->form().pickAccount(4);
  click(view->sendButton());
  EXPECT_EQ(posted("status_cheque").size(), 2u);
  again->reject();
  flushDeletes();
  auto* undated = mezalo::openChequePass(received, money(), 14);
  auto* undatedView = undated->findChild<mezalo::ChequePassDialog*>();
  EXPECT_EQ(undatedView->form().date().date(), clock.now().date());
}

// The pass dialog's card whole in the windows a cashier meets.
TEST_F(ChequesPages, PassDialogIsWholeAtThreeSizes) {
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* received = open(0, s.width);
    ASSERT_NE(received, nullptr);
    window->resize(s.width, s.height);
    settle();
    QPointer<QDialog> pass = mezalo::openChequePass(received, money(), 11);
    ASSERT_TRUE(pass);
    settle();
    EXPECT_TRUE(testing_support::isWhole(pass));
    pass->reject();
    flushDeletes();
  }
}

class ChequesScreenshots : public ChequesPages {};

// Under Xvfb (app_cheques_screenshots): both lists at 1300 and 500 with
// passed and not passed cheques, and the pass dialog with its account
// picked; saved under build/screenshots/cheques.
TEST_F(ChequesScreenshots, ListsAndPassDialog) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_cheques_screenshots)";
  for (int width : {1300, 500}) {
    for (int type : {0, 1}) {
      ASSERT_NE(open(type, width), nullptr);
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("cheques"),
                                                  QStringLiteral("cheques_%1_%2").arg(type).arg(width)));
      if (width >= mezalo::ManagementListPage::kMinWidth) continue;
      // Narrow: the table scrolled to its far end, where the status controls stand.
      for (auto* bar : window->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal && bar->isVisible()) bar->setValue(bar->maximum());
      settle();
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("cheques"),
                                                  QStringLiteral("cheques_%1_%2_status").arg(type).arg(width)));
    }
  }
  auto* received = open(0);
  click(control(rowOf(received, "441002"), "chequeUpper"));
  auto* dialog = passDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->picker()->pick(0);
  clock.advance(mezalo::SearchDropdown::kPickMs + 10);
  settle();
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("cheques"), QStringLiteral("cheque_pass")));
}

}  // namespace
}  // namespace cheques_view_test
