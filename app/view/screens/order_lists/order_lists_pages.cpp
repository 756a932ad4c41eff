/*
 * Ties the two order list page ids to factories that make their screens. Each factory keeps its
 * own copy of the services, as it runs after the registration has returned.
 */
#include "view/screens/order_lists/order_lists_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/order_lists/hub_order_rows.h"
#include "view/screens/order_lists/hub_tables_widget.h"
#include "view/screens/order_lists/order_hub_screen.h"
#include "view/screens/order_lists/orders_screen.h"

namespace mezalo {

void registerOrderListPages(const Services& services) {
  PageFactory::registerPage(PageId::OrderFirst, [services](const ParsedRoute&, QWidget* parent) {
    return new OrderHubScreen(services, parent);
  });
  PageFactory::registerPage(PageId::OrdersScreen, [services](const ParsedRoute& route, QWidget* parent) {
    // The route's number becomes the list type, which selects the tab.
    return new OrdersScreen(services, static_cast<int>(route.whole(QStringLiteral("type"))), parent);
  });
}

}  // namespace mezalo
