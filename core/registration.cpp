#include "registration.h"

#include "api/api_checker.h"
#include "api/api_client.h"
#include "api/product_repo.h"
#include "api/restaurant_repo.h"
#include "api/splash_repo.h"
#include "api/user_repo.h"
#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/compose/controller_document_data.h"
#include "controllers/compose/page_helper.h"
#include "controllers/forms/form_editor.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_store.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "printing/document_data.h"
#include "reports/report_scope.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"
#include "util/text.h"

namespace mezalo {

namespace {

// Refreshes the queue's list of waiting requests after a change was queued.
void refreshQueue() {
  if (auto* sync = Registry::instance().findIfCreated<SyncDataController>()) sync->updateRequest();
}

// Runs a controller's reload if the controller exists (a controller nobody
// has asked for yet reads the tables when it is made).
template <class C, class R>
void reloadIfMade(R (C::*method)()) {
  C* controller = Registry::instance().findIfCreated<C>();
  if (!controller) return;
  if constexpr (std::is_void_v<R>) {
    (controller->*method)();
  } else {
    if (auto done = (controller->*method)(); !done)
      qCWarning(lcUi).noquote() << "reload failed:" << done.error().message;
  }
}

// The same for a loader of one part of the restaurant controller: only that
// part signals, so only the screens of its domain rebuild.
template <class Part>
void reloadPart(Part& (RestaurantController::*part)(), DbResult<void> (Part::*loader)()) {
  auto* restaurant = Registry::instance().findIfCreated<RestaurantController>();
  if (!restaurant) return;
  if (auto done = ((restaurant->*part)().*loader)(); !done)
    qCWarning(lcUi).noquote() << "reload failed:" << done.error().message;
}

void warnIfFailed(const DbResult<void>& done, const char* what) {
  if (!done) qCWarning(lcUi).noquote() << what << "failed:" << done.error().message;
}

// Rows of the order controller's tables stored by a live update: the held
// orders take the changed ones; the waiter calls are read again (only the
// pending ones are held, through their index).
bool applyToOrders(const std::string& type, const std::vector<Json>& rows) {
  if (type != "orders" && type != "order_details" && type != "calling_waiters") return false;
  if (type == "calling_waiters") {
    if (auto* calls = Registry::instance().findIfCreated<WaiterCalls>())
      warnIfFailed(calls->getWaiterCalls(false), "reading the waiter calls");
    return true;  // made later, it reads the table then
  }
  auto* orders = Registry::instance().findIfCreated<OrderController>();
  if (!orders) return true;  // made later, it reads the tables then
  warnIfFailed(orders->applyStoredRows(type, rows), "applying stored orders");
  return true;
}

// What a stored update type means for the controllers that hold its rows.
void reloadFor(const std::string& type) {
  using RC = RestaurantController;
  using UC = UserController;
  // A whole type imported: the held orders are read again (they are few).
  if (type == "orders" || type == "order_details") return reloadIfMade(&OrderController::getorders);
  if (type == "calling_waiters") return (void)applyToOrders(type, {});
  if (type == "food" || type == "categories" || type == "add_ons" || type == "product_usage")
    return reloadIfMade(&ProductController::getProducts);
  // Venue
  if (type == "restaurants" || type == "restaurant_schedule")
    return reloadPart(&RC::venue, &RestaurantVenue::getBusinessSetting);
  if (type == "rest_tables") return reloadPart(&RC::venue, &RestaurantVenue::getTables);
  if (type == "app_update") return reloadPart(&RC::venue, &RestaurantVenue::getAppUpdate);
  // Stock
  if (type.starts_with("inventory")) return reloadPart(&RC::stock, &RestaurantStock::getInventory);
  // People
  if (type == "users") return reloadIfMade(&UC::getUsers);
  if (type == "employee_roles") {
    reloadIfMade(&UC::getRoles);
    return reloadIfMade(&UC::getPermissions);
  }
  if (type == "vendor_employees") return reloadIfMade(&UC::getEmployees);
  // Money
  if (type == "vendor_expenses") return reloadPart(&RC::money, &RestaurantMoney::getExpenses);
  if (type == "expenses_type") return reloadPart(&RC::money, &RestaurantMoney::getExpensesTypes);
  if (type == "bank_names") return reloadPart(&RC::money, &RestaurantMoney::getBankNames);
  if (type == "banks") return reloadPart(&RC::money, &RestaurantMoney::getBanks);
  if (type == "financial_cycle") return reloadPart(&RC::money, &RestaurantMoney::getFinancialCycles);
  if (type == "cheques") return reloadPart(&RC::money, &RestaurantMoney::getCheques);
  // Customer club
  if (type == "crm_config") return reloadPart(&RC::club, &RestaurantClub::getCrmConfig);
  if (type == "info_areas") return reloadPart(&RC::club, &RestaurantClub::getInfoAreas);
  if (type == "crm_wallet") return reloadPart(&RC::club, &RestaurantClub::getCrmWallets);
  if (type == "smses") return reloadPart(&RC::club, &RestaurantClub::getSmses);
  // Support
  if (type == "tickets" || type == "ticket_replies") return reloadPart(&RC::support, &RestaurantSupport::getTickets);
  if (type == "attachments") return reloadPart(&RC::support, &RestaurantSupport::getAttachment);
  // translations, business_settings, data_settings: read at the next start.
}

std::unique_ptr<SyncEvents> makeSyncEvents() {
  auto events = std::make_unique<SyncEvents>();
  SyncEvents* e = events.get();
  QObject::connect(e, &SyncEvents::rowsStored, e, [](const std::string& type, const std::vector<Json>& rows) {
    if (!applyToOrders(type, rows)) reloadFor(type);
  });
  QObject::connect(e, &SyncEvents::typeReloaded, e, [](const std::string& type) { reloadFor(type); });
  QObject::connect(e, &SyncEvents::ordersPlaced, e, [](const std::vector<PlacedOrder>& placed) {
    if (auto* orders = Registry::instance().findIfCreated<OrderController>())
      warnIfFailed(orders->ordersRenumbered(placed), "moving placed orders to their new ids");
  });
  // The turn's renumbered orders came with ordersPlaced; a new local day
  // changes which orders are held.
  QObject::connect(e, &SyncEvents::ordersSettled, e, [] { reloadIfMade(&OrderController::rollBusinessDay); });
  return events;
}

std::unique_ptr<OrderController> makeOrderController() {
  auto c = std::make_unique<OrderController>(DatabaseHelper::instance(), find<ReportScope>(), find<OrderStore>());
  c->setQueueRefresh(refreshQueue);
  c->setCategoryLookup([] { return find<ProductController>().categoryOfFood(); });
  // The restaurant controller is made at start-up; until then no table is known.
  c->setTableLookup([](std::int64_t number) -> std::optional<std::string> {
    const auto* restaurant = Registry::instance().findIfCreated<RestaurantController>();
    return restaurant ? restaurant->venue().tableDescription(number) : std::nullopt;
  });
  return c;
}

std::unique_ptr<ProductController> makeProductController() {
  auto c = std::make_unique<ProductController>();
  c->setQueueRefresh(refreshQueue);
  return c;
}

// After a send whose outcome is unknown: the live channel is asked for every
// row newer than the device's, and the form is offered again once its answer
// is stored, the channel drops, or kOutcomeCheckMs have passed.
constexpr std::int64_t kOutcomeCheckMs = 10'000;

void readListsAgain(std::function<void()> done) {
  auto* live = Registry::instance().findIfCreated<SocketController>();
  if (!live || !live->newUpdate()) {
    done();
    return;
  }
  struct Wait {
    std::function<void()> done;
    QMetaObject::Connection applied, lost;
    Clock::TimerId timer = 0;
    void finish() {
      QObject::disconnect(applied);
      QObject::disconnect(lost);
      if (timer) appClock().cancel(timer);
      timer = 0;
      if (auto d = std::exchange(done, nullptr)) d();
    }
  };
  auto wait = std::make_shared<Wait>();
  wait->done = std::move(done);
  wait->applied = QObject::connect(live, &SocketController::updatesApplied, live, [wait] { wait->finish(); });
  wait->lost = QObject::connect(live, &SocketController::channelLost, live, [wait] { wait->finish(); });
  wait->timer = appClock().callLater(kOutcomeCheckMs, live, [wait] {
    wait->timer = 0;
    wait->finish();
  });
}

}  // namespace

void registerServices() {
  Registry& r = Registry::instance();
  // One line per service; each is made on its first lookup.
  r.lazyPut<SyncEvents>(makeSyncEvents);
  r.lazyPut<ThemeController>([] { return std::make_unique<ThemeController>(appPreferences()); });
  r.lazyPut<LocalizationController>([] { return std::make_unique<LocalizationController>(appPreferences()); });
  r.lazyPut<TablePageController>();
  r.lazyPut<PageHelper>();
  // Made again at each sign-in, so the start page opens once per sign-in.
  r.lazyPut<StartPageStep>();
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
    c->money().setReportDateSink([](const QDateTime& moment) { find<ReportScope>().setSelectedMoment(moment); });
    return c;
  });
  r.lazyPut<UserRepo>();
  r.lazyPut<UserController>();
  r.lazyPut<SyncDataController>();
  r.lazyPut<SocketController>([] {
    auto live = std::make_unique<SocketController>();
    // The login the client holds: the credential store's, or the one kept
    // for this run when no store answered at sign-in.
    live->setTokenSource([] { return find<ApiClient>().token(); });
    return live;
  });
  r.lazyPut<ReportScope>();
  r.lazyPut<RequestStore>();
  r.lazyPut<OrderStore>([] { return std::make_unique<OrderStore>(DatabaseHelper::instance(), find<RequestStore>()); });
  r.lazyPut<WaiterCalls>([] {
    auto c = std::make_unique<WaiterCalls>(DatabaseHelper::instance(), find<OrderStore>());
    c->setQueueRefresh(refreshQueue);
    return c;
  });
  r.lazyPut<OrderController>(makeOrderController);
  r.lazyPut<ProductRepo>();
  r.lazyPut<ProductController>(makeProductController);
  // Menu-name translations are the rows of the local table; a menu item's
  // category falls back to the category's name in the menu.
  LocalizationController::setRowSource([]() -> Result<std::vector<Json>> {
    auto rows = DatabaseHelper::instance().query("SELECT * FROM translations");
    if (!rows) return std::unexpected(rows.error());
    return std::move(*rows);
  });
  LocalizationController::setCategoryNameLookup([](std::int64_t categoryId) {
    for (const CategoryModel& category : find<ProductController>().categories())
      if (category.id == categoryId) return qstr(category.name.value_or(std::string()));
    return QString();
  });
  // The documents read the controllers' data through their narrow interface.
  static const ControllerDocumentData documents;
  setDocumentData(&documents);
  // A form whose reply was lost reads the lists again before it is offered.
  FormEditor::setOutcomeCheck(readListsAgain);
  // A 401 the API layer reports signs the expired login out.
  ApiChecker::setExpiredLoginHandler([] { find<AuthController>().signOutExpiredLogin(); });
  // The route gate asks the user controller for rights once it exists.
  RouteHelper::setRightsSource(
      [] { return static_cast<const RouteRights*>(Registry::instance().findIfCreated<UserController>()); });
}

Result<TranslationTables> getDiInit() {
  appPreferences();  // open the store before anything asks for it
  registerServices();
  auto tables = loadTranslationTables();
  if (!tables) return std::unexpected(tables.error());
  installTranslationLookup(*tables);
  return tables;
}

}  // namespace mezalo
