#pragma once

#include <QObject>
#include <QString>

#include "data/api/api_client.h"
#include "util/json.h"

namespace mezalo {

// The service's endpoints for the counter's queued order work. Only the
// request queue posts through it; every reply comes back unchanged.
class OrderRepo : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kPlaceOrderPath = "/api/v1/vendor/pos/place-order";
  static constexpr const char* kStatusPath = "/api/v1/vendor/pos/order-status";
  static constexpr const char* kFinishCallPath = "/api/v1/customer/order/finish_call";

  explicit OrderRepo(ApiClient& client, QObject* parent = nullptr);
  // The registered ApiClient.
  OrderRepo();

  ApiClient& apiClient() { return client_; }

  // POST of the placed order's body, as queued.
  void placeOrder(const Json& body, QObject* context, ApiClient::Callback done);
  // POST of a status change's map, unchanged.
  void statusUpdate(const Json& map, QObject* context, ApiClient::Callback done);
  // POST {"id": id} for a finished waiter call.
  void finishCall(const QString& id, QObject* context, ApiClient::Callback done);

private:
  ApiClient& client_;
};

}  // namespace mezalo
