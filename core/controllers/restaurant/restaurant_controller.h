#pragma once

// The restaurant-side data of the local tables, in five parts, each with its
// own change signal, so a screen rebuilds only for what it shows:
//   venue()    the profile, opening schedule, dining tables, this device's
//              printers, the application update (RestaurantVenue)
//   money()    accounts, bank names, ledger, cheques, expenses (RestaurantMoney)
//   stock()    stock items, units, brands, current stock, purchases (RestaurantStock)
//   club()     the customer club and its sent messages (RestaurantClub)
//   support()  support tickets (RestaurantSupport)
// A part holds what its screens show, never the books: the ledger, the
// cheques, the expenses, the stock purchases and the sent messages are read
// through SQL by page, period, person, account or id (money/ledger_query.h).
// Office changes are posted through RestaurantRepo by the part they belong
// to; the reply goes back to the caller unchanged and the changed rows return
// through live updates, which call the part's loaders (registration.cpp).

#include <QObject>

#include "api/api_client.h"
#include "controllers/restaurant/restaurant_club.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "controllers/restaurant/restaurant_support.h"
#include "controllers/restaurant/restaurant_venue.h"
#include "storage/database_helper.h"

namespace mezalo {

class RestaurantRepo;
struct ApiResponse;

class RestaurantController : public QObject {
  Q_OBJECT
public:
  RestaurantController(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);
  ~RestaurantController() override;

  // Loads every part from the local tables, in order: bank names and
  // accounts; the profile (which picks the default account); stock, expense
  // types; the application update and the printers with the stored default
  // print kind; the customer club and support lists; then sets the new
  // interval to 0:00-23:59. The books are not read: their screens read pages.
  // A printer that is no longer installed never stops it.
  DbResult<void> init();

  RestaurantVenue& venue() { return venue_; }
  const RestaurantVenue& venue() const { return venue_; }
  RestaurantMoney& money() { return money_; }
  const RestaurantMoney& money() const { return money_; }
  RestaurantStock& stock() { return stock_; }
  const RestaurantStock& stock() const { return stock_; }
  RestaurantClub& club() { return club_; }
  const RestaurantClub& club() const { return club_; }
  RestaurantSupport& support() { return support_; }
  const RestaurantSupport& support() const { return support_; }

  RestaurantRepo& repo() { return repo_; }

  // Shows a failed reply to the user: the service's messages, or the status text.
  static void showFailure(const ApiResponse& response);

private:
  RestaurantRepo& repo_;
  RestaurantMoney money_;
  RestaurantVenue venue_;
  RestaurantStock stock_;
  RestaurantClub club_;
  RestaurantSupport support_;
};

}  // namespace mezalo
