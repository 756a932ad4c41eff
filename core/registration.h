#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <memory>

#include "util/error.h"

#include "controllers/compose/startup_sequence.h"
#include "controllers/shell/localization_controller.h"

namespace mezalo {

// The registration of every long-lived service as a lazy singleton found by
// type (nothing is created here but the preferences store), followed by the
// loading of the translation tables, which also become the trKey lookup.
// Runs at start and again after sign-out (after Registry::reset()).
Result<TranslationTables> getDiInit();

// The registrations alone (tests, and getDiInit).
void registerServices();

// The start-up steps' services, each the registered instance when a step
// reaches it (the window's StartupSequence, and the start-up benchmark).
StartupSequence::Services startupServices();

class SyncDataController;
class AuthController;
class DatabaseHelper;
class OrderController;
class PageHelper;
class PlacementsInDoubt;
class ProductController;
class ReportScope;
class RestaurantController;
class SocketController;
class SplashController;
class StartPageStep;
class TablePageController;
class ThemeController;
class UserController;
class WaiterCalls;

// How the application's objects reach the long-lived services: each the
// registered instance at the time of the call (made on first use, made again
// after a sign-out). Built here (services()), handed to the window and from
// it to the screens' page builders, which give each page what it uses; a test
// builds its pages with the same.
struct Services {
  std::function<DatabaseHelper&()> database;
  std::function<RestaurantController&()> restaurant;
  std::function<UserController&()> users;
  std::function<OrderController&()> orders;
  std::function<WaiterCalls&()> waiterCalls;
  std::function<ProductController&()> products;
  std::function<SplashController&()> splash;
  std::function<AuthController&()> auth;
  std::function<ThemeController&()> theme;
  std::function<LocalizationController&()> localization;
  std::function<ReportScope&()> reportScope;
  std::function<PageHelper&()> pageHelper;
  std::function<StartPageStep&()> startPage;
  std::function<TablePageController&()> tablePages;
  std::function<SocketController&()> live;
  // The placements past their wait the cashier decides on.
  std::function<PlacementsInDoubt&()> placementsInDoubt;
};
Services services();

// The request queue over the local database, as registerServices registers
// it; the application adds what it shows of the queue's reports.
std::unique_ptr<SyncDataController> makeRequestQueue();

}  // namespace mezalo
