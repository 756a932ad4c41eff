/*
 * Turns a sign-in reply into stored login state and a result for the page. `login` narrows
 * `signIn`, which raises the loading flag, asks the repository and lets `finishSignIn` judge the
 * reply before the flag drops and the callback runs. The constructor gives the API client a hook
 * that clears the login, and the destructor takes it back, so the repository has to outlive the
 * controller.
 */
#include "controllers/auth/auth_controller.h"

#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"

namespace mezalo {

namespace {

const QString kGenericFailure = QStringLiteral("خطایی پیش آمده");

}  // namespace

AuthController::AuthController(AuthRepo& repo, QObject* parent) : QObject(parent), repo_(repo) {
  // A request for another restaurant than the current one clears the login.
  repo_.apiClient().setLoginClearer([this] {
    clearSharedData();
    socialLogout();
  });
}

// The hook captures `this`, so it is emptied here; a client that outlives the controller would
// otherwise call into a destroyed object.
AuthController::~AuthController() { repo_.apiClient().setLoginClearer({}); }

void AuthController::toggleRememberMe() {
  rememberMe_ = !rememberMe_;
  Q_EMIT changed();
}

void AuthController::login(const QString& phone, const QString& password, const QString& restId, LoginCallback done) {
  signIn(phone, password, restId, [done = std::move(done)](const ApiResponse&, const ResponseModel& result) {
    if (done) done(result);
  });
}

void AuthController::signIn(const QString& phone, const QString& password, const QString& restId, SignInCallback done) {
  loading_ = true;
  Q_EMIT changed();
  repo_.login(phone, password, restId, this, [this, done = std::move(done)](const ApiResponse& response) {
    const ResponseModel result = finishSignIn(response);
    loading_ = false;
    Q_EMIT changed();
    if (done) done(response, result);
  });
}

// Runs while `loading_` is still true, so a slot connected directly to `liveChannelRequested` sees
// a sign-in in progress.
ResponseModel AuthController::finishSignIn(const ApiResponse& response) {
  if (response.statusCode == 406) return {true, QStringLiteral("signUp")};
  if (response.statusCode != 200 && response.statusCode != 426) return {false, response.statusText};

  // Both pointers look into `response.body` and stay null for a missing member; the null tests
  // below therefore come before each dereference. A `rest_id` sent as the text "12" is refused,
  // since only a JSON integer counts.
  const Json& reply = response.body;
  const Json* token = reply.is_object() && reply.contains("token") ? &reply["token"] : nullptr;
  const Json* session = reply.is_object() && reply.contains("session") ? &reply["session"] : nullptr;
  if (!token || !token->is_string() || token->get<std::string>().empty() || !session || !session->is_object() ||
      !session->contains("rest_id") || !(*session)["rest_id"].is_number_integer()) {
    qCDebug(lcAuth) << "sign-in: the reply lacks a token or a session with its restaurant";
    return {false, kGenericFailure};
  }

  // The rows first: a login that cannot be stored is no login at all.
  if (auto saved = repo_.saveLogin(reply); !saved) {
    qCDebug(lcAuth).noquote() << "sign-in: the login could not be stored:" << saved.error();
    return {false, kGenericFailure};
  }
  setCurrentRestId((*session)["rest_id"].get<std::int64_t>());
  // A token that cannot be stored is only logged: the rows and the restaurant are already set, so
  // the sign-in still succeeds.
  if (auto stored = repo_.saveUserToken(QString::fromStdString(token->get<std::string>())); !stored)
    qCDebug(lcAuth).noquote() << "sign-in: the token is kept for this run only:" << stored.error();

  // Stands in for a missing `is_phone_verified`, so the message then carries null. It is a named
  // local because `verified` may refer to it until the end.
  const Json none;
  const Json& verified = reply.contains("is_phone_verified") ? reply["is_phone_verified"] : none;
  // An absent, non-string or empty `download_url` counts as no backup address and leads to the
  // live channel below.
  const auto download = reply.find("download_url");
  if (download != reply.end() && download->is_string() && !download->get<std::string>().empty()) {
    // The token stays out of the message: it is in the credential store.
    Json message = Json::object();
    message["is_phone_verified"] = verified;
    message["download_url"] = *download;
    return {true, QString::fromStdString(encodeCompact(message))};
  }
  Q_EMIT liveChannelRequested();
  return {true, QString::fromStdString(textForm(verified))};
}

bool AuthController::clearSharedData() {
  repo_.clearSharedData();
  Q_EMIT changed();
  return true;
}

void AuthController::signOutExpiredLogin() {
  clearSharedData();
  uiHost().replaceAllRoutes(RouteHelper::getSplashRoute(currentRestId()));
}

void AuthController::socialLogout() { Q_EMIT socialLogoutRequested(); }

}  // namespace mezalo
