/*
 * Maps the columns of a weekday's opening interval to its record and builds the form sent to the
 * service. The `new` mark is read but left out of the plain row, so forSendJson starts from that
 * row and adds the mark itself.
 */
#include "records/venue/restaurant_schedule_model.h"

namespace mezalo {

namespace {
// A typed whole number whose absent value gives 0.
struct WholeOr0 {
  using Type = std::int64_t;
  // Only an absent value becomes 0; a value of the wrong type still fails the read, with the typed
  // rule's own error.
  Result<Type> read(const Json& v) const {
    auto w = rule::TypedWhole{}.read(v);
    if (!w) return std::unexpected(w.error());
    return w->value_or(0);
  }
  Json write(const Type& m) const { return Json(m); }
};
}  // namespace

const FieldTable<RestaurantScheduleModel>& RestaurantScheduleModel::fieldTable() {
  using R = RestaurantScheduleModel;
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      readOnlyField("new", &R::isNew, WholeOr0{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("day", &R::day, rule::TypedWhole{}),
      field("opening_time", &R::opening_time, rule::TypedText{}),
      field("closing_time", &R::closing_time, rule::TypedText{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

Json RestaurantScheduleModel::forSendJson() const {
  Json row = toJson();
  Json out = Json::object();
  for (auto it = row.begin(); it != row.end(); ++it) {
    out[it.key()] = it.value();
    // Added as soon as `id` has been copied, so a row without an `id` key would get no `new`
    // either.
    if (it.key() == "id") out["new"] = isNew;
  }
  return out;
}

}  // namespace mezalo
