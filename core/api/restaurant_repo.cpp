/*
 * Maps each venue, money, stock, club, registration and support action to its endpoint and sends
 * it as a POST through the shared ApiClient. JSON actions run through post(), which adds the path
 * prefix; forms with files call the client directly. Bodies are neither checked nor changed on the
 * way, and the outcome reaches the caller only through the callback. Nothing is remembered between
 * calls, so any required order of actions is the caller's to keep.
 */
#include "api/restaurant_repo.h"

#include "platform/registry.h"

namespace mezalo {

// Only a reference is kept, so the client must outlive this object.
RestaurantRepo::RestaurantRepo(ApiClient& client, QObject* parent) : QObject(parent), client_(client) {}

QString RestaurantRepo::path(const char* tail) { return QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(tail); }

// The one way out for JSON bodies. showResponce is handed to the client untouched; it is false
// unless a caller sets it.
void RestaurantRepo::post(const char* tail, const Json& body, QObject* context, Callback done, bool showResponce) {
  client_.postData(path(tail), body, context, std::move(done), showResponce);
}

// An empty imagePath is passed on as it is, so a change of fields alone uses this same call.
void RestaurantRepo::updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath,
                                      QObject* context, Callback done) {
  client_.postDataWithFile(path("update-business-setup"), fields, imagePath, context, std::move(done));
}

// Deletions and status changes are POSTs as well; the path alone tells the actions apart, so a
// wrong tail would send a valid body to another action.
void RestaurantRepo::addTable(const Json& b, QObject* c, Callback d) { post("table/store", b, c, std::move(d)); }
void RestaurantRepo::updateTable(const Json& b, QObject* c, Callback d) { post("table/update", b, c, std::move(d)); }
void RestaurantRepo::deleteTable(const Json& b, QObject* c, Callback d) { post("table/delete", b, c, std::move(d)); }
void RestaurantRepo::statusTable(const Json& b, QObject* c, Callback d) { post("table/status", b, c, std::move(d)); }

void RestaurantRepo::addBank(const Json& b, QObject* c, Callback d) { post("add_bank", b, c, std::move(d)); }
void RestaurantRepo::deleteBank(const Json& b, QObject* c, Callback d) { post("delete_bank", b, c, std::move(d)); }
// Bank and user transactions have separate endpoints; the bank one is plain "add_transaction".
void RestaurantRepo::addBankTransaction(const Json& b, QObject* c, Callback d) {
  post("add_transaction", b, c, std::move(d));
}
// The method says cycle but the endpoint says transaction; search for "delete_transaction" when
// tracing this request.
void RestaurantRepo::deleteCycle(const Json& b, QObject* c, Callback d) {
  post("delete_transaction", b, c, std::move(d));
}
void RestaurantRepo::addUserTransaction(const Json& b, QObject* c, Callback d) {
  post("add_user_transaction", b, c, std::move(d));
}
void RestaurantRepo::deleteCheque(const Json& b, QObject* c, Callback d) { post("delete_cheque", b, c, std::move(d)); }
void RestaurantRepo::statusCheque(const Json& b, QObject* c, Callback d) { post("status_cheque", b, c, std::move(d)); }
// Expenses sit under "accounting/", unlike the bank and cheque paths, which have no group.
void RestaurantRepo::addExpense(const Json& b, QObject* c, Callback d) {
  post("accounting/store_expense", b, c, std::move(d));
}
void RestaurantRepo::deleteExpense(const Json& b, QObject* c, Callback d) {
  post("accounting/delete_expense", b, c, std::move(d));
}

// "inventory/store" takes the inventory itself; items, brands and units each have a suffixed path
// such as "inventory/store_item".
void RestaurantRepo::addInventory(const Json& b, QObject* c, Callback d) {
  post("inventory/store", b, c, std::move(d));
}
void RestaurantRepo::updateInventoryCycles(const Json& b, QObject* c, Callback d) {
  post("inventory/update_cycles", b, c, std::move(d));
}
void RestaurantRepo::addItem(const Json& b, QObject* c, Callback d) {
  post("inventory/store_item", b, c, std::move(d));
}
void RestaurantRepo::deleteItem(const Json& b, QObject* c, Callback d) {
  post("inventory/delete_item", b, c, std::move(d));
}
void RestaurantRepo::addBrand(const Json& b, QObject* c, Callback d) {
  post("inventory/store_brand", b, c, std::move(d));
}
// The edit methods for brands and units post to "update_" paths, not "edit_" ones.
void RestaurantRepo::editBrand(const Json& b, QObject* c, Callback d) {
  post("inventory/update_brand", b, c, std::move(d));
}
void RestaurantRepo::deleteBrand(const Json& b, QObject* c, Callback d) {
  post("inventory/delete_brand", b, c, std::move(d));
}
void RestaurantRepo::addUnit(const Json& b, QObject* c, Callback d) {
  post("inventory/store_unit", b, c, std::move(d));
}
void RestaurantRepo::editUnit(const Json& b, QObject* c, Callback d) {
  post("inventory/update_unit", b, c, std::move(d));
}
void RestaurantRepo::deleteUnit(const Json& b, QObject* c, Callback d) {
  post("inventory/delete_unit", b, c, std::move(d));
}
void RestaurantRepo::updateList(const Json& b, QObject* c, Callback d) {
  post("inventory/update_list", b, c, std::move(d));
}
void RestaurantRepo::deleteList(const Json& b, QObject* c, Callback d) {
  post("inventory/delete_list", b, c, std::move(d));
}

void RestaurantRepo::updateCrmConfig(const Json& b, QObject* c, Callback d) {
  post("update-crm-config", b, c, std::move(d));
}

// The only call here that fixes showResponce to true; confirmPhone leaves the choice to its
// caller.
void RestaurantRepo::registerVendor(const Json& b, QObject* c, Callback d) {
  post("register", b, c, std::move(d), /*showResponce=*/true);
}
void RestaurantRepo::confirmPhone(const Json& b, QObject* c, Callback d, bool showResponce) {
  post("confirm", b, c, std::move(d), showResponce);
}
// The JSON form of a ticket, without files. The overload below posts to the same path as a
// multipart form, and the argument types pick between them.
void RestaurantRepo::createTicket(const Json& b, QObject* c, Callback d) { post("create-ticket", b, c, std::move(d)); }

void RestaurantRepo::createTicket(const ApiClient::Fields& fields, const QStringList& filePaths, QObject* context,
                                  Callback done) {
  client_.postDataWithMultiFiles(path("create-ticket"), fields, filePaths, context, std::move(done));
}

// No path is given: this overload of the client's method takes only the fields and files, so the
// endpoint is set in the client and a change to path() does not reach it.
void RestaurantRepo::createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths, QObject* context,
                                       Callback done) {
  client_.postDataWithMultiFiles(fields, filePaths, context, std::move(done));
}

}  // namespace mezalo
