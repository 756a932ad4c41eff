/*
 * Ties the dashboard and waiter-call page ids to factories that make a new screen at each call;
 * services is captured by value because the factories outlive this function's reference.
 */
#include "view/screens/dashboard/dashboard_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/dashboard/dashboard_screen.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace mezalo {

void registerDashboardPages(const Services& services) {
  PageFactory::registerPage(PageId::Dashboard, [services](const ParsedRoute&, QWidget* parent) {
    return new DashboardScreen(services, parent);
  });
  // The query's type plays no part in the page.
  PageFactory::registerPage(PageId::WaiterCallScreen, [services](const ParsedRoute&, QWidget* parent) {
    return new WaiterCallScreen(services, parent);
  });
}

}  // namespace mezalo
