// The expenses list and the expense form driven as a user drives them
// against the stand-in service, which writes the expense and its ledger
// entries and brings them back on the live channel: the month bar, the
// list's place, the new and edit openers, the delete, the send with its
// checks, refusals and one post for two presses, the rights, the fit at three
// sizes, and the screenshots (app_expenses_screenshots). Run with
// TZ=Asia/Tehran.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "controllers/forms/form_editor.h"
#include "controllers/shell/table_page_controller.h"
#include "fake_service/expense_routes.h"
#include "reports/report_periods.h"
#include "support/fit_check.h"
#include "support/legibility.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/select_year_month_single.h"
#include "view/base/dialogs/snack_bars.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/screens/expenses/expense_pages.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"

namespace expenses_view_test {
namespace {

using mezalo::AddExpense;
using mezalo::Expenses;
using mezalo::Json;

// Both paths go to sentBodies() and posted() as they stand, and through vendorPath() when a test
// scripts the reply to the next post.
constexpr const char* kStore = "accounting/store_expense";
constexpr const char* kDelete = "accounting/delete_expense";

class ExpensesPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so without this check the lines
    // below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // 1403/6/31 10:00 in Tehran.
    clock.setNow(QDateTime(QDate(2024, 9, 21), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());
    // The scope is given the same moment as the clock, so "today" and the reports' selected day
    // agree on 1403/6/31.
    orders().reportScope().setSelectedMoment(QDateTime(QDate(2024, 9, 21), QTime(10, 0), Qt::LocalTime));
    month(1403, 6);
    grant({"acounting", "reports"});
    insertRow("bank_names", Json{{"id", 2}, {"name", "ملت"}});
    // Account 4 is of type 0 and names its bank through bank_id 2; account 5 is of type 1 and has
    // no bank. The tests pick 4 in a "بانک" part and 5 in a "صندوق" part.
    both("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 2}, {"name", "بانک ملت"}, {"balance", 9000000.0}});
    both("banks", Json{{"id", 5}, {"type", 1}, {"name", "صندوق سالن"}, {"balance", 0.0}});
    insertRow("expenses_type", Json{{"id", 3}, {"type", 0}, {"name", "گاز"}, {"default_lifetime", 0}});
    insertRow("expenses_type", Json{{"id", 6}, {"type", 1}, {"name", "تجهیزات"}, {"default_lifetime", 5}});
    insertRow("users", Json{{"id", 15}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"deleted", 0}});
    insertRow("users", Json{{"id", 16}, {"f_name", "مریم"}, {"l_name", "احمدی"}, {"deleted", 0}});
    // Entries 12 and 13 are the two parts of expense 42, and their amounts add up to it: 1,500,000
    // + 1,000,000 = 2,500,000.
    both("financial_cycle", Json{{"id", 12},
                                 {"type", 7},
                                 {"user_id", 15},
                                 {"bank_id", 4},
                                 {"amount", 1500000.0},
                                 {"description", "قسط اول"}});
    // This entry points at entry 12 through relation_id but is not in expense 42's list "[12,13]",
    // so the edit form must still open with two blocks, not three.
    both("financial_cycle", Json{{"id", 20}, {"type", 3}, {"relation_id", 12}, {"bank_id", 4}, {"amount", 2500.0}});
    both(
        "financial_cycle",
        Json{{"id", 13}, {"type", 7}, {"user_id", 15}, {"bank_id", 5}, {"amount", 1000000.0}, {"description", "نقدی"}});
    // 1403/6: 42 (10th, a person, two parts) and 43 (its type gone); 1403/1: 45 and 46; 44 without a date.
    expense(42, 3, 2500000, "2024-08-31T08:30:00.000000Z", "قبض گاز زمستان", "[12,13]", 15);
    // Type 77 has no row in expenses_type, which is how the list's first column comes to be tested
    // with an empty name.
    expense(43, 77, 1200000, "2024-09-01T09:00:00.000", "خرید قدیمی", "[]", 0);
    expense(44, 3, 5000, Json(), "بی تاریخ", "[]", 0);
    // 20:30 UTC on 19 March is 00:00 on 20 March in Tehran (+3:30), that is 1403/1/1. Read without
    // the shift it would fall on the last day of 1402. Expense 46 gives the same midnight as local
    // time without a zone, so both must land in 1403/1.
    expense(45, 3, 7000, "2024-03-19T20:30:00.000000Z", "اول سال", "[]", 0);
    expense(46, 3, 8000, "2024-03-20T00:00:00.000", "نیمه شب", "[]", 0);
    // Comes last because the controllers hold what they read: rows inserted after this stay unseen
    // until the next read.
    reload();
  }
  void TearDown() override {
    // Open dialogs are children of the window and are closed while it and the controllers still
    // exist, before the base takes them down.
    if (window)
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    // The currency is set through a static call and outlives the fixture.
    // EditThenNewOpenTheFormPrepared switches it to rial, and without this reset later tests in
    // the process would see amounts ten times as large.
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }

  mezalo::RestaurantMoney& money() { return mezalo::find<mezalo::RestaurantController>().money(); }
  mezalo::OrderController& orders() { return mezalo::find<mezalo::OrderController>(); }
  mezalo::UserController& people() { return mezalo::find<mezalo::UserController>(); }
  // Moves the month the way the reports share it, without a press on the page; call settle()
  // before looking at the page again.
  void month(int year, int m) {
    orders().reportScope().setSelectedYear(year);
    orders().reportScope().setSelectedMonth(m);
  }
  // `row` is taken by value so that the same `deleted` = 0 can be added for both sides. A row
  // given to insertRow() alone is unknown to the service's data.
  void both(const char* table, Json row) {
    row["deleted"] = 0;
    insertRow(table, row);
    data.putRow(table, row);
  }
  // `date` is a Json so that it can be null, as for expense 44. `cycles` is the text of a JSON
  // array such as "[12,13]", not an array, and a `seller` of 0 is stored as null.
  void expense(std::int64_t id, std::int64_t type, std::int64_t amount, Json date, const char* description,
               const char* cycles, std::int64_t seller) {
    both("vendor_expenses", Json{{"id", id},
                                 {"type", 0},
                                 {"life_time", 0},
                                 {"expense_type", type},
                                 {"description", description},
                                 {"amount", amount},
                                 {"date", date},
                                 {"cycle_ids", cycles},
                                 {"seller_id", seller ? Json(seller) : Json()}});
  }
  // Reads the tables this page depends on into the controllers again. A failed ASSERT here leaves
  // only this helper; the calling test runs on with the failure recorded.
  void reload() {
    ASSERT_TRUE(money().getBankNames().has_value());
    ASSERT_TRUE(money().getBanks().has_value());
    ASSERT_TRUE(money().getExpensesTypes().has_value());
    ASSERT_TRUE(money().getExpenses().has_value());
    ASSERT_TRUE(money().getFinancialCycles().has_value());
    ASSERT_TRUE(people().getUsers().has_value());
  }
  Expenses* open(int width = 1300, int height = 800) {
    return openPage<Expenses>(QStringLiteral("/expenses"), width, height);
  }
  // Null when the page on top is not the expenses list, which the rights test relies on. Tests ask
  // for it anew after a change of month or route instead of trusting an older pointer.
  Expenses* current() { return qobject_cast<Expenses*>(nav->currentPage()); }
  // The descriptions of the rows shown, in table order.
  QStringList shownDescriptions() {
    QStringList out;
    Expenses* page = current();
    // With no page or no table the list is empty, so a comparison fails with a readable message
    // instead of a crash.
    if (!page || !page->table()) return out;
    for (auto* card : page->table()->rowCards())
      if (auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1))) out << cell->text();
    return out;
  }
  // Finds a row by its exact description in column 1 and returns the first match, so the
  // descriptions in a test need to differ. Only the cards of the table page on show are searched.
  mezalo::TableRowCard* rowOf(const char* description) {
    Expenses* page = current();
    if (!page || !page->table()) return nullptr;
    for (auto* card : page->table()->rowCards()) {
      auto* cell = qobject_cast<mezalo::ElidedText*>(card->cell(1));
      if (cell && cell->text() == QString::fromUtf8(description)) return card;
    }
    return nullptr;
  }
  QString cellText(mezalo::TableRowCard* card, int column) {
    auto* cell = card ? qobject_cast<mezalo::ElidedText*>(card->cell(column)) : nullptr;
    return cell ? cell->text() : QStringLiteral("<none>");
  }
  // `name` is the button's object name within the row, "listEdit" or "listDelete". The lookup
  // starts from the row's card, since the same names repeat in every row.
  void pressRowButton(const char* description, const char* name) {
    auto* card = rowOf(description);
    ASSERT_NE(card, nullptr) << description;
    click(card->findChild<mezalo::CustomHoverButton*>(QString::fromLatin1(name)));
  }
  AddExpense* form() { return dialog<AddExpense>(); }
  // Replaces the content by key presses, so the field's own checks and digit grouping take part.
  // Empty text needs the Backspace: typing nothing would leave the selected text in place.
  static void typeOver(mezalo::CustomTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    else
      testing_support::typeKeys(field->lineEdit(), text);
  }
  // Down the closed drop-down until it shows `name`.
  void chooseType(AddExpense* f, const QString& name) {
    QComboBox* box = f->typeBox();
    box->setFocus();
    // The bound ends the loop when `name` is not in the list. From no selection (-1) the last
    // entry is at most count() presses away, and the ASSERT below then reports a name that was
    // never reached.
    for (int i = 0; i < box->count() + 1 && box->currentText() != name; ++i) QTest::keyClick(box, Qt::Key_Down);
    settle();
    ASSERT_EQ(f->form().typeName(), name);
  }
  // Picks `line` from the list by mouse. Callers pass an empty `typed` to choose from the list as
  // focus alone opens it, and some text to narrow it first, such as "علی" for "علی رضایی".
  void pickIn(mezalo::SearchDropdown* picker, const QString& typed, const QString& line) {
    ASSERT_NE(picker, nullptr);
    // The picker's own window (the form's dialog) takes the focus.
    QApplication::setActiveWindow(picker->window());
    picker->lineEdit()->setFocus();
    picker->lineEdit()->selectAll();
    testing_support::typeKeys(picker->lineEdit(), typed);
    // The picker's delays run on the manual clock, so the panel does not appear until the test
    // moves the time on by hand.
    clock.advance(mezalo::SearchDropdown::kFocusMs);
    testing_support::pumpEvents(3);
    ASSERT_TRUE(picker->isPanelShown());
    // Exactly one line may match: with none there is nothing to press, and with two the click
    // could choose the wrong account or person.
    const auto items = picker->listView()->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << line.toStdString();
    // visualItemRect() answers in the viewport's coordinates, so the click has to go to the
    // viewport and not to the list widget around it.
    const QRect at = picker->listView()->visualItemRect(items.front());
    QTest::mouseClick(picker->listView()->viewport(), Qt::LeftButton, {}, at.center());
    // The pick is also taken up after a delay; returning before it has passed would let the next
    // step run with the old value still in the form.
    clock.advance(mezalo::SearchDropdown::kPickMs + 10);
    settle();
  }
  // Type "گاز", "قبض گاز", 250,000, the person and one bank part on account 4.
  void fillGas(AddExpense* f) {
    chooseType(f, QStringLiteral("گاز"));
    typeOver(f->descriptionField(), QStringLiteral("قبض گاز"));
    typeOver(f->amountField(), QStringLiteral("250000"));
    // The field groups the digits while they are typed: 250000 reads back as 250,000.
    ASSERT_EQ(f->amountField()->text(), QStringLiteral("250,000"));
    pickIn(f->personPicker(), QStringLiteral("علی"), QStringLiteral("علی رضایی"));
    // No amount is typed into the part, yet NewExpenseEndToEnd expects 250000.0 for it in the sent
    // body. The amount of the expense is therefore entered before the part is added.
    addPart(f->editor(), QStringLiteral("بانک"));
    ASSERT_EQ(f->editor()->blockCount(), 1);
    pickIn(f->editor()->block(0)->accountPicker(), QString(), QStringLiteral("بانک ملت"));
  }
  // Presses send and waits until the form is no longer sending.
  void pressSend(AddExpense* f) {
    // For sends that leave the form open only: `f` is read again after the wait. A test whose form
    // closes on success watches it through a QPointer instead.
    click(f->sendButton());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !f->form().isSending(); }));
    settle();
  }
  QStringList snackTexts() const {
    QStringList out;
    for (const auto& strip : host->snackBars()) out << strip.text;
    return out;
  }
  // The month expense of the financial report of 1403/6.
  mezalo::Money monthExpense() {
    // Any day of the month would do, as the period is of kind "month"; days() turns it into the
    // first and last day for the query.
    const mezalo::ReportPeriod period{"month", {1403, 6, 31}, std::nullopt};
    const auto days = period.days();
    auto expenses = money().expenseQuery().forReport(days->first, days->second);
    EXPECT_TRUE(expenses.has_value());
    // Only the total is wanted, so the second argument is left empty and the name lookup answers
    // with an empty string.
    return mezalo::getExpensesReport(
               *expenses, {}, [](std::int64_t) { return std::string(); }, period)
        .total;
  }
  mezalo::TablePageController& places() { return mezalo::find<mezalo::TablePageController>(); }

  // Built from the base's `service` and `data`, so it is made after them and destroyed before
  // them. A reply set by script() or setOverride() takes the place of its answer.
  fake::ExpenseRoutes expenseRoutes{service, data};
};

TEST_F(ExpensesPages, MonthOfRowsAndItsColumns) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->titleLabel(), nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("لیست تمام هزینه ها"));
  EXPECT_EQ(page->addButton()->text(), QStringLiteral("افزودن هزینه جدید"));
  EXPECT_EQ(page->yearButton()->text(), QStringLiteral("1403 :سال"));
  EXPECT_EQ(page->monthButton()->text(), QStringLiteral("  ماه : شهریور"));
  // Two of the five seeded expenses belong to 1403/6: 42 and 43. The others lie in 1403/1 or have
  // no date.
  EXPECT_EQ(shownDescriptions(), (QStringList{QStringLiteral("قبض گاز زمستان"), QStringLiteral("خرید قدیمی")}));
  auto* row = rowOf("قبض گاز زمستان");
  EXPECT_EQ(cellText(row, 0), QStringLiteral("گاز"));
  EXPECT_EQ(cellText(row, 2), QStringLiteral("1403/6/10"));
  EXPECT_EQ(cellText(row, 3), QStringLiteral("2,500,000 تومان"));
  EXPECT_EQ(cellText(rowOf("خرید قدیمی"), 0), QString()) << "its type is not loaded";
  // "قیمت" sorts by amount.
  page->table()->tapSort(3);
  settle();
  // Ascending by amount puts 1,200,000 before 2,500,000, the reverse of the order the list opened
  // in.
  EXPECT_EQ(shownDescriptions(), (QStringList{QStringLiteral("خرید قدیمی"), QStringLiteral("قبض گاز زمستان")}));

  // 1403/1 holds both local-midnight expenses; the one without a date is nowhere.
  month(1403, 1);
  settle();
  EXPECT_EQ(shownDescriptions(), (QStringList{QStringLiteral("اول سال"), QStringLiteral("نیمه شب")}));
  EXPECT_EQ(current()->monthButton()->text(), QStringLiteral("  ماه : فروردین"));
  // Narrower than 950: the year and the month alone, at 500 too.
  for (const int width : {900, 500}) {
    window->resize(width, 800);
    settle();
    EXPECT_EQ(current()->yearButton()->text(), QStringLiteral("1403"));
    EXPECT_EQ(current()->monthButton()->text(), QStringLiteral("فروردین"));
    window->grab().save(testing_support::screenshotDir(QStringLiteral("expenses"))
                            .filePath(QStringLiteral("month-bar-%1.png").arg(width)));
  }
  // Going wide again must bring the words back, so the short form depends on the present width and
  // not on having once been narrow.
  window->resize(1366, 768);
  settle();
  EXPECT_EQ(current()->monthButton()->text(), QStringLiteral("  ماه : فروردین"));
}

TEST_F(ExpensesPages, MonthBarStepsAcrossYearsFromTheTop) {
  struct Case {
    int year, month;
    bool next;
    const char* yearText;
    const char* monthText;
  };
  // Back from month 1 gives 1402/12, on from month 12 gives 1404/1, and on from month 6 stays in
  // the year as 1403/7.
  const Case cases[] = {{1403, 1, false, "1402 :سال", "  ماه : اسفند"},
                        {1403, 12, true, "1404 :سال", "  ماه : فروردین"},
                        {1403, 6, true, "1403 :سال", "  ماه : مهر"}};
  auto* page = open();
  ASSERT_NE(page, nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.monthText);
    month(k.year, k.month);
    settle();
    click(k.next ? current()->nextMonthButton() : current()->previousMonthButton());
    settle();
    EXPECT_EQ(current()->yearButton()->text(), QString::fromUtf8(k.yearText));
    EXPECT_EQ(current()->monthButton()->text(), QString::fromUtf8(k.monthText));
  }

  // Left on its third page, scrolled: a step shows the first page at the top.
  month(1403, 6);
  // These rows fall on 1403/6/15 and, with 42 and 43, make 52 in the month, enough for a third
  // page. They go into the local database alone because nothing is posted here.
  for (int i = 0; i < 50; ++i)
    insertRow("vendor_expenses", Json{{"id", 100 + i},
                                      {"expense_type", 3},
                                      {"description", "ردیف " + std::to_string(i)},
                                      {"amount", 1000 + i},
                                      {"date", "2024-09-05T10:00:00.000"},
                                      {"deleted", 0}});
  ASSERT_TRUE(money().getExpenses().has_value());
  settle();
  page = current();
  // Pages count from zero, so 2 is the third page.
  page->table()->goToPage(2);
  settle();
  QScrollBar* bar = page->table()->scrollArea()->verticalScrollBar();
  // Guards the next line: a scroll bar with a smaller range would clamp 100, and the offsets
  // compared below would be wrong for a reason unrelated to the page.
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(100);
  // The place is kept in the controller, outside the page, so a reset has to reach it as well as
  // the table on screen.
  EXPECT_EQ(places().expensesPage, 2);
  EXPECT_DOUBLE_EQ(places().expensesOffset, 100);
  // One step back and one forward end in 1403/6 again, where the third page still exists. Finding
  // page 0 at the top therefore comes from the step itself and not from a shorter list.
  click(page->previousMonthButton());
  click(current()->nextMonthButton());
  settle();
  EXPECT_EQ(current()->table()->state().page(), 0);
  EXPECT_EQ(current()->table()->scrollArea()->verticalScrollBar()->value(), 0);
  EXPECT_EQ(places().expensesPage, 0);
  EXPECT_DOUBLE_EQ(places().expensesOffset, 0);

  // Opening a chooser does the same; a pick moves the shared month.
  current()->table()->goToPage(1);
  settle();
  click(current()->monthButton());
  auto* chooser = dialog<mezalo::SelectYearMonthSingle>();
  ASSERT_NE(chooser, nullptr);
  // Checked before anything is chosen: opening the chooser is already enough to reset the place.
  EXPECT_EQ(places().expensesPage, 0);
  // The chooser counts months from zero, so 1 is the second month, اردیبهشت.
  chooser->choose(1);
  settle();
  EXPECT_EQ(orders().reportScope().selectedMonth(), 2);
  EXPECT_EQ(current()->monthButton()->text(), QStringLiteral("  ماه : اردیبهشت"));

  // The month is shared with the reports: the financial report opens on
  // today (1403/6/31) and the list shows the month it leaves.
  ASSERT_TRUE(nav->push(QStringLiteral("/accountingReport")));
  settle();
  nav->pop();
  settle();
  EXPECT_EQ(orders().reportScope().selectedYear(), 1403);
  EXPECT_EQ(orders().reportScope().selectedMonth(), 6);
  EXPECT_EQ(current()->monthButton()->text(), QStringLiteral("  ماه : شهریور"));
  EXPECT_TRUE(shownDescriptions().contains(QStringLiteral("قبض گاز زمستان")));
}

TEST_F(ExpensesPages, EditThenNewOpenTheFormPrepared) {
  // Set before the page opens. Stored amounts are in toman and shown times ten: 2,500,000 appears
  // in the form as 25,000,000.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  auto* page = open();
  ASSERT_NE(page, nullptr);
  pressRowButton("قبض گاز زمستان", "listEdit");
  auto* f = form();
  ASSERT_NE(f, nullptr);
  settle();
  EXPECT_EQ(f->sendButton()->label(), QStringLiteral("بروزرسانی هزینه"));
  EXPECT_EQ(f->typeBox()->currentText(), QStringLiteral("گاز"));
  EXPECT_EQ(f->descriptionField()->text(), QStringLiteral("قبض گاز زمستان"));
  EXPECT_EQ(f->amountField()->text(), QStringLiteral("25,000,000"));
  EXPECT_EQ(f->personPicker()->text(), QStringLiteral("علی رضایی"));
  EXPECT_EQ(f->dateButton()->text(), QStringLiteral("1403/6/10"));
  ASSERT_EQ(f->editor()->blockCount(), 2);
  EXPECT_EQ(f->editor()->block(0)->accountPicker()->text(), QStringLiteral("بانک ملت"));
  EXPECT_EQ(f->editor()->block(1)->accountPicker()->text(), QStringLiteral("صندوق سالن"));
  // Filled after it opened, then left untouched: Escape closes it, nothing asked.
  EXPECT_FALSE(f->hasUnsavedChanges());
  // With no unsaved changes Escape must close the form at once; a question would show up as a
  // pop-up two checks further down.
  QTest::keyClick(f->descriptionField()->lineEdit(), Qt::Key_Escape);
  flushDeletes();
  settle();
  EXPECT_EQ(shownPopUp(), nullptr);
  EXPECT_EQ(form(), nullptr);
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();

  // The new form follows an edit on purpose: type, texts, person and parts of expense 42 must not
  // carry over, nor the selected user, which lives in the controller and not in the form.
  click(current()->addButton());
  f = form();
  ASSERT_NE(f, nullptr);
  settle();
  EXPECT_EQ(f->sendButton()->label(), QStringLiteral("افزودن هزینه جدید"));
  EXPECT_EQ(f->typeBox()->currentIndex(), -1);
  EXPECT_TRUE(f->descriptionField()->text().isEmpty());
  EXPECT_TRUE(f->amountField()->text().isEmpty());
  EXPECT_TRUE(f->personPicker()->text().isEmpty());
  EXPECT_FALSE(people().selectedUser().has_value());
  // The day comes from the manual clock, not from the expense edited before, whose date was
  // 1403/6/10.
  EXPECT_EQ(f->dateButton()->text(), QStringLiteral("1403/6/31"));
  EXPECT_EQ(f->editor()->blockCount(), 0);
}

TEST_F(ExpensesPages, DeleteAsksThenPostsAndTheRowLeavesWithTheLiveUpdate) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  pressRowButton("قبض گاز زمستان", "listDelete");
  auto* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("آیا مطمئنید؟"));
  click(ask->noButton());
  flushDeletes();
  // Answering no sends nothing, so the posts counted further down all come from confirmed deletes.
  EXPECT_TRUE(posted(kDelete).empty());

  fake::Reply cut;
  cut.closeUnanswered = true;
  // Two ways to fail: an answer with status 500, and a connection closed with no answer at all.
  // After either one a message must appear and both rows must stay.
  const fake::Reply replies[] = {fake::Reply::json(500, R"({"message":"خطای سرور"})"), cut};
  for (const fake::Reply& reply : replies) {
    service.script("POST", vendorPath(kDelete), reply);
    pressRowButton("قبض گاز زمستان", "listDelete");
    ask = shownPopUp();
    ASSERT_NE(ask, nullptr);
    click(ask->yesButton());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
    flushDeletes();
    EXPECT_FALSE(snackTexts().isEmpty());
    EXPECT_EQ(shownDescriptions().size(), 2);
  }
  // Nothing is scripted for this round, so the service's own route answers and deletes the
  // expense.
  pressRowButton("قبض گاز زمستان", "listDelete");
  ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  // Two failed deletes and this one. A fourth would mean that the delete cut off without an answer
  // had been posted again by itself.
  ASSERT_EQ(sentBodies(kDelete).size(), 3);
  EXPECT_EQ(sentBodies(kDelete).back(), QByteArray(R"({"id":"42"})"));
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت حذف شد")));
  EXPECT_EQ(shownDescriptions().size(), 2) << "the row stays until the live update";
  liveUpdate();
  EXPECT_EQ(shownDescriptions(), QStringList{QStringLiteral("خرید قدیمی")});
}

TEST_F(ExpensesPages, NewExpenseEndToEnd) {
  // Taken before the new expense so that the last check compares a difference and does not depend
  // on what the seeded rows add up to.
  const mezalo::Money before = monthExpense();
  auto* page = open();
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  auto* f = form();
  ASSERT_NE(f, nullptr);
  fillGas(f);
  // The day is also today, but a picked day is sent as midnight: the body below has T00:00:00.000
  // although the clock stands at 10:00.
  pickDate(f->dateButton(), QDate(2024, 9, 21));
  EXPECT_EQ(f->dateButton()->text(), QStringLiteral("1403/6/31"));
  // A saved form closes and may be deleted while events run. The QPointer then turns null, so the
  // wait can accept either a hidden form or one that is gone.
  const QPointer<AddExpense> shown(f);
  click(f->sendButton());
  ASSERT_TRUE(waitForEvents([&] { return !shown || !shown->isVisible(); }));
  ASSERT_EQ(sentBodies(kStore).size(), 1);
  // Compared as text, so the order of the keys and the form of the numbers count too. `parts` is a
  // string that itself holds JSON, hence the escaped quotes, and its description is put together
  // from account, type and person.
  EXPECT_EQ(sentBodies(kStore)[0],
            R"({"type":"0","lifetime":"0","expense_type":"3","description":"قبض گاز","amount":"250000.0",)"
            R"("date":"2024-09-21T00:00:00.000","bank_type":"7","user_id":"15","parts":)"
            R"("[{\"type\":0,\"bank_id\":4,\"bank_name\":\"بانک ملت\",\"bank_name_id\":\"2\",\"amount\":250000.0,)"
            R"(\"fee\":null,\"reference_number\":null,)"
            R"(\"description\":\"انتقال وجه از بانک ملت بابت گاز به علی رضایی\"}]"})");
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت ذخیره شد")));
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/expenses"));

  // The live channel brings the expense: listed in 1403/6, counted in the month's report.
  liveUpdate();
  EXPECT_TRUE(shownDescriptions().contains(QStringLiteral("قبض گاز")));
  EXPECT_EQ(cellText(rowOf("قبض گاز"), 2), QStringLiteral("1403/6/31"));
  // The month's report must grow by exactly the new amount once the live update has been read.
  EXPECT_EQ(monthExpense(), before + mezalo::Money::whole(250000));
}

// After the send whose connection closed unanswered, the slow send is posted
// (three posts are seen) but no answer reaches the form within the wait:
// disabled until that is found.
TEST_F(ExpensesPages, ChecksRefusalsAndOnePostForTwoPresses) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  auto* f = form();
  ASSERT_NE(f, nullptr);
  const QPointer<AddExpense> shown(f);
  typeOver(f->descriptionField(), QStringLiteral("قبض گاز"));
  typeOver(f->amountField(), QStringLiteral("250000"));
  click(f->sendButton());  // no type
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_EQ(host->currentNotice()->title(), QStringLiteral("خطا"));
  EXPECT_EQ(host->currentNotice()->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  chooseType(f, QStringLiteral("گاز"));
  // The field is emptied first, so that the period is typed on its own and not behind the earlier
  // digits.
  typeOver(f->amountField(), QString());
  typeOver(f->amountField(), QStringLiteral("."));
  EXPECT_TRUE(f->amountField()->text().isEmpty()) << "a lone period is no amount";
  click(f->sendButton());  // no amount
  ASSERT_TRUE(shown) << "a refused form stays open";
  EXPECT_EQ(host->currentNotice()->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_FALSE(f->form().isSending());
  EXPECT_TRUE(f->sendButton()->isEnabled());
  typeOver(f->amountField(), QStringLiteral("250000"));
  addPart(f->editor(), QStringLiteral("صندوق"));
  click(f->sendButton());  // a part without account
  EXPECT_EQ(host->currentNotice()->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  // The three refusals so far, no type, no amount and a part without account, are made by the form
  // itself; none may reach the service.
  EXPECT_TRUE(sentBodies(kStore).empty());
  pickIn(f->editor()->block(0)->accountPicker(), QString(), QStringLiteral("صندوق سالن"));

  // Refused with two errors: two red strips; the dialog keeps every field and part.
  service.script("POST", vendorPath(kStore),
                 fake::Reply::json(422, R"({"errors":[{"code":"a","message":"مبلغ نامعتبر است"},)"
                                        R"({"code":"b","message":"تاریخ نامعتبر است"}]})"));
  pressSend(f);
  ASSERT_EQ(sentBodies(kStore).size(), 1);
  QStringList red;
  // Strips from different outcomes stand side by side on the host, so the errors are picked out by
  // kind before their texts are compared.
  for (const auto& strip : host->snackBars())
    if (strip.isError()) red << strip.text;
  EXPECT_TRUE(red.contains(QStringLiteral("مبلغ نامعتبر است")));
  EXPECT_TRUE(red.contains(QStringLiteral("تاریخ نامعتبر است")));
  ASSERT_EQ(form(), f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->descriptionField()->text(), QStringLiteral("قبض گاز"));
  EXPECT_EQ(f->amountField()->text(), QStringLiteral("250,000"));
  EXPECT_EQ(f->typeBox()->currentText(), QStringLiteral("گاز"));
  ASSERT_EQ(f->editor()->blockCount(), 1);
  EXPECT_EQ(f->editor()->block(0)->accountPicker()->text(), QStringLiteral("صندوق سالن"));

  // The connection closed before a reply: the expense may be stored, so the
  // transport does not post it again by itself.
  fake::Reply cut;
  cut.closeUnanswered = true;
  service.script("POST", vendorPath(kStore), cut);
  pressSend(f);
  // One post was refused with 422 and one was cut off. A third at this point would be a repeat
  // nobody asked for.
  EXPECT_EQ(sentBodies(kStore).size(), 2);
  ASSERT_TRUE(shown && shown->isVisible());
  // The lists read again do not show it: a notice stands on the form,
  // whole, and the button is offered as a deliberate second send.
  EXPECT_FALSE(snackTexts().contains(mezalo::FormEditor::unknownOutcomeMessage()));
  QLabel* notice = f->outcomeNoticeLabel();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), f->form().lastSent()->notFoundText());
  EXPECT_TRUE(testing_support::isWhole(f->window()));
  EXPECT_EQ(f->sendButton()->label(), mezalo::FormEditor::sendAgainLabel());
  // The extra sizes and pictures belong to the screenshot run; an ordinary run checks the notice
  // at the opening size only.
  if (testing_support::isScreenshotRun())
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
      window->resize(size);
      settle();
      EXPECT_TRUE(testing_support::isWhole(f->window()));
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                  QStringLiteral("expense_lost_reply_%1").arg(size.width())));
    }

  // Two presses while the service is slow: one request, then only "/expenses".
  nav->push(QStringLiteral("/expenses"));
  settle();
  fake::Reply slow = fake::Reply::json(200, R"({"message":"با موفقیت ذخیره شد"})");
  // The delay keeps the first request under way while the second press arrives; with an immediate
  // answer the two presses might not overlap.
  slow.delayMs = 300;
  service.script("POST", vendorPath(kStore), slow);
  click(f->sendButton());
  EXPECT_TRUE(f->form().isSending());
  click(f->sendButton());
  ASSERT_TRUE(waitForEvents([&] { return !shown || !shown->isVisible(); }));
  // Refused, cut off and slow make three posts; the second press must not add a fourth.
  EXPECT_EQ(sentBodies(kStore).size(), 3);
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/expenses"));
  bool green = false;
  for (const auto& strip : host->snackBars())
    green = green || (!strip.isError() && strip.text == QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_TRUE(green);
}

// A new expense's reply is lost: the form never posts it again and says so
// in a notice that stands whole on the form (no fading strip). Where the
// service had not stored it the lists read again do not show it: the notice
// says so and the button offers a deliberate second send. Where it had, the
// live channel's answer shows it: the form says it was saved and closes.
TEST_F(ExpensesPages, ALostReplyStandsOnTheFormUntilTheListsReadAgainDecide) {
  for (const bool stored : {false, true}) {
    for (const QSize size : {QSize(1366, 768), QSize(500, 800)}) {
      SCOPED_TRACE(size.width());
      SCOPED_TRACE(stored);
      auto* page = open(size.width(), size.height());
      ASSERT_NE(page, nullptr);
      liveUpdate();
      click(page->addButton());
      auto* f = form();
      ASSERT_NE(f, nullptr);
      fillGas(f);
      // Each round has its own text, such as "قبض گاز 500 1" for the narrow window with the
      // expense stored, so a row left by an earlier round cannot pass for this one.
      const QString description = QStringLiteral("قبض گاز %1 %2").arg(size.width()).arg(stored);
      typeOver(f->descriptionField(), description);
      // Posts add up over the four rounds, so each round counts from here.
      const auto posts = sentBodies(kStore).size();
      // Used only when the expense is stored. The two sizes need different ids, or the second
      // stored row would collide with the first.
      const std::int64_t id = size.width() == 500 ? 901 : 900;
      service.setOverride(
          [this, stored, id, description](const fake::RecordedRequest& request) -> std::optional<fake::Reply> {
            // Only the store request is taken over. Returning nothing leaves other requests to the
            // usual routes, which the form needs in order to read the lists again.
            if (!request.path.endsWith(QStringLiteral("store_expense"))) return std::nullopt;
            // The service stores it, then its reply is cut.
            if (stored)
              data.putRow("vendor_expenses", Json{{"id", id},
                                                  {"type", 0},
                                                  {"life_time", 0},
                                                  {"expense_type", 3},
                                                  {"description", description.toStdString()},
                                                  {"amount", 250000},
                                                  {"date", "2024-09-21T00:00:00.000"},
                                                  {"cycle_ids", "[]"},
                                                  {"seller_id", 15},
                                                  {"deleted", 0}});
            fake::Reply dropped;
            // The reply is dropped in both cases, so the form cannot tell them apart from the
            // connection; only the lists read afterwards show whether the row exists.
            dropped.dropAfterCommit = true;
            return dropped;
          });
      const QPointer<AddExpense> shown(f);
      click(f->sendButton());
      // The end of sending is not enough: the outcome must also have moved off Known, unless the
      // form has already been deleted. The null test comes first because the rest reads through
      // the pointer.
      ASSERT_TRUE(testing_support::waitUntil([&] {
        return !shown || (!shown->form().isSending() && shown->form().outcome() != mezalo::FormEditor::Outcome::Known);
      }));
      settle();
      // Taken away before the next round, and before the checks, so that later requests are
      // answered normally again.
      service.setOverride({});
      EXPECT_EQ(sentBodies(kStore).size(), posts + 1) << "never posted again";
      EXPECT_FALSE(snackTexts().contains(mezalo::FormEditor::unknownOutcomeMessage()));
      if (stored) {
        EXPECT_FALSE(shown && shown->isVisible()) << "closed as saved";
        EXPECT_TRUE(snackTexts().contains(QStringLiteral(
            "پاسخ سرور نرسید، ولی فهرست هزینه‌ها نشان می‌دهد ذخیره شده است.")));
        EXPECT_TRUE(shownDescriptions().contains(description));
      } else {
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->outcomeNoticeLabel()->isVisible());
        EXPECT_EQ(shown->outcomeNoticeLabel()->text(), shown->form().lastSent()->notFoundText());
        EXPECT_EQ(shown->sendButton()->label(), mezalo::FormEditor::sendAgainLabel());
        EXPECT_TRUE(testing_support::isWhole(shown->window()));
        if (testing_support::isScreenshotRun()) {
          EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                      QStringLiteral("expense_not_found_%1").arg(size.width())));
        }
      }
      // Where the expense was not stored the form is still open; it must be gone before the next
      // round opens its own, or form() could find the old one.
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
      flushDeletes();
    }
  }
}

TEST_F(ExpensesPages, AnEditWhoseEntriesAreNotLoadedIsRefused) {
  // Entry 12 exists and 99 does not, so the form can build only one of the two parts. Sending that
  // would store the expense without its second entry, so the form must refuse.
  expense(47, 3, 9000, "2024-09-02T10:00:00.000", "ناقص", "[12,99]", 0);
  // The controllers have already read the seeded rows; expense 47 is not listed until they read
  // again.
  reload();
  open();
  pressRowButton("ناقص", "listEdit");
  auto* f = form();
  ASSERT_NE(f, nullptr);
  settle();
  EXPECT_EQ(f->editor()->blockCount(), 1);
  click(f->sendButton());
  EXPECT_TRUE(snackTexts().contains(mezalo::PaymentParts::unbuiltNotice()));
  EXPECT_TRUE(sentBodies(kStore).empty());
}

TEST_F(ExpensesPages, AUserWithoutTheReportsRightIsRefused) {
  // The accounting right is left at 1, so a refusal can only come from the missing reports right.
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET reports = 0, acounting = 1 WHERE id = 1"));
  ASSERT_TRUE(people().getRoles().has_value());
  // Starts from another page, so that a null current() below shows that the expenses page was not
  // opened.
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/main")));
  settle();
  host->pushRoute(QStringLiteral("/expenses"));
  settle();
  EXPECT_EQ(current(), nullptr);
}

TEST_F(ExpensesPages, WholeAtThreeSizes) {
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* page = open(s.width, s.height);
    ASSERT_NE(page, nullptr);
    // The round add button belongs to widths below 600, which among these sizes is 500 alone.
    EXPECT_EQ(page->showsRoundAdd(), s.width < 600);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    // Every picture without words says what it does under the pointer.
    EXPECT_TRUE(testing_support::everyIconButtonHasAHover(window.get()));
    pressRowButton("قبض گاز زمستان", "listEdit");
    auto* f = form();
    ASSERT_NE(f, nullptr);
    settle();
    // A cheque part on top of the expense's two gives three blocks, a fuller form than the one
    // that opened.
    addPart(f->editor(), QStringLiteral("چک"));
    EXPECT_TRUE(testing_support::isWhole(f->window()));
    EXPECT_TRUE(testing_support::everyIconButtonHasAHover(f->window()));
    // Closed before the next size, since a form left on the window would be found by the next
    // form() call.
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
  }
}

// Adds nothing to the fixture; the separate suite name lets a test filter run the screenshots
// apart from the checks.
class ExpensesScreenshots : public ExpensesPages {};

// Under Xvfb (app_expenses_screenshots): at 1366x768, 1024x768 and 500 px,
// the list with a month of expenses and the month bar, and the form with a
// bank part, a cheque part and the person list open; saved under
// build/screenshots/expenses.
TEST_F(ExpensesScreenshots, ListAndForm) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_expenses_screenshots)";
  // Extra rows for a fuller picture: one of the second type with the second person, and one with
  // no person at all.
  expense(48, 6, 185000000, "2024-09-12T10:00:00.000", "یخچال ویترینی", "[]", 16);
  expense(49, 3, 640000, "2024-09-15T10:00:00.000", "قبض گاز مرداد", "[]", 0);
  reload();
  auto* page = open(1300, 800);
  ASSERT_NE(page, nullptr);
  settle();
  const auto atThreeSizes = [&](const QString& name) {
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
      window->resize(w, h);
      settle();
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("expenses"),
                                                  name + QStringLiteral("_%1").arg(w)));
    }
  };
  atThreeSizes(QStringLiteral("list"));
  click(page->addButton());
  auto* f = form();
  ASSERT_NE(f, nullptr);
  fillGas(f);
  addPart(f->editor(), QStringLiteral("چک"));
  // The person chosen by fillGas() is typed over so that the list opens again. The letter occurs
  // in both seeded names.
  f->personPicker()->lineEdit()->setFocus();
  f->personPicker()->lineEdit()->selectAll();
  testing_support::typeKeys(f->personPicker()->lineEdit(), QStringLiteral("ی"));
  // Without this step on the manual clock the list would still be closed when the pictures are
  // taken.
  clock.advance(mezalo::SearchDropdown::kFocusMs);
  settle();
  atThreeSizes(QStringLiteral("form"));
}

}  // namespace
}  // namespace expenses_view_test
