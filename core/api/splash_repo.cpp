/*
 * Prepares the stored state a start needs: it fills in missing preferences, then brings the
 * client's token and headers in line with the stored login record. The defaults come first because
 * the headers are built from preferences.
 */
#include "api/splash_repo.h"

#include <QStringList>

#include "platform/credential_store.h"
#include "platform/logging.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "storage/database_helper.h"

namespace mezalo {

bool SplashRepo::initSharedData() {
  const std::pair<const char*, QVariant> defaults[] = {
      {"theme", true},
      {"country_code", QStringLiteral("IR")},
      {"language_code", QStringLiteral("fa")},
      {"cart_list", QStringList()},
      {"search_history", QStringList()},
      {"notification", true},
      {"intro", true},
      {"notification_count", 0},
  };
  for (const auto& [key, value] : defaults) {
    const QString k = QString::fromLatin1(key);
    // Only absent keys are written, so a user's "theme" of false survives each start.
    if (!preferences_.contains(k)) preferences_.setValue(k, value);
  }

  // The login token belongs to the stored login record: without a record no
  // token may linger (the user counts as signed out).
  // The headers follow the token that is (or is not) held now.
  auto adopt = [this](std::optional<QString> token) {
    // The token is set before the headers, which read it back from the client; the argument is
    // moved from and must not be used afterwards.
    client_.setToken(std::move(token));
    std::optional<QString> restId, language;
    if (preferences_.contains(QStringLiteral("rest_id"))) restId = preferences_.string(QStringLiteral("rest_id"));
    if (preferences_.contains(QStringLiteral("language_code")))
      language = preferences_.string(QStringLiteral("language_code"));
    client_.updateHeader(restId, client_.token(), language);
  };
  auto rows = db_.getdata();
  if (!rows) {
    qCDebug(lcApi).noquote() << "init shared data: cannot read the login record:" << rows.error().message;
  }
  // A failed read takes the same path as an empty result: the stored token is removed and the
  // start goes on signed out.
  if (!rows || rows->empty()) {
    (void)credentialStore().remove(QString::fromLatin1(DatabaseHelper::kTokenKey));
    adopt(std::nullopt);
    return true;
  }
  auto token = DatabaseHelper::getToken();
  if (!token) {
    qCDebug(lcApi).noquote() << "init shared data: the credential store did not answer:" << token.error().message;
    // Here the client goes without a token, but nothing is removed from the store.
    adopt(std::nullopt);
    return true;
  }
  adopt(*token);
  return true;
}

void SplashRepo::getConfigData(QObject* context, ApiClient::Callback done) {
  client_.getData(QStringLiteral("/api/v1/config"), context, std::move(done));
}

bool SplashRepo::showIntro() const { return preferences_.boolean(QStringLiteral("intro"), true); }

}  // namespace mezalo
