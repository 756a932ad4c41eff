#include "registration.h"

#include "api/product_repo.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_product_registration.h"
#include "controllers/people/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/shell/theme_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "controllers/venue/restaurant_user_reload_hooks.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"

namespace mezalo {

void registerServices() {
  Registry& r = Registry::instance();
  // One line per service; each is made on its first lookup.
  r.lazyPut<ThemeController>([] { return std::make_unique<ThemeController>(appPreferences()); });
  r.lazyPut<LocalizationController>([] { return std::make_unique<LocalizationController>(appPreferences()); });
  r.lazyPut<TablePageController>();
  r.lazyPut<SplashRepo>();
  r.lazyPut<SplashController>([] {
    auto splash = std::make_unique<SplashController>();
    // Sign-out first sends the queue through its worker.
    splash->setQueueFlusher([](std::function<void()> done) { find<SyncDataController>().flushNow(std::move(done)); });
    return splash;
  });
  r.lazyPut<RestaurantRepo>();
  r.lazyPut<RestaurantController>([] {
    auto c = std::make_unique<RestaurantController>();
    c->setReportDateSink([](JalaliDate day) { find<OrderController>().setSelectedDate(day); });
    return c;
  });
  r.lazyPut<UserRepo>();
  r.lazyPut<UserController>();
  r.lazyPut<SyncDataController>();
  r.lazyPut<SocketController>();
  r.lazyPut<OrderController>(makeOrderController);
  r.lazyPut<ProductRepo>();
  r.lazyPut<ProductController>(makeProductController);
  // Menu-name translations are the rows of the local table; a menu item's
  // category falls back to the category's name in the menu.
  LocalizationController::setRowSource([]() -> std::expected<std::vector<Json>, QString> {
    auto rows = DatabaseHelper::instance().query("SELECT * FROM translations");
    if (!rows) return std::unexpected(rows.error().message);
    return std::move(*rows);
  });
  LocalizationController::setCategoryNameLookup([](std::int64_t categoryId) {
    for (const CategoryModel& category : find<ProductController>().categories())
      if (category.id == categoryId) return QString::fromStdString(category.name.value_or(std::string()));
    return QString();
  });
  installOrderProductReloadHooks();
  installRestaurantUserReloadHooks();
  // The route gate asks the user controller for rights once it exists.
  RouteHelper::setRightsSource(
      [] { return static_cast<const RouteRights*>(Registry::instance().findIfCreated<UserController>()); });
}

std::expected<TranslationTables, QString> getDiInit() {
  appPreferences();  // open the store before anything asks for it
  registerServices();
  auto tables = loadTranslationTables();
  if (!tables) return std::unexpected(tables.error());
  installTranslationLookup(*tables);
  return tables;
}

}  // namespace mezalo
