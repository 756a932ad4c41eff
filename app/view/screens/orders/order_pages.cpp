/*
 * Ties the order page's id to a factory that reads the order id and the table from the route and
 * makes the screen with its own copy of the services.
 */
#include "view/screens/orders/order_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/order_screen.h"
#include "view/screens/orders/order_tiles.h"

namespace mezalo {

void registerOrderPages(const Services& services) {
  PageFactory::registerPage(PageId::Order, [services](const ParsedRoute& route, QWidget* parent) {
    return new OrderScreen(services, {route.whole(QStringLiteral("order_id")), route.whole(QStringLiteral("table"))},
                           parent);
  });
}

}  // namespace mezalo
