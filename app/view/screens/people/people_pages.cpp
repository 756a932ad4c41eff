#include "view/screens/people/people_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/people/users_cycles.h"
#include "view/screens/people/users_list.h"
#include "view/screens/people/users_orders.h"
#include "view/screens/people/users_payment.h"

namespace mezalo {

void registerPeoplePages(const Services& services) {
  // "page" 0 lists everyone; any other value the debtors.
  PageFactory::registerPage(PageId::UsersList, [services](const ParsedRoute& route, QWidget* parent) {
    return new UsersList(services, static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
  PageFactory::registerPage(PageId::UsersPayment, [services](const ParsedRoute&, QWidget* parent) {
    return new UsersPayment(services, parent);
  });
  PageFactory::registerPage(PageId::UsersIncome, [services](const ParsedRoute&, QWidget* parent) {
    return new UsersIncome(services, parent);
  });
  // Without "id": account 0, which has no entries.
  PageFactory::registerPage(PageId::UsersCycles, [services](const ParsedRoute& route, QWidget* parent) {
    return new UsersCycles(services, route.whole(QStringLiteral("id")), parent);
  });
  // A person's account: "user_id", the filter "type" and the "page" (0 sales, 1 purchases, 2 expenses).
  PageFactory::registerPage(PageId::UsersOrders, [services](const ParsedRoute& route, QWidget* parent) {
    return new UsersOrders(services, route.whole(QStringLiteral("user_id")),
                           static_cast<int>(route.whole(QStringLiteral("type"))),
                           static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
}

}  // namespace mezalo
