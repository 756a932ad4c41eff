#pragma once

// The nested parts of the service configuration. They exist only inside ConfigModel.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/record.h"

namespace mezalo {

// The folder address of each kind of uploaded file.
struct BaseUrls {
  std::optional<std::string> product_image_url;
  std::optional<std::string> customer_image_url;
  std::optional<std::string> banner_image_url;
  std::optional<std::string> category_image_url;
  std::optional<std::string> review_image_url;
  std::optional<std::string> notification_image_url;
  std::optional<std::string> restaurant_image_url;
  std::optional<std::string> restaurant_cover_photo_url;
  std::optional<std::string> delivery_man_image_url;
  std::optional<std::string> chat_image_url;
  std::optional<std::string> campaign_image_url;
  std::optional<std::string> business_logo_url;
  std::optional<std::string> refund_image_url;
  std::optional<std::string> cuisine_image_url;
  std::optional<std::string> gateway_image_url;
  std::optional<std::string> order_attachment_url;
  MEZALO_RECORD(BaseUrls)
};

struct DefaultLocation {
  std::optional<std::string> lat;
  std::optional<std::string> lng;
  MEZALO_RECORD(DefaultLocation)
};

struct SocialLogin {
  std::optional<std::string> login_medium;
  std::optional<bool> status;
  std::optional<std::string> client_id;
  MEZALO_RECORD(SocialLogin)
};

struct Language {
  std::optional<std::string> key;
  std::optional<std::string> value;
  MEZALO_RECORD(Language)
};

struct SocialMedia {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> link;
  std::optional<std::int64_t> status;
  MEZALO_RECORD(SocialMedia)
};

struct LandingPageLinks {
  std::string app_url_android_status;  // an absent value stays empty
  std::optional<std::string> app_url_android;
  std::string app_url_ios_status;
  std::optional<std::string> app_url_ios;
  MEZALO_RECORD(LandingPageLinks)
};

struct PaymentBody {
  std::optional<std::string> gateway;
  std::optional<std::string> gateway_title;
  std::optional<std::string> gateway_image;
  MEZALO_RECORD(PaymentBody)
};

struct DigitalPaymentInfo {
  std::optional<bool> digital_payment;
  std::optional<bool> plugin_payment_gateways;
  std::optional<bool> default_payment_gateways;
  MEZALO_RECORD(DigitalPaymentInfo)
};

// The upload settings of a join-form field.
struct MediaData {
  std::optional<std::int64_t> upload_multiple_files;
  std::optional<std::int64_t> image;
  std::optional<std::int64_t> pdf;
  std::optional<std::int64_t> docs;
  MEZALO_RECORD(MediaData)
};

// One extra field of the service's join form. `media_data` is left out of
// the written map when empty.
struct DataModel {
  std::optional<std::string> field_type;
  std::optional<std::string> input_data;
  std::optional<std::vector<std::string>> check_data;
  std::optional<MediaData> media_data;
  std::optional<std::string> placeholder_data;
  std::optional<std::int64_t> is_required;

  static const FieldTable<DataModel>& fieldTable();
  static Result<DataModel> fromJson(const Json& map) { return readRecord<DataModel>(map); }
  Json toJson() const;
  bool operator==(const DataModel&) const = default;
};

// `data` is left out of the written map when empty.
struct RestaurantAdditionalJoinUsPageData {
  std::optional<std::vector<DataModel>> data;

  static const FieldTable<RestaurantAdditionalJoinUsPageData>& fieldTable();
  static Result<RestaurantAdditionalJoinUsPageData> fromJson(const Json& map) {
    return readRecord<RestaurantAdditionalJoinUsPageData>(map);
  }
  Json toJson() const;
  bool operator==(const RestaurantAdditionalJoinUsPageData&) const = default;
};

struct DeliverymanAdditionalJoinUsPageData {
  std::optional<std::vector<DataModel>> data;

  static const FieldTable<DeliverymanAdditionalJoinUsPageData>& fieldTable();
  static Result<DeliverymanAdditionalJoinUsPageData> fromJson(const Json& map) {
    return readRecord<DeliverymanAdditionalJoinUsPageData>(map);
  }
  Json toJson() const;
  bool operator==(const DeliverymanAdditionalJoinUsPageData&) const = default;
};

// Read only to check it; never held.
struct BannerData {
  std::optional<std::string> promotional_banner_title;
  std::optional<std::string> promotional_banner_image;
  MEZALO_RECORD(BannerData)
};

namespace rule {

// A JSON object read by T::fromJson; absent gives empty, written as null when empty.
template <class T>
struct NestedMap {
  using Type = std::optional<T>;
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    if (!v.is_object()) return formatFailure("expected a map, got " + kindName(v));
    auto r = T::fromJson(v);
    if (!r) return std::unexpected(r.error());
    return Type{std::move(*r)};
  }
  Json write(const Type& m) const { return m ? m->toJson() : Json(); }
};

// A JSON list of objects, each read by T::fromJson; absent gives empty.
template <class T>
struct NestedList {
  using Type = std::optional<std::vector<T>>;
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    auto list = readRecordList<T>(v);
    if (!list) return std::unexpected(list.error());
    return Type{std::move(*list)};
  }
  Json write(const Type& m) const { return m ? writeRecordList(*m) : Json(); }
};

// The value's text form, with an absent value (or an empty map standing in
// for one) kept as empty text rather than the word "null".
struct TextFormOrEmpty {
  using Type = std::string;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return Json(m); }
};

// Absent gives empty; otherwise the text form must read as a decimal.
struct StrictDecimalText {
  using Type = std::optional<double>;
  Result<Type> read(const Json& v) const;
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};

}  // namespace rule

// Drops each of `keys` whose written value is null: nested parts are left out when empty.
void eraseNullKeys(Json& map, std::initializer_list<const char*> keys);

}  // namespace mezalo
