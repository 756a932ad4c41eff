/*
 * Assembles the configuration map that the app otherwise gets from the service, using rows of the
 * local database. The work starts in getConfig, which first gathers raw business settings into one
 * in-memory table, then decodes the ones that hold JSON, and last fills the result key by key.
 * Small helpers decide what a missing or badly formed setting becomes: null, a default, or an
 * error that ends the whole build. Policy texts come from a second table through getsetting, and
 * settingValue unwraps its rows. No half-filled map is handed out, since the first error is
 * returned in its place.
 */
#include "storage/offline_configuration.h"

#include <map>
#include <unordered_map>

#include "platform/app_settings.h"
#include "platform/logging.h"
#include "storage/database_helper.h"

namespace mezalo {

namespace {

using Settings = std::unordered_map<std::string, Json>;

// The business settings read one by one (besides "social_login", "language"
// and "apple_login", read on their own).
const char* const kBusinessKeys[] = {
    "business_name",
    "logo",
    "address",
    "phone",
    "email_address",
    "login_otp",
    "country",
    "default_location",
    "currency",
    "currency_symbol_position",
    "app_minimum_version_android",
    "app_url_android",
    "app_minimum_version_ios",
    "app_url_ios",
    "customer_verification",
    "schedule_order",
    "order_delivery_verification",
    "cash_on_delivery",
    "digital_payment",
    "free_delivery_over",
    "free_delivery_distance",
    "popular_food",
    "popular_restaurant",
    "new_restaurant",
    "most_reviewed_foods",
    "show_dm_earning",
    "canceled_by_deliveryman",
    "canceled_by_restaurant",
    "timeformat",
    "toggle_veg_non_veg",
    "toggle_dm_registration",
    "toggle_restaurant_registration",
    "schedule_order_slot_duration",
    "loyalty_point_exchange_rate",
    "loyalty_point_item_purchase_point",
    "loyalty_point_status",
    "loyalty_point_minimum_point",
    "wallet_status",
    "ref_earning_status",
    "ref_earning_exchange_rate",
    "dm_tips_status",
    "theme",
    "admin_commission",
    "footer_text",
    "icon",
    "refund_active_status",
    "app_minimum_version_android_restaurant",
    "app_url_android_restaurant",
    "app_minimum_version_ios_restaurant",
    "app_url_ios_restaurant",
    "app_minimum_version_android_deliveryman",
    "app_url_android_deliveryman",
    "app_minimum_version_ios_deliveryman",
    "app_url_ios_deliveryman",
    "tax_included",
    "order_subscription",
    "cookies_text",
    "take_away",
    "repeat_order_option",
    "home_delivery",
    "add_fund_status",
    "partial_payment_status",
    "partial_payment_method",
    "additional_charge_status",
    "additional_charge_name",
    "additional_charge",
    "dm_picture_upload_status",
    "offline_payment_status",
    "guest_checkout_status",
    "instant_order",
    "customer_date_order_sratus",
    "customer_order_date",
    "disbursement_type",
    "restaurant_disbursement_waiting_time",
    "dm_disbursement_waiting_time",
};

// A setting counts as missing in three cases: no row was read for it, its value is null, or its
// value is an empty string. The iterator is tested first because the later checks dereference it.
// A number such as 0 counts as present. The helpers below ask this before they call s.at(key),
// which throws for an absent key.
bool present(const Settings& s, const char* key) {
  auto it = s.find(key);
  return it != s.end() && !it->second.is_null() &&
         !(it->second.is_string() && it->second.get_ref<const std::string&>().empty());
}

// Strings are returned without JSON quotes; other kinds go through textForm. The helpers compare
// and parse this one form, whichever type the column gave.
std::string text(const Json& v) { return v.is_string() ? v.get<std::string>() : textForm(v); }

// "stored": the value as stored, nothing when missing or empty.
Json stored(const Settings& s, const char* key) {
  // Missing and empty both become JSON null here, so the key still appears in the finished map.
  if (!present(s, key)) return Json();
  return Json(text(s.at(key)));
}

// "stored, else X".
Json storedOr(const Settings& s, const char* key, Json fallback) {
  // The fallback keeps its own type while a stored value comes back as text: with fallback 0, a
  // stored "3" gives the text "3" and a missing one the number 0.
  if (!present(s, key)) return fallback;
  return Json(text(s.at(key)));
}

// True for the exact text "1" alone. A missing setting, "0", "true" and "01" all read as false,
// and none of them is an error.
bool flag(const Settings& s, const char* key) { return present(s, key) && text(s.at(key)) == "1"; }

// A setting's text that is not what it must be.
std::unexpected<Error> malformed(const char* key, const char* what) {
  // The key goes in front of the message, since one build reads dozens of settings and the error
  // would not otherwise tell which one failed. The std::unexpected returned converts to a Result
  // of whatever value type the caller has.
  return failure(Error::Kind::Format, QString::fromUtf8(key) + QStringLiteral(": ") + QString::fromUtf8(what));
}

// Missing and malformed differ here: a missing setting gives 0, but a present text that parseWhole
// refuses is a Format error, which getConfig passes on instead of a map. Use storedNumber where a
// bad text should be tolerated.
Result<std::int64_t> whole(const Settings& s, const char* key) {
  if (!present(s, key)) return 0;
  if (auto w = parseWhole(text(s.at(key)))) return *w;
  return malformed(key, "not a whole number");
}

// A stored number kept as a number (the record reads these as numbers): a
// text that is not one gives `fallback`.
Json storedNumber(const Settings& s, const char* key, Json fallback) {
  if (!present(s, key)) return fallback;
  const std::string t = text(s.at(key));
  // Whole is tried before decimal so that "1" stays an integer. The tax_included step in getConfig
  // depends on that difference.
  if (auto w = parseWhole(t)) return Json(*w);
  if (auto d = parseDecimal(t)) return Json(*d);
  return fallback;
}

// Unlike storedNumber, a whole text is not kept as an integer, as only parseDecimal is tried.
// Missing and unparsable texts both give the fallback, without an error.
Json storedDecimal(const Settings& s, const char* key, double fallback) {
  if (!present(s, key)) return Json(fallback);
  if (auto d = parseDecimal(text(s.at(key)))) return Json(*d);
  return Json(fallback);
}

// Call it only after present() has returned true: s.at throws when the key was never read. The
// parser's error kind is kept, and the key is added to its message.
Result<Json> decode(const Settings& s, const char* key) {
  auto d = decodeJson(text(s.at(key)));
  if (!d) return failure(d.error().kind, QString::fromUtf8(key) + QStringLiteral(": ") + d.error().message);
  return *d;
}

// Reads a setting stored as a JSON object with a "status" member. {"status":"1"} gives true;
// {"status":"0"}, {"status":1} and {} give false, as only the string "1" counts. A missing setting
// is a NotFound error, not false, so the two payment settings read this way must exist for a
// configuration to be built.
Result<bool> statusObject(const Settings& s, const char* key) {
  if (!present(s, key)) return failure(Error::Kind::NotFound, QString::fromUtf8(key) + QStringLiteral(": missing"));
  auto d = decode(s, key);
  if (!d) return std::unexpected(d.error());
  if (!d->is_object()) return malformed(key, "not a JSON object");
  auto st = d->find("status");
  return st != d->end() && st->is_string() && st->get<std::string>() == "1";
}

// Takes the scheme, host and port of the configured address and drops its path, so the folders
// hang from the root of the host. With host "shop", port 8080 and scheme https,
// "product_image_url" is https, then shop:8080, then /storage/app/public/product.
Json baseUrls() {
  const QUrl api = serviceSettings().apiBase;
  QString host = api.host();
  // QUrl::port() returns -1 when the address names no port; the test keeps that out of the host
  // text.
  if (api.port() > 0) host += QStringLiteral(":%1").arg(api.port());
  // The files follow the scheme of the configured address (plain http only
  // for a loopback service, as the settings allow).
  const QString scheme = api.scheme().isEmpty() ? QStringLiteral("https") : api.scheme();
  const std::string root = QString(scheme + QStringLiteral("://") + host).toStdString() + "/storage/app/public/";
  Json urls = Json::object();
  const std::pair<const char*, const char*> folders[] = {
      {"product_image_url", "product"},
      {"customer_image_url", "profile"},
      {"banner_image_url", "banner"},
      {"category_image_url", "category"},
      {"cuisine_image_url", "cuisine"},
      {"review_image_url", "review"},
      {"notification_image_url", "notification"},
      {"restaurant_image_url", "restaurant"},
      {"vendor_image_url", "vendor"},
      {"restaurant_cover_photo_url", "restaurant/cover"},
      {"delivery_man_image_url", "delivery-man"},
      {"chat_image_url", "conversation"},
      {"campaign_image_url", "campaign"},
      {"business_logo_url", "business"},
      {"react_landing_page_images", "react_landing"},
      {"react_landing_page_feature_images", "react_landing/feature"},
      {"refund_image_url", "refund"},
      {"gateway_image_url", "payment_modules/gateway_image"},
      {"order_attachment_url", "order"},
  };
  for (const auto& [key, folder] : folders) urls[key] = root + folder;
  return urls;
}

// Rebuilds each login entry from known members, so anything else stored beside them is left out of
// the map. A missing setting gives an empty list, while text that is not a list of objects is an
// error. With withClientId false the "client_id" key is absent altogether, not null.
Result<Json> loginList(const Settings& s, const char* key, bool withClientId) {
  Json out = Json::array();
  if (!present(s, key)) return out;
  auto d = decode(s, key);
  if (!d) return std::unexpected(d.error());
  if (!d->is_array()) return malformed(key, "not a JSON list");
  for (const auto& e : *d) {
    if (!e.is_object()) return malformed(key, "an element is not an object");
    Json item = Json::object();
    const auto medium = e.find("login_medium");
    // A missing or non-text medium becomes null and the entry stays, so the result has as many
    // elements as the stored list.
    item["login_medium"] = medium != e.end() && medium->is_string() ? *medium : Json();
    const auto st = e.find("status");
    item["status"] = st != e.end() && st->is_string() && st->get<std::string>() == "1";
    if (withClientId) {
      const auto id = e.find("client_id");
      item["client_id"] = id != e.end() && id->is_string() ? *id : Json();
    }
    out.push_back(std::move(item));
  }
  return out;
}

// A data-setting row ({key, value}) turned into what the record reads: a
// whole number (numeric) or a text.
Json settingValue(const Json& got, GetData::SettingKind kind) {
  // getsetting returns a plain 0 or "" when there is no row; that is already the final value and
  // passes through untouched.
  if (!got.is_object()) return got;
  // got is const, so [] cannot create a missing member; contains() has to be asked first.
  const Json value = got.contains("value") ? got["value"] : Json();
  if (kind == GetData::SettingKind::Numeric) {
    if (value.is_number_integer()) return value;
    if (value.is_string()) {
      if (auto w = parseWhole(value.get<std::string>())) return Json(*w);
    }
    // Numeric settings fall back to 0 for null, for text that is not whole and for a JSON fraction
    // such as 1.5, in contrast to whole(), which reports an error.
    return Json(0);
  }
  if (value.is_null()) return Json("");
  return Json(text(value));
}

}  // namespace

// The function-local static is built on the first call, and the language guarantees a single
// construction even when threads race to it.
GetData& GetData::instance() {
  static GetData data;
  return data;
}

// The result has two levels: an error when the query failed, then an optional that is empty when
// no row matched. A match is returned as the whole row, not its value, so callers pass it to
// settingValue. The column name is quoted because KEY is an SQL keyword.
Result<Json> GetData::getsetting(DatabaseHelper& db, const std::string& key, SettingKind kind) {
  auto row = db.queryFirst("SELECT \"key\", value FROM data_settings WHERE \"key\" = ? ", {Json(key)});
  if (!row) return std::unexpected(row.error());
  if (*row) return **row;
  return kind == SettingKind::Numeric ? Json(0) : Json("");
}

Result<std::optional<Json>> GetData::getConfig(DatabaseHelper& db) {
  auto vendors = db.query("SELECT id FROM vendors");
  if (!vendors) return std::unexpected(vendors.error());
  // An empty optional is a success that says there is nothing to build from, distinct from the
  // error returned when the query fails. Callers have to check both levels.
  if (vendors->empty()) return std::optional<Json>{};

  // Read early but used only near the end, for "banner_data".
  auto banners =
      db.query("SELECT \"key\", value FROM data_settings WHERE type = ? AND \"key\" IN (?, ?)",
               {Json("promotional_banner"), Json("promotional_banner_title"), Json("promotional_banner_image")});
  if (!banners) return std::unexpected(banners.error());

  Settings s;
  // A key without a row never enters s, which present() later reports as missing. If a key has
  // several rows, the last one returned wins.
  auto readSetting = [&](const char* key) -> Result<void> {
    auto rows = db.query("SELECT \"key\", value FROM business_settings WHERE \"key\" = ? ", {Json(key)});
    if (!rows) return std::unexpected(rows.error());
    for (const auto& r : *rows) s[key] = r["value"];
    return {};
  };
  if (auto r = readSetting("social_login"); !r) return std::unexpected(r.error());
  for (const char* key : kBusinessKeys) {
    if (auto r = readSetting(key); !r) return std::unexpected(r.error());
  }

  // The currency symbol; empty text when there is none.
  std::string currency;
  // The presence check also matters for s["currency"] below: operator[] would insert a null entry
  // for an absent key.
  if (present(s, "currency")) {
    auto row = db.queryFirst("SELECT currency_code, currency_symbol FROM currencies WHERE currency_code = ? ",
                             {Json(text(s["currency"]))});
    if (!row) return std::unexpected(row.error());
    // An unknown currency code, or a symbol that is not text, is no error: the symbol stays empty
    // and the build goes on.
    if (*row) {
      const Json& symbol = (**row)["currency_symbol"];
      if (symbol.is_string()) currency = symbol.get<std::string>();
    }
  }

  if (auto r = readSetting("language"); !r) return std::unexpected(r.error());
  if (auto r = readSetting("apple_login"); !r) return std::unexpected(r.error());

  Json languages = Json::array();
  {
    // Languages are required: a missing setting ends the build, though a stored empty list [] is
    // accepted and gives an empty list.
    if (!present(s, "language")) return failure(Error::Kind::NotFound, QStringLiteral("language: missing"));
    auto d = decode(s, "language");
    if (!d) return std::unexpected(d.error());
    if (!d->is_array()) return malformed("language", "not a JSON list");
    for (const auto& code : *d) {
      if (!code.is_string()) return malformed("language", "an element is not a text");
      // An unlisted code keeps its own text as "key" and only its name falls back: "fr" gives
      // "French - français", while "xx" gives the name "en".
      languages.push_back(Json{{"key", code}, {"value", languageName(code.get<std::string>())}});
    }
  }
  auto socialLogin = loginList(s, "social_login", false);
  if (!socialLogin) return std::unexpected(socialLogin.error());
  auto appleLogin = loginList(s, "apple_login", true);
  if (!appleLogin) return std::unexpected(appleLogin.error());
  auto cashOnDelivery = statusObject(s, "cash_on_delivery");
  if (!cashOnDelivery) return std::unexpected(cashOnDelivery.error());
  auto digitalPayment = statusObject(s, "digital_payment");
  if (!digitalPayment) return std::unexpected(digitalPayment.error());

  Json defaultLocation;
  if (present(s, "default_location")) {
    auto d = decode(s, "default_location");
    if (!d) return std::unexpected(d.error());
    // The JSON text null is accepted and leaves the location null, the same result as a missing
    // setting. A list, number or string stops the build.
    if (!d->is_object() && !d->is_null()) return malformed("default_location", "not a JSON object");
    defaultLocation = *d;
  }
  // This setting is decoded as JSON, so the number keeps its type: "5" gives 5 and "2.5" gives
  // 2.5. Missing and null give 0, and any other content is an error.
  Json freeDeliveryDistance = Json(0);
  if (present(s, "free_delivery_distance")) {
    auto d = decode(s, "free_delivery_distance");
    if (!d) return std::unexpected(d.error());
    if (!d->is_number() && !d->is_null()) return malformed("free_delivery_distance", "not a number");
    freeDeliveryDistance = d->is_null() ? Json(0) : *d;
  }

  Json m = Json::object();
  auto put = [&](const char* key, Json v) { m[key] = std::move(v); };
  // Writes whole()'s result under a name that may differ from the setting's. The caller must test
  // the returned Result, or a malformed setting would silently leave its key out of m.
  auto putWhole = [&](const char* key, const char* setting) -> Result<void> {
    auto w = whole(s, setting);
    if (!w) return std::unexpected(w.error());
    m[key] = *w;
    return {};
  };

  put("business_name", stored(s, "business_name"));
  put("logo", stored(s, "logo"));
  put("address", stored(s, "address"));
  put("phone", stored(s, "phone"));
  put("email", stored(s, "email_address"));
  put("login_otp", flag(s, "login_otp"));
  put("base_urls", baseUrls());
  put("country", stored(s, "country"));
  put("default_location", defaultLocation);
  put("currency_symbol", currency);
  put("currency_symbol_direction", stored(s, "currency_symbol_position"));
  put("app_minimum_version_android", storedDecimal(s, "app_minimum_version_android", 0.0));
  put("app_url_android", stored(s, "app_url_android"));
  put("app_minimum_version_ios", storedDecimal(s, "app_minimum_version_ios", 0.0));
  put("app_url_ios", stored(s, "app_url_ios"));
  put("customer_verification", flag(s, "customer_verification"));
  put("schedule_order", flag(s, "schedule_order"));
  put("order_delivery_verification", flag(s, "order_delivery_verification"));
  put("cash_on_delivery", *cashOnDelivery);
  put("digital_payment", *digitalPayment);
  {
    Json over = stored(s, "free_delivery_over");
    // The limit stays text when it parses as a number, so "500" is put as "500" and not 500. Text
    // that does not parse becomes null, as a missing one does.
    put("free_delivery_over", over.is_string() && !parseDecimal(over.get<std::string>()) ? Json() : over);
  }
  put("free_delivery_distance", freeDeliveryDistance);
  // This value, the maintenance mode and the confirmation model are constants; no table is
  // consulted for them.
  put("demo", false);
  put("maintenance_mode", false);
  put("order_confirmation_model", "restaurant");
  // Only the first element spells out std::pair: the list's element type is deduced from it, and
  // the bare braces after it convert to that type.
  for (const auto& [key, setting] : {std::pair{"popular_food", "popular_food"},
                                     {"popular_restaurant", "popular_restaurant"},
                                     {"new_restaurant", "new_restaurant"},
                                     {"most_reviewed_foods", "most_reviewed_foods"}}) {
    if (auto r = putWhole(key, setting); !r) return std::unexpected(r.error());
  }
  put("show_dm_earning", flag(s, "show_dm_earning"));
  put("canceled_by_deliveryman", flag(s, "canceled_by_deliveryman"));
  put("canceled_by_restaurant", flag(s, "canceled_by_restaurant"));
  put("timeformat", stored(s, "timeformat"));
  put("language", languages);
  put("toggle_veg_non_veg", flag(s, "toggle_veg_non_veg"));
  put("toggle_dm_registration", flag(s, "toggle_dm_registration"));
  put("toggle_restaurant_registration", flag(s, "toggle_restaurant_registration"));
  if (auto r = putWhole("schedule_order_slot_duration", "schedule_order_slot_duration"); !r)
    return std::unexpected(r.error());
  put("digit_after_decimal_point", 0);
  // The exchange rate counts only when an item purchase point is stored. Without one the rate is 0
  // even if the table holds, say, "10", and a malformed rate goes unread; with one, it is parsed
  // and can end the build.
  if (!present(s, "loyalty_point_item_purchase_point")) {
    put("loyalty_point_exchange_rate", 0);
  } else if (auto r = putWhole("loyalty_point_exchange_rate", "loyalty_point_exchange_rate"); !r) {
    return std::unexpected(r.error());
  }
  // Each pair is the name in the result, then the setting it is read from. They differ for the
  // transfer minimum and the wallet status, so renaming one side must leave the other alone.
  for (const auto& [key, setting] :
       {std::pair{"loyalty_point_item_purchase_point", "loyalty_point_item_purchase_point"},
        {"loyalty_point_status", "loyalty_point_status"},
        {"minimum_point_to_transfer", "loyalty_point_minimum_point"},
        {"customer_wallet_status", "wallet_status"},
        {"ref_earning_status", "ref_earning_status"},
        {"ref_earning_exchange_rate", "ref_earning_exchange_rate"},
        {"dm_tips_status", "dm_tips_status"},
        {"theme", "theme"}}) {
    if (auto r = putWhole(key, setting); !r) return std::unexpected(r.error());
  }
  put("social_media", Json::array());
  put("social_login", *socialLogin);
  if (auto r = putWhole("admin_commission", "admin_commission"); !r) return std::unexpected(r.error());
  put("footer_text", stored(s, "footer_text"));
  put("fav_icon", stored(s, "icon"));
  put("refund_active_status", flag(s, "refund_active_status"));
  // The restaurant and delivery app versions stay text when stored, so "2.10" keeps its last zero,
  // and are the number 0 when missing. The customer app's versions above are put as decimals
  // instead.
  put("app_minimum_version_android_restaurant", storedOr(s, "app_minimum_version_android_restaurant", 0));
  put("app_url_android_restaurant", stored(s, "app_url_android_restaurant"));
  put("app_minimum_version_ios_restaurant", storedOr(s, "app_minimum_version_ios_restaurant", 0));
  put("app_url_ios_restaurant", stored(s, "app_url_ios_restaurant"));
  put("app_minimum_version_android_deliveryman", storedOr(s, "app_minimum_version_android_deliveryman", 0));
  put("app_url_android_deliveryman", stored(s, "app_url_android_deliveryman"));
  put("app_minimum_version_ios_deliveryman", storedOr(s, "app_minimum_version_ios_deliveryman", 0));
  put("app_url_ios_deliveryman", stored(s, "app_url_ios_deliveryman"));
  {
    Json tax = storedNumber(s, "tax_included", Json(0));
    // Only an integer survives: "1" gives 1, while "0.5" parses as a decimal and is replaced by 0.
    put("tax_included", tax.is_number_integer() ? tax : Json(0));
  }
  put("apple_login", *appleLogin);
  put("order_subscription", storedOr(s, "order_subscription", 0));
  put("cookies_text", storedOr(s, "cookies_text", ""));

  const std::pair<const char*, const char*> numericSettings[] = {
      {"refund_policy_status", "refund_policy_status"},
      {"cancellation_policy_status", "cancellation_policy_status"},
      {"shipping_policy_status", "shipping_policy_status"},
  };
  // Each policy costs one query on data_settings. These settings are not in s, so present() and
  // the helpers built on it do not apply to them.
  for (const auto& [key, setting] : numericSettings) {
    auto v = getsetting(db, setting, SettingKind::Numeric);
    if (!v) return std::unexpected(v.error());
    put(key, settingValue(*v, SettingKind::Numeric));
  }
  const std::pair<const char*, const char*> textSettings[] = {
      {"refund_policy_data", "refund_policy"},     {"cancellation_policy_data", "cancellation_policy"},
      {"shipping_policy_data", "shipping_policy"}, {"terms_and_conditions", "terms_and_conditions"},
      {"privacy_policy", "privacy_policy"},        {"about_us", "about_us"},
  };
  for (const auto& [key, setting] : textSettings) {
    auto v = getsetting(db, setting, SettingKind::Text);
    if (!v) return std::unexpected(v.error());
    put(key, settingValue(*v, SettingKind::Text));
  }

  put("take_away", flag(s, "take_away"));
  put("repeat_order_option", flag(s, "repeat_order_option"));
  put("home_delivery", flag(s, "home_delivery"));
  put("active_payment_method_list", Json::array());
  put("add_fund_status", storedNumber(s, "add_fund_status", Json(0)));
  put("partial_payment_status", storedNumber(s, "partial_payment_status", Json(0)));
  put("partial_payment_method", stored(s, "partial_payment_method"));
  put("additional_charge_status", storedNumber(s, "additional_charge_status", Json(0)));
  put("additional_charge_name", stored(s, "additional_charge_name"));
  put("additional_charge", storedDecimal(s, "additional_charge", 0.0));
  put("dm_picture_upload_status", storedNumber(s, "dm_picture_upload_status", Json(0)));
  // All three flags repeat the one digital payment status, as no separate gateway status is read
  // here.
  put("digital_payment_info", Json{{"digital_payment", *digitalPayment},
                                   {"plugin_payment_gateways", *digitalPayment},
                                   {"default_payment_gateways", *digitalPayment}});
  {
    // Rows are keyed by their own names, so the object holds just the banner settings found and is
    // {} when there are none. Values go in as read, without conversion to text.
    Json banner = Json::object();
    for (const auto& row : *banners) {
      const Json& key = row["key"];
      if (key.is_string()) banner[key.get<std::string>()] = row["value"];
    }
    put("banner_data", banner);
  }
  put("offline_payment_status", storedNumber(s, "offline_payment_status", Json(0)));
  put("guest_checkout_status", storedNumber(s, "guest_checkout_status", Json(0)));
  put("instant_order", flag(s, "instant_order"));
  put("customer_date_order_sratus", flag(s, "customer_date_order_sratus"));
  if (auto r = putWhole("customer_order_date", "customer_order_date"); !r) return std::unexpected(r.error());
  put("deliveryman_additional_join_us_page_data", Json());
  put("restaurant_additional_join_us_page_data", Json());
  put("disbursement_type", storedOr(s, "disbursement_type", ""));
  put("restaurant_disbursement_waiting_time", storedOr(s, "restaurant_disbursement_waiting_time", 0));
  put("dm_disbursement_waiting_time", storedOr(s, "dm_disbursement_waiting_time", 0));

  // The count has to be logged before the next line moves m away. Only the number of keys is
  // written, not their values.
  qCDebug(lcStorage).noquote() << "configuration from the local tables:" << m.size() << "keys";
  return std::optional<Json>(std::move(m));
}

// Codes are matched exactly, including case and region: "zh-CN" is found, "zh-cn" is not, and
// "de-AT" does not fall back to "de". The answer for an unknown code is the text "en", not the
// name "English".
std::string GetData::languageName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"},
      {"sq", "Albanian - shqip"},
      {"am", "Amharic - አማርኛ"},
      {"ar", "Arabic - العربية"},
      {"an", "Aragonese - aragonés"},
      {"hy", "Armenian - հայերեն"},
      {"ast", "Asturian - asturianu"},
      {"az", "Azerbaijani - azərbaycan dili"},
      {"eu", "Basque - euskara"},
      {"be", "Belarusian - беларуская"},
      {"bn", "Bengali - বাংলা"},
      {"bs", "Bosnian - bosanski"},
      {"bg", "Bulgarian - български"},
      {"ca", "Catalan - català"},
      {"zh", "Chinese - 中文"},
      {"zh-CN", "Chinese (Simplified) - 中文（简体）"},
      {"zh-TW", "Chinese (Traditional) - 中文（繁體）"},
      {"hr", "Croatian - hrvatski"},
      {"cs", "Czech - čeština"},
      {"da", "Danish - dansk"},
      {"nl", "Dutch - Nederlands"},
      {"en", "English"},
      {"en-AU", "English (Australia)"},
      {"en-CA", "English (Canada)"},
      {"en-IN", "English (India)"},
      {"en-GB", "English (United Kingdom)"},
      {"en-US", "English (United States)"},
      {"et", "Estonian - eesti"},
      {"fi", "Finnish - suomi"},
      {"fr", "French - français"},
      {"fr-CA", "French (Canada) - français (Canada)"},
      {"de", "German - Deutsch"},
      {"el", "Greek - Ελληνικά"},
      {"he", "Hebrew - עברית"},
      {"hi", "Hindi - हिन्दी"},
      {"hu", "Hungarian - magyar"},
      {"ia", "Interlingua"},
      {"id", "Indonesian - Indonesia"},
      {"it", "Italian - italiano"},
      {"ja", "Japanese - 日本語"},
      {"ko", "Korean - 한국어"},
      {"ku", "Kurdish - Kurdî"},
      {"ms", "Malay - Bahasa Melayu"},
      {"no", "Norwegian - norsk"},
      {"ps", "Pashto - پښتو"},
      {"fa", "Persian - فارسی"},
      {"pl", "Polish - polski"},
      {"pt", "Portuguese - português"},
      {"ro", "Romanian - română"},
      {"ru", "Russian - русский"},
      {"sr", "Serbian - српски"},
      {"es", "Spanish - español"},
      {"sv", "Swedish - svenska"},
      {"tr", "Turkish - Türkçe"},
      {"uk", "Ukrainian - українська"},
      {"ur", "Urdu - اردو"},
      {"vi", "Vietnamese - Tiếng Việt"},
  };
  auto it = names.find(code);
  return it == names.end() ? std::string("en") : it->second;
}

}  // namespace mezalo
