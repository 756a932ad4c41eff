#pragma once

#include <QDialog>
#include <QList>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/venue/venue_codes.h"

class QPushButton;

namespace mezalo {

class LoadingContainer;
class RoundedBox;

// The print-kind chooser of one order: a card 400 wide in the card colour
// with one button per ReceiptKind, from the customer receipt to both receipts
// and the category printers. A press prints the order and its lines with that
// kind through Receipt::generateThermalPDF and closes the chooser once the
// print has ended, whether it succeeded or not. The card lies in a
// LoadingContainer, so while a print holds the loading flag no second button
// can be pressed.
class SelectPrint : public QDialog {
  Q_OBJECT
public:
  static constexpr int kWidth = 400;

  SelectPrint(OrderModel order, std::vector<OrderDetailModel> lines, QWidget* parent);

  // Opens the chooser over `parent` (window-modal, deleted once closed).
  static SelectPrint* open(QWidget* parent, OrderModel order, std::vector<OrderDetailModel> lines);
  // The labels of the six kinds, kind 0 first.
  static const QList<QString>& labels();

  // The buttons, kind 0 first.
  const QList<QPushButton*>& kindButtons() const { return buttons_; }
  RoundedBox* card() const { return card_; }
  LoadingContainer* container() const { return container_; }

private:
  void print(ReceiptKind kind);

  OrderModel order_;
  std::vector<OrderDetailModel> lines_;
  RoundedBox* card_;
  LoadingContainer* container_;
  QList<QPushButton*> buttons_;
  bool printing_ = false;
};

}  // namespace mezalo
