#include "view/screens/people/people_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/people/users_list.h"

namespace mezalo {

void registerPeoplePages() {
  // "page" 0 lists everyone; any other value the debtors.
  PageFactory::registerPage(PageId::UsersList, [](const ParsedRoute& route, QWidget* parent) {
    return new UsersList(static_cast<int>(route.whole(QStringLiteral("page"))), parent);
  });
}

}  // namespace mezalo
