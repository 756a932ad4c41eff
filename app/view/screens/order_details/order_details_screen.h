#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "controllers/orders/order_details_view.h"
#include "registration.h"
#include "view/screens/order_details/order_completion_dialog.h"
#include "view/screens/order_details/order_details_cards.h"
#include "view/screens/printing/select_print.h"

namespace mezalo {

class DurvanScaffold;
class SideBarPanel;

// The order details page ("/order-details?order_id="), in the page frame
// with the side bar (no entry marked). It keeps nothing of its own: every
// build reads the shown order and its lines from the order controller (found
// by id, or by the local id the order was placed under; a page opened under
// an order's local id follows it to the service's number), and the body is
// built again whenever the controller changes. While no order matches, the body is the loading view.
//
// Wide windows (950 and more): the title and the navigation controls, the
// head card in one row, the lines and price cards beside the 300-wide panel
// "تنظیم سفارش" (contact, status drop-down, edit, print, completion).
// Narrower: one scrolling column, the title only from 600, the head in two
// rows, the cards, then the order card. A wide window whose side bar, open,
// leaves the page less room than a 950 window beside the folded side bar
// (kWideBodyWidth) has the narrower layout too: beside the panel the lines'
// totals and the amounts would be cut.
//
// Every action uses the shown order's current id: the drop-down changes only
// the order status ("تحویل داده شده" goes out as "unpaid_delivered" for an
// unpaid order), edit opens the order screen, print always opens the
// print-kind chooser, the back arrow steps to the next order and the forward
// arrow to the previous one (ascending id, deleted orders stepped over) in
// place of this page.
class OrderDetailsScreen : public QWidget {
  Q_OBJECT
public:
  enum class Layout { Narrow, NarrowTitled, Wide };
  // The least width of the page beside the side bar for the wide layout.
  static constexpr int kWideBodyWidth = 870;

  OrderDetailsScreen(const Services& services, std::int64_t orderId, QWidget* parent = nullptr);

  std::int64_t orderId() const { return orderId_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  Layout layout() const { return layout_; }
  bool isShowingLoading() const { return !shown_.has_value(); }
  // The order and lines of the last build; none while loading.
  const std::optional<ShownOrder>& shown() const { return shown_; }

  // The parts of the last build (none while loading, or where a layout has none).
  QLabel* titleLabel() const { return title_; }
  QAbstractButton* nextButton() const { return next_; }      // the back arrow
  QAbstractButton* previousButton() const { return prev_; }  // the forward arrow
  QAbstractButton* closeButton() const { return close_; }
  DetailsHeadCard* headCard() const { return head_; }
  OrderLinesCard* linesCard() const { return lines_; }
  OrderPriceCard* priceCard() const { return prices_; }
  QComboBox* statusBox() const { return status_; }
  QPushButton* editButton() const { return edit_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* completeButton() const { return complete_; }
  QLabel* nameLine() const { return name_; }
  QLabel* numberLine() const { return number_; }
  OrderCompletionDialog* completionDialog() const { return completion_; }
  SelectPrint* printDialog() const { return printDialog_; }
  // The scroll area of the lines and prices (the whole page when narrow).
  QScrollArea* mainScroll() const;

  // Builds the body again from the controller (its changes call it once per
  // pass of the event loop).
  void rebuild();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::optional<ShownOrder> findOrder() const;
  QWidget* buildBody(const ShownOrder& shown);
  QWidget* buildHeader(QWidget* parent, bool titled);
  QWidget* buildWidePanel(const ShownOrder& shown, QWidget* parent);
  QWidget* buildNarrowOrderCard(const ShownOrder& shown, QWidget* parent);
  QComboBox* buildStatusBox(const OrderModel& order, QWidget* parent);
  QPushButton* buildCompleteButton(const OrderModel& order, QWidget* parent);
  void clearParts();
  void scheduleRebuild();
  Layout currentLayout() const;

  void updateStatus(const std::string& chosen);
  void completeOrder();
  void printOrder();
  void editOrder();
  void step(bool next);

  Services services_;
  std::int64_t orderId_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  QWidget* holder_;
  QPointer<QWidget> body_;
  Layout layout_ = Layout::Wide;
  std::optional<ShownOrder> shown_;
  bool rebuildPending_ = false;

  QPointer<QLabel> title_;
  QPointer<QAbstractButton> next_;
  QPointer<QAbstractButton> prev_;
  QPointer<QAbstractButton> close_;
  QPointer<DetailsHeadCard> head_;
  QPointer<OrderLinesCard> lines_;
  QPointer<OrderPriceCard> prices_;
  QPointer<QComboBox> status_;
  QPointer<QPushButton> edit_;
  QPointer<QPushButton> print_;
  QPointer<QPushButton> complete_;
  QPointer<QLabel> name_;
  QPointer<QLabel> number_;
  QPointer<OrderCompletionDialog> completion_;
  QPointer<SelectPrint> printDialog_;
};

}  // namespace mezalo
