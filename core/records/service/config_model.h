#pragma once

// The service's business configuration: the reply of GET "/api/v1/config", or
// the same map built offline from the local tables. Loaded at start and read
// everywhere. toJson writes a map that fromJson reads back into an equal record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/service/config_parts.h"
#include "util/record.h"

namespace mezalo {

struct ConfigModel {
  std::optional<std::string> business_name;
  std::optional<std::string> logo;
  std::optional<std::string> address;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<bool> login_otp;
  std::optional<BaseUrls> base_urls;
  std::string currency_symbol;  // empty when the service names none
  std::optional<bool> cash_on_delivery;
  std::optional<bool> digital_payment;
  std::string terms_and_conditions;
  std::string privacy_policy;
  std::optional<std::string> about_us;
  std::optional<std::string> country;  // the country code the phone fields dial from
  std::optional<DefaultLocation> default_location;
  std::optional<std::string> app_url_android;
  std::optional<std::string> app_url_ios;
  std::optional<bool> customer_verification;
  std::optional<bool> order_delivery_verification;
  std::optional<std::string> currency_symbol_direction;
  double app_minimum_version_android = 0;
  double app_minimum_version_ios = 0;
  std::optional<double> free_delivery_over;
  std::optional<bool> demo;
  std::optional<bool> maintenance_mode;
  std::optional<std::int64_t> popular_food;
  std::optional<std::int64_t> popular_restaurant;
  std::optional<std::int64_t> new_restaurant;
  std::optional<std::int64_t> most_reviewed_foods;
  std::optional<std::string> order_confirmation_model;
  std::optional<bool> show_dm_earning;
  std::optional<bool> canceled_by_deliveryman;
  std::optional<bool> canceled_by_restaurant;
  std::optional<std::string> timeformat;
  std::optional<bool> toggle_veg_non_veg;
  std::optional<bool> toggle_dm_registration;
  std::optional<bool> toggle_restaurant_registration;
  std::optional<std::vector<SocialLogin>> social_login;
  std::optional<std::vector<SocialLogin>> apple_login;
  std::optional<std::int64_t> schedule_order_slot_duration;  // minutes; 0 reads as 30
  std::optional<std::int64_t> digit_after_decimal_point;
  std::optional<std::int64_t> loyalty_point_exchange_rate;
  double loyalty_point_item_purchase_point = 0;  // required
  std::optional<std::int64_t> loyalty_point_status;
  std::optional<std::int64_t> minimum_point_to_transfer;
  std::optional<std::int64_t> customer_wallet_status;
  std::optional<std::int64_t> dm_tips_status;
  std::optional<std::int64_t> ref_earning_status;
  double ref_earning_exchange_rate = 0;  // required
  std::optional<std::int64_t> theme;
  std::optional<bool> refund_active_status;
  std::optional<std::int64_t> tax_included;
  std::optional<std::string> cookies_text;
  std::optional<std::vector<Language>> language;
  std::optional<bool> take_away;
  std::optional<bool> home_delivery;
  std::optional<bool> repeat_order_option;
  std::optional<std::vector<SocialMedia>> social_media;
  std::optional<std::string> footer_text;
  std::optional<LandingPageLinks> landing_page_links;
  std::optional<std::vector<PaymentBody>> active_payment_method_list;
  std::optional<DigitalPaymentInfo> digital_payment_info;
  bool add_fund_status = false;  // true only for the number 1; written 1 or 0
  bool partial_payment_status = false;
  std::optional<std::string> partial_payment_method;
  bool additional_charge_status = false;
  std::optional<std::string> additional_charge_name;
  Money additional_charge{};
  bool offline_payment_status = false;
  std::optional<double> free_delivery_distance;
  std::optional<bool> instant_order;
  std::optional<bool> customer_date_order_sratus;
  std::optional<std::int64_t> customer_order_date;
  std::optional<RestaurantAdditionalJoinUsPageData> restaurant_additional_join_us_page_data;
  std::optional<DeliverymanAdditionalJoinUsPageData> deliveryman_additional_join_us_page_data;
  double admin_commission = 0;  // required; written last so the map reads back

  static const FieldTable<ConfigModel>& fieldTable();
  static Result<ConfigModel> fromJson(const Json& map) { return readRecord<ConfigModel>(map); }
  // Nested parts and lists that are empty are left out.
  Json toJson() const;
  bool operator==(const ConfigModel&) const = default;
};

}  // namespace mezalo
