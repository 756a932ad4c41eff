/*
 * Shows the expenses of one month as a table, and the form that adds or edits an expense. The page
 * keeps no month of its own: the month bar changes the shared ReportScope, whose signal asks for a
 * rebuild, as does a change in RestaurantMoney, and build then reads the rows again. Adding and
 * editing first prepare the shared controllers and then open AddExpense in a dialog. That card
 * passes what the user enters to an ExpenseForm and redraws itself from the form's signals.
 */
#include "view/screens/expenses/expense_pages.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/management_list.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "reports/report_scope.h"
#include "routes/page_ids.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/select_year_month_single.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/payment_parts_editor.h"

namespace mezalo {

namespace {

// The height of all four controls in the bar, and also the width of the two step buttons, which
// makes them square.
constexpr int kMonthBarHeight = 40;
constexpr int kMonthIconPx = 22;

// Made without a parent: adding the button to the bar's row in monthBar gives it one, and the bar
// owns it from then on.
QToolButton* monthStepButton(AppIcon icon, const QString& name, const QString& tip) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(AppIcons::icon(icon, kMonthIconPx, QColor(activeTheme().schemeSecondary)));
  button->setIconSize(QSize(kMonthIconPx, kMonthIconPx));
  button->setFixedSize(kMonthBarHeight, kMonthBarHeight);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(tip);
  return button;
}

QPushButton* monthChooserButton(const QString& name) {
  auto* button = new QPushButton;
  button->setObjectName(name);
  button->setFixedHeight(kMonthBarHeight);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// ---- The list ---------------------------------------------------------------------

Expenses::Expenses(const Services& services, QWidget* parent)
    : ManagementListPage(services, {QStringLiteral("expenses"), PageId::Expenses, 0, RoundAdd::OnMobileLike}, parent),
      money_(pageServices().restaurant().money()),
      report_(pageServices().reportScope()),
      people_(pageServices().users()) {
  // Added, changed or deleted expenses reach the list through money_, another year or month
  // through report_.
  connect(&money_, &RestaurantMoney::changed, this, &Expenses::requestRebuild);
  connect(&report_, &ReportScope::changed, this, &Expenses::requestRebuild);
  // The bar goes in before the first rebuild, so that build finds the year and month buttons and
  // can label them.
  setAboveTable(monthBar());
  rebuild();
}

QWidget* Expenses::monthBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("expensesMonthBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Right to left: the previous month stands first, at the right.
  previous_ = monthStepButton(AppIcon::LastPage, QStringLiteral("expensesPreviousMonth"), QStringLiteral("ماه قبل"));
  year_ = monthChooserButton(QStringLiteral("expensesYear"));
  month_ = monthChooserButton(QStringLiteral("expensesMonth"));
  next_ = monthStepButton(AppIcon::FirstPage, QStringLiteral("expensesNextMonth"), QStringLiteral("ماه بعد"));
  connect(previous_, &QToolButton::clicked, this, [this] { step(-1); });
  connect(next_, &QToolButton::clicked, this, [this] { step(1); });
  connect(year_, &QPushButton::clicked, this, [this] { choose(true); });
  connect(month_, &QPushButton::clicked, this, [this] { choose(false); });
  row->addWidget(previous_);
  row->addWidget(year_);
  row->addWidget(month_);
  row->addWidget(next_);
  row->addStretch(1);
  return bar;
}

void Expenses::refreshMonthBar() {
  // year_ is null until monthBar has made the buttons. month_ is set right after it, so this one
  // check covers both.
  if (!year_) return;
  // Narrower than a desktop: the year and the month alone, without their titles.
  const bool wide = PlatformHelper::isDesktopLike(window()->width());
  const QString year = QString::number(report_.selectedYear());
  year_->setText(wide ? year + yearLabel() : year);
  const int month = report_.selectedMonth();
  const QStringList& names = SelectYearMonthSingle::monthNames();
  // Months count from 1 and the list from 0, so month 3 takes names.at(2). A month outside 1 to 12
  // gives an empty name instead of reading past the list.
  const QString name = month >= 1 && month <= 12 ? names.at(month - 1) : QString();
  month_->setText(wide ? monthLabel() + name : name);
}

// The labels depend on the window's width, so they are written again on each resize; the rows need
// no new read for that.
void Expenses::resizeEvent(QResizeEvent* event) {
  ManagementListPage::resizeEvent(event);
  refreshMonthBar();
}

void Expenses::build() {
  setHeader(QStringLiteral("لیست تمام هزینه ها"), QStringLiteral("افزودن هزینه جدید"));
  refreshMonthBar();
  auto rows = expenseMonthRows(money_, report_.selectedYear(), report_.selectedMonth());
  // A failed read is only logged. The table is then shown with no rows, and the header and month
  // bar remain usable.
  if (!rows) qCWarning(lcUi).noquote() << "the month's expenses cannot be read:" << rows.error().message;
  showRows<ExpenseRow>(tableRowsOf(rows ? std::move(*rows) : std::vector<ExpenseRow>{}), tableColumns());
}

std::vector<DurvanTableColumn<ExpenseRow>> Expenses::tableColumns() {
  using V = ColumnValue<ExpenseRow>;
  // The table keeps the cell functions and the buttons call them later, so they reach the page
  // through a guarded pointer: a press after the page is gone does nothing.
  QPointer<Expenses> self(this);
  std::vector<DurvanTableColumn<ExpenseRow>> c;
  // The kind (what was spent on) and the price are the row's key figures;
  // the date stays. Where the list is narrow it gives up the note, then the
  // edit and delete: they stand under the row's columns.
  auto text = [&c](const char* title, QString ExpenseRow::*member, ColumnWeight weight, ColumnFit fit) {
    // The column's value and its cell read the same member through the captured member pointer, so
    // the two cannot drift apart. The column list is captured by reference, which holds because
    // the helper is used only inside this method.
    c.push_back({QString::fromUtf8(title), V::text([member](const ExpenseRow& r) { return r.*member; }),
                 [member](const ExpenseRow& r) { return textCell(r.*member, 2); }, weight, fit});
  };
  text("نوع", &ExpenseRow::type, ColumnWeight::key, ColumnFit::whoOrWhatColumn());
  text("توضیحات", &ExpenseRow::description, ColumnWeight::normal,
       ColumnFit::giveUp(1, "a note on what the kind already names"));
  text("تاریخ", &ExpenseRow::date, ColumnWeight::normal, {});
  // Here value and cell differ: the column works with the number in amountValue, while the cell
  // shows the ready text in amount. Both have to stand for the same sum.
  c.push_back({QStringLiteral("قیمت"), V::money([](const ExpenseRow& r) { return r.amountValue; }),
               [](const ExpenseRow& r) { return textCell(r.amount, 1); }, ColumnWeight::key});
  c.push_back({actionsTitle(),
               {},
               [self](const ExpenseRow& row) {
                 // Copied, because the row is only a reference for the length of this call and the
                 // edit button is pressed later.
                 const VendorExpenseModel expense = row.expense;
                 return actionsCell(
                     [self, expense] {
                       if (self) self->edit(expense);
                     },
                     [self, id = expense.id.value_or(0)] {
                       if (self) self->remove(id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(2, "its buttons work as well under the row")});
  return c;
}

// Resets the remembered place, the table's page and the scroll position, since a position in one
// month's rows means nothing in another's. step and choose call it before the month can change, so
// that the rebuild that follows starts at the first page. The table may not exist yet, hence the
// check.
void Expenses::backToTheTop() {
  resetExpensePlace(place());
  if (DurvanTable* t = table()) t->goToPage(0);
  scrollController()->jumpTo(0);
}

// delta is -1 for the previous month and 1 for the next. The rows are not touched here; they
// follow from the scope's change signal.
void Expenses::step(int delta) {
  backToTheTop();
  stepExpenseMonth(report_, place(), delta);
}

// The list returns to its top as soon as the chooser opens, so also when the user leaves it
// without choosing.
void Expenses::choose(bool year) {
  backToTheTop();
  const auto mode = year ? SelectYearMonthSingle::Mode::Year : SelectYearMonthSingle::Mode::Month;
  // The chooser sets the shared year or month itself; the page follows its change.
  SelectYearMonthSingle::open(this, mode, report_.selectedYear(), report_.selectedMonth(), {});
}

// The preparation comes first because the form is built over the same money, people and report
// objects. Id 0 stands for a new expense.
void Expenses::add() {
  prepareNewExpense(money_, people_, report_);
  openAddExpense(this, pageServices(), 0);
}

void Expenses::edit(const VendorExpenseModel& expense) {
  // The form opens only if the expense could be prepared. Otherwise the log gets the exact cause
  // and the user a general message, and no dialog appears.
  if (auto selected = prepareExpenseEdit(money_, people_, report_, expense); !selected) {
    qCWarning(lcUi).noquote() << "an expense cannot be edited:" << selected.error().message;
    showCustomSnackBar(ErrorSnackBar::genericError(), true);
    return;
  }
  openAddExpense(this, pageServices(), expense.id.value_or(0));
}

void Expenses::remove(std::int64_t expenseId) {
  // The row goes when the live channel brings the deletion.
  confirmDeletion(
      FormId::DeleteExpense,
      [&money = money_, expenseId](FormEditor::ReplyHandler done) {
        // The request holds the money controller and the id, not the page, so sending it does not
        // depend on the page still being there.
        money.deleteExpense(expenseDeletionBody(expenseId), std::move(done));
      },
      SentRecord::deleted(money_.database(),
                          {"vendor_expenses", {{"id", expenseId}}, QStringLiteral("فهرست هزینه‌ها")}),
      [](const ApiResponse& reply) { showFormReply(reply); });
}

// ---- The form -------------------------------------------------------------------------

AddExpense::AddExpense(const Services& services, std::int64_t expenseId, QWidget* parent)
    : FormCard(QStringLiteral("addExpense"), parent),
      form_(services.restaurant().money(), services.users(), services.reportScope(), expenseId) {
  setTitle(ExpenseForm::title());

  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("addExpenseType"));
  type_->setPlaceholderText(QStringLiteral("نوع هزینه"));
  type_->setMinimumHeight(45);
  // activated is sent for the user's picks only, so refresh can clear the box and set its index
  // without that coming back as a choice.
  connect(type_, &QComboBox::activated, this, [this](int index) { form_.pickType(type_->itemText(index)); });
  fieldColumn()->addWidget(type_);

  description_ = addTextRow(QStringLiteral(" توضیح هزینه"), QStringLiteral("توضیح هزینه را وارد کنید"),
                            QStringLiteral("addExpenseDescription"));
  // Each change of the text goes straight into form_, as with the amount below, so onSend has
  // nothing to gather from the widgets.
  connect(description_, &CustomTextField::changed, this, [this](const QString& text) { form_.setDescription(text); });
  amount_ = addAmountRow(ExpenseForm::amountTitle(), QStringLiteral("مبلغ هزینه را وارد کنید"),
                         QStringLiteral("addExpenseAmount"));
  connect(amount_, &CustomTextField::changed, this, [this](const QString& text) { form_.setAmountText(text); });

  auto* dateLabel = new QLabel(QStringLiteral("تاریخ خرید"), this);
  dateLabel->setObjectName(QStringLiteral("addExpenseDateLabel"));
  fieldColumn()->addWidget(dateLabel);
  date_ = addDateRow(QStringLiteral("addExpenseDate"));
  connect(date_, &QPushButton::clicked, this, [this] { form_.pickDate(); });

  // The people are passed as a function, so the list can be asked for when it is needed and is not
  // fixed at the moment the row is built.
  person_ = addPersonPickerRow(
      services.users(), form_.personText(), [this] { return form_.peopleItems(); },
      [this](const QString& text) { form_.typePerson(text); }, QStringLiteral("addExpensePerson"));

  editor_ = new PaymentPartsEditor(form_.parts(), &services.restaurant().money(), this);
  fieldColumn()->addWidget(editor_);

  addButtons(form_.sendLabel(), false);

  // The two signals stay apart on purpose of the typed text: changed renews only the type list and
  // the date, while fieldsFilled also overwrites the description, the amount and the person.
  connect(&form_, &ExpenseForm::changed, this, &AddExpense::refresh);
  connect(&form_, &ExpenseForm::fieldsFilled, this, &AddExpense::fillFields);
  follow(form_);
  auto& restaurant = services.restaurant();
  connect(&restaurant.money(), &RestaurantMoney::changed, this, &AddExpense::refresh);
  connect(&services.reportScope(), &ReportScope::changed, this, &AddExpense::refresh);
  // The signals above report later changes only, so the first state is drawn by hand.
  refresh();
  // An edit is filled after the first frame; what it is filled with is what
  // closing it keeps nothing of (Escape asks nothing until something changes).
  if (form_.isEdit())
    QTimer::singleShot(0, this, [this] {
      // markSaved has to follow prefill. The other way round, the filled-in values would
      // themselves count as unsaved changes. The timer is bound to the card, so neither runs if
      // the card is deleted first.
      form_.prefill();
      markSaved();
    });
}

// Runs on any change of the form, the money or the report, so the items are replaced only when the
// names really differ; otherwise each unrelated change would empty the box.
void AddExpense::refresh() {
  const QStringList names = form_.typeNames();
  QStringList shown;
  for (int i = 0; i < type_->count(); ++i) shown << type_->itemText(i);
  if (shown != names) {
    type_->clear();
    type_->addItems(names);
  }
  // Set on each refresh, since clear drops the selection and the form's type may have changed
  // without the list. A type name not in the list gives -1, which leaves the box without a choice.
  type_->setCurrentIndex(names.indexOf(form_.typeName()));
  date_->setText(form_.dateText());
}

// Copies the form's values into the widgets, the opposite way from the connections made in the
// constructor.
void AddExpense::fillFields() {
  description_->setText(form_.description());
  amount_->setText(form_.amountText());
  person_->setText(form_.personText());
  editor_->rebuild();
}

void AddExpense::onSend() { form_.send(); }

void AddExpense::onCancel() { Q_EMIT closeRequested(); }

QDialog* openAddExpense(QWidget* parent, const Services& services, std::int64_t expenseId) {
  auto* view = new AddExpense(services, expenseId);
  // An id above 0 is an edit: id 7 takes kEditHeight, id 0 takes kNewHeight.
  const QSize size(AddExpense::kWidth, expenseId > 0 ? AddExpense::kEditHeight : AddExpense::kNewHeight);
  return openFormDialog(parent, view, size, QStringLiteral("addExpenseDialog"));
}

void registerExpensePages(const Services& services) {
  // The builder keeps its own copy of services, as it runs when a page is opened, after this
  // function has returned.
  PageFactory::registerPage(PageId::Expenses,
                            [services](const ParsedRoute&, QWidget* parent) { return new Expenses(services, parent); });
}

}  // namespace mezalo
