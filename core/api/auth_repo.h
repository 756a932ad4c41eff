#pragma once

#include <QObject>
#include <QString>
#include <expected>

#include "util/error.h"

#include "api/api_client.h"
#include "util/json.h"

namespace mezalo {

class DatabaseHelper;
class Preferences;

// The sign-in state on this device: the sign-in request, the login token (in
// the OS credential store, key "login_token", never in the preferences or the
// database), the login rows in the local tables, and the remembered phone
// number (preferences) and password (credential store only).
class AuthRepo : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kLoginPath = "/api/v1/auth/vendor/login";
  static constexpr const char* kTokenKey = "login_token";
  static constexpr const char* kPasswordKey = "user_password";

  // `db` is where a sign-in stores its session, account and restaurant rows.
  AuthRepo(ApiClient& client, Preferences& preferences, DatabaseHelper& db, QObject* parent = nullptr);

  ApiClient& apiClient() { return client_; }

  // POST "/api/v1/auth/vendor/login" with phone, password, rest_id, role
  // "vendor" and get_type "download", all texts, in that order.
  void login(const QString& phone, const QString& password, const QString& restId, QObject* context,
             ApiClient::Callback done);

  // Gives the token to the client, rebuilds its headers (currentRestId(), the
  // token, the stored language) and stores the token in the credential store
  // and currentRestId() under "rest_id". When the credential store does not
  // answer, the token stays with the client for this run only and the error
  // is returned; the headers and "rest_id" are set all the same.
  Result<void> saveUserToken(const QString& token);

  // Writes the login reply's records to the local tables in one transaction:
  // `session` to apps_sessions (without its token), `vendor` to vendors,
  // `data_setting` (without "translations") to data_settings,
  // `business_setting` to business_settings and `currency` to currencies.
  // Nothing is stored when any of them fails; the failure is returned.
  Result<void> saveLogin(const Json& reply);

  // Removes the stored token, empties "cart_list", removes "user_address",
  // and rebuilds the client's headers with nothing given. Returns true.
  bool clearSharedData();

  bool isLoggedIn() const;
  bool isGuestLoggedIn() const;

  // Phone number and country code go to the preferences; the password only
  // to the credential store (not remembered when none answers).
  void saveUserNumberAndPassword(const QString& number, const QString& password, const QString& countryCode);
  bool clearUserNumberAndPassword();
  QString getUserNumber() const;
  QString getUserCountryCode() const;
  QString getUserPassword() const;

private:
  ApiClient& client_;
  Preferences& preferences_;
  DatabaseHelper& db_;
};

}  // namespace mezalo
