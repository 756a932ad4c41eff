#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "api/api_client.h"
#include "util/json.h"

namespace mezalo {

// The service's endpoints for the venue, money, stock, customer club,
// registration and support. Each method posts one body to one path under
// "/api/v1/vendor/" and hands the reply back unchanged; it keeps no state.
// JSON bodies are sent as given (their keys in the given order).
class RestaurantRepo : public QObject {
  Q_OBJECT
public:
  using Callback = ApiClient::Callback;

  explicit RestaurantRepo(ApiClient& client, QObject* parent = nullptr);

  ApiClient& apiClient() { return client_; }

  // The full path of an endpoint: "/api/v1/vendor/" + tail.
  static QString path(const char* tail);

  // ---- Venue ---------------------------------------------------------------
  // Multipart "update-business-setup": the fields as form fields, the picked
  // image (if any) as the file part "image".
  void updateRestaurant(const ApiClient::Fields& fields, const std::optional<QString>& imagePath, QObject* context,
                        Callback done);
  void addTable(const Json& body, QObject* context, Callback done);     // "table/store"
  void updateTable(const Json& body, QObject* context, Callback done);  // "table/update"
  void deleteTable(const Json& body, QObject* context, Callback done);  // "table/delete"
  void statusTable(const Json& body, QObject* context, Callback done);  // "table/status"

  // ---- Money ---------------------------------------------------------------
  void addBank(const Json& body, QObject* context, Callback done);             // "add_bank"
  void deleteBank(const Json& body, QObject* context, Callback done);          // "delete_bank"
  void addBankTransaction(const Json& body, QObject* context, Callback done);  // "add_transaction"
  void deleteCycle(const Json& body, QObject* context, Callback done);         // "delete_transaction"
  void addUserTransaction(const Json& body, QObject* context, Callback done);  // "add_user_transaction"
  void deleteCheque(const Json& body, QObject* context, Callback done);        // "delete_cheque"
  void statusCheque(const Json& body, QObject* context, Callback done);        // "status_cheque"
  void addExpense(const Json& body, QObject* context, Callback done);          // "accounting/store_expense"
  void deleteExpense(const Json& body, QObject* context, Callback done);       // "accounting/delete_expense"

  // ---- Stock ---------------------------------------------------------------
  void addInventory(const Json& body, QObject* context, Callback done);           // "inventory/store"
  void updateInventoryCycles(const Json& body, QObject* context, Callback done);  // "inventory/update_cycles"
  void addItem(const Json& body, QObject* context, Callback done);                // "inventory/store_item"
  void deleteItem(const Json& body, QObject* context, Callback done);             // "inventory/delete_item"
  void addBrand(const Json& body, QObject* context, Callback done);               // "inventory/store_brand"
  void editBrand(const Json& body, QObject* context, Callback done);              // "inventory/update_brand"
  void deleteBrand(const Json& body, QObject* context, Callback done);            // "inventory/delete_brand"
  void addUnit(const Json& body, QObject* context, Callback done);                // "inventory/store_unit"
  void editUnit(const Json& body, QObject* context, Callback done);               // "inventory/update_unit"
  void deleteUnit(const Json& body, QObject* context, Callback done);             // "inventory/delete_unit"
  void updateList(const Json& body, QObject* context, Callback done);             // "inventory/update_list"
  void deleteList(const Json& body, QObject* context, Callback done);             // "inventory/delete_list"

  // ---- Customer club -------------------------------------------------------
  void updateCrmConfig(const Json& body, QObject* context, Callback done);  // "update-crm-config"

  // ---- Registration and support --------------------------------------------
  // "register": the reply is shown in snack bars whatever its status.
  void registerVendor(const Json& body, QObject* context, Callback done);
  // "confirm": asks the service to send a confirmation code.
  void confirmPhone(const Json& body, QObject* context, Callback done, bool showResponce = false);
  void createTicket(const Json& body, QObject* context, Callback done);  // "create-ticket"
  // "create-ticket" as a multipart form: the fields, then the files laid out
  // as "create-reply" lays them out.
  void createTicket(const ApiClient::Fields& fields, const QStringList& filePaths, QObject* context, Callback done);
  // Multipart "create-reply": the fields and each file as an attachment pair.
  void createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths, QObject* context,
                         Callback done);

private:
  void post(const char* tail, const Json& body, QObject* context, Callback done, bool showResponce = false);

  ApiClient& client_;
};

}  // namespace mezalo
