/*
 * Turns each page request from the table into a database query for one tab and hands back the rows
 * with the page and last page actually read, while the row check uses the tab counts alone and
 * ignores searches.
 */
#include "controllers/orders/order_list_reader.h"

#include "controllers/orders/order_controller.h"
#include "platform/logging.h"

namespace mezalo {

OrderListReader::OrderListReader(const OrderController& orders, int type, int currencyMultiplier)
    : ListPageReader<OrderModel>(PagedList::Orders), orders_(orders), type_(type), multiplier_(currencyMultiplier) {}

OrderListQuery OrderListReader::queryOf(int type, const ListPageQuery& q, int currencyMultiplier) {
  OrderListQuery query;
  query.type = type;
  for (std::size_t c = 1; c < q.search.size() && c <= kOrderListColumns; ++c)
    query.search[c - 1] = q.search[c].toStdString();
  // A sort on column 0, past the last valued column or without a direction leaves sortColumn
  // empty, so the page comes newest first; table column 3 becomes value 2.
  if (q.sortColumn >= 1 && q.sortColumn <= static_cast<int>(kOrderListColumns) && q.sortOrder != SortOrder::none) {
    query.sortColumn = static_cast<OrderListColumn>(q.sortColumn - 1);
    query.sortOrder = q.sortOrder;
  }
  query.page = q.page;
  query.pageSize = q.pageSize;
  query.currencyMultiplier = currencyMultiplier;
  return query;
}

bool OrderListReader::hasRows() {
  // Keeps type_ within the four entries of byType, whose order must follow OrderListType's values.
  if (type_ < 0 || type_ > static_cast<int>(OrderListType::Canceled)) return false;
  auto counts = orders_.orderTabCounts();
  if (!counts) {
    qCWarning(lcOrders).noquote() << "the orders list's counts could not be read:" << counts.error().message;
    return false;
  }
  const std::int64_t byType[] = {counts->unpaid, counts->incomplete, counts->all, counts->canceled};
  return byType[type_] > 0;
}

DbResult<ListRowsPage<OrderModel>> OrderListReader::readPage(const ListPageQuery& query) {
  auto page = orders_.ordersPage(queryOf(type_, query, multiplier_));
  if (!page) return std::unexpected(page.error());
  return ListRowsPage<OrderModel>{std::move(page->orders), page->page, page->lastPage};
}

}  // namespace mezalo
