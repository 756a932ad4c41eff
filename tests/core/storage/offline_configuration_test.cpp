/*
 * These tests fill the settings tables of a database, have them turned into one configuration map
 * without any network call, and check that map. Each test stores rows through the shared
 * DatabaseHelper, calls getConfig on the same instance, and then looks at two layers of result:
 * whether the reading succeeded, and whether it gave a map at all. Several tests pass the map on
 * to ConfigModel::fromJson, so the keys and value types written by one side must stay readable by
 * the other. The database instance and the service settings are shared state, so tests reset or
 * restore them.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/app_settings.h"
#include "records/service/config_model.h"
#include "storage/database_helper.h"
#include "storage/offline_configuration.h"
#include "support/temp_paths.h"

using mezalo::DatabaseHelper;
using mezalo::GetData;
using mezalo::Json;

namespace {

// Members are built before SetUp and destroyed after TearDown, so paths_ exists for as long as the
// database instance of a test is in use.
class OfflineConfig : public ::testing::Test {
protected:
  // The reset comes first so that a test does not go on with an instance an earlier one left
  // behind.
  void SetUp() override {
    DatabaseHelper::resetInstance();
    ASSERT_TRUE(db().initializeDatabase());
  }
  void TearDown() override { DatabaseHelper::resetInstance(); }
  // Asks for the instance on every call instead of keeping a reference, because
  // RefusesWhatItCannotRead resets it in the middle of a test.
  DatabaseHelper& db() { return DatabaseHelper::instance(); }

  // Ids come from the running counter, so a key stored twice takes two different ids. A failed
  // insert ends only this helper, not the test that called it, though the test is still marked as
  // failed.
  void setting(const std::string& key, const std::string& value) {
    ASSERT_TRUE(db().insert("business_settings", Json{{"id", ++nextId_}, {"key", key}, {"value", value}}));
  }
  void vendor() { ASSERT_TRUE(db().insert("vendors", Json{{"id", 1}, {"f_name", "مریم"}})); }
  // The least that yields a map: the vendor row, both payment settings and a language list. On a
  // new fixture the three settings take ids 1 to 3, which the random test relies on.
  void minimal() {
    vendor();
    setting("cash_on_delivery", R"({"status":"1"})");
    setting("digital_payment", R"({"status":"1"})");
    setting("language", R"(["en"])");
  }

  testing_support::TempPaths paths_;
  int nextId_ = 0;
};

}  // namespace

// A missing vendor row is not an error: the call succeeds and the optional inside is empty, even
// though a setting is stored.
TEST_F(OfflineConfig, NothingWithoutTheOwnerAccount) {
  setting("business_name", "کافه");
  auto got = GetData::instance().getConfig(DatabaseHelper::instance());
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->has_value());
}

TEST_F(OfflineConfig, MinimalTablesGiveTheWholeMapWithDefaults) {
  minimal();
  auto got = GetData::instance().getConfig(DatabaseHelper::instance());
  ASSERT_TRUE(got) << got.error().message.toStdString();
  ASSERT_TRUE(got->has_value());
  const Json& m = **got;
  EXPECT_EQ(m.size(), 98u);
  std::vector<std::string> order;
  for (const auto& item : m.items()) order.push_back(item.key());
  // Position matters as well as content. The keys keep the order they were added in; sorted by
  // name, about_us would come before business_name.
  EXPECT_EQ(order.front(), "business_name");
  EXPECT_EQ(order[9], "currency_symbol");
  EXPECT_EQ(order.back(), "dm_disbursement_waiting_time");
  // A JSON boolean never equals a JSON number, so these checks fix the type too: take_away has to
  // be false and not 0, popular_food 0 and not false.
  EXPECT_EQ(m["take_away"], false);
  EXPECT_EQ(m["popular_food"], 0);
  EXPECT_TRUE(m["business_name"].is_null());
  EXPECT_TRUE(m["default_location"].is_null());
  EXPECT_EQ(m["free_delivery_distance"], 0);
  EXPECT_EQ(m["currency_symbol"], "");  // empty text, never an empty object
  EXPECT_EQ(m["language"], Json::parse(R"([{"key":"en","value":"English"}])"));
  EXPECT_EQ(m["cash_on_delivery"], true);
  EXPECT_EQ(m["digital_payment_info"],
            Json::parse(R"({"digital_payment":true,"plugin_payment_gateways":true,"default_payment_gateways":true})"));
  EXPECT_EQ(m["refund_policy_status"], 0);
  EXPECT_EQ(m["about_us"], "");
  EXPECT_TRUE(m["base_urls"]["restaurant_image_url"].get<std::string>().ends_with("/storage/app/public/restaurant"));

  // The files follow the scheme of the configured address: a plain-http
  // loopback service serves them over plain http.
  const auto before = mezalo::serviceSettings();
  for (const auto& [api, expected] :
       {std::pair{"http://127.0.0.1:8080", "http://127.0.0.1:8080/storage/app/public/"},
        std::pair{"https://api.example.ir", "https://api.example.ir/storage/app/public/"}}) {
    auto settings = before;
    settings.apiBase = QUrl(QString::fromLatin1(api));
    mezalo::setServiceSettings(settings);
    auto again = GetData::instance().getConfig(DatabaseHelper::instance());
    ASSERT_TRUE(again && again->has_value());
    EXPECT_EQ((**again)["base_urls"]["restaurant_image_url"].get<std::string>(), std::string(expected) + "restaurant");
  }
  // Put back so that the rest of the run sees the address it started with.
  mezalo::setServiceSettings(before);

  auto config = mezalo::ConfigModel::fromJson(m);
  ASSERT_TRUE(config) << config.error().message.toStdString();
  EXPECT_EQ(config->currency_symbol, "");
}

TEST_F(OfflineConfig, StoredTextsBecomeWhatTheRecordReads) {
  minimal();
  setting("take_away", "1");
  setting("home_delivery", "0");
  setting("loyalty_point_exchange_rate", "5");  // ignored without a purchase point
  setting("currency", "IRT");
  setting("tax_included", "1");
  setting("additional_charge", "2500");
  setting("app_minimum_version_android", "12.5");
  setting("partial_payment_status", "1");
  // minimal() has already stored a language list under id 3, and this one gets id 12. The check of
  // language[1] below can hold only if this later list is used, since the first has one entry.
  setting("language", R"(["fa","xx"])");
  // The symbol is not a setting of its own: the stored currency code IRT has to lead to this row,
  // whose symbol ends up in the map.
  ASSERT_TRUE(db().insert("currencies", Json{{"id", 1}, {"currency_code", "IRT"}, {"currency_symbol", "تومان"}}));
  ASSERT_TRUE(db().insert("data_settings", Json{{"id", 1}, {"key", "refund_policy_status"}, {"value", "1"}}));
  ASSERT_TRUE(db().insert("data_settings", Json{{"id", 2}, {"key", "about_us"}, {"value", "درباره ما"}}));

  auto got = GetData::instance().getConfig(DatabaseHelper::instance());
  ASSERT_TRUE(got && got->has_value());
  const Json& m = **got;
  EXPECT_EQ(m["take_away"], true);
  EXPECT_EQ(m["home_delivery"], false);
  EXPECT_EQ(m["loyalty_point_exchange_rate"], 0);
  EXPECT_EQ(m["currency_symbol"], "تومان");
  EXPECT_EQ(m["tax_included"], 1);
  EXPECT_EQ(m["additional_charge"], 2500.0);
  EXPECT_EQ(m["app_minimum_version_android"], 12.5);
  EXPECT_EQ(m["refund_policy_status"], 1);
  EXPECT_EQ(m["about_us"], "درباره ما");
  // The code xx gets the value "en", whereas en itself is given as "English" in the test above.
  EXPECT_EQ(m["language"][1]["value"], "en");
  auto config = mezalo::ConfigModel::fromJson(m);
  ASSERT_TRUE(config) << config.error().message.toStdString();
  EXPECT_EQ(config->currency_symbol, "تومان");
  EXPECT_TRUE(config->partial_payment_status);
  EXPECT_EQ(config->tax_included, 1);
}

TEST_F(OfflineConfig, RefusesWhatItCannotRead) {
  // One value for each kind of refusal: text where a number is needed, JSON that does not parse,
  // and JSON that parses but is an object.
  const std::pair<const char*, const char*> bad[] = {
      {"popular_food", "many"},
      {"default_location", "{broken"},
      {"social_login", R"({"a":1})"},
  };
  for (const auto& [key, value] : bad) {
    DatabaseHelper::resetInstance();
    ASSERT_TRUE(db().initializeDatabase());
    // Emptied in each round, since ids keep counting up and would not overwrite the previous bad
    // row; a leftover one could cause the refusal and hide that the new value was accepted.
    ASSERT_TRUE(db().execute("DELETE FROM business_settings"));
    ASSERT_TRUE(db().execute("DELETE FROM vendors"));
    minimal();
    setting(key, value);
    // Here the outer result itself must fail, unlike the empty success given when there is no
    // vendor.
    EXPECT_FALSE(GetData::instance().getConfig(DatabaseHelper::instance())) << key;
  }
  DatabaseHelper::resetInstance();
  ASSERT_TRUE(db().initializeDatabase());
  ASSERT_TRUE(db().execute("DELETE FROM business_settings"));
  vendor();
  EXPECT_FALSE(GetData::instance().getConfig(DatabaseHelper::instance()));  // no payment or language settings
}

// Whatever the tables hold within what the reader accepts, the map it gives
// reads back as a configuration record.
TEST_F(OfflineConfig, OutputAlwaysReadsBackAsAConfiguration) {
  minimal();
  // The fixed seed repeats the same rows in every run, so a failing round can be reproduced.
  std::mt19937 rng(20241214);
  const std::vector<std::string> keys = {"business_name",
                                         "logo",
                                         "phone",
                                         "login_otp",
                                         "country",
                                         "currency",
                                         "currency_symbol_position",
                                         "app_minimum_version_android",
                                         "app_minimum_version_ios",
                                         "customer_verification",
                                         "free_delivery_over",
                                         "popular_food",
                                         "timeformat",
                                         "schedule_order_slot_duration",
                                         "loyalty_point_item_purchase_point",
                                         "loyalty_point_exchange_rate",
                                         "ref_earning_exchange_rate",
                                         "admin_commission",
                                         "tax_included",
                                         "cookies_text",
                                         "take_away",
                                         "add_fund_status",
                                         "partial_payment_status",
                                         "additional_charge_status",
                                         "additional_charge",
                                         "offline_payment_status",
                                         "guest_checkout_status",
                                         "order_subscription",
                                         "customer_order_date"};
  // These keys are also in the list above but get only whole numbers from 0 to 49, because a text
  // such as "many" for popular_food makes the reading fail.
  const std::vector<std::string> wholeKeys = {"popular_food",
                                              "schedule_order_slot_duration",
                                              "loyalty_point_item_purchase_point",
                                              "loyalty_point_exchange_rate",
                                              "ref_earning_exchange_rate",
                                              "admin_commission",
                                              "customer_order_date"};
  const std::vector<std::string> values = {"1", "0", "", "12", "12.5", "abc", "-3", "تومان", "1e3", " 7 "};
  const std::vector<std::string> dataKeys = {"refund_policy_status", "shipping_policy", "about_us", "privacy_policy"};
  for (int round = 0; round < 60; ++round) {
    // Keeps the three settings of minimal(), and the counter goes back to 3 so that the next
    // setting takes id 4. The vendor row is not touched.
    ASSERT_TRUE(db().execute("DELETE FROM business_settings WHERE id > 3"));
    ASSERT_TRUE(db().execute("DELETE FROM data_settings"));
    nextId_ = 3;
    for (const auto& key : keys) {
      // Leaves out about a third of the keys, so defaults and stored values mix differently in
      // each round.
      if (rng() % 3 == 0) continue;
      const bool wholeOnly = std::find(wholeKeys.begin(), wholeKeys.end(), key) != wholeKeys.end();
      const std::string value =
          wholeOnly ? std::to_string(static_cast<int>(rng() % 50)) : values[rng() % values.size()];
      setting(key, value);
    }
    int id = 0;
    for (const auto& key : dataKeys) {
      if (rng() % 2) continue;
      ASSERT_TRUE(
          db().insert("data_settings", Json{{"id", ++id}, {"key", key}, {"value", values[rng() % values.size()]}}));
    }
    auto got = GetData::instance().getConfig(DatabaseHelper::instance());
    ASSERT_TRUE(got) << got.error().message.toStdString();
    ASSERT_TRUE(got->has_value());
    auto config = mezalo::ConfigModel::fromJson(**got);
    // The round and the whole map are printed because the rows behind a failure are random.
    ASSERT_TRUE(config) << "round " << round << ": " << config.error().message.toStdString() << "\n" << (**got).dump();
  }
}
