#pragma once

// The orders list's reader: one tab (OrderListType, any other value lists
// nothing) over the whole history, its page read from the database with the
// table's searches and sort, each page as it is asked for. The list makes a
// new reader at each change of the orders.

#include "controllers/orders/order_list_query.h"
#include "controllers/shell/list_page_reader.h"

namespace mezalo {

class OrderController;

class OrderListReader : public ListPageReader<OrderModel> {
public:
  // The table's column 0 is the eye; its columns 1 to kOrderListColumns are
  // the list's valued columns in order.
  OrderListReader(const OrderController& orders, int type, int currencyMultiplier);

  // The tab's orders counted (an unreadable count: none).
  bool hasRows() override;
  DbResult<ListRowsPage<OrderModel>> readPage(const ListPageQuery& query) override;

  // The list's query for the table's question.
  static OrderListQuery queryOf(int type, const ListPageQuery& query, int currencyMultiplier);

private:
  const OrderController& orders_;
  int type_;
  int multiplier_;
};

}  // namespace mezalo
