/*
 * Provides the cheque list with its two kind tabs, and the dialog that asks for date and bank
 * account when a cheque is passed. The list reads its pages from RestaurantMoney by type_, and
 * asks for a rebuild when that controller reports a change. Buttons in the cells call back into
 * the page, which posts a status, opens the pass dialog, opens the transaction form or starts a
 * deletion. The dialog keeps its values in form_ and copies them to its widgets in refresh().
 * Registration at the end connects the list to its route, whose type selects the tab.
 */
#include "view/screens/cheques/cheque_pages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "api/api_response.h"
#include "controllers/compose/search_choice.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "routes/route_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/frame/page_factory.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/add_user_transaction.h"

namespace mezalo {

namespace {

constexpr int kChequeTabHeight = 50;
constexpr int kChequePictureSide = 25;
const QSize kChequePassArea(500, 420);

// The kind tabs " دریافتی" and "پرداختی"; a tap replaces the stack with the
// tab's list.
QWidget* chequeKindTabs(int current) {
  auto* tabs = new QWidget;
  tabs->setObjectName(QStringLiteral("chequesTab"));
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const std::array<QString, 2> labels{QStringLiteral(" دریافتی"), QStringLiteral("پرداختی")};
  // kind is the tab's position and also the type put into the route, so the order of the labels
  // must match the types the list is opened with.
  for (int kind = 0; kind < 2; ++kind) {
    auto* tab = new QPushButton(labels[static_cast<std::size_t>(kind)], tabs);
    tab->setObjectName(QStringLiteral("chequesTab%1").arg(kind));
    tab->setFixedHeight(kChequeTabHeight);
    tab->setCheckable(true);
    tab->setChecked(kind == current);
    tab->setCursor(Qt::PointingHandCursor);
    setRole(tab, "clearKindTab");
    setCurrent(tab, kind == current);
    // The handler copies kind, since the loop variable is gone by the time of a press. Pressing
    // the current tab replaces the stack as well.
    QObject::connect(tab, &QPushButton::clicked, tab,
                     [kind] { uiHost().replaceAllRoutes(RouteHelper::getchequesRoute(kind)); });
    row->addWidget(tab, 1);
  }
  return tabs;
}

// One status control: a picture 25 × 25, or a thin-bordered rounded box
// holding the status it sets.
QAbstractButton* chequeControlButton(const ChequeControlLook& look, const QString& name) {
  // Makes the button without a parent; the caller must add it to a layout, which gives it to the
  // cell.
  const ThemeData t = activeTheme();
  QAbstractButton* button = nullptr;
  if (look.picture != ChequeControlLook::Picture::None) {
    auto* picture = new QToolButton;
    // Only two pictures are told apart here: whatever is neither None nor Accept is drawn as the
    // cross with the decline tooltip.
    const bool accept = look.picture == ChequeControlLook::Picture::Accept;
    picture->setIcon(QIcon(accept ? PaintedIcons::check(kChequePictureSide, QColor(QStringLiteral("#2E9E5B")))
                                  : PaintedIcons::cross(kChequePictureSide, QColor(t.schemeError))));
    picture->setIconSize(QSize(kChequePictureSide, kChequePictureSide));
    picture->setAutoRaise(true);
    picture->setToolTip(accept ? QStringLiteral("تایید") : QStringLiteral("رد"));
    // The property records which picture is shown, as the icon itself cannot be asked.
    picture->setProperty("picture", accept ? QStringLiteral("accept") : QStringLiteral("decline"));
    button = picture;
  } else {
    auto* box = new QPushButton(look.boxText);
    box->setCursor(Qt::PointingHandCursor);
    setRole(box, "outlinedBox");
    button = box;
  }
  button->setObjectName(name);
  return button;
}

}  // namespace

// ---- Cheques list -------------------------------------------------------------

Cheques::Cheques(const Services& services, int type, QWidget* parent)
    : ManagementListPage(
          services,
          [type] {
            // The base class is built before type_ is set, so the configuration is made from the
            // constructor's parameter.
            Config c{QStringLiteral("cheques"), PageId::Cheques, type, RoundAdd::BelowListWidth};
            return c;
          }(),
          parent),
      type_(type),
      money_(services.restaurant().money()),
      users_(services.users()),
      openTransaction_([services](QWidget* p, int formType, std::int64_t entryId) {
        // Services is copied into the closure, which is kept in a member and runs long after the
        // constructor's reference has ended.
        openAddUserTransaction(p, services, formType, entryId);
      }) {
  connect(&money_, &RestaurantMoney::changed, this, &Cheques::requestRebuild);
  setAboveTable(chequeKindTabs(type_));
  // Comes last because building the list uses type_, money_ and the openers set up above.
  rebuild();
}

// Sets the heading and hands over a reader together with the columns. The reader captures the
// controller by reference and the type by value, not the page, so reading a page of rows does not
// touch this widget.
void Cheques::build() {
  setHeader(QStringLiteral("لیست چک ها"), QStringLiteral("ثبت چک "));
  showPages<ChequeRow>(
      pageReader<ChequeRow>(PagedList::Cheques, [&money = money_, type = type_](
                                                    const ListPageQuery& q) { return chequePage(money, type, q); }),
      tableColumns());
}

// A new payment to a person, on either tab.
void Cheques::add() {
  if (openTransaction_) openTransaction_(this, 0, 0);
}

std::vector<DurvanTableColumn<ChequeRow>> Cheques::tableColumns() {
  using V = ColumnValue<ChequeRow>;
  // The callbacks below are kept by the table and its cells. A QPointer becomes null when the page
  // is destroyed, so they test it where a plain this would dangle.
  QPointer<Cheques> self(this);
  std::vector<DurvanTableColumn<ChequeRow>> c;
  // The date and the amount are the row's key figures, the payee what the
  // row is about. Where the list is narrow it gives up the cheque's own
  // number, its Sayad number, its bank, then the edit and delete: they stand
  // under the row's columns.
  auto column = [&c](const char* title, QString ChequeRow::*shown, QString ChequeRow::*value, int lines,
                     ColumnWeight weight, ColumnFit fit = {}) {
    // Shown text and column value are separate members of the row, so a column can display one
    // form and be compared by another; the same member given twice means they are equal.
    c.push_back({QString::fromUtf8(title), V::text([value](const ChequeRow& r) { return r.*value; }),
                 [shown, lines](const ChequeRow& r) { return textCell(r.*shown, lines); }, weight, fit});
  };
  // The date is such a case: the cell shows date, while the column's value is dateValue.
  column("تاریخ", &ChequeRow::date, &ChequeRow::dateValue, 2, ColumnWeight::key);
  column("شماره", &ChequeRow::number, &ChequeRow::number, 2, ColumnWeight::normal,
         ColumnFit::giveUp(1, "the cheque's own number, looked up rather than read along the list"));
  // A number is never elided: the Sayad number's digits go on to a second
  // line, read left to right, when the column is narrower than all of them.
  c.push_back({QStringLiteral("شماره صیاد"), V::text([](const ChequeRow& r) { return r.serialNumber; }),
               [](const ChequeRow& r) {
                 QWidget* cell = textCell(r.serialNumber, 2);
                 cell->setLayoutDirection(Qt::LeftToRight);
                 return cell;
               },
               ColumnWeight::normal, ColumnFit::giveUp(2, "the bank's long number, looked up rather than read")});
  // The value is the amount itself and the cell the prepared text, kept to a single line.
  c.push_back({QStringLiteral("مبلغ"), V::money([](const ChequeRow& r) { return r.amountValue; }),
               [](const ChequeRow& r) { return textCell(r.amount, 1); }, ColumnWeight::key});
  column("در وجه", &ChequeRow::payee, &ChequeRow::payee, 2, ColumnWeight::normal, ColumnFit::whoOrWhatColumn());
  column("بانک", &ChequeRow::bank, &ChequeRow::bank, 2, ColumnWeight::normal,
         ColumnFit::giveUp(3, "the drawer's bank, which the payee and the amount already tell apart"));
  // Neither weight nor fit is given, so this column keeps the defaults and has no place in the
  // giving-up order. The cell is null once the page is gone.
  c.push_back({QStringLiteral("وضعیت"), V::text([](const ChequeRow& r) { return r.statusText; }),
               [self](const ChequeRow& r) -> QWidget* { return self ? self->statusCell(r) : nullptr; }});
  c.push_back({actionsTitle(),
               {},
               [self](const ChequeRow& row) {
                 // The row is a reference lent for building the cell, while the buttons are
                 // pressed later; they therefore work on a copy of the cheque.
                 const ChequesModel cheque = row.cheque;
                 // Editing needs the whole cheque, deleting just its id, with 0 standing in when
                 // the cheque has none.
                 return actionsCell(
                     [self, cheque] {
                       if (self) self->editTransaction(cheque);
                     },
                     [self, id = cheque.id.value_or(0)] {
                       if (self) self->deleteCheque(id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(4, "its buttons work as well under the row")});
  return c;
}

// Stacks the upper and lower control between two stretches, which keeps them centred in a tall
// row. Their looks are settled by the cheque's status at this moment, so a later status shows once
// the cell is built again.
QWidget* Cheques::statusCell(const ChequeRow& row) {
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  column->addStretch(1);
  QPointer<Cheques> self(this);
  const ChequesModel cheque = row.cheque;
  for (const ChequeControl control : {ChequeControl::Upper, ChequeControl::Lower}) {
    const QString name =
        control == ChequeControl::Upper ? QStringLiteral("chequeUpper") : QStringLiteral("chequeLower");
    QAbstractButton* button = chequeControlButton(chequeControlLook(control, cheque.status), name);
    // The button is the connection's context, so the connection ends with the cell; self covers
    // the page going first. The cheque is copied because the row does not outlast this call.
    connect(button, &QAbstractButton::clicked, button, [self, control, cheque] {
      if (self) self->pressStatus(control, cheque);
    });
    column->addWidget(button, 0, Qt::AlignCenter);
  }
  column->addStretch(1);
  return cell;
}

// What a press does depends on three things together: the tab's type, which control it was and the
// cheque's present status. Two results post a status straight away, one opens the pass dialog to
// collect more first, and None leaves without a request.
void Cheques::pressStatus(ChequeControl control, const ChequesModel& cheque) {
  // A cheque without an id is handled as 0 in the calls below.
  const std::int64_t id = cheque.id.value_or(0);
  switch (chequeStatusAction(type_, control, cheque.status)) {
    case ChequeStatusAction::None:
      return;
    case ChequeStatusAction::PostPassed:
      postChequeStatus(money_, id, static_cast<std::int64_t>(ChequeStatus::Passed));
      return;
    case ChequeStatusAction::PostNotPassed:
      postChequeStatus(money_, id, static_cast<std::int64_t>(ChequeStatus::NotPassed));
      return;
    case ChequeStatusAction::OpenPass:
      openChequePass(this, money_, id);
      return;
  }
}

// Selecting the cheque yields the form type and entry to open, or nothing; without a target no
// form opens. The rebuild is requested in both cases.
void Cheques::editTransaction(const ChequesModel& cheque) {
  const auto target = selectChequeForEdit(money_, users_, cheque);
  if (target && openTransaction_) openTransaction_(this, target->formType, target->entryId);
  requestRebuild();
}

// Hands confirmDeletion four parts: the form's id, the request, a record of what is deleted, and
// the display of the reply. The request captures the controller and the id but not the page, so it
// does not rely on this widget still being there when it runs.
void Cheques::deleteCheque(std::int64_t id) {
  confirmDeletion(
      FormId::DeleteCheque,
      [&money = money_, id](FormEditor::ReplyHandler done) {
        // The handler is moved on to the controller, so the reply goes back to the code that
        // started the request and not to this page.
        money.deleteCheque(chequeDeletionBody(id), std::move(done));
      },
      SentRecord::deleted(money_.database(), {"cheques", {{"id", id}}, QStringLiteral("فهرست چک‌ها")}),
      [](const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByList); });
}

// ---- Pass dialog ------------------------------------------------------------------

ChequePassDialog::ChequePassDialog(RestaurantMoney& money, std::int64_t chequeId, QWidget* parent)
    : FormCard(QStringLiteral("chequePass"), parent), money_(money), form_(money, chequeId) {
  setTitle(ChequePassForm::title());
  date_ = addDateRow(QStringLiteral("chequePassDate"));
  // The button does not set its own text: form_ takes the date, and refresh() shows it after the
  // form's change signal.
  connect(date_, &QPushButton::clicked, this, [this] { form_.pickDate(); });

  SearchDropdown::Options o;
  o.label = QStringLiteral("نام بانک");
  o.hint = QStringLiteral("نام بانک را وارد کنید ");
  o.kind = SearchKind::bank;
  picker_ = addPickerRow(o, QStringLiteral("chequePassBank"));
  // Typing and picking are separate paths: typed text goes to the form as text, a picked item as
  // its id.
  connect(picker_, &SearchDropdown::changed, this, [this](const QString& text) { form_.typeAccount(text); });
  // An item without an id is passed as 0. The picker's text is then taken from the form, so the
  // field shows the form's wording for the account and not the item's.
  connect(picker_, &SearchDropdown::picked, this, [this](const Json& item) {
    form_.pickAccount(item.value("id", std::int64_t{0}));
    picker_->setText(form_.pickerText());
  });
  addButtons(ChequePassForm::sendLabel(), false);

  connect(&form_, &ChequePassForm::changed, this, &ChequePassDialog::refresh);
  follow(form_);
  // The accounts on offer come from money_, so the dialog follows it besides its own form; a
  // change there refills the picker while the dialog is open.
  connect(&money_, &RestaurantMoney::changed, this, &ChequePassDialog::refresh);
  // Fills the date and the accounts for the first time, since the signals report later changes
  // only.
  refresh();
}

// Copies state one way, from the form and the controller to the widgets, and may run repeatedly.
// The picker is emptied only if the form's text is empty while the picker still shows some, so a
// refresh during typing does not replace text the form holds.
void ChequePassDialog::refresh() {
  date_->setText(form_.dateText());
  // Bank accounts only; the picker narrows them by what is typed.
  std::vector<Json> items;
  const auto bankAccounts = money_.getBankTypes(static_cast<std::int64_t>(AccountKind::BankAccount));
  // The picker works on Json items, the same form in which its picked signal returns one, so the
  // id is read back from what is built here.
  for (const auto& account : bankAccounts) items.push_back(account.toJson());
  picker_->setItems(std::move(items));
  // An accepted pass emptied the form's text.
  if (form_.pickerText().isEmpty() && !picker_->text().isEmpty()) picker_->setText(QString());
}

// Returns the dialog that openFormDialog makes around a new card, with an area of 500 by 420.
QDialog* openChequePass(QWidget* parent, RestaurantMoney& money, std::int64_t chequeId) {
  return openFormDialog(parent, new ChequePassDialog(money, chequeId), kChequePassArea,
                        QStringLiteral("chequePassDialog"));
}

// Must run before the route is opened, as it is what tells PageFactory how to make the page. The
// maker keeps its own copy of Services and creates a new list for each call.
void registerChequePages(const Services& services) {
  PageFactory::registerPage(PageId::Cheques, [services](const ParsedRoute& route, QWidget* parent) {
    // The route's type becomes the list's type_, which picks the cheques read and the tab marked:
    // 0 is the first tab, 1 the second.
    return new Cheques(services, static_cast<int>(route.whole(QStringLiteral("type"))), parent);
  });
}

}  // namespace mezalo
