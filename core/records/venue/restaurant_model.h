/*
 * Carries the restaurant's row as one flat record, from its profile and opening hours to charges
 * and feature settings. Optional members keep an absent value apart from 0 or an empty text.
 * Members of type Json have no fixed type, so code using them must check what they hold first.
 */
#pragma once

// The restaurant's profile and business settings (table `restaurants`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct RestaurantModel {
  std::optional<std::int64_t> id;
  // Read it through vendor_type::of, which turns an absent value into 0, the kind with food
  // wording and thermal receipts.
  std::optional<std::int64_t> vendor_type;  // the VendorType; absent counts as 0
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> logo;  // the logo's file name
  // Held as text, like the longitude, so it must be converted before any distance is calculated.
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::optional<std::string> address;
  Json footer_text;
  Money minimum_order;  // whole money; a decimal is cut toward zero
  Json comission;
  std::optional<std::int64_t> schedule_order;
  std::optional<std::string> opening_time;  // "HH:MM:SS"
  // The spelling differs from `closing_time` in RestaurantScheduleModel, so code copying hours
  // between the two must name each one exactly.
  std::optional<std::string> closeing_time;
  std::optional<std::int64_t> status;
  std::optional<std::int64_t> vendor_id;  // the owner's account
  std::optional<std::int64_t> sms_body_id;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> free_delivery;
  Json rating;
  std::optional<std::string> cover_photo;
  std::optional<std::int64_t> delivery;
  std::optional<std::int64_t> take_away;
  std::optional<std::int64_t> indoor;
  std::optional<std::int64_t> food_section;
  std::int64_t tax;  // a percentage
  std::optional<std::int64_t> zone_id;
  std::optional<std::int64_t> reviews_section;
  std::optional<std::int64_t> active;
  std::optional<std::string> off_day;
  std::optional<std::string> gst;
  std::optional<std::int64_t> self_delivery_system;
  std::optional<std::int64_t> pos_system;
  Money minimum_shipping_charge;  // whole money, as minimum_order
  std::optional<std::string> delivery_time;
  std::optional<std::int64_t> veg;
  std::optional<std::int64_t> non_veg;
  std::optional<std::int64_t> order_count;
  std::optional<std::int64_t> total_order;
  Money per_km_shipping_charge;
  std::optional<std::string> restaurant_model;
  // Raw Json, although the minimum charge is Money; the two cannot be compared without converting
  // this one.
  Json maximum_shipping_charge;
  std::optional<std::string> slug;
  std::optional<std::int64_t> order_subscription_active;
  std::optional<std::int64_t> cutlery;
  Json meta_title;
  Json meta_description;
  Json meta_image;
  std::optional<std::int64_t> announcement;
  Json announcement_message;
  Json qr_code;
  std::optional<std::string> free_delivery_distance;
  Json additional_data;
  std::optional<std::string> additional_documents;
  std::optional<std::int64_t> default_bank;  // the default money account
  std::optional<std::string> cart_payments;
  std::optional<std::int64_t> update_code;
  // Declares fieldTable() among the record functions; a new member also needs an entry in that
  // table.
  MEZALO_RECORD(RestaurantModel)
};

}  // namespace mezalo
