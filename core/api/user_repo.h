#pragma once

#include <QObject>

#include "api/api_client.h"
#include "util/json.h"

namespace mezalo {

// The service's endpoints for people, employee accounts and roles. Each
// method posts its JSON body to one path under "/api/v1/vendor/" and hands
// the reply back unchanged.
class UserRepo : public QObject {
  Q_OBJECT
public:
  using Callback = ApiClient::Callback;

  explicit UserRepo(ApiClient& client, QObject* parent = nullptr);

  ApiClient& apiClient() { return client_; }

  void addUser(const Json& body, QObject* context, Callback done);         // "add_user"
  void deleteUser(const Json& body, QObject* context, Callback done);      // "delete_user"
  void statusUser(const Json& body, QObject* context, Callback done);      // "status_user"
  void addEmployee(const Json& body, QObject* context, Callback done);     // "store_employee" (new and edited)
  void deleteEmployee(const Json& body, QObject* context, Callback done);  // "delete_employee"
  void addRole(const Json& body, QObject* context, Callback done);         // "store_role" (new and edited)
  void deleteRole(const Json& body, QObject* context, Callback done);      // "delete_role"

private:
  void post(const char* tail, const Json& body, QObject* context, Callback done);

  ApiClient& client_;
};

}  // namespace mezalo
