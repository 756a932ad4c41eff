#pragma once

#include <functional>
#include <optional>

#include "controllers/orders/order_details_view.h"
#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QPushButton;

namespace mezalo {

// The completion choice of the order details, "انتخاب نوع پرداخت": a form
// card with three buttons, one under the other.
//   "تکمیل با بانک پیشفرض": the order delivered and paid into the
//     restaurant's default account (one payment line of the whole amount);
//     without a default account a red snack bar says so and nothing is sent.
//   "تکمیل بدون پرداخت": delivered, the payment status kept.
//   "پرداخت": the payment dialog; this one closes after it.
// Each reads the order as the page shows it at the press (its current id).
// The loading flag is on while a status change is stored; a change that
// fails leaves the dialog open and shows a red snack bar. Closing the dialog
// without a choice changes nothing.
class OrderCompletionDialog : public FormCard {
  Q_OBJECT
public:
  static constexpr int kWidth = 360;
  using CurrentOrder = std::function<std::optional<ShownOrder>()>;

  OrderCompletionDialog(const Services& services, CurrentOrder current, QWidget* parent = nullptr);
  // Opens the dialog over `parent` (window-modal, deleted once closed).
  static OrderCompletionDialog* open(QWidget* parent, const Services& services, CurrentOrder current);

  QPushButton* defaultAccountButton() const { return defaultAccount_; }
  QPushButton* withoutPaymentButton() const { return withoutPayment_; }
  QPushButton* payButton() const { return pay_; }

protected:
  // The three buttons are the choice: no send row.
  void onSend() override {}
  void onCancel() override {}

private:
  void completeWithDefaultAccount();
  void completeWithoutPayment();
  void payThroughDialog();
  // Stores the change under the loading flag; closes the dialog when it was stored.
  void send(const std::string& status, std::int64_t orderId, const std::optional<Json>& payments,
            const std::optional<std::int64_t>& remaining);

  Services services_;
  CurrentOrder current_;
  QPushButton* defaultAccount_;
  QPushButton* withoutPayment_;
  QPushButton* pay_;
  bool busy_ = false;
};

}  // namespace mezalo
