#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

// A staff login the stand-in accepts.
struct LoginAccount {
  QString phone;  // with country code, as the sign-in form sends it ("+989121234567")
  QString password;
  std::int64_t userId = 1;
  bool phoneVerified = true;
};

// The small in-memory restaurant that the stand-in serves. Tests change its
// members before (or between) requests; later endpoints read and extend it.
class FakeRestaurant {
public:
  FakeRestaurant();

  QString token = QStringLiteral("tok_7c1e9a52b04d4f0f9e6a1c3d8b2f5e71");
  std::int64_t restId = 7;
  QString restaurantName = QStringLiteral("کافه نارنج");
  QList<LoginAccount> accounts;
  // The accounts' role (their rights), sent as the vendor's "role_id"; none: not sent.
  std::optional<std::int64_t> accountRoleId;
  // Sent as "download_url" in a sign-in reply when not empty.
  QString downloadUrl;
  // 200 normally; 426 when the service wants an update but lets the login in.
  int loginStatus = 200;
  // The body of "/api/v1/config".
  mezalo::Json config;

  // The reply to a successful sign-in of `account`.
  mezalo::Json loginReply(const LoginAccount& account) const;
  const LoginAccount* findAccount(const QString& phone) const;

  // The header check of the vendor endpoints: no or a wrong token gives 401,
  // a "restId" or "Restaurant-Id" for another restaurant gives 403; none when
  // the request may go on.
  std::optional<Reply> checkVendorHeaders(const RecordedRequest& request) const;
  // A token that is present but wrong gives 401 (public endpoints).
  std::optional<Reply> checkTokenIfPresent(const RecordedRequest& request) const;

  static mezalo::Json sampleConfig();
};

// "/api/v1/config" and "/api/v1/auth/vendor/login" on `service`, served from
// `restaurant` (which must outlive the service's use of the routes).
void installAuthRoutes(FakeService& service, FakeRestaurant& restaurant);

// The service's error body: {"errors":[{"code":code,"message":message}]}.
QByteArray errorBody(const QString& code, const QString& message);

}  // namespace fake
