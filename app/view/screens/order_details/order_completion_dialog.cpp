/*
 * Offers three ways to finish an order and carries out the one pressed. Each handler asks the
 * `current_` callback for the order at the moment of the press, so an order that changed while the
 * dialog was open is not finished from an old copy. Two handlers go on to send(), which stores a
 * status; the third hands the order to the payment dialog. The `busy_` flag is shared by both
 * routes and turns away a second choice while one is running. Success ends in closeRequested().
 */
#include "view/screens/order_details/order_completion_dialog.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/screens/order_details/pay_add.h"

namespace mezalo {

OrderCompletionDialog::OrderCompletionDialog(const Services& services, CurrentOrder current, QWidget* parent)
    : FormCard(QStringLiteral("orderCompletion"), parent), services_(services), current_(std::move(current)) {
  setTitle(QStringLiteral("انتخاب نوع پرداخت"));
  QWidget* card = fieldColumn()->parentWidget();
  const auto button = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, card);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(48);
    b->setCursor(Qt::PointingHandCursor);
    QFont bf = b->font();
    bf.setPixelSize(16);
    b->setFont(bf);
    fieldColumn()->addWidget(b);
    return b;
  };
  defaultAccount_ = button(QStringLiteral("تکمیل با بانک پیشفرض"), "completeDefaultAccount");
  withoutPayment_ = button(QStringLiteral("تکمیل بدون پرداخت"), "completeWithoutPayment");
  pay_ = button(QStringLiteral("پرداخت"), "completePay");
  connect(defaultAccount_, &QPushButton::clicked, this, &OrderCompletionDialog::completeWithDefaultAccount);
  connect(withoutPayment_, &QPushButton::clicked, this, &OrderCompletionDialog::completeWithoutPayment);
  connect(pay_, &QPushButton::clicked, this, &OrderCompletionDialog::payThroughDialog);
}

OrderCompletionDialog* OrderCompletionDialog::open(QWidget* parent, const Services& services, CurrentOrder current) {
  // Created without a parent; openFormDialog() receives it together with `parent`. The height is
  // asked for after construction, when the three buttons are already in the column and count
  // towards it.
  auto* choice = new OrderCompletionDialog(services, std::move(current));
  openFormDialog(parent, choice, QSize(kWidth, choice->naturalHeight()), QStringLiteral("orderCompletionDialog"), 15);
  return choice;
}

void OrderCompletionDialog::send(const std::string& status, std::int64_t orderId, const std::optional<Json>& payments,
                                 const std::optional<std::int64_t>& remaining) {
  if (busy_) return;
  busy_ = true;
  LoadingGuard loading;
  auto stored = services_.orders().orderStatus(status, orderId, payments, remaining);
  // Lowered by hand so that the loading flag is down before the snack bar or the close signal, not
  // only at the end of the scope.
  loading.release();
  busy_ = false;
  if (!stored) {
    qCWarning(lcOrders).noquote() << "the order" << orderId << "could not be completed:" << stored.error().message;
    showCustomSnackBar(statusNotStoredText(), true);
    return;
  }
  Q_EMIT closeRequested();
}

void OrderCompletionDialog::completeWithDefaultAccount() {
  const std::optional<ShownOrder> shown = current_();
  if (!shown || !shown->order.id) return;
  // No payment line: the service books the amount into the default account.
  const auto& account = services_.restaurant().money().defaultBank();
  // The account is only checked for being there. Its id is not passed on, since send() gets no
  // payment line.
  if (!account || !account->id) {
    showCustomSnackBar(noDefaultAccountText(), true);
    return;
  }
  send(std::string(order_status::kDelivered), *shown->order.id, std::nullopt, std::nullopt);
}

void OrderCompletionDialog::completeWithoutPayment() {
  const std::optional<ShownOrder> shown = current_();
  if (!shown || !shown->order.id) return;
  send(std::string(order_status::kUnpaidDelivered), *shown->order.id, std::nullopt, std::nullopt);
}

void OrderCompletionDialog::payThroughDialog() {
  if (busy_) return;
  const std::optional<ShownOrder> shown = current_();
  if (!shown) return;
  // Stays set while the payment dialog is open, which blocks send() and a second press here until
  // the callback below clears it.
  busy_ = true;
  // The callback can outlive this dialog, so it holds a guarded pointer that turns null on
  // deletion, not a bare `this`.
  QPointer<OrderCompletionDialog> self(this);
  auto* orders = &services_.orders();
  // Captures the controller and not the dialog, so storing the payment does not depend on this
  // dialog still existing.
  const PayAddOperation operation = [orders](const std::string& status, std::int64_t orderId,
                                             const std::optional<Json>& cycleIds,
                                             const std::optional<std::int64_t>& remaining) {
    return orders->orderStatus(status, orderId, cycleIds, remaining);
  };
  // This one closes after the payment dialog.
  openPayAdd(this, services_, shown->order, shown->lines, operation, [self](bool) {
    // The bool result is ignored: the choice closes whichever way the payment dialog reports back.
    if (!self) return;
    self->busy_ = false;
    Q_EMIT self->closeRequested();
  });
}

}  // namespace mezalo
