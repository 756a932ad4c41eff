/*
 * Builds the restaurant's data parts, runs their first load in a fixed order and turns failed
 * replies into messages for the user. init stops at the first failing loader and returns its
 * error, except for the two printer steps; parts loaded before the failure keep their data.
 * showFailure needs no controller object, so a part can call it with just a reply, as
 * RestaurantStock::updateList does.
 */
#include "controllers/restaurant/restaurant_controller.h"

#include "api/restaurant_repo.h"
#include "controllers/forms/form_editor.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {
constexpr const char* kRestaurantWho = "RestaurantController:";
}

// venue_ receives money_ by reference, so money_ must stay declared before it in the class:
// members are built in declaration order, not in the order of this list.
RestaurantController::RestaurantController(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent),
      repo_(repo),
      money_(repo, db, this),
      venue_(repo, db, money_, this),
      stock_(repo, db, this),
      club_(repo, db, this),
      support_(repo, db, this) {}

RestaurantController::~RestaurantController() = default;

DbResult<void> RestaurantController::init() {
  for (auto step : {&RestaurantMoney::getBankNames, &RestaurantMoney::getBanks})
    if (auto r = (money_.*step)(); !r) return r;
  // the profile picks its default account out of the accounts
  if (auto r = venue_.getBusinessSetting(); !r) return r;
  if (auto r = stock_.getInventory(); !r) return r;
  if (auto r = money_.getExpensesTypes(); !r) return r;
  if (auto r = venue_.getAppUpdate(); !r) return r;
  // The device's printers never stop start-up: a failure is logged.
  if (auto r = venue_.getPrinters(); !r)
    qCWarning(lcVenue).noquote() << kRestaurantWho << "printers not loaded:" << r.error().message;
  if (auto r = venue_.loadPrinterType(); !r)
    qCWarning(lcVenue).noquote() << kRestaurantWho << "print kind not loaded:" << r.error().message;
  for (auto step : {&RestaurantClub::getCrmConfig, &RestaurantClub::getInfoAreas, &RestaurantClub::getCrmWallets})
    if (auto r = (club_.*step)(); !r) return r;
  for (auto step : {&RestaurantSupport::getTickets, &RestaurantSupport::getAttachment})
    if (auto r = (support_.*step)(); !r) return r;
  venue_.resetNewInterval();
  return {};
}

void RestaurantController::showFailure(const ApiResponse& response) {
  if (response.outcomeUnknown()) {
    showCustomSnackBar(FormEditor::unknownOutcomeMessage(), true);
    return;
  }
  // Trimmed so that leading blanks do not hide the brace from the next test, and a text of blanks
  // alone falls through to the general message.
  const QString text = response.statusText.trimmed();
  if (text.startsWith(QLatin1Char('{'))) {
    ErrorSnackBar::showErrorSnackBar(text);  // a multipart 200 keeps the service's body as its text
    return;
  }
  if (!text.isEmpty()) {
    showCustomSnackBar(text, true);
    return;
  }
  showCustomSnackBar(QStringLiteral("خطایی پیش آمده"), true);
}

}  // namespace mezalo
