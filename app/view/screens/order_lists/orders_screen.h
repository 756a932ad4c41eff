#pragma once

#include <QList>
#include <QPushButton>

#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

// The orders list ("/orders?type=t", the page OrdersScreen), a management
// list: the title (hidden beside the round add button of narrow windows) and
// the new-order button, the four tabs (unpaid, incomplete, all, canceled)
// and the data table of the chosen tab's orders over the whole history, read
// a page at a time through OrderListReader with the table's searches and
// sort; "سفارشی وجود ندارد" for a tab without orders (and for a type outside
// 0 to 3). Each tab keeps its page and scroll offset (its ListKind).
class OrdersScreen : public ManagementListPage {
  Q_OBJECT
public:
  OrdersScreen(const Services& services, int type, QWidget* parent = nullptr);

  int type() const { return type_; }
  QLabel* title() const { return titleLabel(); }
  QAbstractButton* newOrderButton() const { return addButton(); }
  const QList<QPushButton*>& tabs() const { return tabs_; }

  // The tabs' texts, by list type.
  static const QList<QString>& tabTexts();

protected:
  // Reads the tab's orders again (the page shown, with its searches and
  // sort); every stored change of the orders asks for it once per pass of
  // the event loop.
  void build() override;
  // A new order, for no customer.
  void add() override;

private:
  QWidget* tabRow();

  int type_;
  QList<QPushButton*> tabs_;
};

}  // namespace mezalo
