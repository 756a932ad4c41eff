#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "records/venue/rest_table_model.h"
// Whole types: the getters below turn their QPointers into plain pointers.
#include "registration.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"

namespace mezalo {

class DurvanScaffold;
class OpenOrdersModel;
class SideBarPanel;

// The order hub ("/orders-first", the page Order2): in the page frame with
// the side bar (new order selected), on desktop-like windows the
// incomplete-orders card beside the order-start column, on narrower ones the
// order-start column alone. The column starts an order without a table, for
// take-away, or on a free table; a busy table or a row opens the order's
// details. The open orders are read again whenever the orders or the menu
// change; the tables are those the restaurant had when the page was made.
class OrderHubScreen : public QWidget {
  Q_OBJECT
public:
  explicit OrderHubScreen(const Services& services, QWidget* parent = nullptr);

  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  OpenOrdersModel* model() const { return model_; }
  hub::TabelsWidget* grid() const { return grid_; }
  // None on windows narrower than desktop-like.
  hub::IncompleteOrdersTable* incompleteTable() const { return table_; }
  // None when the window is 600 high or less (or there is no list).
  QLabel* listTitle() const { return title_; }
  QPushButton* noTableButton() const { return noTable_; }
  QPushButton* takeAwayButton() const { return takeAway_; }

  // Reads the open orders again into the list and the grid (the changes of
  // the orders and the menu call it once per pass of the event loop).
  void rebuild();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void layoutBody();
  QWidget* buildStartColumn(QWidget* parent, int windowWidth);
  QWidget* buildIncompleteCard(QWidget* parent, bool titled);
  QSize windowSize() const;

  Services services_;
  std::vector<RestTableModel> tables_;
  OpenOrdersModel* model_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  QWidget* holder_;
  QPointer<QWidget> body_;
  QPointer<hub::TabelsWidget> grid_;
  QPointer<hub::IncompleteOrdersTable> table_;
  QPointer<QLabel> title_;
  QPointer<QPushButton> noTable_;
  QPointer<QPushButton> takeAway_;
  int layoutKey_ = -1;
  bool rebuildPending_ = false;
};

}  // namespace mezalo
