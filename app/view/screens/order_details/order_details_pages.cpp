#include "view/screens/order_details/order_details_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/order_details/order_details_screen.h"

namespace mezalo {

void registerOrderDetailsPages() {
  PageFactory::registerPage(PageId::OrderDetailsScreen, [](const ParsedRoute& route, QWidget* parent) {
    return new OrderDetailsScreen(route.whole(QStringLiteral("order_id")), parent);
  });
}

}  // namespace mezalo
