#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "api/auth_repo.h"
#include "records/service/response_model.h"
#include "util/json.h"

namespace mezalo {

// The application's sign-in state as the screens see it: signing in, whether
// a login is stored, clearing it, and the remembered phone number.
class AuthController : public QObject {
  Q_OBJECT
public:
  using LoginCallback = std::function<void(const ResponseModel&)>;

  explicit AuthController(AuthRepo& repo, QObject* parent = nullptr);
  ~AuthController() override;

  AuthRepo& repo() { return repo_; }

  // True while a sign-in waits for the service.
  bool isLoading() const { return loading_; }
  bool isActiveRememberMe() const { return rememberMe_; }
  void toggleRememberMe();

  // Signs in (phone with country code, password, restaurant id as text):
  //  - 200 or 426: the login rows are stored, then currentRestId is set and
  //    the token stored; success with a JSON object text {is_phone_verified,
  //    download_url} when the reply brings a backup address, otherwise with
  //    the text of is_phone_verified (the live channel is asked to start).
  //    When the rows cannot be stored the sign-in fails and nothing changes.
  //  - 406: success with "signUp", nothing stored.
  //  - anything else: failure with the response's status text.
  // The loading flag is off again before `done` runs, in every case.
  void login(const QString& phone, const QString& password, const QString& restId, LoginCallback done);
  // The same, `done` given the service's reply as well (a form's send tells
  // a lost reply from a refusal by it).
  using SignInCallback = std::function<void(const ApiResponse&, const ResponseModel&)>;
  void signIn(const QString& phone, const QString& password, const QString& restId, SignInCallback done);

  Result<void> saveLogin(const Json& reply) { return repo_.saveLogin(reply); }
  bool isLoggedIn() const { return repo_.isLoggedIn(); }
  bool isGuestLoggedIn() const { return repo_.isGuestLoggedIn(); }

  void saveUserNumberAndPassword(const QString& number, const QString& password, const QString& countryCode) {
    repo_.saveUserNumberAndPassword(number, password, countryCode);
  }
  bool clearUserNumberAndPassword() { return repo_.clearUserNumberAndPassword(); }
  QString getUserNumber() const { return repo_.getUserNumber(); }
  QString getUserCountryCode() const { return repo_.getUserCountryCode(); }
  QString getUserPassword() const { return repo_.getUserPassword(); }

  // Clears the stored login (token, cart, address; headers rebuilt). True.
  bool clearSharedData();
  // The service answered 401 (ApiChecker::checkApi): clears the login and
  // replaces the whole navigation stack with the splash route for the
  // current restaurant.
  void signOutExpiredLogin();
  // Signs the social sign-in client out; this desktop build has none, so it
  // only announces it (socialLogoutRequested) for whoever holds one.
  void socialLogout();

Q_SIGNALS:
  void changed();
  // A sign-in without a backup address succeeded: the live-update channel
  // should start now.
  void liveChannelRequested();
  void socialLogoutRequested();

private:
  ResponseModel finishSignIn(const ApiResponse& response);

  AuthRepo& repo_;
  bool loading_ = false;
  bool rememberMe_ = false;
};

}  // namespace mezalo
