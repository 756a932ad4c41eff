// The split-payment editor driven by clicks and typing in a small host form
// per configuration, and the Persian date picker reached through the UI host.
#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

#include "payment_parts_fixture.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/dialogs/qt_ui_host.h"

namespace money_view_test {
namespace {

using Field = PaymentParts::ChequeField;

// Runs one round per configuration. The first click opens the pop-up and the second closes it.
// addByClicks then adds two kinds, so the order of the blocks can be read from their labels.
TEST_F(PaymentPartsFixture, KindControlOpensThePopUpAndAPickAppendsTheBlockLast) {
  struct Case {
    PaymentPartsSettings settings;
    int height;
    // Compared as a whole list, so the order of the entries counts as well as their texts.
    QStringList entries;
  };
  const QStringList four{QStringLiteral("بانک"), QStringLiteral("صندوق"), QStringLiteral("تنخواه گردان"),
                         QStringLiteral("چک")};
  // four.mid(0, 3) keeps the first three entries, so the purchase payment is expected to offer
  // every kind but the cheque. Two rounds share the height 200, so that trace value alone does not
  // tell which of them failed.
  for (const Case& c : {Case{PaymentPartsSettings::stockPurchase(), 200, four},
                        Case{PaymentPartsSettings::personTransaction(false), 150, four},
                        Case{PaymentPartsSettings::purchasePayment(false), 200, four.mid(0, 3)}}) {
    SCOPED_TRACE(c.height);
    TestHost* form = makeHost(c.settings);
    show();
    PaymentPartsEditor* e = form->editor;
    QTest::mouseClick(e->kindButton(), Qt::LeftButton);
    ASSERT_TRUE(e->popUp()->isVisible());
    EXPECT_EQ(e->popUp()->height(), c.height);
    // geometry() is relative to a widget's parent, so this comparison holds only while the pop-up
    // and the button are placed in the same coordinates.
    EXPECT_GE(e->popUp()->geometry().top(), e->kindButton()->geometry().bottom()) << "it hangs below the control";
    QStringList shown;
    for (int i = 0; i < e->kindList()->count(); ++i) shown << e->kindList()->item(i)->text();
    EXPECT_EQ(shown, c.entries);
    // The pop-up has to be closed again before addByClicks runs: that helper clicks the same
    // button and asserts that the pop-up is then visible, so starting from an open one would close
    // it.
    QTest::mouseClick(e->kindButton(), Qt::LeftButton);
    EXPECT_FALSE(e->popUp()->isVisible());

    addByClicks(e, QStringLiteral("صندوق"));
    addByClicks(e, QStringLiteral("بانک"));
    EXPECT_FALSE(e->popUp()->isVisible()) << "a pick closes it";
    ASSERT_EQ(e->blockCount(), 2);
    // The cash box was added first and the bank second, so the bank label on block 1 shows that a
    // new block goes to the end.
    EXPECT_EQ(e->block(1)->accountPicker()->field()->titleLabel()->text(), QStringLiteral("نام بانک"));
    // Deleted at once, not through deleteLater, so the next round's host does not share the
    // window's layout with this one.
    delete form;
  }
}

TEST_F(PaymentPartsFixture, BlockLabelsAndHintsFollowTheKind) {
  TestHost* form = makeHost(PaymentPartsSettings::personTransaction(false));
  show();
  // The order of these names fixes the block indexes used below: 0 bank, 1 cash box, 2 petty cash,
  // 3 cheque. The pickers table follows the same order.
  for (const char* name : {"بانک", "صندوق", "تنخواه گردان", "چک"}) addByClicks(form->editor, QString::fromUtf8(name));
  const struct {
    const char* label;
    const char* hint;
  } pickers[] = {{"نام بانک", "نام بانک را وارد کنید "},
                 {"نام صندوق", "نام صندوق را وارد کنید "},
                 {"نام تنخواه", "نام تنخواه را وارد کنید "},
                 {"نام بانک صادر کننده", "نام بانک صادر کننده را وارد کنید "}};
  for (int i = 0; i < 4; ++i) {
    SearchDropdown* picker = form->editor->block(i)->accountPicker();
    ASSERT_NE(picker, nullptr) << i;
    // Texts are matched exactly, including the trailing or leading spaces that several of the
    // labels and hints carry.
    EXPECT_EQ(picker->field()->titleLabel()->text(), QString::fromUtf8(pickers[i].label));
    EXPECT_EQ(picker->lineEdit()->placeholderText(), QString::fromUtf8(pickers[i].hint));
  }
  PaymentPartBlock* account = form->editor->block(0);
  EXPECT_EQ(account->descriptionField()->lineEdit()->placeholderText(), QStringLiteral("میتوانید خالی بگذارید"));
  EXPECT_EQ(account->amountField()->titleLabel()->text(), QStringLiteral("مبلغ (تومان)"));
  EXPECT_EQ(account->feeField()->titleLabel()->text(), QStringLiteral("کارمزد "));
  EXPECT_EQ(account->referenceField()->lineEdit()->placeholderText(), QStringLiteral("شماره ارجاع را وارد کنید"));
  // chequeField() gives null on an account block, so code that walks over blocks of mixed kinds
  // has to check it before use.
  EXPECT_EQ(account->chequeField(Field::Number), nullptr);
  PaymentPartBlock* cheque = form->editor->block(3);
  EXPECT_EQ(cheque->feeField(), nullptr) << "a cheque has no fee and no reference";
  EXPECT_EQ(cheque->descriptionField()->lineEdit()->placeholderText(), QStringLiteral(" شرح وارد کنید"));
  EXPECT_EQ(cheque->chequeField(Field::SerialNumber)->titleLabel()->text(), QStringLiteral("شماره صیاد "));
  EXPECT_EQ(cheque->chequeField(Field::OrderTo)->lineEdit()->placeholderText(), QStringLiteral("در وجه وارد کنید"));
  EXPECT_EQ(cheque->chequeField(Field::SocialId)->titleLabel()->text(), QStringLiteral("شناسه ملی "));
  EXPECT_EQ(cheque->chequeField(Field::Number)->titleLabel()->text(), QStringLiteral("شماره "));
  // No date was picked. The block shows the day of the fixture's clock, 2024-03-24, which is
  // 1403/1/5.
  EXPECT_EQ(cheque->dateButton()->text(), QStringLiteral("1403/1/5"));
  ASSERT_NE(cheque->numberLabel(), nullptr) << "cheque blocks get the number and the delete control";
  EXPECT_NE(cheque->deleteButton(), nullptr);

  // A receipt's cheque names its bank in a text field; the purchase payment's amount has no symbol.
  TestHost* receipt = makeHost(PaymentPartsSettings::personTransaction(true));
  addByClicks(receipt->editor, QStringLiteral("چک"));
  PaymentPartBlock* received = receipt->editor->block(0);
  EXPECT_EQ(received->accountPicker(), nullptr);
  ASSERT_NE(received->issuingBankField(), nullptr);
  EXPECT_EQ(received->issuingBankField()->titleLabel()->text(), QStringLiteral("نام بانک صادر کننده "));
  TestHost* purchase = makeHost(PaymentPartsSettings::purchasePayment(false));
  addByClicks(purchase->editor, QStringLiteral("بانک"));
  EXPECT_EQ(purchase->editor->block(0)->amountField()->titleLabel()->text(), QStringLiteral("مبلغ "));
}

TEST_F(PaymentPartsFixture, PickingAnAccountSetsThatPartOnly) {
  TestHost* form = makeHost(PaymentPartsSettings::expense());
  show();
  addByClicks(form->editor, QStringLiteral("بانک"));
  addByClicks(form->editor, QStringLiteral("بانک"));
  // A QPointer turns null when its widget is destroyed, so it reveals a rebuild that replaced the
  // block. A plain pointer would dangle instead.
  QPointer<PaymentPartBlock> second = form->editor->block(1);
  pickAccount(second, QStringLiteral("ملی ونک"));
  ASSERT_TRUE(second) << "a pick rebuilds nothing";
  // The names shift between the account row and the part: the row's id 8 becomes the part's
  // bank_id, a number, while the row's bank_id 9 becomes bank_name_id, a string.
  EXPECT_EQ(form->parts.part(1).at("bank_id"), 8);
  EXPECT_EQ(form->parts.part(1).at("bank_name_id"), "9");
  EXPECT_TRUE(form->parts.part(0).at("bank_id").is_null());
  EXPECT_EQ(second->accountPicker()->text(), QStringLiteral("ملی ونک"));
  EXPECT_EQ(find<RestaurantController>().money().selectedBank()->id, 8) << "the picker also selects the account";
  // Typing in the picker without a pick leaves the account.
  type(second->accountPicker()->field(), QStringLiteral("x"));
  // The "x" was appended to the picker's text only. The part changes on a click in the list, so it
  // still holds 8.
  EXPECT_EQ(form->parts.part(1).at("bank_id"), 8);
  // The rebuild draws the blocks from the stored parts, so the stray "x" is gone and the account's
  // name is back. The blocks are fetched again below because earlier pointers need not outlive it.
  form->editor->rebuild();
  EXPECT_EQ(form->editor->block(1)->accountPicker()->text(), QStringLiteral("ملی ونک"));
  EXPECT_EQ(form->editor->block(0)->accountPicker()->text(), QString());
}

TEST_F(PaymentPartsFixture, NewAccountsReachThePickersWithoutARebuild) {
  TestHost* form = makeHost(PaymentPartsSettings::expense());
  show();
  addByClicks(form->editor, QStringLiteral("بانک"));
  QPointer<PaymentPartBlock> block = form->editor->block(0);
  type(block->descriptionField(), QStringLiteral("x"));
  block->accountPicker()->lineEdit()->setFocus();
  // The panel opens on a delay after the focus. Advancing the test clock by that delay stands in
  // for waiting, so the focus must be set first.
  clock.advance(SearchDropdown::kFocusMs);
  ASSERT_TRUE(block->accountPicker()->isPanelShown());
  // Two of the fixture's four accounts have type 0, ids 4 and 8. The cash box and the petty cash
  // are not offered in a bank block.
  EXPECT_EQ(block->accountPicker()->listView()->count(), 2);
  // A live update brings a third bank account.
  ASSERT_TRUE(db().insert("banks", Json{{"id", 11}, {"type", 0}, {"name", "سامان"}, {"deleted", 0}}).has_value());
  // The insert touches only the database. Loading the accounts again is what updates the
  // controller's list, and the pumped events let the change reach the open picker.
  ASSERT_TRUE(find<RestaurantController>().money().getBanks().has_value());
  testing_support::pumpEvents(3);
  ASSERT_TRUE(block) << "the fields keep what is being typed";
  EXPECT_EQ(block->descriptionField()->text(), QStringLiteral("x"));
  EXPECT_EQ(block->accountPicker()->listView()->count(), 3);
}

TEST_F(PaymentPartsFixture, DeletingTheFirstOfThreeRenumbersTheOthersWithTheirValues) {
  TestHost* form = makeHost(PaymentPartsSettings::stockPurchase());
  show();
  for (int i = 0; i < 3; ++i) addByClicks(form->editor, QStringLiteral("بانک"));
  const QStringList typed{QStringLiteral("اول"), QStringLiteral("دوم"), QStringLiteral("سوم")};
  for (int i = 0; i < 3; ++i) {
    QPointer<PaymentPartBlock> block = form->editor->block(i);
    type(block->descriptionField(), typed[i]);
    // The values differ for each block (1, 2, 3), so a value left behind at its old index after
    // the deletion would be noticed.
    type(block->amountField(), QString::number(i + 1));
    ASSERT_TRUE(block) << "typing rebuilds nothing";
  }
  QTest::mouseClick(form->editor->block(0)->deleteButton(), Qt::LeftButton);
  testing_support::pumpEvents(3);
  // Everything is read through fresh block(i) calls, as the blocks held before the deletion may
  // have been replaced.
  ASSERT_EQ(form->editor->blockCount(), 2);
  for (int i = 0; i < 2; ++i) {
    PaymentPartBlock* block = form->editor->block(i);
    // The numbers restart at 1 while the contents move up: block 0 now shows number 1 with the
    // second description and amount 2, block 1 number 2 with the third description and amount 3.
    EXPECT_EQ(block->numberLabel()->text(), QString::number(i + 1));
    EXPECT_EQ(block->descriptionField()->text(), typed[i + 1]);
    EXPECT_EQ(block->amountField()->text(), QString::number(i + 2));
  }
}

TEST_F(PaymentPartsFixture, PurchaseFormLaysTwoBlocksARowOnWideWindowsOneOnNarrow) {
  TestHost* form = makeHost(PaymentPartsSettings::stockPurchase());
  show(1300, 900);
  addByClicks(form->editor, QStringLiteral("بانک"));
  addByClicks(form->editor, QStringLiteral("چک"));
  testing_support::pumpEvents(5);
  EXPECT_EQ(form->editor->columns(), 2);
  PaymentPartBlock* a = form->editor->block(0);
  PaymentPartBlock* b = form->editor->block(1);
  EXPECT_EQ(a->y(), b->y());
  // Sorting the two by x keeps the gap check valid whether the row runs left to right or right to
  // left.
  const QRect start = a->x() < b->x() ? a->geometry() : b->geometry();
  const QRect end = a->x() < b->x() ? b->geometry() : a->geometry();
  // QRect::right() is left + width - 1, hence the extra 1. A block covering pixels 0 to 99 with
  // its neighbour starting at 100 + kSpacing gives exactly kSpacing.
  EXPECT_EQ(end.left() - start.right() - 1, PaymentPartsEditor::kSpacing);
  window->resize(500, 900);
  testing_support::pumpEvents(5);
  EXPECT_EQ(form->editor->columns(), 1);
  // a and b are the blocks from before the resize, so the change of columns must move the existing
  // widgets, not create new ones.
  EXPECT_GE(b->y(), a->y() + a->height() + PaymentPartsEditor::kSpacing);

  TestHost* expense = makeHost(PaymentPartsSettings::expense());
  // The window is still 500 wide from the step above. It has to be wide again, or a single column
  // would prove nothing about this configuration.
  window->resize(1300, 900);
  testing_support::pumpEvents(5);
  EXPECT_EQ(expense->editor->columns(), 1) << "the other forms: one block a row";
}

TEST_F(PaymentPartsFixture, TransactionChequeBlockCanBeDeleted) {
  TestHost* form = makeHost(PaymentPartsSettings::personTransaction(false));
  show();
  addByClicks(form->editor, QStringLiteral("چک"));
  ASSERT_EQ(form->editor->block(0)->kind(), PaymentParts::Block::Cheque);
  QTest::mouseClick(form->editor->block(0)->deleteButton(), Qt::LeftButton);
  // The part list and the editor are both checked straight after the click, with no events pumped
  // between, so the removal must not be put off to a later event.
  EXPECT_EQ(form->parts.size(), 0u);
  EXPECT_EQ(form->editor->blockCount(), 0);
}

TEST_F(PaymentPartsFixture, MoneyFieldsTypeAndShowStoredAmounts) {
  TestHost* form = makeHost(PaymentPartsSettings::stockPurchase());
  show();
  // Typed before the block is added, because a new block takes what is left of the total:
  // 1,000,000 with no other part.
  type(form->total, QStringLiteral("1000000"));
  EXPECT_EQ(form->total->text(), QStringLiteral("1,000,000"));
  addByClicks(form->editor, QStringLiteral("بانک"));
  PaymentPartBlock* block = form->editor->block(0);
  EXPECT_EQ(block->amountField()->text(), QStringLiteral("1,000,000")) << "the rest, editable: no symbol";
  // type() appends at the end, so the "0" turns 1,000,000 into 10,000,000 and does not replace the
  // amount. In toman the stored number equals the one shown.
  type(block->amountField(), QStringLiteral("0"));
  EXPECT_EQ(block->amountField()->text(), QStringLiteral("10,000,000"));
  EXPECT_EQ(form->parts.part(0).at("amount"), 10'000'000.0);

  // In rial a fee of "1,000" is 100 stored, and shows "1,000" at every rebuild.
  PriceHelper::setCurrency(Currency::rial);
  // The currency is set outside the form, and the rebuild draws the fields again under it. The
  // fixture's TearDown puts toman back for the next test.
  form->editor->rebuild();
  type(form->editor->block(0)->feeField(), QStringLiteral("1000"));  // the field shows 0 before
  EXPECT_EQ(form->parts.part(0).at("fee"), "100");
  // Repeated on purpose: a conversion applied to the stored value at each rebuild would move it by
  // a factor of ten every time.
  for (int rebuild = 0; rebuild < 3; ++rebuild) form->editor->rebuild();
  EXPECT_EQ(form->editor->block(0)->feeField()->text(), QStringLiteral("1,000"));
  EXPECT_EQ(form->parts.part(0).at("fee"), "100");

  // An emptied amount is 0, and the send is refused with the check's notice.
  pickAccount(form->editor->block(0), QStringLiteral("ملت مرکزی"));
  clear(form->editor->block(0)->amountField());
  EXPECT_EQ(form->parts.part(0).at("amount"), 0.0);
  form->sendButton->click();
  EXPECT_FALSE(form->sent.has_value());
  // A failed check appears as the validation notice. The red snack bar is kept for a missing
  // edited part, see TestHost::send().
  ASSERT_NE(host->currentNotice(), nullptr);
  // Still in rial, so 25,000 typed is stored as 2,500, the amount in the encoded list below.
  type(form->editor->block(0)->amountField(), QStringLiteral("25000"));
  form->sendButton->click();
  ASSERT_TRUE(form->sent.has_value());
  // The whole text is compared, so the order of the keys and the types matter: amount is a number,
  // fee a string. The description was not typed; fillDescriptions() built it from the account's
  // name and the host's subject.
  EXPECT_EQ(*form->sent,
            R"([{"type":0,"bank_id":4,"bank_name":"ملت مرکزی","bank_name_id":"7","amount":2500.0,"fee":"100",)"
            R"("reference_number":null,"description":"انتقال وجه از ملت مرکزی بابت خرید آرد"}])");
}

TEST_F(PaymentPartsFixture, EditWithAMissingEntryIsRefused) {
  TestHost* form = makeHost(PaymentPartsSettings::expense());
  form->parts.prefillFromCycleIds(std::string("[12]"));
  // The prefill goes to the parts directly, behind the editor's back, so the editor has to be told
  // to draw them.
  form->editor->rebuild();
  show();
  // Id 12 could not be turned into a part, and the parts remember it. Sending without it would
  // drop an entry of the edited record unnoticed, so sendRefusal() answers with the unbuilt
  // notice.
  EXPECT_EQ(form->parts.unbuiltEntries(), (std::vector<std::int64_t>{12}));
  form->sendButton->click();
  EXPECT_FALSE(form->sent.has_value());
  const auto strips = host->snackBars();
  ASSERT_EQ(strips.size(), 1);
  EXPECT_TRUE(strips.front().isError());
  EXPECT_EQ(strips.front().text, PaymentParts::unbuiltNotice());
}

TEST_F(PaymentPartsFixture, ChequeDateThroughTheRecordingHost) {
  // The recording host notes each date request and answers it with nextDate, so no dialog opens.
  // The real host is put back at the end.
  setUiHost(&ui);
  TestHost* form = makeHost(PaymentPartsSettings::expense());
  show();
  addByClicks(form->editor, QStringLiteral("چک"));
  ui.nextDate.reset();  // cancelled
  QTest::mouseClick(form->editor->block(0)->dateButton(), Qt::LeftButton);
  ASSERT_EQ(ui.dateRequests.size(), 1);
  EXPECT_EQ(ui.dateRequests[0].initial, QDate(2024, 3, 24)) << "opened at the part's date";
  EXPECT_EQ(ui.dateRequests[0].first, QDate(2023, 3, 21)) << "1402/1/1";
  EXPECT_EQ(ui.dateRequests[0].last, QDate(2071, 11, 22)) << "1450/9/1";
  // A cancelled pick leaves even the format alone: the date is still without a time.
  EXPECT_EQ(form->parts.part(0).at("date"), "2024-03-24");

  ui.nextDate = QDate(2024, 3, 24);  // 1403/1/5
  QTest::mouseClick(form->editor->block(0)->dateButton(), Qt::LeftButton);
  // The same day was picked, so only the added time part shows that the answer was written to the
  // part.
  EXPECT_EQ(form->parts.part(0).at("date"), "2024-03-24T00:00:00.000");
  EXPECT_EQ(form->editor->block(0)->dateButton()->text(), QStringLiteral("1403/1/5"));
  ui.nextDate = QDate(2024, 4, 1);
  QTest::mouseClick(form->editor->block(0)->dateButton(), Qt::LeftButton);
  // The stored date now carries a time, and the next request must still read it as the plain day.
  // The new answer, 2024-04-01, is twelve days after 1403/1/1, hence 1403/1/13.
  EXPECT_EQ(ui.dateRequests.last().initial, QDate(2024, 3, 24));
  EXPECT_EQ(form->editor->block(0)->dateButton()->text(), QStringLiteral("1403/1/13"));
  setUiHost(host.get());
}

// The day cell of `day` in the month shown (the first cell with its number).
QModelIndex dayCell(QCalendarWidget* calendar, int day) {
  auto* view = calendar->findChild<QTableView*>();
  // The cell may show the number in the calendar locale's digits or in plain ones, so both
  // spellings are accepted below.
  const QString local = calendar->locale().toString(day);
  // Row 0 holds the names of the weekdays, so the search starts below it.
  for (int row = 1; row < view->model()->rowCount(); ++row)
    for (int col = 0; col < view->model()->columnCount(); ++col) {
      const QModelIndex index = view->model()->index(row, col);
      const QString text = index.data().toString();
      // The grid can begin with the last days of the month before. A low number such as 5 is
      // therefore found in the month shown, but 30 could match one of those leading cells.
      if (text == local || text == QString::number(day)) return index;
    }
  // An invalid index when no cell matches; callers check isValid() before they use its rectangle.
  return {};
}

TEST_F(PaymentPartsFixture, DatePickerOnTheRealGrid) {
  TestHost* form = makeHost(PaymentPartsSettings::stockPurchase());
  show();
  addByClicks(form->editor, QStringLiteral("چک"));
  form->parts.setChequeDate(0, QDate(2024, 3, 20));  // 1403/1/1
  // setChequeDate() changed the part directly, so the block is drawn again before its date button
  // is used.
  form->editor->rebuild();
  QTest::mouseClick(form->editor->block(0)->dateButton(), Qt::LeftButton);
  // The click returns while the picker is still open, which lets the test reach it through the
  // host. The QPointer later shows when it is destroyed.
  QPointer<PersianDatePicker> picker = host->openDatePicker();
  ASSERT_TRUE(picker);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
  testing_support::pumpEvents(5);
  QCalendarWidget* calendar = picker->calendar();
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 20));
  EXPECT_EQ(calendar->minimumDate(), QDate(2023, 3, 21));
  EXPECT_EQ(calendar->maximumDate(), QDate(2071, 11, 22));
  calendar->setSelectedDate(QDate(2023, 1, 1));
  // A day outside the range is moved to the nearest limit, not ignored: the selection leaves
  // 2024-03-20 for the minimum.
  EXPECT_EQ(calendar->selectedDate(), QDate(2023, 3, 21)) << "no day before 1402/1/1";
  calendar->setSelectedDate(QDate(2080, 1, 1));
  EXPECT_EQ(calendar->selectedDate(), QDate(2071, 11, 22)) << "no day after 1450/9/1";
  calendar->setSelectedDate(QDate(2024, 3, 20));
  // The page is given in the calendar's own system, so this is year 1403, month 1, not a Gregorian
  // year.
  calendar->setCurrentPage(1403, 1);
  // Qt gives the month button of its calendar widget this object name; it has no public accessor.
  auto* monthButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(monthButton, nullptr);
  EXPECT_EQ(monthButton->text(), QStringLiteral("فروردین"));

  // A click on day 5, then "تایید".
  auto* view = calendar->findChild<QTableView*>();
  const QModelIndex five = dayCell(calendar, 5);
  ASSERT_TRUE(five.isValid());
  // Item views take mouse events on their viewport, and visualRect() is in the viewport's
  // coordinates.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(five).center());
  EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("5 فروردین 1403"));
  QTest::mouseClick(picker->okButton(), Qt::LeftButton);
  // The accepted picker is destroyed through a deferred delete, so the pointer turns null only
  // after these are run.
  flushDeletes();
  EXPECT_FALSE(picker);
  // 1403/1/1 is 2024-03-20, so day 5 is four days later, 2024-03-24.
  EXPECT_EQ(form->parts.part(0).at("date"), "2024-03-24T00:00:00.000");
  EXPECT_EQ(form->editor->block(0)->dateButton()->text(), QStringLiteral("1403/1/5"));

  // Cancelling changes nothing.
  QTest::mouseClick(form->editor->block(0)->dateButton(), Qt::LeftButton);
  picker = host->openDatePicker();
  ASSERT_TRUE(picker);
  // A different day is selected first, so that cancelling has a change to discard.
  picker->calendar()->setSelectedDate(QDate(2024, 5, 1));
  QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
  flushDeletes();
  EXPECT_EQ(form->parts.part(0).at("date"), "2024-03-24T00:00:00.000");
}

}  // namespace
}  // namespace money_view_test
