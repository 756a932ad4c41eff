#include "view/screens/order_lists/order_lists_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/orders_screen.h"

namespace mezalo {

void registerOrderListPages() {
  PageFactory::registerPage(PageId::OrderFirst,
                            [](const ParsedRoute&, QWidget* parent) { return new OrderHubScreen(parent); });
  PageFactory::registerPage(PageId::OrdersScreen, [](const ParsedRoute& route, QWidget* parent) {
    return new OrdersScreen(static_cast<int>(route.whole(QStringLiteral("type"))), parent);
  });
}

}  // namespace mezalo
