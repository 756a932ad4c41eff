/*
 * Holds the starting data of the pretend restaurant and turns it into reply bodies and refusals.
 * The constructor fills in one account and a configuration. After that, loginReply() and the two
 * header checks read the public members afresh on each call, so a changed token or restId counts
 * from the next request on. A check returns a ready refusal or nothing, and nothing means that the
 * caller goes on with the request.
 */
#include "fake_service/fake_restaurant.h"

namespace fake {

using mezalo::Json;

// The single error is still wrapped in a list, because the body's shape allows several. Both
// header checks below build their refusals with it.
QByteArray errorBody(const QString& code, const QString& message) {
  Json error = Json::object();
  error["code"] = code.toStdString();
  error["message"] = message.toStdString();
  Json body = Json::object();
  body["errors"] = Json::array({error});
  return QByteArray::fromStdString(mezalo::encodeCompact(body));
}

// The braces follow the member order of LoginAccount, so 11 becomes userId and true becomes
// phoneVerified.
FakeRestaurant::FakeRestaurant() : config(sampleConfig()) {
  accounts.append({QStringLiteral("+989121234567"), QStringLiteral("narenj1234"), 11, true});
}

// The phone must match to the character: "09121234567" does not find "+989121234567". With
// duplicates the first one wins. The pointer leads into `accounts` and is good only until that
// list changes; null means no such account.
const LoginAccount* FakeRestaurant::findAccount(const QString& phone) const {
  for (const auto& a : accounts)
    if (a.phone == phone) return &a;
  return nullptr;
}

// Builds the whole body from the account and the current members. Neither the password nor
// loginStatus is looked at here, so the caller must have settled both.
Json FakeRestaurant::loginReply(const LoginAccount& account) const {
  const std::string stamp = "2024-03-10T08:15:30.000000Z";
  Json session = Json::object();
  session["id"] = 301;
  session["user_id"] = account.userId;
  session["rest_id"] = restId;
  session["type"] = 1;
  session["session_id"] = token.toStdString();
  session["fcm_token"] = nullptr;
  session["platform"] = "windows";
  session["platform_details"] = "desktop";
  session["created_at"] = stamp;
  session["updated_at"] = stamp;
  session["update_code"] = 1;

  // The vendor's id and the session's user_id both come from account.userId and so agree.
  Json vendor = Json::object();
  vendor["id"] = account.userId;
  vendor["f_name"] = "سارا";
  vendor["l_name"] = "محمدی";
  vendor["phone"] = account.phone.toStdString();
  vendor["email"] = "owner@narenj.example";
  vendor["email_verified_at"] = nullptr;
  vendor["created_at"] = stamp;
  vendor["updated_at"] = stamp;
  vendor["bank_name"] = nullptr;
  vendor["branch"] = nullptr;
  vendor["holder_name"] = nullptr;
  vendor["account_no"] = nullptr;
  vendor["image"] = "2024-03-10-owner.png";
  vendor["status"] = 1;
  vendor["firebase_token"] = nullptr;
  vendor["fcm_token_web"] = nullptr;
  vendor["update_code"] = 4;
  if (accountRoleId) vendor["role_id"] = *accountRoleId;

  // The id serves as the row's update_code too, and the value is repeated as its Persian
  // translation: dataSetting(2, ...) gives id 2 and update_code 2.
  auto dataSetting = [&](int id, const char* key, const char* value) {
    Json row = Json::object();
    row["id"] = id;
    row["key"] = key;
    row["value"] = value;
    row["type"] = "admin_landing_page";
    row["created_at"] = stamp;
    row["updated_at"] = stamp;
    row["update_code"] = id;
    row["translations"] = Json::array({Json{{"locale", "fa"}, {"key", key}, {"value", value}}});
    return row;
  };
  // Unlike the rows above, these carry no type or translations and write their dates without the
  // "T" and "Z". Values are text even for numbers, as with the tax "9".
  auto businessSetting = [&](int id, const char* key, const char* value) {
    Json row = Json::object();
    row["id"] = id;
    row["key"] = key;
    row["value"] = value;
    row["created_at"] = "2024-01-01 10:00:00";
    row["updated_at"] = "2024-01-01 10:00:00";
    row["update_code"] = id;
    return row;
  };
  Json currency = Json::object();
  currency["id"] = 1;
  currency["country"] = "Iran";
  currency["currency_code"] = "IRR";
  currency["currency_symbol"] = "ریال";
  currency["exchange_rate"] = "1.00";
  currency["created_at"] = nullptr;
  currency["updated_at"] = nullptr;
  currency["update_code"] = 1;

  Json reply = Json::object();
  reply["token"] = token.toStdString();
  reply["is_phone_verified"] = account.phoneVerified ? 1 : 0;
  reply["session"] = session;
  reply["vendor"] = vendor;
  reply["data_setting"] = Json::array({dataSetting(1, "fixed_header_title", "منوی دیجیتال"),
                                       dataSetting(2, "fixed_footer_description", "سفارش آنلاین")});
  // The bytes made by toUtf8() live until this statement ends, so the pointer stays good during
  // the call.
  reply["business_setting"] = Json::array({businessSetting(1, "business_name", restaurantName.toUtf8().constData()),
                                           businessSetting(2, "currency", "IRR"), businessSetting(3, "tax", "9")});
  reply["currency"] = Json::array({currency});
  if (!downloadUrl.isEmpty()) reply["download_url"] = downloadUrl.toStdString();
  return reply;
}

namespace {

// Shared by both checks, so a wrong token reads the same on public and vendor endpoints.
Reply unauthorized() {
  return Reply::json(401, errorBody(QStringLiteral("auth-001"), QStringLiteral("Unauthenticated.")));
}

}  // namespace

// A missing header passes, but one that is present and empty is compared like any other value and
// gives 401.
std::optional<Reply> FakeRestaurant::checkTokenIfPresent(const RecordedRequest& request) const {
  if (!request.hasHeader("Authorization")) return std::nullopt;
  if (request.header("Authorization") != "Bearer " + token.toUtf8()) return unauthorized();
  return std::nullopt;
}

// The token is checked first, so a request wrong in both token and restaurant gets 401, not 403. A
// missing id header reads as empty text, which differs from "7", and is refused. The ids are
// compared as text, so "07" does not pass for 7.
std::optional<Reply> FakeRestaurant::checkVendorHeaders(const RecordedRequest& request) const {
  if (request.header("Authorization") != "Bearer " + token.toUtf8()) return unauthorized();
  const QByteArray id = QByteArray::number(restId);
  if (request.header("restId") != id || request.header("Restaurant-Id") != id)
    return Reply::json(403, errorBody(QStringLiteral("restaurant"), QStringLiteral("Restaurant mismatch.")));
  return std::nullopt;
}

// Gives a new value on each call, so a test that edits the `config` of one FakeRestaurant leaves
// others as they were. Numbers and text are mixed on purpose of the format: the coordinates are
// strings, the flags are partly booleans and partly 0 or 1.
Json FakeRestaurant::sampleConfig() {
  Json c = Json::object();
  c["business_name"] = "منوی آنلاین";
  c["logo"] = "2024-01-01-logo.png";
  c["address"] = "تهران، خیابان ولیعصر";
  c["phone"] = "+982188776655";
  c["email"] = "support@service.example";
  c["login_otp"] = false;
  c["base_urls"] = Json{{"product_image_url", "https://service.example/storage/product"},
                        {"restaurant_image_url", "https://service.example/storage/restaurant"},
                        {"business_logo_url", "https://service.example/storage/business"}};
  c["currency_symbol"] = "تومان";
  c["cash_on_delivery"] = true;
  c["digital_payment"] = true;
  c["terms_and_conditions"] = "";
  c["privacy_policy"] = "";
  c["about_us"] = "";
  c["country"] = "IR";
  c["default_location"] = Json{{"lat", "35.6892"}, {"lng", "51.3890"}};
  c["customer_verification"] = true;
  c["order_delivery_verification"] = false;
  c["currency_symbol_direction"] = "right";
  c["app_minimum_version_android"] = 1.0;
  c["app_minimum_version_ios"] = 1.0;
  c["demo"] = false;
  c["maintenance_mode"] = false;
  c["order_confirmation_model"] = "restaurant";
  c["schedule_order_slot_duration"] = 30;
  c["digit_after_decimal_point"] = 0;
  c["loyalty_point_exchange_rate"] = 0;
  c["loyalty_point_item_purchase_point"] = 0.0;
  c["loyalty_point_status"] = 0;
  c["minimum_point_to_transfer"] = 0;
  c["customer_wallet_status"] = 1;
  c["dm_tips_status"] = 0;
  c["ref_earning_status"] = 0;
  c["ref_earning_exchange_rate"] = 0.0;
  c["theme"] = 1;
  c["tax_included"] = 0;
  c["language"] = Json::array({Json{{"key", "fa"}, {"value", "فارسی"}}});
  c["take_away"] = true;
  c["home_delivery"] = true;
  c["add_fund_status"] = 0;
  c["partial_payment_status"] = 0;
  c["additional_charge_status"] = 0;
  c["additional_charge"] = 0.0;
  c["offline_payment_status"] = 0;
  c["admin_commission"] = 10;
  return c;
}

}  // namespace fake
