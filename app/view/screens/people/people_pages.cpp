#include "view/screens/people/people_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/people/users_cycles.h"
#include "view/screens/people/users_list.h"
#include "view/screens/people/users_orders.h"
#include "view/screens/people/users_payment.h"

namespace mezalo {

void registerPeoplePages() {
  // "page" 0 lists everyone; any other value the debtors.
  PageFactory::registerPage(PageId::UsersList, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersList(static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
  PageFactory::registerPage(PageId::UsersPayment,
                            [](const ParsedRoute&, QWidget* parent) { return new UsersPayment(parent); });
  PageFactory::registerPage(PageId::UsersIncome,
                            [](const ParsedRoute&, QWidget* parent) { return new UsersIncome(parent); });
  // Without "id": account 0, which has no entries.
  PageFactory::registerPage(PageId::UsersCycles, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersCycles(route.whole(QStringLiteral("id")), parent);
  });
  // A person's account: "user_id", the filter "type" and the "page" (0 sales, 1 purchases, 2 expenses).
  PageFactory::registerPage(PageId::UsersOrders, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersOrders(route.whole(QStringLiteral("user_id")),
                           static_cast<int>(route.whole(QStringLiteral("type"))),
                           static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
}

}  // namespace mezalo
