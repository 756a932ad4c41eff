/*
 * Holds the nested parts of ConfigModel, two reading rules and the helper that removes null keys.
 * Each part has its own static table, so ConfigModel can take it in through NestedMap or
 * NestedList; DataModel nests MediaData in turn and is itself the list element of the two join-us
 * page records. The rules accept loosely typed values and give a text or an optional decimal.
 * Where a toJson is defined here, it calls writeRecord first and eraseNullKeys second, so an unset
 * part gives no key instead of a null.
 */
#include "records/service/config_parts.h"

namespace mezalo {

namespace rule {

Result<TextFormOrEmpty::Type> TextFormOrEmpty::read(const Json& v) const {
  // Null and `{}` both give the empty text, so an empty object never reaches textForm. An empty
  // list is not covered by this test and is converted like other values.
  if (v.is_null() || (v.is_object() && v.empty())) return std::string();
  return textForm(v);
}

Result<StrictDecimalText::Type> StrictDecimalText::read(const Json& v) const {
  // Null means no value, which is kept apart from 0: a `free_delivery_over` of null leaves the
  // member empty, while 0 sets it to 0.
  if (v.is_null()) return Type{};
  // Whole numbers are accepted too and become doubles, so 5 reads as 5.0; beyond 2^53 a whole
  // number may be rounded.
  if (v.is_number()) return Type{v.get<double>()};
  // A string is parsed by its own content. Other kinds, such as a bool or a list, are first turned
  // into text, so it is parseDecimal that accepts or refuses them.
  auto d = parseDecimal(v.is_string() ? v.get_ref<const std::string&>() : textForm(v));
  // The refused value is put into the message, so the error shows what was received.
  if (!d) return formatFailure("not a decimal number: " + textForm(v));
  return Type{*d};
}

}  // namespace rule

// Changes `map` in place and looks only at its top level: a null inside a nested map is left for
// that part's own toJson.
void eraseNullKeys(Json& map, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    auto it = map.find(key);
    // The end test must come first, since a key that is missing has nothing to dereference. Values
    // such as false, 0, "" and [] are not null and stay. The iterator is not used after the erase,
    // and the next key is looked up afresh.
    if (it != map.end() && it->is_null()) map.erase(it);
  }
}

const FieldTable<BaseUrls>& BaseUrls::fieldTable() {
  using R = BaseUrls;
  static const FieldTable<R> t{
      field("product_image_url", &R::product_image_url, rule::TypedText{}),
      field("customer_image_url", &R::customer_image_url, rule::TypedText{}),
      field("banner_image_url", &R::banner_image_url, rule::TypedText{}),
      field("category_image_url", &R::category_image_url, rule::TypedText{}),
      field("review_image_url", &R::review_image_url, rule::TypedText{}),
      field("notification_image_url", &R::notification_image_url, rule::TypedText{}),
      field("restaurant_image_url", &R::restaurant_image_url, rule::TypedText{}),
      field("restaurant_cover_photo_url", &R::restaurant_cover_photo_url, rule::TypedText{}),
      field("delivery_man_image_url", &R::delivery_man_image_url, rule::TypedText{}),
      field("chat_image_url", &R::chat_image_url, rule::TypedText{}),
      field("campaign_image_url", &R::campaign_image_url, rule::TypedText{}),
      field("business_logo_url", &R::business_logo_url, rule::TypedText{}),
      field("refund_image_url", &R::refund_image_url, rule::TypedText{}),
      field("cuisine_image_url", &R::cuisine_image_url, rule::TypedText{}),
      field("gateway_image_url", &R::gateway_image_url, rule::TypedText{}),
      field("order_attachment_url", &R::order_attachment_url, rule::TypedText{}),
  };
  return t;
}

const FieldTable<DefaultLocation>& DefaultLocation::fieldTable() {
  static const FieldTable<DefaultLocation> t{field("lat", &DefaultLocation::lat, rule::TypedText{}),
                                             field("lng", &DefaultLocation::lng, rule::TypedText{})};
  return t;
}

const FieldTable<SocialLogin>& SocialLogin::fieldTable() {
  using R = SocialLogin;
  // `status` is a bool here, while the key of the same name in SocialMedia is a whole number, so
  // the two rules cannot be swapped.
  static const FieldTable<R> t{field("login_medium", &R::login_medium, rule::TypedText{}),
                               field("status", &R::status, rule::TypedBool{}),
                               field("client_id", &R::client_id, rule::TypedText{})};
  return t;
}

const FieldTable<Language>& Language::fieldTable() {
  static const FieldTable<Language> t{field("key", &Language::key, rule::TypedText{}),
                                      field("value", &Language::value, rule::TypedText{})};
  return t;
}

const FieldTable<SocialMedia>& SocialMedia::fieldTable() {
  using R = SocialMedia;
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}), field("name", &R::name, rule::TypedText{}),
                               field("link", &R::link, rule::TypedText{}),
                               field("status", &R::status, rule::TypedWhole{})};
  return t;
}

const FieldTable<LandingPageLinks>& LandingPageLinks::fieldTable() {
  using R = LandingPageLinks;
  // The two status keys are held as text whatever kind they arrive in, and null gives an empty
  // text, so code that tests them has to compare texts and not bools.
  static const FieldTable<R> t{field("app_url_android_status", &R::app_url_android_status, rule::TextFormOrEmpty{}),
                               field("app_url_android", &R::app_url_android, rule::TypedText{}),
                               field("app_url_ios_status", &R::app_url_ios_status, rule::TextFormOrEmpty{}),
                               field("app_url_ios", &R::app_url_ios, rule::TypedText{})};
  return t;
}

const FieldTable<PaymentBody>& PaymentBody::fieldTable() {
  using R = PaymentBody;
  static const FieldTable<R> t{field("gateway", &R::gateway, rule::TypedText{}),
                               field("gateway_title", &R::gateway_title, rule::TypedText{}),
                               field("gateway_image", &R::gateway_image, rule::TypedText{})};
  return t;
}

const FieldTable<DigitalPaymentInfo>& DigitalPaymentInfo::fieldTable() {
  using R = DigitalPaymentInfo;
  static const FieldTable<R> t{field("digital_payment", &R::digital_payment, rule::TypedBool{}),
                               field("plugin_payment_gateways", &R::plugin_payment_gateways, rule::TypedBool{}),
                               field("default_payment_gateways", &R::default_payment_gateways, rule::TypedBool{})};
  return t;
}

const FieldTable<MediaData>& MediaData::fieldTable() {
  using R = MediaData;
  static const FieldTable<R> t{field("upload_multiple_files", &R::upload_multiple_files, rule::TypedWhole{}),
                               field("image", &R::image, rule::TypedWhole{}), field("pdf", &R::pdf, rule::TypedWhole{}),
                               field("docs", &R::docs, rule::TypedWhole{})};
  return t;
}

// `check_data` has its own reader and writer because it is a list of plain texts, whereas
// NestedList is used in these tables for lists of records.
const FieldTable<DataModel>& DataModel::fieldTable() {
  using R = DataModel;
  static const FieldTable<R> t{
      field("field_type", &R::field_type, rule::TypedText{}),
      field("input_data", &R::input_data, rule::TypedText{}),
      customField<R>(
          "check_data",
          [](R& r, const Json& v) -> Result<void> {
            // Cleared first, so a record that already held texts does not keep them when the new
            // value is null or is refused below.
            r.check_data.reset();
            // Null leaves the member empty, while [] passes the loop and sets an empty list; the
            // writer keeps the two apart as null and [].
            if (v.is_null()) return {};
            if (!v.is_array()) return formatFailure("expected a list, got " + kindName(v));
            std::vector<std::string> texts;
            for (const auto& e : v) {
              // One element of another kind refuses the whole list: ["a", 1] is an error and not a
              // list with just "a".
              if (!e.is_string()) return formatFailure("expected a list of texts, got " + kindName(e));
              texts.push_back(e.get<std::string>());
            }
            // Stored only after every element has passed, so a failure halfway never leaves part
            // of the list in the record.
            r.check_data = std::move(texts);
            return {};
          },
          [](const R& r) { return r.check_data ? Json(*r.check_data) : Json(); }),
      field("media_data", &R::media_data, rule::NestedMap<MediaData>{}),
      field("placeholder_data", &R::placeholder_data, rule::TypedText{}),
      field("is_required", &R::is_required, rule::TypedWhole{}),
  };
  return t;
}

Json DataModel::toJson() const {
  Json out = writeRecord(*this);
  // Only `media_data` is named, so a null `check_data` is not removed by this call.
  eraseNullKeys(out, {"media_data"});
  return out;
}

const FieldTable<RestaurantAdditionalJoinUsPageData>& RestaurantAdditionalJoinUsPageData::fieldTable() {
  using R = RestaurantAdditionalJoinUsPageData;
  // The page record wraps a single list under `data`, so the fields of the form sit one level
  // down, as DataModel entries.
  static const FieldTable<R> t{field("data", &R::data, rule::NestedList<DataModel>{})};
  return t;
}

Json RestaurantAdditionalJoinUsPageData::toJson() const {
  Json out = writeRecord(*this);
  // An unset list drops the key, which leaves the page without `data`; a list that is set but
  // empty is not null and is kept.
  eraseNullKeys(out, {"data"});
  return out;
}

// Has the same shape as the restaurant's page record but is a separate type with its own table, so
// a key added to one is not known to the other.
const FieldTable<DeliverymanAdditionalJoinUsPageData>& DeliverymanAdditionalJoinUsPageData::fieldTable() {
  using R = DeliverymanAdditionalJoinUsPageData;
  static const FieldTable<R> t{field("data", &R::data, rule::NestedList<DataModel>{})};
  return t;
}

Json DeliverymanAdditionalJoinUsPageData::toJson() const {
  Json out = writeRecord(*this);
  eraseNullKeys(out, {"data"});
  return out;
}

// ConfigModel reads this record only to check `banner_data` and keeps nothing of it, so a stricter
// rule here can make a configuration fail without changing a member.
const FieldTable<BannerData>& BannerData::fieldTable() {
  using R = BannerData;
  static const FieldTable<R> t{field("promotional_banner_title", &R::promotional_banner_title, rule::TypedText{}),
                               field("promotional_banner_image", &R::promotional_banner_image, rule::TypedText{})};
  return t;
}

}  // namespace mezalo
