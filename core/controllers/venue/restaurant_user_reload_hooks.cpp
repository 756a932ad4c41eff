/*
 * Registers named reload hooks that tie a string to a controller's load method. When a hook runs,
 * it looks the controller up, calls the method and logs an error result if there is one.
 */
#include "controllers/venue/restaurant_user_reload_hooks.h"

#include "controllers/people/user_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "sync/update_types.h"

namespace mezalo {

namespace {

template <class C, class R>
void hook(const std::string& name, R (C::*method)()) {
  setReloadHook(name, [name, method] {
    // Looked up on each run rather than at installation, so hooks can be installed before the
    // controllers exist.
    C* controller = Registry::instance().findIfCreated<C>();
    if (!controller) return;
    // Methods returning void have no result to test, so the branch is chosen at compile time.
    if constexpr (std::is_void_v<R>) {
      (controller->*method)();
    } else {
      // A failed reload is only logged; the hook's caller is not told.
      if (auto done = (controller->*method)(); !done)
        qCDebug(lcVenue).noquote() << "Reload failed:" << QString::fromStdString(name) << done.error().message;
    }
  });
}

}  // namespace

void installRestaurantUserReloadHooks() {
  using RC = RestaurantController;
  using UC = UserController;
  // The strings are lookup keys and need not match the method's spelling, as here and with
  // getTabels and getPermitions. Whoever runs a hook must use the same spelling.
  hook("RestaurantController::getBuisinessSetting", &RC::getBusinessSetting);
  hook("RestaurantController::getTabels", &RC::getTables);
  hook("RestaurantController::getInventory", &RC::getInventory);
  hook("RestaurantController::getExpenses", &RC::getExpenses);
  hook("RestaurantController::getExpensesTypes", &RC::getExpensesTypes);
  hook("RestaurantController::getAppUpdate", &RC::getAppUpdate);
  hook("RestaurantController::getBankNames", &RC::getBankNames);
  hook("RestaurantController::getBanks", &RC::getBanks);
  hook("RestaurantController::getFinancialCycles", &RC::getFinancialCycles);
  hook("RestaurantController::getCheques", &RC::getCheques);
  hook("RestaurantController::getCrmConfig", &RC::getCrmConfig);
  hook("RestaurantController::getInfoAreas", &RC::getInfoAreas);
  hook("RestaurantController::getCrmWallets", &RC::getCrmWallets);
  hook("RestaurantController::getSmses", &RC::getSmses);
  hook("RestaurantController::getTickets", &RC::getTickets);
  hook("RestaurantController::getAttachment", &RC::getAttachment);
  hook("UserController::getUsers", &UC::getUsers);
  hook("UserController::getRoles", &UC::getRoles);
  hook("UserController::getPermitions", &UC::getPermissions);
  hook("UserController::getEmployees", &UC::getEmployees);
}

}  // namespace mezalo
