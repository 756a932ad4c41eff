#pragma once

namespace mezalo {

// The reloads of the restaurant and user controllers that live updates and
// the first-run import run by name ("RestaurantController::getBanks", ...).
// Each reloads only a controller that already exists.
void installRestaurantUserReloadHooks();

}  // namespace mezalo
