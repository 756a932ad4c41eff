#include "view/screens/order_details/order_completion_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/active_theme.h"
#include "view/base/modal_barrier.h"
#include "view/base/rounded_box.h"
#include "view/base/style_roles.h"
#include "view/screens/order_details/pay_add.h"

namespace mezalo {

OrderCompletionDialog::OrderCompletionDialog(CurrentOrder current, QWidget* parent)
    : QDialog(parent), current_(std::move(current)) {
  setObjectName(QStringLiteral("orderCompletionDialog"));
  setWindowTitle(QStringLiteral("انتخاب نوع پرداخت"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setLayoutDirection(Qt::RightToLeft);

  card_ = new RoundedBox(this);
  card_->setObjectName(QStringLiteral("orderCompletionCard"));
  card_->setFill(QColor(activeTheme().card));
  card_->setRadius(15);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* title = new QLabel(QStringLiteral("انتخاب نوع پرداخت"), card_);
  QFont f = title->font();
  f.setPixelSize(20);
  f.setBold(true);
  title->setFont(f);
  title->setAlignment(Qt::AlignCenter);
  setTextRole(title, "secondary");
  column->addWidget(title);
  const auto button = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, card_);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(48);
    b->setCursor(Qt::PointingHandCursor);
    QFont bf = b->font();
    bf.setPixelSize(16);
    b->setFont(bf);
    column->addWidget(b);
    return b;
  };
  defaultAccount_ = button(QStringLiteral("تکمیل با بانک پیشفرض"), "completeDefaultAccount");
  withoutPayment_ = button(QStringLiteral("تکمیل بدون پرداخت"), "completeWithoutPayment");
  pay_ = button(QStringLiteral("پرداخت"), "completePay");
  connect(defaultAccount_, &QPushButton::clicked, this, &OrderCompletionDialog::completeWithDefaultAccount);
  connect(withoutPayment_, &QPushButton::clicked, this, &OrderCompletionDialog::completeWithoutPayment);
  connect(pay_, &QPushButton::clicked, this, &OrderCompletionDialog::payThroughDialog);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_);
  setFixedSize(kWidth, column->sizeHint().height());
  keepRoundedShape(this, 15);
}

OrderCompletionDialog* OrderCompletionDialog::open(QWidget* parent, CurrentOrder current) {
  auto* dialog = new OrderCompletionDialog(std::move(current), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dimBehind(dialog);
  dialog->QDialog::open();
  return dialog;
}

void OrderCompletionDialog::send(const std::string& status, std::int64_t orderId, const std::optional<Json>& payments,
                                 const std::optional<std::int64_t>& remaining) {
  if (busy_) return;
  busy_ = true;
  LoadingGuard loading;
  auto stored = mezalo::find<OrderController>().orderStatus(status, orderId, payments, remaining);
  loading.release();
  busy_ = false;
  if (!stored) {
    qCWarning(lcOrders).noquote() << "the order" << orderId << "could not be completed:" << stored.error().message;
    showCustomSnackBar(statusNotStoredText(), true);
    return;
  }
  accept();
}

void OrderCompletionDialog::completeWithDefaultAccount() {
  const std::optional<ShownOrder> shown = current_();
  if (!shown || !shown->order.id) return;
  const auto payment =
      defaultAccountPayment(mezalo::find<RestaurantController>().money().defaultBank(), shown->order.orderAmount);
  if (!payment) {
    showCustomSnackBar(noDefaultAccountText(), true);
    return;
  }
  send(std::string(order_status::kDelivered), *shown->order.id, payment, 0);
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
  busy_ = true;
  QPointer<OrderCompletionDialog> self(this);
  auto* orders = &mezalo::find<OrderController>();
  const PayAddOperation operation = [orders](const std::string& status, std::int64_t orderId,
                                             const std::optional<Json>& cycleIds,
                                             const std::optional<std::int64_t>& remaining) {
    return orders->orderStatus(status, orderId, cycleIds, remaining);
  };
  // This one closes after the payment dialog.
  openPayAdd(this, shown->order, shown->lines, operation, [self](bool) {
    if (!self) return;
    self->busy_ = false;
    self->accept();
  });
}

}  // namespace mezalo
