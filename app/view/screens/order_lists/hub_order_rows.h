#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "records/orders/order_model.h"
#include "registration.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/theme/app_icons.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mezalo {

class HoverTextLabel;
class OpenOrdersModel;

namespace hub {

// The hub's action button: the shared hover button at 50 by 50, widening to
// 150 with its label while the pointer is over it; the icon in the theme's
// secondary colour at rest, white with the label while hovered.
class CustomButton : public CustomHoverButton {
  Q_OBJECT
public:
  static constexpr int kSize = 50;
  CustomButton(const QString& label, AppIcon icon, const QColor& hoverBackground, bool iconOnLeft,
               QWidget* parent = nullptr);
};

// One row of the incomplete-orders list (HoverableDataRow): the order's
// number, date and time; its customer, amount and payment; its status and
// place; under them "تکمیل سفارش" and "دریافت فاکتور"; a divider. A tap
// elsewhere on the row opens the order's details. While the pointer is over
// the row, the order's lines float 30 px right of it.
class HoverableDataRow : public QWidget {
  Q_OBJECT
public:
  static constexpr int kHeight = 168;
  static constexpr int kHoverOffset = 30;

  HoverableDataRow(const Services& services, const OrderModel& order, QWidget* parent = nullptr);
  ~HoverableDataRow() override;

  const OrderModel& order() const { return order_; }
  CustomButton* completeButton() const { return complete_; }
  CustomButton* printButton() const { return print_; }
  // Every text of the three cells, in order.
  QStringList texts() const;
  // The colour name of the payment text.
  QString paymentColour() const;
  HoverTextLabel* hoverLabel() const;

protected:
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void showOverlay(const QPoint& globalPos);
  void removeOverlay();

  Services services_;
  OrderModel order_;
  QList<QLabel*> labels_;
  QLabel* payment_ = nullptr;
  CustomButton* complete_;
  CustomButton* print_;
  QPointer<HoverTextLabel> overlay_;
  QPoint lastPointer_;
};

// The paged incomplete-orders list over the hub's model: the heading with
// its three titles, 20 rows a page (the last page filled up with empty rows),
// and a pager with the range shown and its arrows. It never builds more than
// a page of rows; a change of the model builds the page again.
class IncompleteOrdersTable : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPageSize = 20;

  IncompleteOrdersTable(const Services& services, OpenOrdersModel* model, QWidget* parent = nullptr);

  int page() const { return page_; }
  int lastPage() const;
  void setPage(int page);
  // The rows of the page shown (without the padding).
  const std::vector<HoverableDataRow*>& rows() const { return rows_; }
  // Rows built so far (each page build counts its rows).
  int rowsBuilt() const { return built_; }
  QLabel* rangeLabel() const { return range_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QScrollArea* scrollArea() const { return scroll_; }

private:
  void render();

  Services services_;
  OpenOrdersModel* model_;
  int page_ = 0;
  QScrollArea* scroll_;
  QVBoxLayout* list_;
  std::vector<QWidget*> slots_;
  std::vector<HoverableDataRow*> rows_;
  QLabel* range_;
  QPushButton* previous_;
  QPushButton* next_;
  int built_ = 0;
};

}  // namespace hub
}  // namespace mezalo
