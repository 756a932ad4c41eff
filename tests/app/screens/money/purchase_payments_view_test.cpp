// The payments of one stock purchase driven as a user drives them against the
// stand-in service, which writes the purchase payments and brings them back
// on the live channel: the data grid's title menu, frozen column, filter
// dialog and Enter key; the delete asked first; a new payment in two parts
// and the change of one; the purchase-details page; the fit at three sizes.
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "fake_service/money_routes.h"
#include "registration.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/tables/data_grid.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"
#include "view/screens/money/purchase_payment_views.h"

namespace purchase_payments_view_test {
namespace {

using mezalo::Json;

class PurchasePaymentViews : public view_test::PagesFixture {
protected:
  // The order matters: the rows must be stored before getUsers() and getBanks() load them into the
  // controllers, and the pages read names and accounts from there. A fatal failure in the base
  // set-up ends only that function, so it is checked here before anything uses its results.
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    grant({"customers", "acounting", "inventory"});
    insertRow("bank_names", Json{{"id", 2}, {"name", "ملت"}});
    account(4, 0, "بانک ملت", 2, 5000000.0);
    account(6, 1, "صندوق اصلی", std::nullopt, 3000000.0);
    insertRow("users", Json{{"id", 21}, {"alias", "شرکت پخش"}, {"f_name", "حمید"}, {"deleted", 0}});
    // cycle_ids is stored as text, not as a JSON array. It names 99, which has no entry, and
    // leaves out 14, the fee, so a list built from it must come to 12, 15 and 16.
    both("inventory",
         Json{{"id", 31}, {"item_id", 1}, {"seller_id", 21}, {"cycle_ids", "[12, 15, 16, 99]"}, {"deleted", 0}});
    entry(12, 8, 6, 1500000.0, "پیش پرداخت خرید آرد");
    // The fee is an entry of its own, type 3, tied to payment 12 by relation_id. The change form
    // finds its 2,000 through that link.
    entry(14, 3, 6, 2000.0, "کارمزد خدمات بانکی", 12);
    entry(15, 8, 4, 9000.0, "قسط دوم");
    entry(16, 8, 4, 10000.0, "قسط سوم");
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    window->resize(1300, 800);
    showWindow();
  }
  // This runs even when SetUp failed or was skipped, so the window may not exist. Dialogs still
  // open after a failed assertion are rejected and their deferred deletes run before the base
  // takes the window down.
  void TearDown() override {
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
    PagesFixture::TearDown();
  }
  // Writes the row to the device's database and to the service's data, so both sides agree before
  // the first live update.
  void both(const char* table, const Json& row) {
    insertRow(table, row);
    data.putRow(table, row);
  }
  // An account without a bank gets a null bank_id rather than none at all; the cash box 6 is such
  // an account.
  void account(std::int64_t id, std::int64_t kind, const char* name, std::optional<std::int64_t> bank, double balance) {
    both("banks", Json{{"id", id},
                       {"type", kind},
                       {"name", name},
                       {"bank_id", bank ? Json(*bank) : Json()},
                       {"balance", balance},
                       {"deleted", 0}});
  }
  // date and created_at differ on purpose: the grid's date cell is checked against created_at, so
  // a mix-up of the two would show. bank_name is filled for accounts 4 and 6 only; any id other
  // than 4 gets the cash box's name.
  void entry(std::int64_t id, std::int64_t type, std::int64_t bank, double amount, const char* description,
             std::optional<std::int64_t> relation = std::nullopt) {
    Json row{{"id", id},
             {"type", type},
             {"user_id", 21},
             {"bank_id", bank},
             {"bank_name", bank == 4 ? "بانک ملت" : "صندوق اصلی"},
             {"amount", amount},
             {"balance", 1250000.25},
             {"description", description},
             {"date", "2024-03-20T08:00:00.000000Z"},
             {"created_at", "2024-03-21T09:15:42.000000Z"},
             {"deleted", 0}};
    if (relation) row["relation_id"] = *relation;
    both("financial_cycle", row);
  }
  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }

  mezalo::PayDetails* openPayments() {
    // The opener passes "[12]" while purchase 31 stores four ids, so a test can tell which of the
    // two texts the list used. The result is null when no dialog opened or it holds no payments
    // view.
    QDialog* dialog = mezalo::openPayDetails(window.get(), mezalo::services(), 31, std::string("[12]"));
    settle();
    return dialog ? dialog->findChild<mezalo::PayDetails*>() : nullptr;
  }
  // The record keys of the grid's page, top to bottom.
  static std::vector<std::int64_t> keys(mezalo::DataGrid* grid) {
    std::vector<std::int64_t> out;
    // Reads the page after sorting and filtering, so the order of the keys is part of what the
    // tests compare.
    for (int r = 0; r < grid->state().pageRowCount(); ++r) out.push_back(grid->state().recordKey(r));
    return out;
  }
  template <class W>
  W* shown() {
    // Polls for up to five seconds, since a dialog may appear some events after the click. Hidden
    // widgets of the type are passed over, the last visible one wins, and null comes back on a
    // timeout, so callers assert on the result.
    W* found = nullptr;
    testing_support::waitUntil(
        [&] {
          for (auto* w : window->findChildren<W*>())
            if (w->isVisible()) found = w;
          return found != nullptr;
        },
        5000);
    return found;
  }
  // Picks the entry by its exact text. An ASSERT in this helper leaves only the helper, and the
  // test body goes on to its own checks.
  void triggerMenu(mezalo::DataGrid* grid, int column, const QString& text) {
    QMenu* menu = grid->openHeaderMenu(column);
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == text) chosen = a;
    ASSERT_NE(chosen, nullptr) << text.toStdString();
    chosen->trigger();
    // Triggering an action from code does not close its menu as a click would, so it is closed by
    // hand before the next step.
    menu->close();
    settle();
  }
  void pickAccount(mezalo::SearchDropdown* picker, const QString& typed) {
    picker->lineEdit()->setText(typed);
    settle();
    // The typed text has to narrow the accounts to exactly one, otherwise pick(0) could take the
    // wrong one. "اصلی" leaves only the cash box and "ملت" only the bank account.
    ASSERT_EQ(picker->filtered().size(), 1u) << typed.toStdString();
    picker->pick(0);
    settle();
  }
  bool closes(const QPointer<QWidget>& form) {
    // A closed form may be hidden or already deleted; the QPointer turns null in the second case,
    // so the check never touches a dead widget.
    return waitForEvents([&] { return !form || !form->isVisible(); });
  }

  // Built together with the fixture, so the money routes are in place before SetUp runs. It is
  // destroyed before the base's service and data, which it was given.
  fake::MoneyRoutes moneyRoutes{service, data};
};

TEST_F(PurchasePaymentViews, ListsThePurchasesStoredPaymentsWithTheirOwnCells) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  mezalo::DataGrid* grid = view->grid();
  // The purchase's stored text, not the opener's: 12, 15 and 16 (99 is not stored).
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{12, 15, 16}));
  QTableView* body = grid->view(mezalo::DataGrid::Pane::body);
  EXPECT_EQ(body->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("مبلغ"));
  EXPECT_EQ(body->model()->index(0, 1).data().toString(), QStringLiteral("1,500,000 تومان"));
  // The cell comes from created_at in Tehran time: 09:15:42 UTC plus 3:30 is 12:45:42, and 21
  // March 2024 is 2 Farvardin 1403. The entry's date field would have given 1403/1/1.
  EXPECT_EQ(body->model()->index(0, 3).data().toString(), QStringLiteral("1403/1/2\n12:45:42"));

  // Sorted by the amount with a click on its title: 9,000, 10,000, 1,500,000.
  QHeaderView* header = body->horizontalHeader();
  // The point is in the header viewport's coordinates, at the middle of the section, away from the
  // edges where a press would start a resize.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 10));
  settle();
  // The order shows that amounts are compared as numbers. As text, "1,500,000" and "10,000" would
  // both come before "9,000".
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{15, 16, 12}));
  // Each row's buttons name their own entry.
  for (int r = 0; r < 3; ++r) {
    QToolButton* edit = grid->actionButton(r, QStringLiteral("edit"));
    ASSERT_NE(edit, nullptr);
    // After the sort a row number no longer matches the stored order, so each button must carry
    // the record key of the row it now stands in; edit and delete act on that key.
    EXPECT_EQ(edit->property("recordKey").toLongLong(), keys(grid)[static_cast<std::size_t>(r)]);
  }

  // A typed filter on the amount applies after the pause.
  QLineEdit* amountFilter = grid->filterField(1);
  ASSERT_NE(amountFilter, nullptr);
  // All three amounts end in 000, so this filter keeps every row, and the sort order must survive
  // it.
  QTest::keyClicks(amountFilter, QStringLiteral("000"));
  EXPECT_EQ(keys(grid).size(), 3u);
  // Waits out the grid's own delay constant, so the test follows if that pause is changed.
  settle(mezalo::DataGridState::kFilterDelayMs);
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{15, 16, 12}));
  // keyClicks adds to what the field holds, so without the clear the filter would read "00010" and
  // match nothing. "10" occurs in 10000 but not in 9000 or 1500000, which leaves 16.
  amountFilter->clear();
  QTest::keyClicks(amountFilter, QStringLiteral("10"));
  settle(mezalo::DataGridState::kFilterDelayMs);
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{16}));
}

// The steps build on one grid: each part puts back what it changed, because the next one counts on
// all columns being shown and unfrozen.
TEST_F(PurchasePaymentViews, TitleMenuHidesFreezesAndTheFilterDialogAppliesAndResets) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  mezalo::DataGrid* grid = view->grid();

  triggerMenu(grid, 2, QStringLiteral("مخفی کردن ستون"));
  // A hidden column belongs to no pane, so viewOf() gives null for it.
  EXPECT_EQ(grid->viewOf(2), nullptr);
  // The chooser is opened from column 0, since the hidden column 2 has no title left to open a
  // menu from.
  triggerMenu(grid, 0, QStringLiteral("تنظیم ستون ها"));
  auto* chooser = shown<mezalo::DataGridColumnChooser>();
  ASSERT_NE(chooser, nullptr);
  QListWidgetItem* bankName = chooser->list()->item(2);
  EXPECT_EQ(bankName->text(), QStringLiteral("نام بانک"));
  EXPECT_EQ(bankName->checkState(), Qt::Unchecked);
  // Ticking the box takes effect at once; there is no confirm step, and the column is back in the
  // body pane after the events have run.
  bankName->setCheckState(Qt::Checked);
  settle();
  EXPECT_EQ(grid->viewOf(2), grid->view(mezalo::DataGrid::Pane::body));
  chooser->window()->close();
  settle();

  // Frozen to the start, the description stays while the grid scrolls sideways.
  triggerMenu(grid, 0, QStringLiteral("چسباندن به ابتدا"));
  QTableView* start = grid->view(mezalo::DataGrid::Pane::start);
  ASSERT_EQ(grid->viewOf(0), start);
  EXPECT_TRUE(start->isVisible());
  QTableView* body = grid->view(mezalo::DataGrid::Pane::body);
  // Makes the body wider than its pane, so there is something to scroll.
  body->setColumnWidth(2, 900);
  settle();
  body->horizontalScrollBar()->setValue(body->horizontalScrollBar()->maximum());
  settle();
  // Guards the checks below: with a maximum of 0 nothing would have scrolled, and a frozen column
  // at position 0 would prove nothing.
  EXPECT_GT(body->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(start->isColumnHidden(0));
  EXPECT_EQ(start->columnViewportPosition(0), 0) << "the frozen pane does not scroll";
  triggerMenu(grid, 0, QStringLiteral("جدا کردن"));
  EXPECT_EQ(grid->viewOf(0), body);
  // With its last column gone the start pane is hidden, not left as an empty strip.
  EXPECT_FALSE(start->isVisible());

  // "اعمال فیلتر" with "بزرگتر از" 9000 on the amount, then "ریست فیلتر".
  triggerMenu(grid, 1, QStringLiteral("اعمال فیلتر"));
  auto* filter = shown<mezalo::DataGridFilterDialog>();
  ASSERT_NE(filter, nullptr);
  // The dialog opens on the column whose menu was used, with "شامل" (contains) as the first
  // comparison.
  EXPECT_EQ(filter->columnBox()->currentText(), QStringLiteral("مبلغ"));
  EXPECT_EQ(filter->typeBox()->currentText(), QStringLiteral("شامل"));
  filter->typeBox()->setCurrentIndex(filter->typeBox()->findText(QStringLiteral("بزرگتر از")));
  filter->valueField()->setText(QStringLiteral("9000"));
  click(filter->applyButton());
  flushDeletes();
  // The comparison is strict: 9,000 itself drops out, while 1,500,000 and 10,000 stay. No sort is
  // set in this test, so 12 comes before 16.
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{12, 16}));
  triggerMenu(grid, 1, QStringLiteral("اعمال فیلتر"));
  filter = shown<mezalo::DataGridFilterDialog>();
  ASSERT_NE(filter, nullptr);
  // A second dialog starts from the filter in force, so the user sees what is applied before
  // changing or resetting it.
  EXPECT_EQ(filter->valueField()->text(), QStringLiteral("9000"));
  click(filter->resetButton());
  flushDeletes();
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{12, 15, 16}));
}

TEST_F(PurchasePaymentViews, EnterAndADoubleTapChangeNothing) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  mezalo::DataGrid* grid = view->grid();
  int runs = 0;
  QObject::connect(grid, &mezalo::DataGrid::enterKeyRun, [&] { ++runs; });
  QTableView* body = grid->view(mezalo::DataGrid::Pane::body);
  body->setFocus();
  // Return acts on the current cell, so one has to be set first; a freshly opened grid may have
  // none.
  body->setCurrentIndex(body->model()->index(1, 0));
  QTest::keyClick(body, Qt::Key_Return);
  const QRect cell = body->visualRect(body->model()->index(1, 0));
  // A double tap is a press and release, then a second press that is a double click.
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, cell.center());
  settle();
  // One run for Return and one for the double click. The single click before it adds none.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{12, 15, 16}));
  // The key runs are reported, yet no form opens, nothing is posted and the rows keep their order.
  EXPECT_EQ(window->findChildren<mezalo::AddUserPayDetail*>().size(), 0);
  EXPECT_TRUE(posted("add_transaction").empty());
}

TEST_F(PurchasePaymentViews, DeleteAsksFirstAndTheRowLeavesWithTheLiveUpdate) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  mezalo::DataGrid* grid = view->grid();
  // Row 0 is entry 12, as the list opens in the order of the stored ids.
  click(grid->actionButton(0, QStringLiteral("delete")));
  auto* ask = shown<mezalo::PopUp>();
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(posted("delete_transaction").empty()) << "nothing is sent before the answer";
  click(ask->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !posted("delete_transaction").empty(); }));
  // The id travels as a string, and nothing else is sent with it.
  EXPECT_EQ(posted("delete_transaction")[0].dump(), R"({"id":"12"})");
  settle();
  // The answer to the request does not touch the grid. The row goes once the service's change has
  // come over the live channel.
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{12, 15, 16})) << "the row stays until the live update";
  liveUpdate();
  settle();
  EXPECT_EQ(keys(grid), (std::vector<std::int64_t>{15, 16}));
}

TEST_F(PurchasePaymentViews, NewPaymentInTwoPartsAppearsInTheListOnceItsRowsArrive) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  click(view->addButton());
  auto* form = shown<mezalo::AddUserPayDetail>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral(" افزودن پرداخت جدید"));
  addPart(form->editor(), QStringLiteral("صندوق"));
  addPart(form->editor(), QStringLiteral("بانک"));
  ASSERT_EQ(form->editor()->blockCount(), 2);
  pickAccount(form->editor()->block(0)->accountPicker(), QStringLiteral("اصلی"));
  pickAccount(form->editor()->block(1)->accountPicker(), QStringLiteral("ملت"));
  // Each block keeps its own labels after a pick in either.
  EXPECT_EQ(form->editor()->block(0)->accountPicker()->text(), QStringLiteral("صندوق اصلی"));
  EXPECT_EQ(form->editor()->block(1)->accountPicker()->text(), QStringLiteral("بانک ملت"));
  // A new part starts with the amount "0", not with an empty field.
  EXPECT_EQ(form->editor()->block(1)->amountField()->lineEdit()->text(), QStringLiteral("0"));
  // The amounts are typed with thousands separators, which must be gone from what is sent:
  // "150,000" goes out as "150000.0" and the fee "5,000" as "5000".
  form->editor()->block(0)->amountField()->lineEdit()->setText(QStringLiteral("150,000"));
  form->editor()->block(1)->amountField()->lineEdit()->setText(QStringLiteral("100,000"));
  form->editor()->block(1)->feeField()->lineEdit()->setText(QStringLiteral("5,000"));
  settle();
  // The form may be deleted when it closes, so it is watched through a QPointer from before the
  // click.
  QPointer<QWidget> shownForm(form);
  click(form->sendButton());
  ASSERT_TRUE(closes(shownForm));
  // Both parts travel in one request, so the purchase is never left with only one of them posted.
  ASSERT_EQ(posted("inventory/update_cycles").size(), 1u);
  const Json sent = posted("inventory/update_cycles")[0];
  EXPECT_EQ(sent["bank_type"], "8");
  EXPECT_EQ(sent["user_id"], "21");
  EXPECT_EQ(sent["item_id"], "31");
  // parts is JSON text inside the JSON body and needs a second decode. Text that cannot be decoded
  // becomes null, whose size is 0, so the size check fails before any part is read.
  const Json parts = mezalo::decodeJson(sent["parts"].get<std::string>()).value_or(Json());
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]["amount"], "150000.0");
  // The cash box has a null bank_id and is sent as "0".
  EXPECT_EQ(parts[0]["bank_name_id"], "0");
  EXPECT_EQ(parts[1]["fee"], "5000");
  // The description is put together from the account's name and the seller's alias; nobody typed
  // it.
  EXPECT_EQ(parts[1]["description"], "انتقال وجه از بانک ملت به شرکت پخش");

  liveUpdate();
  settle();
  const auto shownKeys = keys(view->grid());
  // Three payments were there and two arrive. The 5,000 fee becomes an entry too, but like entry
  // 14 it gets no row.
  ASSERT_EQ(shownKeys.size(), 5u) << "the two new payments, not their fee";
  EXPECT_EQ(view->grid()->state().cellText(3, 1), QStringLiteral("150,000 تومان"));
}

TEST_F(PurchasePaymentViews, ChangeOpensWithTheEntryAndItsFeeAndPostsOnePart) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  click(view->grid()->actionButton(0, QStringLiteral("edit")));
  auto* form = shown<mezalo::AddUserPayDetail>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral("به روز رسانی پرداخت "));
  ASSERT_EQ(form->editor()->blockCount(), 1);
  EXPECT_EQ(form->editor()->block(0)->accountPicker()->text(), QStringLiteral("صندوق اصلی"));
  // The 2,000 belongs to entry 14, found by its relation_id of 12.
  EXPECT_EQ(form->editor()->block(0)->feeField()->lineEdit()->text(), QStringLiteral("2,000"));
  // The block may have no number label at all or keep it hidden; both count as no header.
  const QLabel* number = form->editor()->block(0)->numberLabel();
  EXPECT_TRUE(!number || !number->isVisible()) << "no header";
  QPointer<QWidget> shownForm(form);
  click(form->sendButton());
  ASSERT_TRUE(closes(shownForm));
  ASSERT_EQ(posted("add_transaction").size(), 1u);
  // A change goes to add_transaction with the entry's own id, and fee_id 14 names the existing fee
  // entry along with it. The form was sent untouched, so the fee comes from what it loaded.
  const Json sent = posted("add_transaction")[0];
  EXPECT_EQ(sent["type"], "8");
  EXPECT_EQ(sent["id"], "12");
  EXPECT_EQ(sent["fee"], "2000");
  EXPECT_EQ(sent["fee_id"], "14");
  // The stored description "پیش پرداخت خرید آرد" is replaced by one made from the account and the
  // seller.
  EXPECT_EQ(sent["description"], "انتقال وجه از صندوق اصلی به شرکت پخش");
  EXPECT_TRUE(posted("inventory/update_cycles").empty());
}

TEST_F(PurchasePaymentViews, ARefusedPaymentKeepsTheDialogWithItsParts) {
  auto* view = openPayments();
  ASSERT_NE(view, nullptr);
  click(view->addButton());
  auto* form = shown<mezalo::AddUserPayDetail>();
  ASSERT_NE(form, nullptr);
  click(form->sendButton());  // no part: refused here
  EXPECT_TRUE(posted("inventory/update_cycles").empty());
  addPart(form->editor(), QStringLiteral("صندوق"));
  pickAccount(form->editor()->block(0)->accountPicker(), QStringLiteral("اصلی"));
  form->editor()->block(0)->amountField()->lineEdit()->setText(QStringLiteral("150,000"));
  // The refusal is scripted just before the send, so the form itself passes its own checks and the
  // service is what turns it down.
  service.script("POST", vendorPath("inventory/update_cycles"),
                 fake::Reply::json(422, R"({"errors":[{"code":"x","message":"موجودی کافی نیست"}]})"));
  click(form->sendButton());
  // The request is recorded before its answer has been handled; settle() then lets the 422 reach
  // the form, which must stay open with its part.
  ASSERT_TRUE(testing_support::waitUntil([&] { return posted("inventory/update_cycles").size() == 1u; }));
  settle();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->editor()->blockCount(), 1);
}

TEST_F(PurchasePaymentViews, SellDetailsListsThePurchasePaymentsItsRouteNames) {
  struct Case {
    const char* route;
    std::vector<std::int64_t> keys;
  };
  // The routes hold percent-encoded lists: %5B12%2C%2015%5D is "[12, 15]". An entry that is no
  // number is dropped without losing the others, and an empty list, blanks or no parameter at all
  // lead to the empty page.
  const Case cases[] = {
      {"/selldetails?cycleId=%5B12%2C%2015%5D", {12, 15}},
      {"/selldetails?cycleId=%5B12%2C%2014%5D", {12}},  // 14 is a fee
      {"/selldetails?cycleId=%5B12%2C%20x%2C%2015%5D", {12, 15}},
      {"/selldetails?cycleId=%5B%5D", {}},
      {"/selldetails?cycleId=%20%20", {}},
      {"/selldetails", {}},
  };
  for (const Case& k : cases) {
    auto* page = openPage<mezalo::SellDetails>(QString::fromUtf8(k.route));
    ASSERT_NE(page, nullptr) << k.route;
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("جزیات خرید"));
    if (k.keys.empty()) {
      EXPECT_TRUE(page->emptyLabel()->isVisible()) << k.route;
      EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("جزییاتی وجود ندارد"));
      EXPECT_FALSE(page->grid()->isVisible());
    } else {
      EXPECT_FALSE(page->emptyLabel()->isVisible()) << k.route;
      EXPECT_EQ(keys(page->grid()), k.keys) << k.route;
    }
  }
  // The back arrow returns to the page before.
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/selldetails?cycleId=%5B%5D")));
  ASSERT_TRUE(nav->push(QStringLiteral("/selldetails?cycleId=%5B12%5D")));
  settle();
  auto* page = qobject_cast<mezalo::SellDetails*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->grid()->view(mezalo::DataGrid::Pane::body)->model()->headerData(4, Qt::Horizontal).toString(),
            QStringLiteral("cyclebalance"));
  click(page->backButton());
  settle();
  EXPECT_EQ(nav->depth(), 1);
  auto* before = qobject_cast<mezalo::SellDetails*>(nav->currentPage());
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(before->emptyLabel()->isVisible());
}

// The list closes at its close icon, at Escape wherever the focus is (in the
// grid or nowhere) and at a tap on the dimmed window beside it.
TEST_F(PurchasePaymentViews, TheListClosesAtItsIconEscapeAndATapBeside) {
  enum class Way { Icon, EscapeInGrid, EscapeNoFocus, TapBeside };
  for (const Way way : {Way::Icon, Way::EscapeInGrid, Way::EscapeNoFocus, Way::TapBeside}) {
    SCOPED_TRACE(static_cast<int>(way));
    auto* view = openPayments();
    ASSERT_NE(view, nullptr);
    // Watches the dialog itself, so the end of the loop can tell a hidden dialog from a deleted
    // one.
    QPointer<QDialog> dialog = qobject_cast<QDialog*>(view->window());
    ASSERT_TRUE(dialog);
    ASSERT_NE(view->closeButton(), nullptr);
    EXPECT_TRUE(view->closeButton()->isVisible());
    switch (way) {
      case Way::Icon:
        click(view->closeButton());
        break;
      case Way::EscapeInGrid: {
        QTableView* body = view->grid()->view(mezalo::DataGrid::Pane::body);
        body->setFocus();
        settle();
        QTest::keyClick(body, Qt::Key_Escape);
        break;
      }
      case Way::EscapeNoFocus:
        if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
        settle();
        // With no focused widget there is nothing to send the key to, so it goes to the native
        // window, and Qt passes it on from there.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        break;
      case Way::TapBeside: {
        auto* dim = window->findChild<QWidget*>(QStringLiteral("modalBarrier"));
        ASSERT_NE(dim, nullptr);
        // A point near the corner of the dimmed layer, away from the list in front of it.
        QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(5, 5));
        break;
      }
    }
    // Closing and deleting are checked apart: first the dialog must vanish, then the flushed
    // deletes must have removed it, so no dialog is left for the next round.
    EXPECT_TRUE(waitForEvents([&] { return !dialog || !dialog->isVisible(); }));
    flushDeletes();
    EXPECT_TRUE(dialog.isNull()) << "deleted once closed";
  }
}

TEST_F(PurchasePaymentViews, DialogsAndPageAreWholeAtThreeSizes) {
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    window->resize(size);
    settle();
    auto* view = openPayments();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get())) << size.width();
    click(view->addButton());
    auto* form = shown<mezalo::AddUserPayDetail>();
    ASSERT_NE(form, nullptr);
    addPart(form->editor(), QStringLiteral("بانک"));
    EXPECT_TRUE(testing_support::isWhole(window.get())) << size.width();
    // Both the list and the form are open here. They are closed before the page is opened, so that
    // the fit check measures the page and the next size starts without them.
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
    auto* page = openPage<mezalo::SellDetails>(QStringLiteral("/selldetails?cycleId=%5B12%2C15%5D"), size.width(),
                                               size.height());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get())) << size.width();
  }
}

// Under Xvfb (app_purchase_payments_screenshots): the list with the title
// menu and with the filter dialog, the form with two parts, the details page.
class PurchasePaymentScreenshots : public PurchasePaymentViews {
protected:
  void SetUp() override {
    // The skip returns before the base set-up, so an ordinary run builds no window for this test.
    // TearDown still runs and checks for that.
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_purchase_payments_screenshots)";
    PurchasePaymentViews::SetUp();
  }
};

TEST_F(PurchasePaymentScreenshots, ListFormAndPage) {
  using testing_support::saveScreenshot;
  const QString area = QStringLiteral("purchase_payments");
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    window->resize(size);
    settle();
    const QString w = QString::number(size.width());
    auto* view = openPayments();
    ASSERT_NE(view, nullptr);
    // The list as it opens: its close icon, the grid's dates.
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("pay_details_") + w));
    // Scrolled to the grid's far end: the date column.
    QScrollBar* across = view->grid()->view(mezalo::DataGrid::Pane::body)->horizontalScrollBar();
    across->setValue(across->maximum());
    settle();
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("pay_details_end_") + w));
    QHeaderView* header = view->grid()->view(mezalo::DataGrid::Pane::body)->horizontalHeader();
    // The menu is given a global position inside the amount's title, so the picture shows it where
    // a click would open it.
    QMenu* menu = view->grid()->openHeaderMenu(
        1, header->mapToGlobal(QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2)));
    settle();
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("pay_details_menu_") + w));
    menu->close();
    view->grid()->openFilterDialog(1);
    settle();
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("pay_details_filter_") + w));
    // Only the filter dialog is rejected, found by its object name. The list is a QDialog as well
    // and has to stay open, since its add button is used next.
    for (QDialog* d : window->findChildren<QDialog*>())
      if (d->objectName() == QStringLiteral("dataGridFilterDialog")) d->reject();
    flushDeletes();
    click(view->addButton());
    auto* form = shown<mezalo::AddUserPayDetail>();
    ASSERT_NE(form, nullptr);
    addPart(form->editor(), QStringLiteral("صندوق"));
    addPart(form->editor(), QStringLiteral("بانک"));
    pickAccount(form->editor()->block(0)->accountPicker(), QStringLiteral("اصلی"));
    form->editor()->block(0)->amountField()->lineEdit()->setText(QStringLiteral("150,000"));
    settle();
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("add_user_pay_detail_") + w));
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
    openPage<mezalo::SellDetails>(QStringLiteral("/selldetails?cycleId=%5B12%2C15%2C16%5D"), size.width(),
                                  size.height());
    EXPECT_TRUE(saveScreenshot(window.get(), area, QStringLiteral("sell_details_") + w));
  }
}

}  // namespace
}  // namespace purchase_payments_view_test
