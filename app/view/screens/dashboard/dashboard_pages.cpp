#include "view/screens/dashboard/dashboard_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace mezalo {

void registerDashboardPages() {
  PageFactory::registerPage(PageId::Dashboard,
                            [](const ParsedRoute&, QWidget* parent) { return new DashboardScreen(parent); });
  // The query's type plays no part in the page.
  PageFactory::registerPage(PageId::WaiterCallScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new WaiterCallScreen(parent); });
}

}  // namespace mezalo
