/*
 * Reads and writes the business configuration through one table of entries. Most entries bind a
 * key to a member with a rule; the helpers at the top build the entries that need more, either a
 * value that is checked and not stored or one that is changed while it is read. A failed check is
 * passed on as an error, so even a dropped key can make the reading of its entry fail. Writing
 * goes through the same table, after which toJson takes out the nested parts that are null. The
 * nested records and some of the rules come from config_parts.
 */
#include "records/service/config_model.h"

namespace mezalo {

namespace {

// A key that is checked by `rule` and then dropped.
template <class Rule>
FieldDef<ConfigModel> checked(std::string key, Rule rule) {
  // The lambda holds its own copy of `rule`, because the table that keeps the lambda is static and
  // outlives this call. The record parameter has no name since nothing is stored in it, and
  // nullptr stands where slotDuration passes a writer.
  return customField<ConfigModel>(
      std::move(key),
      [rule](ConfigModel&, const Json& v) -> Result<void> {
        // The value is read only for its error. If TypedWhole rejects `refund_policy_status`, that
        // error is returned; if it accepts the value, the number is discarded.
        auto value = rule.read(v);
        if (!value) return std::unexpected(value.error());
        return {};
      },
      nullptr);
}

// `banner_data`: absent or the text "null" is ignored; otherwise a map read as BannerData.
FieldDef<ConfigModel> bannerData() {
  return customField<ConfigModel>(
      "banner_data",
      [](ConfigModel&, const Json& v) -> Result<void> {
        // is_string has to come before get_ref, which throws when the value is of another type.
        // Only the exact text "null" is skipped: "" or "NULL" goes on to the map check below.
        if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>() == "null")) return {};
        // The banner is built and then thrown away, so a malformed one is reported although
        // ConfigModel has no member for it.
        auto banner = rule::NestedMap<BannerData>{}.read(v);
        if (!banner) return std::unexpected(banner.error());
        return {};
      },
      nullptr);
}

// 0 reads as 30 minutes; other whole numbers as they come.
FieldDef<ConfigModel> slotDuration() {
  // The replacement is made on reading only, and the writer puts out the member as it stands. A 0
  // that came in is therefore written as 30, and since 30 reads as 30 the record stays equal after
  // a round trip.
  return customField<ConfigModel>(
      "schedule_order_slot_duration",
      [](ConfigModel& r, const Json& v) -> Result<void> {
        auto value = rule::TypedWhole{}.read(v);
        // Returning here leaves the member untouched when the value is rejected, and it must come
        // first because `*value` may not be used on a failed result.
        if (!value) return std::unexpected(value.error());
        // The comparison is between optionals, so an empty value is not equal to one holding 0 and
        // stays empty. Thus 0 becomes 30, 45 stays 45, and no value stays no value.
        r.schedule_order_slot_duration =
            (*value == std::optional<std::int64_t>(0)) ? std::optional<std::int64_t>(30) : *value;
        return {};
      },
      [](const ConfigModel& r) { return rule::TypedWhole{}.write(r.schedule_order_slot_duration); });
}

}  // namespace

// The table is built on the first call and the language lets only one thread do so. The reference
// stays valid until the program ends, so callers may keep it.
const FieldTable<ConfigModel>& ConfigModel::fieldTable() {
  using R = ConfigModel;
  using rule::TypedBool;
  using rule::TypedText;
  using rule::TypedWhole;
  // The strings are the keys of the service's map and part of its format, so renaming a member
  // must leave its string alone. The three fields with absentFails are the ones the header calls
  // required; the two minimum versions use the same rule without it. The OneTrue fields are plain
  // bools, unlike the TypedBool ones, which can also be empty. A nested entry added here also
  // belongs in the key list of toJson below, or its null will not be taken out.
  static const FieldTable<R> t{
      field("business_name", &R::business_name, TypedText{}),
      field("logo", &R::logo, TypedText{}),
      field("address", &R::address, TypedText{}),
      field("phone", &R::phone, TypedText{}),
      field("email", &R::email, TypedText{}),
      field("login_otp", &R::login_otp, TypedBool{}),
      field("base_urls", &R::base_urls, rule::NestedMap<BaseUrls>{}),
      field("currency_symbol", &R::currency_symbol, rule::TextFormOrEmpty{}),
      field("cash_on_delivery", &R::cash_on_delivery, TypedBool{}),
      field("digital_payment", &R::digital_payment, TypedBool{}),
      field("terms_and_conditions", &R::terms_and_conditions, rule::TextFormOrEmpty{}),
      field("privacy_policy", &R::privacy_policy, rule::TextFormOrEmpty{}),
      field("about_us", &R::about_us, TypedText{}),
      field("country", &R::country, TypedText{}),
      field("default_location", &R::default_location, rule::NestedMap<DefaultLocation>{}),
      field("app_url_android", &R::app_url_android, TypedText{}),
      field("app_url_ios", &R::app_url_ios, TypedText{}),
      field("customer_verification", &R::customer_verification, TypedBool{}),
      field("order_delivery_verification", &R::order_delivery_verification, TypedBool{}),
      field("currency_symbol_direction", &R::currency_symbol_direction, TypedText{}),
      field("app_minimum_version_android", &R::app_minimum_version_android, rule::NumberDecimal{}),
      field("app_minimum_version_ios", &R::app_minimum_version_ios, rule::NumberDecimal{}),
      field("free_delivery_over", &R::free_delivery_over, rule::StrictDecimalText{}),
      field("demo", &R::demo, TypedBool{}),
      field("maintenance_mode", &R::maintenance_mode, TypedBool{}),
      field("popular_food", &R::popular_food, TypedWhole{}),
      field("popular_restaurant", &R::popular_restaurant, TypedWhole{}),
      field("new_restaurant", &R::new_restaurant, TypedWhole{}),
      field("most_reviewed_foods", &R::most_reviewed_foods, TypedWhole{}),
      field("order_confirmation_model", &R::order_confirmation_model, TypedText{}),
      field("show_dm_earning", &R::show_dm_earning, TypedBool{}),
      field("canceled_by_deliveryman", &R::canceled_by_deliveryman, TypedBool{}),
      field("canceled_by_restaurant", &R::canceled_by_restaurant, TypedBool{}),
      field("timeformat", &R::timeformat, TypedText{}),
      field("toggle_veg_non_veg", &R::toggle_veg_non_veg, TypedBool{}),
      field("toggle_dm_registration", &R::toggle_dm_registration, TypedBool{}),
      field("toggle_restaurant_registration", &R::toggle_restaurant_registration, TypedBool{}),
      field("social_login", &R::social_login, rule::NestedList<SocialLogin>{}),
      field("apple_login", &R::apple_login, rule::NestedList<SocialLogin>{}),
      slotDuration(),
      field("digit_after_decimal_point", &R::digit_after_decimal_point, TypedWhole{}),
      field("loyalty_point_exchange_rate", &R::loyalty_point_exchange_rate, TypedWhole{}),
      field("loyalty_point_item_purchase_point", &R::loyalty_point_item_purchase_point,
            rule::NumberDecimal{.absentFails = true}),
      field("loyalty_point_status", &R::loyalty_point_status, TypedWhole{}),
      field("minimum_point_to_transfer", &R::minimum_point_to_transfer, TypedWhole{}),
      field("customer_wallet_status", &R::customer_wallet_status, TypedWhole{}),
      field("dm_tips_status", &R::dm_tips_status, TypedWhole{}),
      field("ref_earning_status", &R::ref_earning_status, TypedWhole{}),
      field("ref_earning_exchange_rate", &R::ref_earning_exchange_rate, rule::NumberDecimal{.absentFails = true}),
      field("theme", &R::theme, TypedWhole{}),
      field("refund_active_status", &R::refund_active_status, TypedBool{}),
      field("tax_included", &R::tax_included, TypedWhole{}),
      field("cookies_text", &R::cookies_text, TypedText{}),
      field("language", &R::language, rule::NestedList<Language>{}),
      field("take_away", &R::take_away, TypedBool{}),
      field("home_delivery", &R::home_delivery, TypedBool{}),
      field("repeat_order_option", &R::repeat_order_option, TypedBool{}),
      field("social_media", &R::social_media, rule::NestedList<SocialMedia>{}),
      field("footer_text", &R::footer_text, TypedText{}),
      field("landing_page_links", &R::landing_page_links, rule::NestedMap<LandingPageLinks>{}),
      field("active_payment_method_list", &R::active_payment_method_list, rule::NestedList<PaymentBody>{}),
      field("digital_payment_info", &R::digital_payment_info, rule::NestedMap<DigitalPaymentInfo>{}),
      field("add_fund_status", &R::add_fund_status, rule::OneTrue{}),
      field("partial_payment_status", &R::partial_payment_status, rule::OneTrue{}),
      field("partial_payment_method", &R::partial_payment_method, TypedText{}),
      field("additional_charge_status", &R::additional_charge_status, rule::OneTrue{}),
      field("additional_charge_name", &R::additional_charge_name, TypedText{}),
      field("additional_charge", &R::additional_charge, rule::DecimalAmount{.numberOnly = true}),
      field("offline_payment_status", &R::offline_payment_status, rule::OneTrue{}),
      field("free_delivery_distance", &R::free_delivery_distance, rule::StrictDecimalText{}),
      field("instant_order", &R::instant_order, TypedBool{}),
      field("customer_date_order_sratus", &R::customer_date_order_sratus, TypedBool{}),
      field("customer_order_date", &R::customer_order_date, TypedWhole{}),
      field("restaurant_additional_join_us_page_data", &R::restaurant_additional_join_us_page_data,
            rule::NestedMap<RestaurantAdditionalJoinUsPageData>{}),
      field("deliveryman_additional_join_us_page_data", &R::deliveryman_additional_join_us_page_data,
            rule::NestedMap<DeliverymanAdditionalJoinUsPageData>{}),
      field("admin_commission", &R::admin_commission, rule::NumberDecimal{.absentFails = true}),
      // Checked, then dropped.
      checked("refund_policy_status", TypedWhole{}),
      checked("refund_policy_data", TypedText{}),
      checked("cancellation_policy_status", TypedWhole{}),
      checked("cancellation_policy_data", TypedText{}),
      checked("shipping_policy_status", TypedWhole{}),
      checked("shipping_policy_data", TypedText{}),
      checked("free_delivery_distance_status", TypedBool{}),
      bannerData(),
  };
  return t;
}

// Written by hand instead of in the header because the map needs a second pass after writeRecord.
Json ConfigModel::toJson() const {
  Json out = writeRecord(*this);
  // These eleven keys are exactly the NestedMap and NestedList entries of the table. Only null is
  // erased, so a list that is set but has no elements is not removed here, and null values under
  // other keys, such as an unset `logo`, are not touched by this call.
  eraseNullKeys(out, {"base_urls", "default_location", "social_login", "apple_login", "language", "social_media",
                      "landing_page_links", "active_payment_method_list", "digital_payment_info",
                      "restaurant_additional_join_us_page_data", "deliveryman_additional_join_us_page_data"});
  return out;
}

}  // namespace mezalo
