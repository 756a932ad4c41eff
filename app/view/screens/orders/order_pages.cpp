#include "view/screens/orders/order_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/orders/order_panels.h"
#include "view/screens/orders/order_screen.h"
#include "view/screens/orders/order_tiles.h"

namespace mezalo {

void registerOrderPages() {
  PageFactory::registerPage(PageId::Order, [](const ParsedRoute& route, QWidget* parent) {
    return new OrderScreen({route.whole(QStringLiteral("order_id")), route.whole(QStringLiteral("table"))}, parent);
  });
}

}  // namespace mezalo
