/*
 * Registers a builder that makes the order details screen from the route's order_id, using its own
 * copy of the services kept in the lambda.
 */
#include "view/screens/order_details/order_details_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/order_details/order_details_screen.h"

namespace mezalo {

void registerOrderDetailsPages(const Services& services) {
  PageFactory::registerPage(PageId::OrderDetailsScreen, [services](const ParsedRoute& route, QWidget* parent) {
    return new OrderDetailsScreen(services, route.whole(QStringLiteral("order_id")), parent);
  });
}

}  // namespace mezalo
