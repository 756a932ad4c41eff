#pragma once

#include <QList>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/venue/venue_codes.h"
#include "view/base/dialogs/form_card.h"

class QPushButton;

namespace mezalo {

class LoadingContainer;

// The print-kind chooser of one order: a form card 400 wide with one button
// per ReceiptKind, from the customer receipt to both receipts
// and the category printers. A press prints the order and its lines with that
// kind through Receipt::generateThermalPDF and closes the chooser once the
// print has ended, whether it succeeded or not. The buttons lie in a
// LoadingContainer, so while a print holds the loading flag no second button
// can be pressed.
class SelectPrint : public FormCard {
  Q_OBJECT
public:
  static constexpr int kWidth = 400;

  SelectPrint(OrderModel order, std::vector<OrderDetailModel> lines, QWidget* parent = nullptr);

  // Opens the chooser over `parent` (window-modal, deleted once closed).
  static SelectPrint* open(QWidget* parent, OrderModel order, std::vector<OrderDetailModel> lines);
  // The labels of the six kinds, kind 0 first.
  static const QList<QString>& labels();

  // The buttons, kind 0 first.
  const QList<QPushButton*>& kindButtons() const { return buttons_; }
  LoadingContainer* container() const { return container_; }

protected:
  // A kind's button is the choice: no send row.
  void onSend() override {}
  void onCancel() override {}

private:
  void print(ReceiptKind kind);

  OrderModel order_;
  std::vector<OrderDetailModel> lines_;
  LoadingContainer* container_;
  QList<QPushButton*> buttons_;
  bool printing_ = false;
};

}  // namespace mezalo
