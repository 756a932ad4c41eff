/*
 * Describes how a customer-club settings row is read and written, one table entry per key, and
 * turns such a row into its all-text form. Two small rules at the top handle send times: one keeps
 * the value and converts it on writing, the other converts it on reading. toJsonString starts from
 * the row that toJson builds and rewrites it value by value, except for the two dates, which it
 * takes from the members.
 */
#include "records/club/crm_config_model.h"

#include "util/text_forms.h"

namespace mezalo {

namespace {

// Held as it comes; written as its text form, or null.
struct LooseAsText {
  using Type = Json;
  Result<Type> read(const Json& v) const { return v; }
  // The null test keeps an unset time null; without it the text form of null would be written as
  // if it were a time.
  Json write(const Type& m) const { return m.is_null() ? Json() : Json(textForm(m)); }
};

// The value's text form, or empty.
struct OptTextForm {
  using Type = std::optional<std::string>;
  // Conversion happens here, so the kind the value arrived in is lost: a number is held as text
  // from then on and written back as text.
  Result<Type> read(const Json& v) const {
    if (v.is_null()) return Type{};
    return Type{textForm(v)};
  }
  Json write(const Type& m) const { return m ? Json(*m) : Json(); }
};

// Rounds down to whole milliseconds, also before the epoch: 1500 us gives "1", -2000 gives "-2",
// and -1500, which division cuts to -1, is lowered to "-2". No date gives JSON null.
Json millisText(const std::optional<Timestamp>& t) {
  if (!t) return Json();
  const std::int64_t us = t->usecsSinceEpoch();
  std::int64_t ms = us / 1000;
  if (us % 1000 != 0 && us < 0) --ms;  // floor
  return Json(std::to_string(ms));
}

}  // namespace

const FieldTable<CrmConfigModel>& CrmConfigModel::fieldTable() {
  using R = CrmConfigModel;
  using rule::TypedWhole;
  // The send times differ in rule: a number in birthday_time leaves toJson as text, while one in
  // membership_day_time stays a number there and becomes text only in toJsonString.
  static const FieldTable<R> t{
      field("id", &R::id, TypedWhole{}),
      field("rest_id", &R::rest_id, TypedWhole{}),
      field("sms_count", &R::sms_count, TypedWhole{}),
      field("birthday", &R::birthday, TypedWhole{}),
      field("birthday_time", &R::birthday_time, LooseAsText{}),
      field("birthday_expire", &R::birthday_expire, TypedWhole{}),
      field("birthday_expire_reminder", &R::birthday_expire_reminder, TypedWhole{}),
      field("birthday_type", &R::birthday_type, TypedWhole{}),
      field("birthday_amount", &R::birthday_amount, rule::OptNumberAmount{}),
      field("engament_day", &R::engament_day, TypedWhole{}),
      field("engament_day_time", &R::engament_day_time, LooseAsText{}),
      field("engament_day_expire", &R::engament_day_expire, TypedWhole{}),
      field("engament_day_expire_reminder", &R::engament_day_expire_reminder, TypedWhole{}),
      field("engament_day_type", &R::engament_day_type, TypedWhole{}),
      field("engament_day_amount", &R::engament_day_amount, rule::OptNumberAmount{}),
      field("membership_day", &R::membership_day, TypedWhole{}),
      field("membership_day_time", &R::membership_day_time, rule::Loose{}),
      field("membership_day_expire", &R::membership_day_expire, TypedWhole{}),
      field("membership_day_expire_reminder", &R::membership_day_expire_reminder, TypedWhole{}),
      field("membership_day_type", &R::membership_day_type, TypedWhole{}),
      field("membership_day_amount", &R::membership_day_amount, rule::OptNumberAmount{}),
      field("custom_days", &R::custom_days, TypedWhole{}),
      field("cash_back", &R::cash_back, TypedWhole{}),
      field("cash_back_time", &R::cash_back_time, TypedWhole{}),
      field("cash_back_expire", &R::cash_back_expire, TypedWhole{}),
      field("cash_back_expire_reminder", &R::cash_back_expire_reminder, TypedWhole{}),
      field("cash_back_purches", &R::cash_back_purches, TypedWhole{}),
      field("cash_back_type", &R::cash_back_type, TypedWhole{}),
      field("cash_back_amount", &R::cash_back_amount, rule::OptNumberAmount{}),
      field("after_purches_poll", &R::after_purches_poll, TypedWhole{}),
      field("miss_you", &R::miss_you, TypedWhole{}),
      field("miss_you_time", &R::miss_you_time, OptTextForm{}),
      field("miss_you_expire", &R::miss_you_expire, TypedWhole{}),
      field("miss_you_expire_reminder", &R::miss_you_expire_reminder, TypedWhole{}),
      field("miss_you_date", &R::miss_you_date, TypedWhole{}),
      field("miss_you_type", &R::miss_you_type, TypedWhole{}),
      field("miss_you_amount", &R::miss_you_amount, rule::OptNumberAmount{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, TypedWhole{}),
  };
  return t;
}

Json CrmConfigModel::toJsonString() const {
  Json out = Json::object();
  const Json row = toJson();
  for (auto it = row.begin(); it != row.end(); ++it) {
    const Json& v = it.value();
    // The dates come from the members because millisText needs the Timestamp, not the form
    // StrictDate wrote into the row. These tests stand first, since a later branch would pass that
    // written form on.
    if (it.key() == "created_at") {
      out[it.key()] = millisText(created_at);
    } else if (it.key() == "updated_at") {
      out[it.key()] = millisText(updated_at);
    } else if (v.is_null()) {
      out[it.key()] = nullptr;
    } else if (v.is_number_float()) {
      // Floats are split off from whole numbers, which the last branch handles: a double 20
      // becomes "20.0", an integer 20 becomes "20".
      out[it.key()] = decimalText(v.get<double>());
    } else if (v.is_string()) {
      out[it.key()] = v;
    } else {
      out[it.key()] = textForm(v);
    }
  }
  return out;
}

}  // namespace mezalo
