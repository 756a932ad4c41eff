/*
 * Builds two dialogs and a page around the payments of a stock purchase. PayDetails lists the
 * payments and opens AddUserPayDetail to add or edit one; SellDetails is a read-only grid reached
 * by a route. Both grids work the same way: a controller object held by the view reports a change,
 * ppvOnce() merges the reports of one turn, and rebuild() reads all rows again. The views
 * therefore never patch single rows, and a deleted or edited payment shows only after its
 * controller has reported the change.
 */
#include "view/screens/money/purchase_payment_views.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/tables/data_grid.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/payment_parts_editor.h"

namespace mezalo {

namespace {

// The label has no parent yet; the layout it is added to gives it one.
QLabel* ppvTitle(const QString& text, const char* name) {
  auto* title = new QLabel(text);
  title->setObjectName(QString::fromLatin1(name));
  QFont f = title->font();
  f.setBold(true);
  f.setPointSize(20);
  title->setFont(f);
  title->setWordWrap(true);
  return title;
}

// Several changes in one turn (the ledger and the purchase of one live
// update) rebuild once.
template <class F>
void ppvOnce(QObject* owner, bool& pending, F rebuild) {
  // The first report sets the flag and queues a rebuild; later ones return here until it has run.
  // With two reports in one turn, the first queues, the second does nothing, and the grid is
  // filled once.
  if (pending) return;
  pending = true;
  // The flag is captured by reference and must live until the queued call runs, which is why
  // callers keep it on the heap, shared with their connected handler. Passing `owner` as the
  // context drops the call if the view is destroyed first.
  QMetaObject::invokeMethod(
      owner,
      [&pending, rebuild] {
        // Cleared before the rebuild, so that a change reported during it queues another round
        // instead of being lost.
        pending = false;
        rebuild();
      },
      Qt::QueuedConnection);
}

}  // namespace

// ---- PayDetails ----------------------------------------------------------------------

PayDetails::PayDetails(const Services& services, std::int64_t purchaseId, std::optional<std::string> cycleIds,
                       QWidget* parent)
    : QWidget(parent),
      services_(services),
      payments_(services.restaurant().money(), services.restaurant().stock(), purchaseId, std::move(cycleIds)) {
  setObjectName(QStringLiteral("payDetails"));
  setRole(this, "card");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  add_ = new QToolButton;
  add_->setObjectName(QStringLiteral("payDetailsAdd"));
  add_->setIcon(AppIcons::icon(AppIcon::Add, 22, QColor(0x19, 0x76, 0xd2)));
  add_->setToolTip(QStringLiteral("افزودن پرداخت"));
  add_->setIconSize(QSize(22, 22));
  add_->setToolTip(QStringLiteral(" افزودن پرداخت جدید"));
  add_->setCursor(Qt::PointingHandCursor);
  // Uses the member copy services_, because the constructor's reference argument may no longer be
  // valid when the click comes. A new payment has no entry yet, hence -1.
  connect(add_, &QToolButton::clicked, this,
          [this] { openAddUserPayDetail(this, services_, PurchasePayment::Mode::New, payments_.purchaseId(), -1); });
  head->addWidget(add_);
  head->addStretch();
  close_ = new QToolButton;
  close_->setObjectName(QStringLiteral("payDetailsClose"));
  // As a form card's close icon.
  close_->setIcon(AppIcons::icon(AppIcon::Close, 22, QColor(activeTheme().schemeSecondary)));
  close_->setIconSize(QSize(22, 22));
  setRole(close_, "bareTool");
  close_->setToolTip(QStringLiteral("بستن"));
  close_->setCursor(Qt::PointingHandCursor);
  connect(close_, &QToolButton::clicked, this, &PayDetails::closeRequested);
  head->addWidget(close_);
  column->addLayout(head);

  grid_ = new DataGrid;
  grid_->setEnterKeyAction(CustomEnterKeyAction({QStringLiteral("st2"), QStringLiteral("st3"), QStringLiteral("st4"),
                                                 QStringLiteral("st7"), QStringLiteral("st8")}));
  // The key of the clicked row is passed on as the ledger entry's id. Action names other than
  // these two do nothing, so a new row action needs its own line here.
  grid_->setActionHandler([this](const QString& action, std::int64_t key) {
    if (action == QStringLiteral("edit")) editPayment(key);
    if (action == QStringLiteral("delete")) deletePayment(key);
  });
  column->addWidget(grid_, 1);

  // One flag per view, owned by the handler below and so kept as long as the connection lasts.
  auto pending = std::make_shared<bool>(false);
  connect(&payments_, &PurchasePayments::changed, this,
          [this, pending] { ppvOnce(this, *pending, [this] { rebuild(); }); });
  // The first fill is made directly; waiting for a change report would leave the grid empty until
  // something changes.
  rebuild();
}

// Replaces all rows at once, so it can run at any time and any number of times.
void PayDetails::rebuild() { grid_->setRows(payments_.rows()); }

void PayDetails::editPayment(std::int64_t entryId) {
  openAddUserPayDetail(this, services_, PurchasePayment::Mode::Change, payments_.purchaseId(), entryId);
}

// Nothing is sent until the user confirms. The reply is not examined: done() runs whether the
// deletion was accepted or refused. The row itself leaves the grid only through the change report
// and rebuild().
void PayDetails::deletePayment(std::int64_t entryId) {
  PopUp::confirmAndRun(this, [this, entryId](PopUp::Done done) {
    payments_.deletePayment(entryId, [done](const ApiResponse&) { done(); });
  });
}

QDialog* openPayDetails(QWidget* parent, const Services& services, std::int64_t purchaseId,
                        std::optional<std::string> cycleIds) {
  // The view is made without a parent and handed to the dialog below; `parent` only places the
  // dialog.
  auto* view = new PayDetails(services, purchaseId, std::move(cycleIds));
  // A list: a tap beside it closes it, as its close icon and Escape do.
  QDialog* dialog =
      openFormDialog(parent, view, PayDetails::kSize, QStringLiteral("payDetailsDialog"), 15, TapBeside::Closes);
  // The view does not know its dialog, so its close icon emits a signal that is turned into
  // reject() here.
  QObject::connect(view, &PayDetails::closeRequested, dialog, &QDialog::reject);
  return dialog;
}

// ---- AddUserPayDetail --------------------------------------------------------------------

AddUserPayDetail::AddUserPayDetail(const Services& services, PurchasePayment::Mode mode, std::int64_t purchaseId,
                                   std::int64_t entryId, QWidget* parent)
    : FormCard(QStringLiteral("addUserPayDetail"), parent),
      form_(services.restaurant().money(), services.restaurant().stock(), services.users(), mode, purchaseId, entryId) {
  setTitle(form_.title());
  // The editor works directly on the form's own parts, so nothing has to be copied back before
  // form_.send() runs.
  editor_ = new PaymentPartsEditor(form_.parts(), &services.restaurant().money(), this);
  fieldColumn()->addWidget(editor_);
  addButtons(form_.sendLabel(), false);

  follow(form_);
  // The account pickers follow the accounts as they load.
  connect(&services.restaurant().money(), &RestaurantMoney::changed, editor_, &PaymentPartsEditor::refreshAccounts);
}

QDialog* openAddUserPayDetail(QWidget* parent, const Services& services, PurchasePayment::Mode mode,
                              std::int64_t purchaseId, std::int64_t entryId) {
  // No TapBeside is passed, so openFormDialog()'s default applies, while the payments list asks
  // for Closes explicitly.
  return openFormDialog(parent, new AddUserPayDetail(services, mode, purchaseId, entryId), AddUserPayDetail::kSize,
                        QStringLiteral("addUserPayDetailDialog"), 15);
}

// ---- SellDetails ------------------------------------------------------------------------------

SellDetails::SellDetails(const Services& services, QString cycleIdText, QWidget* parent)
    : QWidget(parent), details_(services.restaurant().money(), std::move(cycleIdText)) {
  setObjectName(QStringLiteral("sellDetails"));
  // Everything the page shows goes into this holder, which the scaffold then frames beside the
  // side bar. The page's own layout contains the scaffold alone.
  auto* holder = new QWidget;
  setRole(holder, "transparent");
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(10);
  auto* head = new QHBoxLayout;
  back_ = new QToolButton;
  back_->setObjectName(QStringLiteral("sellDetailsBack"));
  back_->setIcon(AppIcons::icon(AppIcon::PreviousPage, 24, palette().color(QPalette::WindowText)));
  back_->setToolTip(QStringLiteral("بازگشت"));
  back_->setIconSize(QSize(24, 24));
  back_->setAutoRaise(true);
  back_->setCursor(Qt::PointingHandCursor);
  // Going back is left to the host's route stack, since this is a page and not a dialog that could
  // close itself.
  connect(back_, &QToolButton::clicked, this, [] { uiHost().popRoute(); });
  head->addWidget(back_);
  title_ = ppvTitle(SaleDetails::title(), "sellDetailsTitle");
  head->addWidget(title_, 1);
  column->addLayout(head);
  // The message and the grid share the column, and rebuild() shows exactly one of them.
  empty_ = new QLabel(SaleDetails::emptyText());
  empty_->setObjectName(QStringLiteral("sellDetailsEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  column->addWidget(empty_);
  grid_ = new DataGrid;
  grid_->setEnterKeyAction(CustomEnterKeyAction({QStringLiteral("st1"), QStringLiteral("st2"), QStringLiteral("st3"),
                                                 QStringLiteral("st4"), QStringLiteral("st6"), QStringLiteral("st7")}));
  column->addWidget(grid_, 1);
  column->addStretch(0);
  // Group 6, entry 61: no entry has these ids, so nothing is marked.
  sideBar_ = new SideBarPanel(SideBarSelection{6, 61, -1});
  frame_ = new DurvanScaffold(holder, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  // Same merging as in PayDetails, with a flag of its own, so the two views never hold back each
  // other's rebuilds.
  auto pending = std::make_shared<bool>(false);
  connect(&details_, &SaleDetails::changed, this, [this, pending] { ppvOnce(this, *pending, [this] { rebuild(); }); });
  rebuild();
}

void SellDetails::rebuild() {
  DataGridRows rows = details_.rows();
  // Must be read before the rows are moved into the grid; after the move `rows.keys` can no longer
  // be relied on.
  const bool none = rows.keys.empty();
  grid_->setRows(std::move(rows));
  grid_->setVisible(!none);
  empty_->setVisible(none);
}

void registerPurchasePaymentPages(const Services& services) {
  // The factory calls this later, once for each page it makes, so `services` is captured by value;
  // a reference to the argument could dangle by then.
  PageFactory::registerPage(PageId::SellDetails, [services](const ParsedRoute& route, QWidget* parent) {
    // The cycle id is passed on as text, with "0" as the fallback for a route that names none.
    return new SellDetails(services, route.text(QStringLiteral("cycleId"), QStringLiteral("0")), parent);
  });
}

}  // namespace mezalo
