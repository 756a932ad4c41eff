#pragma once

#include <QObject>
#include <functional>

#include "api/api_client.h"

namespace mezalo {

class DatabaseHelper;
class Preferences;

// The repository side of start-up: the preference defaults, the login token
// of the stored login record, the configuration request, and sign-out.
class SplashRepo {
public:
  // `db` holds the stored login (apps_sessions) the start reads.
  SplashRepo(ApiClient& client, Preferences& preferences, DatabaseHelper& db)
      : client_(client), preferences_(preferences), db_(db) {}

  ApiClient& client() { return client_; }
  Preferences& preferences() { return preferences_; }

  // Writes the default of each missing key ("theme", "country_code",
  // "language_code", "cart_list", "search_history", "notification", "intro",
  // "notification_count"); present keys keep their values. Then hands the
  // client the login token of the stored login record, or none when there is
  // no record (the stored token is removed then). True.
  bool initSharedData();

  // GET "/api/v1/config".
  void getConfigData(QObject* context, ApiClient::Callback done);

  bool showIntro() const;

private:
  ApiClient& client_;
  Preferences& preferences_;
  DatabaseHelper& db_;
};

}  // namespace mezalo
