/*
 * Ties the ids of the menu pages to factories that build a new widget for a given parent; only the
 * item editor reads its route, the three lists ignore theirs.
 */
#include "view/screens/products/product_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/products/menu_list_pages.h"
#include "view/screens/products/product_screen.h"

namespace mezalo {

// The lambdas capture nothing, so they stay usable after this function has returned.
void registerProductPages() {
  // "type" carries the item's id; absent or unreadable, a new item.
  PageFactory::registerPage(PageId::ProductsScreen, [](const ParsedRoute& route, QWidget* parent) {
    return new ProductsScreen(route.whole(QStringLiteral("type")), parent);
  });
  PageFactory::registerPage(PageId::ProductsList,
                            [](const ParsedRoute&, QWidget* parent) { return new ProductsList(parent); });
  PageFactory::registerPage(PageId::CategoryScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new CategoryScreen(parent); });
  PageFactory::registerPage(PageId::AddOnsScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new AddOnsScreen(parent); });
}

}  // namespace mezalo
