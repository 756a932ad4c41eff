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
#include "controllers/compose/search_choice.h"
#include "controllers/compose/side_bar_items.h"
#include "controllers/dashboard/dashboard_model.h"
#include "controllers/forms/form_editor.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_store.h"
#include "controllers/orders/placements_in_doubt.h"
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
#include "printing/print_helper.h"
#include "reports/report_scope.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/owed_rows.h"
#include "sync/request_queue.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"
#include "util/text.h"

namespace mezalo {

namespace {

// How an object reaches a service that is made again after each sign-out:
// the registered instance at the time of the call.
template <class T>
std::function<T&()> current() {
  return []() -> T& { return find<T>(); };
}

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

// What a stored update reads again, for every value of the schema's list
// (kTables): only the holder of the rows signals, so only the screens of its
// domain rebuild.
void reload(Reload what) {
  using RC = RestaurantController;
  using UC = UserController;
  switch (what) {
    case Reload::NotSynced:
    case Reload::NextStart:  // translations, business_settings, data_settings
      return;
    // A whole type imported: the held orders are read again (they are few),
    // and the year's report over what came in.
    case Reload::Orders:
      return reloadIfMade(&OrderController::init);
    // Only the pending calls are held, through their index.
    case Reload::WaiterCalls:
      if (auto* calls = Registry::instance().findIfCreated<WaiterCalls>())
        warnIfFailed(calls->getWaiterCalls(false), "reading the waiter calls");
      return;
    case Reload::Menu:
      return reloadIfMade(&ProductController::getProducts);
    case Reload::VenueSetting:
      return reloadPart(&RC::venue, &RestaurantVenue::getBusinessSetting);
    case Reload::VenueTables:
      return reloadPart(&RC::venue, &RestaurantVenue::getTables);
    case Reload::AppUpdate:
      return reloadPart(&RC::venue, &RestaurantVenue::getAppUpdate);
    case Reload::Stock:
      return reloadPart(&RC::stock, &RestaurantStock::getInventory);
    case Reload::People:
      return reloadIfMade(&UC::getUsers);
    case Reload::Roles:
      reloadIfMade(&UC::getRoles);
      return reloadIfMade(&UC::getPermissions);
    case Reload::Employees:
      return reloadIfMade(&UC::getEmployees);
    case Reload::Expenses:
      return reloadPart(&RC::money, &RestaurantMoney::getExpenses);
    case Reload::ExpenseTypes:
      return reloadPart(&RC::money, &RestaurantMoney::getExpensesTypes);
    case Reload::BankNames:
      return reloadPart(&RC::money, &RestaurantMoney::getBankNames);
    case Reload::Banks:
      return reloadPart(&RC::money, &RestaurantMoney::getBanks);
    case Reload::Ledger:
      return reloadPart(&RC::money, &RestaurantMoney::getFinancialCycles);
    case Reload::Cheques:
      return reloadPart(&RC::money, &RestaurantMoney::getCheques);
    case Reload::CrmConfig:
      return reloadPart(&RC::club, &RestaurantClub::getCrmConfig);
    case Reload::InfoAreas:
      return reloadPart(&RC::club, &RestaurantClub::getInfoAreas);
    case Reload::CrmWallet:
      return reloadPart(&RC::club, &RestaurantClub::getCrmWallets);
    case Reload::Smses:
      return reloadPart(&RC::club, &RestaurantClub::getSmses);
    case Reload::Tickets:
      return reloadPart(&RC::support, &RestaurantSupport::getTickets);
    case Reload::Attachments:
      return reloadPart(&RC::support, &RestaurantSupport::getAttachment);
  }
}

// Rows stored by a live update: the held orders take the changed ones; any
// other type reads its holder's rows again.
void rowsStored(const std::string& type, const std::vector<Json>& rows) {
  const UpdateType* known = findUpdateType(type);
  if (!known) return;
  if (known->reload != Reload::Orders) return reload(known->reload);
  // Made later, the order controller reads the tables then.
  if (auto* orders = Registry::instance().findIfCreated<OrderController>())
    warnIfFailed(orders->applyStoredRows(type, rows), "applying stored orders");
}

// A whole type stored by the first-run import.
void typeReloaded(const std::string& type) {
  if (const UpdateType* known = findUpdateType(type)) reload(known->reload);
}

std::unique_ptr<SyncEvents> makeSyncEvents() {
  auto events = std::make_unique<SyncEvents>();
  SyncEvents* e = events.get();
  QObject::connect(e, &SyncEvents::rowsStored, e, rowsStored);
  QObject::connect(e, &SyncEvents::typeReloaded, e, typeReloaded);
  return events;
}

std::unique_ptr<OrderController> makeOrderController() {
  auto c = std::make_unique<OrderController>(DatabaseHelper::instance(), find<ReportScope>(), find<OrderStore>());
  c->setQueueRefresh(refreshQueue);
  c->followPlacements(syncEvents());
  c->setCategoryLookup([] { return find<ProductController>().categoryOfFood(); });
  // The restaurant controller is made at start-up; until then no table is known.
  c->setTableLookup([](std::int64_t number) -> std::optional<std::string> {
    const auto* restaurant = Registry::instance().findIfCreated<RestaurantController>();
    return restaurant ? restaurant->venue().tableDescription(number) : std::nullopt;
  });
  return c;
}

std::unique_ptr<ProductController> makeProductController() {
  auto c = std::make_unique<ProductController>(DatabaseHelper::instance(), find<ProductRepo>());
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

StartupSequence::Services startupServices() {
  return {
      .database = []() -> DatabaseHelper& { return DatabaseHelper::instance(); },
      .splash = current<SplashController>(),
      .auth = current<AuthController>(),
      .restaurant = current<RestaurantController>(),
      .orders = current<OrderController>(),
      .waiterCalls = current<WaiterCalls>(),
      .products = current<ProductController>(),
      .localization = current<LocalizationController>(),
      .users = current<UserController>(),
      .queue = current<SyncDataController>(),
      .live = current<SocketController>(),
      .theme = current<ThemeController>(),
  };
}

Services services() {
  return {
      .database = []() -> DatabaseHelper& { return DatabaseHelper::instance(); },
      .restaurant = current<RestaurantController>(),
      .users = current<UserController>(),
      .orders = current<OrderController>(),
      .waiterCalls = current<WaiterCalls>(),
      .products = current<ProductController>(),
      .splash = current<SplashController>(),
      .auth = current<AuthController>(),
      .theme = current<ThemeController>(),
      .localization = current<LocalizationController>(),
      .reportScope = current<ReportScope>(),
      .pageHelper = current<PageHelper>(),
      .startPage = current<StartPageStep>(),
      .tablePages = current<TablePageController>(),
      .live = current<SocketController>(),
      .placementsInDoubt = current<PlacementsInDoubt>(),
  };
}

// The change signals every layer emits: the registered instance.
SyncEvents& syncEvents() { return find<SyncEvents>(); }

std::unique_ptr<SyncDataController> makeRequestQueue() {
  return std::make_unique<SyncDataController>(DatabaseHelper::instance(), find<OwedRows>(), find<SocketController>(),
                                              current<ApiClient>());
}

void registerServices() {
  Registry& r = Registry::instance();
  // One line per service; each is made on its first lookup.
  r.lazyPut<SyncEvents>(makeSyncEvents);
  r.lazyPut<ThemeController>([] { return std::make_unique<ThemeController>(appPreferences()); });
  r.lazyPut<LocalizationController>([] { return std::make_unique<LocalizationController>(appPreferences()); });
  r.lazyPut<TablePageController>();
  r.lazyPut<PageHelper>([] { return std::make_unique<PageHelper>(DatabaseHelper::instance()); });
  // Made again at each sign-in, so the start page opens once per sign-in.
  r.lazyPut<StartPageStep>([] { return std::make_unique<StartPageStep>(find<UserController>(), find<PageHelper>()); });
  r.lazyPut<SplashRepo>(
      [] { return std::make_unique<SplashRepo>(find<ApiClient>(), appPreferences(), DatabaseHelper::instance()); });
  r.lazyPut<AuthRepo>(
      [] { return std::make_unique<AuthRepo>(find<ApiClient>(), appPreferences(), DatabaseHelper::instance()); });
  r.lazyPut<AuthController>([] { return std::make_unique<AuthController>(find<AuthRepo>()); });
  r.lazyPut<SplashController>([] {
    auto splash =
        std::make_unique<SplashController>(find<SplashRepo>(), DatabaseHelper::instance(), current<AuthController>());
    // Sign-out first sends the queue through its worker.
    splash->setQueueFlusher([](std::function<void()> done) { find<SyncDataController>().flushNow(std::move(done)); });
    return splash;
  });
  r.lazyPut<RestaurantRepo>([] { return std::make_unique<RestaurantRepo>(find<ApiClient>()); });
  r.lazyPut<RestaurantController>([] {
    auto c = std::make_unique<RestaurantController>(find<RestaurantRepo>(), DatabaseHelper::instance());
    c->money().setReportDateSink([](const QDateTime& moment) { find<ReportScope>().setSelectedMoment(moment); });
    return c;
  });
  r.lazyPut<UserRepo>([] { return std::make_unique<UserRepo>(find<ApiClient>()); });
  r.lazyPut<UserController>(
      [] { return std::make_unique<UserController>(find<UserRepo>(), DatabaseHelper::instance()); });
  r.lazyPut<SyncDataController>(makeRequestQueue);
  r.lazyPut<SocketController>([] {
    auto live = std::make_unique<SocketController>(DatabaseHelper::instance(), find<OwedRows>());
    // The login the client holds: the credential store's, or the one kept
    // for this run when no store answered at sign-in.
    live->setTokenSource([] { return find<ApiClient>().token(); });
    return live;
  });
  r.lazyPut<ReportScope>();
  r.lazyPut<OwedRows>([] { return std::make_unique<OwedRows>(DatabaseHelper::instance()); });
  r.lazyPut<RequestStore>([] { return std::make_unique<RequestStore>(DatabaseHelper::instance()); });
  r.lazyPut<OrderStore>([] { return std::make_unique<OrderStore>(DatabaseHelper::instance(), find<RequestStore>()); });
  r.lazyPut<WaiterCalls>([] {
    auto c = std::make_unique<WaiterCalls>(DatabaseHelper::instance(), find<OrderStore>());
    c->setQueueRefresh(refreshQueue);
    return c;
  });
  r.lazyPut<OrderController>(makeOrderController);
  r.lazyPut<PlacementsInDoubt>(
      [] { return std::make_unique<PlacementsInDoubt>(DatabaseHelper::instance(), find<SyncDataController>()); });
  r.lazyPut<ProductRepo>([] { return std::make_unique<ProductRepo>(find<ApiClient>()); });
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
  static const ControllerDocumentData documents({
      .restaurant = current<RestaurantController>(),
      .splash = current<SplashController>(),
      .users = current<UserController>(),
      .orders = current<OrderController>(),
      .products = current<ProductController>(),
  });
  setDocumentData(&documents);
  // The search drop-down hands a pick to the controller its form reads.
  SearchChoice::setControllers({
      .restaurant = current<RestaurantController>(),
      .users = current<UserController>(),
      .products = current<ProductController>(),
  });
  // The switches of automatic printing and their poll work on the process's database.
  PrintHelper::setDatabaseSource([]() -> DatabaseHelper& { return DatabaseHelper::instance(); });
  // The side bar's taps that act on the orders and the menu.
  SideBar::setTapActions({
      .clearOrderCustomer = [] { DashboardOrders::clearOrderCustomer(find<OrderController>()); },
      .openWaiterCalls = [] { DashboardOrders::openWaiterCalls(find<WaiterCalls>()); },
      .openNewProduct = [] { find<ProductController>().getProduct(0, true); },
  });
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
