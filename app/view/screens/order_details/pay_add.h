#pragma once

#include <QList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/orders/bill_split.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "registration.h"
#include "storage/database_helper.h"
#include "util/json.h"
#include "view/base/dialogs/form_card.h"

class QDialog;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace mezalo {

class PayerCard;

// The status change the dialog completes the order through
// (OrderController::orderStatus, bound by the caller).
using PayAddOperation =
    std::function<DbResult<void>(const std::string& status, std::int64_t orderId, const std::optional<Json>& cycleIds,
                                 const std::optional<std::int64_t>& remaining)>;

// The bill payment dialog of one order: "روش پرداخت را انتخاب کنید", the
// remaining amount, the payers' counter "تعداد نفرات", one PayerCard per
// payer and the send button ("ثبت", or "باقی مانده صفر نیست" while anything
// remains or is overpaid), on the form card. The arithmetic is BillSplit's.
// Sending calls the operation with "delivered", the order's id, the payers'
// maps and 0 remaining; the dialog closes once it succeeded (completed), and
// stays open with a red snack bar when it failed or the check refuses. Enter
// in a payer's field sends; Escape and the close icon close it. While an account
// field's list is open the content does not scroll. The accounts offered
// follow the restaurant controller; the money texts follow both the
// restaurant and the user controllers.
class PayAdd : public FormCard {
  Q_OBJECT
public:
  static constexpr int kMaxWidth = 720;

  PayAdd(const Services& services, const OrderModel& order, const std::vector<OrderDetailModel>& lines,
         PayAddOperation operation, QWidget* parent = nullptr);

  BillSplit& split() { return split_; }
  const BillSplit& split() const { return split_; }

  QLabel* remainingLabel() const { return remaining_; }
  QLabel* countLabel() const { return count_; }
  QToolButton* addPayerButton() const { return addPayer_; }
  QToolButton* removePayerButton() const { return removePayer_; }
  QScrollArea* scrollArea() const { return scroll_; }
  int cardCount() const { return static_cast<int>(cards_.size()); }
  PayerCard* card(int index) const { return index >= 0 && index < cardCount() ? cards_[index] : nullptr; }
  // False while an account field's list is open.
  bool canScroll() const { return canScroll_; }
  // The order was completed as paid.
  bool completed() const { return completed_; }

  void addPayer();
  void removeLastPayer();
  // Checks and sends; closes the dialog on success.
  void send();

  // The dialog's size over `window`: at most kMaxWidth wide, room left below
  // for the snack bars of the window behind.
  static QSize sizeOver(const QWidget* window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void onSend() override { send(); }
  void onCancel() override {}

private:
  void rebuild();
  // The texts that follow the payers' amounts, without rebuilding the cards.
  void refreshTexts();
  void refreshAccounts();
  void setCanScroll(bool can);

  Services services_;
  BillSplit split_;
  PayAddOperation operation_;
  QLabel* remaining_ = nullptr;
  QLabel* count_ = nullptr;
  QToolButton* addPayer_ = nullptr;
  QToolButton* removePayer_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* cardArea_ = nullptr;
  QVBoxLayout* cardColumn_ = nullptr;
  QList<PayerCard*> cards_;
  bool canScroll_ = true;
  bool completed_ = false;
  bool sending_ = false;
};

// Opens the payment dialog over `parent`'s window for `order` and its lines
// (the one way a dialog opens); it completes the order through `operation`
// (OrderController::orderStatus bound by the caller). `closed` runs once it
// closed, true when the order was completed.
PayAdd* openPayAdd(QWidget* parent, const Services& services, const OrderModel& order,
                   const std::vector<OrderDetailModel>& lines, PayAddOperation operation,
                   std::function<void(bool completed)> closed = {});

}  // namespace mezalo
