#include "view/screens/people/people_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/people/users_list.h"
#include "view/screens/people/users_orders.h"

namespace mezalo {

void registerPeoplePages() {
  // "page" 0 lists everyone; any other value the debtors.
  PageFactory::registerPage(PageId::UsersList, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersList(static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
  // A person's account: "user_id", the filter "type" and the "page" (0 sales, 1 purchases, 2 expenses).
  PageFactory::registerPage(PageId::UsersOrders, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersOrders(route.whole(QStringLiteral("user_id")),
                           static_cast<int>(route.whole(QStringLiteral("type"))),
                           static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
}

}  // namespace mezalo
