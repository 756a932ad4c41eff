/*
 * Hands the page factory one maker for each of the four menu pages. A maker keeps its own copy of
 * the services, so it can run after this function has returned, and it gives the new page the
 * parent it is called with.
 */
#include "view/screens/menu/product_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/menu/menu_list_pages.h"
#include "view/screens/menu/product_screen.h"

namespace mezalo {

void registerProductPages(const Services& services) {
  // "type" carries the item's id; absent or unreadable, a new item.
  PageFactory::registerPage(PageId::ProductsScreen, [services](const ParsedRoute& route, QWidget* parent) {
    return new ProductsScreen(services, route.whole(QStringLiteral("type")), parent);
  });
  // The remaining pages take nothing from the route, so its parameter has no name.
  PageFactory::registerPage(PageId::ProductsList, [services](const ParsedRoute&, QWidget* parent) {
    return new ProductsList(services, parent);
  });
  PageFactory::registerPage(PageId::CategoryScreen, [services](const ParsedRoute&, QWidget* parent) {
    return new CategoryScreen(services, parent);
  });
  PageFactory::registerPage(PageId::AddOnsScreen, [services](const ParsedRoute&, QWidget* parent) {
    return new AddOnsScreen(services, parent);
  });
}

}  // namespace mezalo
