/*
 * Keeps the sign-in state in step across the ApiClient's token and headers, the credential store,
 * the preferences and the local database. login() only sends the request and stores nothing;
 * saveUserToken() and saveLogin() are separate steps that take the token and the reply's records.
 * clearSharedData() undoes the token step but leaves the database rows and the remembered number
 * and password alone. Secrets go through credentialStore(), whose failures are returned by
 * saveUserToken() and otherwise logged or read as "nothing stored".
 */
#include "api/auth_repo.h"

#include <QStringList>

#include "platform/credential_store.h"
#include "platform/logging.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "records/people/apps_sessions_model.h"
#include "records/people/vendor_model.h"
#include "records/venue/business_setting_model.h"
#include "records/venue/currency_model.h"
#include "records/venue/data_setting_model.h"
#include "storage/database_helper.h"

namespace mezalo {

namespace {

const QString kRestIdPref = QStringLiteral("rest_id");
const QString kLanguagePref = QStringLiteral("language_code");
const QString kUserNumberPref = QStringLiteral("user_number");
const QString kCountryCodePref = QStringLiteral("user_country_code");
// Older releases kept the token here; it is removed wherever the login is set or cleared.
const QString kLegacyTokenPref = QStringLiteral("multivendor_token");

// Reads `value` as one record of type R; a failed read names the table.
template <class R>
Result<Json> recordRow(const char* table, const Json& value) {
  // A member missing from the reply arrives here as null and is refused too, for example with
  // "vendors: not an object".
  if (!value.is_object())
    return failure(Error::Kind::BadRow, QStringLiteral("%1: not an object").arg(QLatin1String(table)));
  auto record = R::fromJson(value);
  if (!record) {
    record.error().message.prepend(QLatin1String(table) + QStringLiteral(": "));
    return std::unexpected(std::move(record.error()));
  }
  // The row is written back from the parsed record, so what reaches the table is what R's toJson()
  // produces, not the raw reply object.
  return record->toJson();
}

// Reads every element of `list` as a record of type R (absent: none).
template <class R>
Result<std::vector<Json>> recordRows(const char* table, const Json& list, const char* dropKey = nullptr) {
  // Null gives an empty list and no error, while any other value that is not a list is an error.
  // The first bad element fails the whole list, so a caller never gets part of it.
  std::vector<Json> rows;
  if (list.is_null()) return rows;
  if (!list.is_array()) return failure(Error::Kind::BadRow, QStringLiteral("%1: not a list").arg(QLatin1String(table)));
  // `item` is a copy on purpose: erasing `dropKey` from it leaves the caller's reply unchanged.
  for (Json item : list) {
    if (dropKey && item.is_object()) item.erase(dropKey);
    auto row = recordRow<R>(table, item);
    if (!row) return std::unexpected(row.error());
    rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace

AuthRepo::AuthRepo(ApiClient& client, Preferences& preferences, DatabaseHelper& db, QObject* parent)
    : QObject(parent), client_(client), preferences_(preferences), db_(db) {}

void AuthRepo::login(const QString& phone, const QString& password, const QString& restId, QObject* context,
                     ApiClient::Callback done) {
  Json body = Json::object();
  body["phone"] = phone.toStdString();
  body["password"] = password.toStdString();
  body["rest_id"] = restId.toStdString();
  body["role"] = "vendor";
  body["get_type"] = "download";
  client_.postData(QString::fromLatin1(kLoginPath), body, context, std::move(done));
}

Result<void> AuthRepo::saveUserToken(const QString& token) {
  // The client takes the token first because the header rebuild below reads it back through
  // client_.token(). An empty text has become "no token" by then, so no Authorization header is
  // built from it.
  client_.setToken(token);
  std::optional<QString> language;
  if (preferences_.contains(kLanguagePref)) language = preferences_.string(kLanguagePref);
  client_.updateHeader(QString::number(currentRestId()), client_.token(), language);
  // The outcome is kept and checked only at the end, so the preferences are updated even when the
  // credential store fails.
  auto stored = credentialStore().write(QString::fromLatin1(kTokenKey), token);
  preferences_.remove(kLegacyTokenPref);
  preferences_.setValue(kRestIdPref, QString::number(currentRestId()));
  preferences_.sync();
  if (!stored) return std::unexpected(stored.error());
  return {};
}

// Works in two phases: every record is parsed and checked first, then all rows are written in one
// transaction. A malformed reply is therefore turned down before the first insert.
Result<void> AuthRepo::saveLogin(const Json& reply) {
  DatabaseHelper& db = db_;
  if (auto open = db.initializeDatabase(); !open) return std::unexpected(open.error());
  if (!reply.is_object()) return failure(Error::Kind::BadRow, QStringLiteral("login reply is not an object"));

  // Gives null for an absent key. recordRow() refuses that, so `session` and `vendor` are
  // required, while recordRows() takes it as no rows, so the three lists are optional.
  auto member = [&](const char* key) -> Json {
    auto it = reply.find(key);
    return it == reply.end() ? Json() : *it;
  };
  auto session = recordRow<AppsSessionsModel>("apps_sessions", member("session"));
  if (!session) return std::unexpected(session.error());
  // The token lives in the credential store, never in the table.
  (*session)["session_id"] = nullptr;
  auto vendor = recordRow<VendorModel>("vendors", member("vendor"));
  if (!vendor) return std::unexpected(vendor.error());
  // The reply's account leaves "deleted" out: the signed-in account is live,
  // and a NULL there would hide it from the people's controller.
  if (Json& deleted = (*vendor)["deleted"]; deleted.is_null()) deleted = 0;
  // "translations" is dropped from each element before it is parsed, so DataSettingModel never
  // sees it.
  auto dataSettings = recordRows<DataSettingModel>("data_settings", member("data_setting"), "translations");
  if (!dataSettings) return std::unexpected(dataSettings.error());
  auto businessSettings = recordRows<BusinessSettingModel>("business_settings", member("business_setting"));
  if (!businessSettings) return std::unexpected(businessSettings.error());
  auto currencies = recordRows<CurrencyModel>("currencies", member("currency"));
  if (!currencies) return std::unexpected(currencies.error());

  // `tx` must stay in scope until the commit: each failed insert returns early without committing,
  // which is what keeps a partial login out of the tables.
  auto tx = db.transaction();
  if (!tx) return std::unexpected(tx.error());
  if (auto r = db.insert("apps_sessions", *session); !r) return std::unexpected(r.error());
  if (auto r = db.insert("vendors", *vendor); !r) return std::unexpected(r.error());
  if (auto r = db.insertAll("data_settings", *dataSettings); !r) return std::unexpected(r.error());
  if (auto r = db.insertAll("business_settings", *businessSettings); !r) return std::unexpected(r.error());
  if (auto r = db.insertAll("currencies", *currencies); !r) return std::unexpected(r.error());
  if (auto r = tx->commit(); !r) return std::unexpected(r.error());
  return {};
}

bool AuthRepo::clearSharedData() {
  // A failed removal is only logged, so the sign-out goes on and the client still loses its token.
  if (auto removed = credentialStore().remove(QString::fromLatin1(kTokenKey)); !removed)
    qCDebug(lcApi).noquote() << "sign-in: the stored token could not be removed:" << removed.error();
  preferences_.remove(kLegacyTokenPref);
  preferences_.setValue(QStringLiteral("cart_list"), QStringList());
  preferences_.remove(QStringLiteral("user_address"));
  preferences_.sync();
  client_.setToken(std::nullopt);
  // With nothing given, the "restId" header falls back to "0", the value the client's restaurant
  // check lets through, so a new sign-in request can still be sent. The stored "rest_id"
  // preference is not touched.
  client_.updateHeader(std::nullopt, std::nullopt, std::nullopt);
  return true;
}

bool AuthRepo::isLoggedIn() const {
  // The client's own token is asked first because it may exist only in memory, when
  // saveUserToken() could not store it. The credential store is read only when the client has
  // none.
  if (client_.token()) return true;
  auto stored = credentialStore().read(QString::fromLatin1(kTokenKey));
  // A failed read and an empty stored text both count as signed out.
  return stored && !stored->isEmpty();
}

bool AuthRepo::isGuestLoggedIn() const { return preferences_.contains(QStringLiteral("plinquart_guest_id")); }

void AuthRepo::saveUserNumberAndPassword(const QString& number, const QString& password, const QString& countryCode) {
  preferences_.setValue(kUserNumberPref, number);
  preferences_.setValue(kCountryCodePref, countryCode);
  preferences_.sync();
  // The number and country code are already saved at this point, so they stay remembered even when
  // the password cannot be.
  if (auto stored = credentialStore().write(QString::fromLatin1(kPasswordKey), password); !stored)
    qCDebug(lcApi).noquote() << "sign-in: the password is not remembered:" << stored.error();
}

bool AuthRepo::clearUserNumberAndPassword() {
  const bool passwordGone = credentialStore().remove(QString::fromLatin1(kPasswordKey)).has_value();
  preferences_.remove(kCountryCodePref);
  preferences_.remove(kUserNumberPref);
  preferences_.sync();
  if (!passwordGone) qCDebug(lcApi).noquote() << "sign-in: the remembered password could not be removed";
  // The result speaks for the two preferences only; a password that could not be removed shows up
  // in the log, not here.
  return !preferences_.contains(kUserNumberPref) && !preferences_.contains(kCountryCodePref);
}

QString AuthRepo::getUserNumber() const { return preferences_.string(kUserNumberPref); }

QString AuthRepo::getUserCountryCode() const { return preferences_.string(kCountryCodePref); }

QString AuthRepo::getUserPassword() const {
  // A failed read gives an empty text, which a caller cannot tell apart from no remembered
  // password.
  auto stored = credentialStore().read(QString::fromLatin1(kPasswordKey));
  return stored ? *stored : QString();
}

}  // namespace mezalo
