#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace mezalo {

class DurvanScaffold;
class DurvanTable;
class SideBarPanel;
class TableScrollController;

// The orders list ("/orders?type=t", the page OrdersScreen): in the page
// frame with the side bar (the orders list selected), the title and the
// new-order button, the four tabs (unpaid, incomplete, all, canceled) and
// the data table of the chosen tab's orders over the whole history, read a
// page at a time from the database with the table's searches and sort;
// "سفارشی وجود ندارد" for a tab without orders (and for a type outside 0 to
// 3). Each tab keeps its page and scroll offset in TablePageController.
class OrdersScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowHeight = 100;
  static constexpr int kPageSize = 20;

  explicit OrdersScreen(int type, QWidget* parent = nullptr);
  ~OrdersScreen() override;

  int type() const { return type_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  // The table; none while the tab has no orders.
  DurvanTable* table() const { return table_; }
  QLabel* emptyLabel() const { return empty_; }
  QLabel* title() const { return title_; }
  QAbstractButton* newOrderButton() const { return newOrder_; }
  const QList<QPushButton*>& tabs() const { return tabs_; }
  TableScrollController* scrollController() const { return scroll_; }

  // Reads the tab's orders again (the page shown, with its searches and
  // sort); the changes of the orders call it once per pass of the event loop.
  void rebuild();

  // The tabs' texts, by list type.
  static const QList<QString>& tabTexts();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildHeader();
  int* rememberedPage() const;
  double* rememberedOffset() const;

  int type_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  TableScrollController* scroll_;
  QWidget* header_;
  QPointer<QLabel> title_;
  QPointer<QAbstractButton> newOrder_;
  QList<QPushButton*> tabs_;
  QWidget* tableHolder_;
  DurvanTable* table_ = nullptr;
  QLabel* empty_;
  int mobile_ = -1;
  bool restored_ = false;
  bool rebuildPending_ = false;
};

}  // namespace mezalo
