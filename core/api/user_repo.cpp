/*
 * Posts changes to people, employee accounts and roles as JSON through the shared ApiClient. Every
 * method only picks a path and goes through post(), which adds the prefix; the reply goes to the
 * caller's callback.
 */
#include "api/user_repo.h"

#include "platform/registry.h"

namespace mezalo {

UserRepo::UserRepo(ApiClient& client, QObject* parent) : QObject(parent), client_(client) {}

void UserRepo::post(const char* tail, const Json& body, QObject* context, Callback done) {
  client_.postData(QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(tail), body, context, std::move(done));
}

void UserRepo::addUser(const Json& b, QObject* c, Callback d) { post("add_user", b, c, std::move(d)); }
void UserRepo::deleteUser(const Json& b, QObject* c, Callback d) { post("delete_user", b, c, std::move(d)); }
void UserRepo::statusUser(const Json& b, QObject* c, Callback d) { post("status_user", b, c, std::move(d)); }
// Adding and editing share this endpoint, so only the body can tell the two apart; the same holds
// for addRole.
void UserRepo::addEmployee(const Json& b, QObject* c, Callback d) { post("store_employee", b, c, std::move(d)); }
void UserRepo::deleteEmployee(const Json& b, QObject* c, Callback d) { post("delete_employee", b, c, std::move(d)); }
void UserRepo::addRole(const Json& b, QObject* c, Callback d) { post("store_role", b, c, std::move(d)); }
void UserRepo::deleteRole(const Json& b, QObject* c, Callback d) { post("delete_role", b, c, std::move(d)); }

}  // namespace mezalo
