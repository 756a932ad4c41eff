// The service configuration: reading rules, the checked-and-dropped keys, and a writer that reads back.
#include <gtest/gtest.h>

#include "field_cases.h"
#include "records/service/config_model.h"

using namespace mezalo;
using records_test::checkFields;

namespace {

// The smallest map that can be read: the table below shows that a read fails as soon as one of
// these three keys is absent. The zeros matter too, since
// MinimalMapLeavesEverythingElseAtItsAbsentValue compares the model read from this map with a
// default-built one, so another number here would show up as a difference.
const char* kMinimal = R"({"loyalty_point_item_purchase_point":0,"ref_earning_exchange_rate":0,"admin_commission":0})";

// Input of the round trip, mixing the forms a field can take: nulls inside base_urls, an empty
// list for apple_login, coordinates as strings, a whole number for admin_commission and a decimal
// for loyalty_point_item_purchase_point. refund_policy_status and banner_data are present so that
// the test can see them left out on writing. The restaurant's join data holds exactly one field,
// which the test reads by position, while the deliveryman's holds an empty list.
const char* kFull = R"({
  "business_name":"مزالو","logo":"logo.png","address":"تهران","phone":"+98210000","email":"a@b.c","login_otp":false,
  "base_urls":{"product_image_url":"https://x/product","customer_image_url":null,"banner_image_url":null,
    "category_image_url":"https://x/category","review_image_url":null,"notification_image_url":null,
    "restaurant_image_url":"https://x/restaurant","restaurant_cover_photo_url":null,"delivery_man_image_url":null,
    "chat_image_url":null,"campaign_image_url":null,"business_logo_url":null,"refund_image_url":null,
    "cuisine_image_url":null,"gateway_image_url":null,"order_attachment_url":null},
  "currency_symbol":"تومان","cash_on_delivery":true,"digital_payment":false,"terms_and_conditions":"t",
  "privacy_policy":"p","about_us":null,"country":"IR","default_location":{"lat":"35.7","lng":"51.4"},
  "app_url_android":null,"app_url_ios":null,"customer_verification":true,"order_delivery_verification":false,
  "currency_symbol_direction":"right","app_minimum_version_android":1.2,"app_minimum_version_ios":0.0,
  "free_delivery_over":12.5,"demo":false,"maintenance_mode":false,"popular_food":1,"popular_restaurant":1,
  "new_restaurant":1,"most_reviewed_foods":1,"order_confirmation_model":"restaurant","show_dm_earning":false,
  "canceled_by_deliveryman":false,"canceled_by_restaurant":true,"timeformat":"24","toggle_veg_non_veg":false,
  "toggle_dm_registration":false,"toggle_restaurant_registration":true,
  "social_login":[{"login_medium":"google","status":false,"client_id":null}],"apple_login":[],
  "schedule_order_slot_duration":15,"digit_after_decimal_point":0,"loyalty_point_exchange_rate":10,
  "loyalty_point_item_purchase_point":5.0,"loyalty_point_status":0,"minimum_point_to_transfer":0,
  "customer_wallet_status":1,"dm_tips_status":0,"ref_earning_status":0,"ref_earning_exchange_rate":0.0,"theme":1,
  "refund_active_status":false,"tax_included":0,"cookies_text":null,"language":[{"key":"fa","value":"فارسی"}],
  "take_away":true,"home_delivery":false,"repeat_order_option":true,
  "social_media":[{"id":1,"name":"instagram","link":"https://i","status":1}],"footer_text":"©",
  "landing_page_links":{"app_url_android_status":"1","app_url_android":null,"app_url_ios_status":"0","app_url_ios":null},
  "active_payment_method_list":[{"gateway":"zarinpal","gateway_title":"زرین","gateway_image":null}],
  "digital_payment_info":{"digital_payment":true,"plugin_payment_gateways":false,"default_payment_gateways":true},
  "add_fund_status":1,"partial_payment_status":0,"partial_payment_method":"both","additional_charge_status":1,
  "additional_charge_name":"سرویس","additional_charge":5.0,"offline_payment_status":0,"free_delivery_distance":3.0,
  "instant_order":true,"customer_date_order_sratus":false,"customer_order_date":3,
  "restaurant_additional_join_us_page_data":{"data":[{"field_type":"file","input_data":"license",
    "check_data":["a","b"],"media_data":{"upload_multiple_files":1,"image":1,"pdf":0,"docs":0},
    "placeholder_data":"","is_required":1}]},
  "deliveryman_additional_join_us_page_data":{"data":[]},
  "admin_commission":10,"refund_policy_status":1,"refund_policy_data":"r","banner_data":"null"})";

}  // namespace

// Each row names a key, the JSON put there (or "absent" to leave the key out) and what must come
// of it: FAIL when the whole read is refused, "absent" when the key is missing from the result,
// otherwise the resulting JSON. The base is kMinimal, so a failing row fails because of its own
// key.
TEST(ConfigModel, FieldCases) {
  // Rules differ from key to key, so a change to a shared reader can break one row and leave its
  // neighbour passing. A slot duration of 0 becomes 30 but a missing one stays null. A quoted
  // "12.5" is taken for free_delivery_over, yet a quoted number fails for admin_commission.
  // add_fund_status doesn't fail on a wrong type: only the number 1 counts as on, while true and
  // "1" give 0. The dropped keys are still checked: banner_data takes "null" or an object and
  // leaves nothing behind, but a list fails the read.
  checkFields<ConfigModel>(kMinimal, {
                                         {"schedule_order_slot_duration", "0", "30"},
                                         {"schedule_order_slot_duration", "15", "15"},
                                         {"schedule_order_slot_duration", "absent", "null"},
                                         {"schedule_order_slot_duration", R"("0")", "FAIL"},
                                         {"login_otp", "1", "FAIL"},
                                         {"login_otp", "true", "true"},
                                         {"loyalty_point_item_purchase_point", "5", "5.0"},
                                         {"loyalty_point_item_purchase_point", "absent", "FAIL"},
                                         {"loyalty_point_item_purchase_point", R"("5")", "FAIL"},
                                         {"ref_earning_exchange_rate", "absent", "FAIL"},
                                         {"admin_commission", "absent", "FAIL"},
                                         {"admin_commission", R"("10")", "FAIL"},
                                         {"admin_commission", "2.5", "2.5"},
                                         {"free_delivery_over", R"("12.5")", "12.5"},
                                         {"free_delivery_over", "12.5", "12.5"},
                                         {"free_delivery_over", R"("abc")", "FAIL"},
                                         {"free_delivery_over", "absent", "null"},
                                         {"app_minimum_version_android", "absent", "0.0"},
                                         {"app_minimum_version_android", R"("1.2")", "FAIL"},
                                         {"add_fund_status", "1", "1"},
                                         {"add_fund_status", "true", "0"},
                                         {"add_fund_status", R"("1")", "0"},
                                         {"add_fund_status", "absent", "0"},
                                         {"currency_symbol", "absent", R"("")"},
                                         {"currency_symbol", "null", R"("")"},
                                         {"currency_symbol", "{}", R"("")"},
                                         {"currency_symbol", R"("ریال")", R"("ریال")"},
                                         {"terms_and_conditions", "absent", R"("")"},
                                         {"social_login", "absent", "absent"},
                                         {"social_login", "[]", "[]"},
                                         {"social_media", R"(["instagram"])", "FAIL"},
                                         {"base_urls", "absent", "absent"},
                                         {"base_urls", "[]", "FAIL"},
                                         {"banner_data", R"("null")", "absent"},
                                         {"banner_data", "[]", "FAIL"},
                                         {"banner_data", R"({"promotional_banner_title":"x"})", "absent"},
                                         {"refund_policy_status", R"("1")", "FAIL"},
                                         {"free_delivery_distance_status", "1", "FAIL"},
                                     });
}

TEST(ConfigModel, MinimalMapLeavesEverythingElseAtItsAbsentValue) {
  auto config = ConfigModel::fromJson(Json::parse(kMinimal));
  ASSERT_TRUE(config.has_value()) << config.error().message.toStdString();
  EXPECT_EQ(config->currency_symbol, "");
  // An optional keeps a missing flag apart from one sent as false.
  EXPECT_FALSE(config->maintenance_mode.has_value());
  EXPECT_FALSE(config->base_urls.has_value());
  // Comparing whole models also covers the fields not named above.
  EXPECT_EQ(*config, ConfigModel{});
}

// Reads kFull, writes it, reads the result and writes again; the two models and the two written
// texts must agree.
TEST(ConfigModel, WrittenConfigurationReadsBackEqual) {
  auto config = ConfigModel::fromJson(Json::parse(kFull));
  ASSERT_TRUE(config.has_value()) << config.error().message.toStdString();
  EXPECT_TRUE(config->add_fund_status);
  EXPECT_TRUE(config->additional_charge_status);
  // The chained dereferences rely on kFull giving this page data with at least one field in it.
  EXPECT_EQ(config->restaurant_additional_join_us_page_data->data->front().check_data,
            (std::vector<std::string>{"a", "b"}));

  const Json written = config->toJson();
  // kFull holds the integer 10; the value is compared as a double.
  EXPECT_DOUBLE_EQ(written["admin_commission"].get<double>(), 10.0);
  // Both keys were in the input with values the reader accepts, so their absence comes from being
  // dropped and not from a failed read.
  EXPECT_FALSE(written.contains("refund_policy_status"));
  EXPECT_FALSE(written.contains("banner_data"));
  auto back = ConfigModel::fromJson(written);
  ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
  EXPECT_EQ(*back, *config);
  // Guards the written form of the flag: it must go out as the number 1, because a written true
  // would be read back as 0.
  EXPECT_TRUE(back->add_fund_status);
  // Equal text shows that a second pass adds, loses and reformats nothing, such as a null turning
  // into a missing key.
  EXPECT_EQ(back->toJson().dump(), written.dump());

  // Nested empty parts stay out of the written map, and a join-form field without media leaves that key out.
  EXPECT_FALSE(written["deliveryman_additional_join_us_page_data"]["data"].is_null());
  // The same round trip with nearly everything unset: whether an unset field is written as null,
  // like the slot duration, or left out, like base_urls, it must come back unset.
  auto bare = ConfigModel::fromJson(Json::parse(kMinimal));
  ASSERT_TRUE(bare.has_value());
  auto bareBack = ConfigModel::fromJson(bare->toJson());
  ASSERT_TRUE(bareBack.has_value()) << bareBack.error().message.toStdString();
  EXPECT_EQ(*bareBack, *bare);
  // A text that was missing on reading is written as an empty string, not as null or a missing
  // key.
  EXPECT_EQ(bare->toJson()["currency_symbol"], "");
}
