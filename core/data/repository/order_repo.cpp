/*
 * Posts order work through one ApiClient, passing each body, context object and callback on
 * without reading the reply.
 */
#include "data/repository/order_repo.h"

#include "util/registry.h"

namespace mezalo {

OrderRepo::OrderRepo(ApiClient& client, QObject* parent) : QObject(parent), client_(client) {}

// Only a reference is kept, so the registered client has to outlive this object.
OrderRepo::OrderRepo() : OrderRepo(find<ApiClient>()) {}

void OrderRepo::placeOrder(const Json& body, QObject* context, ApiClient::Callback done) {
  client_.postData(QString::fromLatin1(kPlaceOrderPath), body, context, std::move(done));
}

void OrderRepo::statusUpdate(const Json& map, QObject* context, ApiClient::Callback done) {
  client_.postData(QString::fromLatin1(kStatusPath), map, context, std::move(done));
}

void OrderRepo::finishCall(const QString& id, QObject* context, ApiClient::Callback done) {
  // The id travels as JSON text: 42 is sent as "42".
  client_.postData(QString::fromLatin1(kFinishCallPath), Json{{"id", id.toStdString()}}, context, std::move(done));
}

}  // namespace mezalo
