/*
 * Gathers the page registration of the feature folders into one call, so that a window needs a
 * single entry point before it opens pages by their ids. Nothing is built here: each call hands
 * over the services that the page builders will need later.
 */
#include "view/screens/screen_pages.h"

#include "registration.h"
#include "view/screens/accounts/account_pages.h"
#include "view/screens/auth/auth_pages.h"
#include "view/screens/cheques/cheque_pages.h"
#include "view/screens/club/crm_config_page.h"
#include "view/screens/dashboard/dashboard_pages.h"
#include "view/screens/expenses/expense_pages.h"
#include "view/screens/installation/installation_pages.h"
#include "view/screens/language/language_pages.h"
#include "view/screens/menu/product_pages.h"
#include "view/screens/money/purchase_payment_views.h"
#include "view/screens/order_details/order_details_pages.h"
#include "view/screens/order_lists/order_lists_pages.h"
#include "view/screens/orders/order_pages.h"
#include "view/screens/people/people_pages.h"
#include "view/screens/placeholder/placeholder_pages.h"
#include "view/screens/reports/product_report.h"
#include "view/screens/settings/setting_screen.h"
#include "view/screens/splash/splash_pages.h"
#include "view/screens/staff/staff_pages.h"
#include "view/screens/stock/stock_list_pages.h"
#include "view/screens/support/support_pages.h"
#include "view/screens/tables/tables_pages.h"
#include "view/screens/update/update_pages.h"

namespace mezalo {

// Order counts where two calls register the same page id, since the later builder replaces the
// earlier one. Placeholder pages come second, so a feature registered after them takes over any id
// they share. A new feature folder needs its own call here.
void registerScreenPages(const Services& services) {
  registerAuthPages(services);
  registerPlaceholderPages(services);
  registerSplashPages(services);
  registerInstallationPages(services);
  registerLanguagePages(services);
  registerUpdatePages(services);
  registerDashboardPages(services);
  registerOrderListPages(services);
  registerOrderDetailsPages(services);
  registerOrderPages(services);
  registerProductPages(services);
  registerAccountPages(services);
  registerChequePages(services);
  registerStockPages(services);
  // Covers two pages, the product report and the accounting report.
  registerReportPages(services);
  registerPeoplePages(services);
  registerStaffPages(services);
  registerTablePages(services);
  registerClubPages(services);
  registerPurchasePaymentPages(services);
  registerSettingPages(services);
  registerSupportPages(services);
  registerExpensePages(services);
}

}  // namespace mezalo
