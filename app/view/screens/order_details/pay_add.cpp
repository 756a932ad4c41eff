/*
 * Splits one order's bill among payers and completes the order through the operation given by the
 * caller. The BillSplit held here is the single state: the payer cards write to it by reference,
 * and the texts, the send button and the cards are drawn from it. A change in the number of payers
 * or in their chosen units goes through rebuild(), which makes new cards, while typed amounts and
 * controller changes only refresh the cards in place. A successful send() marks the dialog
 * completed before asking it to close, and openPayAdd() hands that mark to its caller when the
 * dialog finishes.
 */
#include "view/screens/order_details/pay_add.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/order_details/pay_add_card.h"

namespace mezalo {

namespace {

constexpr int kRadius = 15;

QToolButton* counterButton(AppIcon icon, const QString& tip, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setToolTip(tip);
  b->setIcon(AppIcons::icon(icon, 20, QColor(activeTheme().primary)));
  b->setIconSize(QSize(20, 20));
  b->setFixedSize(34, 34);
  b->setCursor(Qt::PointingHandCursor);
  setRole(b, "bareTool");
  return b;
}

// Checks the registry before touching the restaurant controller. Without a registered controller
// the split simply starts with no default account.
std::optional<BankModel> restaurantDefaultAccount(const Services& services) {
  if (!Registry::instance().isRegistered<RestaurantController>()) return std::nullopt;
  return services.restaurant().money().defaultBank();
}

QString failedNotice() { return QStringLiteral("ثبت پرداخت انجام نشد"); }

}  // namespace

// The split is complete before the body runs, because the cards made at the end read it. The rest
// of the order matters too: the labels, the card column and the send button must exist before the
// closing rebuild(), whose refreshTexts() uses them without a null check.
PayAdd::PayAdd(const Services& services, const OrderModel& order, const std::vector<OrderDetailModel>& lines,
               PayAddOperation operation, QWidget* parent)
    : FormCard(QStringLiteral("payAdd"), parent),
      services_(services),
      split_(order, lines, payAddAccounts(services), restaurantDefaultAccount(services)),
      operation_(std::move(operation)) {
  setTitle(QStringLiteral("روش پرداخت را انتخاب کنید"));
  addCloseButton(QStringLiteral("payAddClose"))->setToolTip(QStringLiteral("بستن"));
  const ThemeData t = activeTheme();
  QWidget* card = fieldColumn()->parentWidget();
  QVBoxLayout* column = fieldColumn();

  remaining_ = new QLabel(card);
  remaining_->setObjectName(QStringLiteral("payAddRemaining"));
  QFont medium = remaining_->font();
  medium.setPixelSize(Dimensions::fontSizeLarge());
  remaining_->setFont(medium);
  setTextRole(remaining_, "secondary");
  column->addWidget(remaining_);

  // "تعداد نفرات" and its framed counter: add, the number, remove.
  auto* counterRow = new QHBoxLayout;
  auto* counterText = new QLabel(QStringLiteral("تعداد نفرات"), card);
  counterText->setFont(medium);
  setTextRole(counterText, "primary");
  auto* counter = new RoundedBox(card);
  counter->setObjectName(QStringLiteral("payAddCounter"));
  counter->setFill(QColor(t.card));
  counter->setBorder(QColor(t.primary));
  counter->setRadius(8);
  auto* counterLine = new QHBoxLayout(counter);
  counterLine->setContentsMargins(4, 2, 4, 2);
  addPayer_ = counterButton(AppIcon::Add, QStringLiteral("افزودن نفر"), counter);
  addPayer_->setObjectName(QStringLiteral("payAddAddPayer"));
  count_ = new QLabel(counter);
  count_->setObjectName(QStringLiteral("payAddCount"));
  count_->setAlignment(Qt::AlignCenter);
  count_->setMinimumWidth(32);
  count_->setFont(medium);
  setTextRole(count_, "primary");
  removePayer_ = counterButton(AppIcon::Remove, QStringLiteral("حذف نفر"), counter);
  removePayer_->setObjectName(QStringLiteral("payAddRemovePayer"));
  counterLine->addWidget(addPayer_);
  counterLine->addWidget(count_);
  counterLine->addWidget(removePayer_);
  counterRow->addWidget(counterText);
  counterRow->addStretch();
  counterRow->addWidget(counter);
  column->addLayout(counterRow);
  connect(addPayer_, &QToolButton::clicked, this, &PayAdd::addPayer);
  connect(removePayer_, &QToolButton::clicked, this, &PayAdd::removeLastPayer);

  scroll_ = new QScrollArea(card);
  scroll_->setObjectName(QStringLiteral("payAddScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll_, "transparent");
  setRole(scroll_->viewport(), "transparent");
  // Wheel events over the cards reach the viewport, not the scroll area itself, so the filter has
  // to sit there for eventFilter() to stop them.
  scroll_->viewport()->installEventFilter(this);
  // Made without a parent; setWidget() below hands its ownership to the scroll area.
  cardArea_ = new QWidget;
  setRole(cardArea_, "transparent");
  cardColumn_ = new QVBoxLayout(cardArea_);
  // Room under the last card for an account list opened in it.
  cardColumn_->setContentsMargins(0, 0, 0, SearchDropdown::kPanelHeight);
  cardColumn_->setSpacing(12);
  // The stretch stays the last item: rebuild() inserts the cards at positions from 0 up, ahead of
  // it, so a few cards keep to the top instead of spreading over the height.
  cardColumn_->addStretch();
  scroll_->setWidget(cardArea_);
  column->addWidget(scroll_, 1);

  // The payers' cards take the height the card has.
  fillHeight();
  addButtons(QStringLiteral("ثبت"), false);
  // Enter in a payer's field sends (the card's own rows are none).
  sendButton()->setDefault(true);

  // Queued: a pick in an account field selects the account in the
  // restaurant controller, and the field's list must not be refilled inside
  // its own click.
  if (Registry::instance().isRegistered<RestaurantController>())
    connect(
        &services_.restaurant().money(), &RestaurantMoney::changed, this,
        [this] {
          refreshAccounts();
          refreshTexts();
        },
        Qt::QueuedConnection);
  if (Registry::instance().isRegistered<UserController>())
    connect(&services_.users(), &UserController::changed, this, &PayAdd::refreshTexts, Qt::QueuedConnection);

  // Makes the first cards and fills the texts, so it has to stay the last step.
  rebuild();
}

// The window's size less a margin, held between limits. A 1000 by 700 window gives 720 by 590; a
// 340 by 400 one gives 320 by 360, since the lower limits win even where the window has less room.
// Without a window a room of 760 by 800 is assumed, giving 720 by 690.
QSize PayAdd::sizeOver(const QWidget* window) {
  const QSize room = window ? window->size() : QSize(kMaxWidth + 40, 800);
  // Room below for the snack bars of the window behind.
  return {std::max(320, std::min(kMaxWidth, room.width() - 32)), std::max(360, room.height() - 110)};
}

// A full rebuild rather than one more card: going from one payer to two also gives the first card
// its panel of units, which a card builds only in its constructor.
void PayAdd::addPayer() {
  split_.addPayer();
  rebuild();
}

// With no payer left the click does nothing, so the split is not asked to remove from an empty
// list.
void PayAdd::removeLastPayer() {
  if (split_.payerCount() == 0) return;
  split_.removeLastPayer();
  rebuild();
}

// Replaces all the cards, because a card keeps the index it was made with. Of payers 0, 1 and 2,
// removing 1 turns the old 2 into 1, and its old card would go on changing the wrong place in the
// split.
void PayAdd::rebuild() {
  // Whatever list was open goes with its card.
  setCanScroll(true);
  for (PayerCard* c : cards_) {
    cardColumn_->removeWidget(c);
    c->hide();
    // Deleted later, not at once: rebuild() often runs inside a signal of one of these very cards,
    // such as a click on its delete button, and the sender must outlive its own signal. Hiding it
    // first keeps it off the screen until then.
    c->deleteLater();
  }
  cards_.clear();
  for (std::size_t i = 0; i < split_.payerCount(); ++i) {
    auto* c = new PayerCard(split_, i, cardArea_);
    cardColumn_->insertWidget(static_cast<int>(i), c);
    connect(c, &PayerCard::deleteRequested, this, [this](std::size_t index) {
      split_.removePayer(index);
      rebuild();
    });
    connect(c, &PayerCard::unitChosen, this, [this](std::size_t index, std::size_t unit) {
      split_.chooseUnit(index, unit);
      rebuild();
    });
    connect(c, &PayerCard::unitRemoved, this, [this](std::size_t index, std::size_t unit) {
      split_.unchooseUnit(index, unit);
      rebuild();
    });
    // Only the texts follow typing; a rebuild here would destroy the field being typed in.
    connect(c, &PayerCard::amountTyped, this, &PayAdd::refreshTexts);
    connect(c, &PayerCard::accountListShown, this, [this](bool shown) { setCanScroll(!shown); });
    cards_.append(c);
  }
  refreshTexts();
}

// Brings the dialog in line with the split without replacing a card. It is safe to call during
// typing, as refreshAmount() passes over the focused field while amounts can be edited.
void PayAdd::refreshTexts() {
  remaining_->setText(QStringLiteral("هزینه ی باقی مانده: ") + split_.remainingText());
  count_->setText(QString::number(split_.payerCount()));
  const bool ready = split_.canSend();
  sendButton()->setLabel(ready ? QStringLiteral("ثبت") : BillSplit::remainingNotice());
  // The button may have no icon label. The icon shows only when the split can be sent and the
  // button is not loading.
  if (sendButton()->iconLabel()) sendButton()->iconLabel()->setVisible(ready && !sendButton()->isLoading());
  for (PayerCard* c : cards_) c->refreshAmount();
}

// The split gets the new accounts first, because the cards fill their lists from it.
void PayAdd::refreshAccounts() {
  split_.setAccounts(payAddAccounts(services_));
  for (PayerCard* c : cards_) c->refreshAccounts();
}

// Disabling the bar stops dragging it; the wheel is stopped separately by eventFilter(), which
// reads canScroll_.
void PayAdd::setCanScroll(bool can) {
  canScroll_ = can;
  scroll_->verticalScrollBar()->setEnabled(can);
}

// Returning true swallows the wheel event while an account list is open. Everything else goes on
// to the form card's own filter.
bool PayAdd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Wheel && !canScroll_) return true;
  return FormCard::eventFilter(watched, event);
}

// Does nothing while an earlier send is still running or after one succeeded, so the order is not
// completed twice from here.
void PayAdd::send() {
  if (sending_ || completed_) return;
  // The button's own text says why while something remains.
  if (!split_.canSend()) return;
  // A split that can be sent may still be refused; the refusal is the text shown, and the dialog
  // stays open for a correction.
  if (auto refusal = split_.sendRefusal()) {
    uiHost().showSnackBar(*refusal, true);
    return;
  }
  // Calling an empty std::function throws, so a missing operation is reported like a failed one.
  if (!operation_) {
    uiHost().showSnackBar(failedNotice(), true);
    return;
  }
  sending_ = true;
  const std::int64_t orderId = *split_.order().id;
  const DbResult<void> done =
      operation_(std::string(order_status::kDelivered), orderId, split_.payersMap(), std::int64_t{0});
  // Cleared before the result is looked at, so that the user can try again after a failure.
  sending_ = false;
  if (!done) {
    qCWarning(lcOrders) << "PayAdd: completing order" << orderId << "failed:" << done.error().message;
    uiHost().showSnackBar(failedNotice(), true);
    return;
  }
  qCDebug(lcOrders) << "PayAdd: order" << orderId << "completed by" << split_.payerCount() << "payers";
  // Set before the close request, because the handler made in openPayAdd() reads it once the
  // dialog finishes.
  completed_ = true;
  Q_EMIT closeRequested();
}

PayAdd* openPayAdd(QWidget* parent, const Services& services, const OrderModel& order,
                   const std::vector<OrderDetailModel>& lines, PayAddOperation operation,
                   std::function<void(bool completed)> closed) {
  auto* pay = new PayAdd(services, order, lines, std::move(operation));
  QDialog* dialog =
      openFormDialog(parent, pay, PayAdd::sizeOver(windowUnder(parent)), QStringLiteral("payAddDialog"), kRadius);
  // Runs for every way the dialog finishes, so leaving with Escape reports false. The flag is read
  // at that moment, not when connecting, which requires the card to be alive still when finished
  // is emitted.
  if (closed)
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [pay, closed = std::move(closed)] { closed(pay->completed()); });
  return pay;
}

}  // namespace mezalo
