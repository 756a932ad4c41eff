/*
 * Serves the club settings from a single crm_config row. A posted body either creates that row
 * from defaultSettings or is merged into it key by key, with rowValue choosing the stored kind
 * from the key's name. Reads take a copy through settings, and changes are stored whole with
 * putRow.
 */
#include "fake_service/club_routes.h"

#include <string>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

constexpr const char* kAt = "2024-05-01T10:00:00.000000Z";

// cash_back_time is left out because it holds a whole number, not a time of day. The length check
// asks for something before the suffix.
bool isTimeKey(const std::string& key) { return key.size() > 5 && key.ends_with("_time") && key != "cash_back_time"; }
bool isAmountKey(const std::string& key) { return key.ends_with("_amount"); }

// A text value of the settings body back in the row's kind.
Json rowValue(const std::string& key, const Json& sent) {
  // The key decides the kind: "09:00:00" stays text under a time key, "20.5" becomes a decimal
  // under an amount key, and "7" becomes 7 elsewhere. An amount that cannot be read becomes null,
  // while other unreadable text is kept as sent.
  if (sent.is_null()) return Json();
  const std::string text = sent.is_string() ? sent.get<std::string>() : sent.dump();
  if (isTimeKey(key)) return Json(text);
  if (isAmountKey(key)) {
    const auto amount = mezalo::parseDecimal(text);
    return amount ? Json(*amount) : Json();
  }
  const auto whole = mezalo::parseWhole(text);
  return whole ? Json(*whole) : Json(text);
}

}  // namespace

// restId is used only when a row is created; an existing row keeps its own.
ClubRoutes::ClubRoutes(FakeService& service, QueueRoutes& data, std::int64_t restId) : data_(data), restId_(restId) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/update-crm-config"),
                     [this](const RecordedRequest& r) { return update(r); });
}

Json ClubRoutes::defaultSettings(std::int64_t id, std::int64_t restId) {
  Json row = Json::object();
  row["id"] = id;
  row["rest_id"] = restId;
  row["sms_count"] = 500;
  // These three share the same set of fields; cash_back and miss_you differ and are written out
  // below.
  for (const char* c : {"birthday", "engament_day", "membership_day"}) {
    const std::string k(c);
    row[k] = 0;
    row[k + "_time"] = "09:00:00";
    row[k + "_expire"] = 7;
    row[k + "_expire_reminder"] = 0;
    row[k + "_type"] = 0;
    row[k + "_amount"] = 20.0;
  }
  row["custom_days"] = 0;
  row["cash_back"] = 0;
  row["cash_back_time"] = 0;
  row["cash_back_expire"] = 7;
  row["cash_back_expire_reminder"] = 0;
  row["cash_back_purches"] = 0;
  row["cash_back_type"] = 0;
  row["cash_back_amount"] = 20.0;
  row["after_purches_poll"] = 0;
  row["miss_you"] = 0;
  row["miss_you_time"] = "09:00:00";
  row["miss_you_expire"] = 7;
  row["miss_you_expire_reminder"] = 0;
  row["miss_you_date"] = 30;
  row["miss_you_type"] = 0;
  row["miss_you_amount"] = 20.0;
  row["created_at"] = kAt;
  row["updated_at"] = kAt;
  return row;
}

// Only the first row counts, and null means that no settings exist yet.
Json ClubRoutes::settings() const {
  const auto& rows = data_.rows("crm_config");
  return rows.empty() ? Json() : rows.front();
}

void ClubRoutes::setSmsCount(std::int64_t count) {
  Json row = settings();
  // Without settings there is no row to hold the credit, so the call does nothing.
  if (row.is_null()) return;
  row["sms_count"] = count;
  data_.putRow("crm_config", std::move(row));
}

Reply ClubRoutes::update(const RecordedRequest& request) {
  const auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return Reply::json(422, R"({"errors":[{"message":"بدنه نامعتبر است"}]})");
  Json held = settings();
  // Only the text "true" asks for creation; a JSON true does not match.
  if (body->value("new", Json()) == Json("true")) {
    if (held.is_null()) data_.putRow("crm_config", defaultSettings(1, restId_));
    return Reply::json(200, R"({"message":"تنظیمات ساخته شد"})");
  }
  // A full body sent before any creation is laid over the defaults.
  if (held.is_null()) held = defaultSettings(1, restId_);
  for (auto it = body->begin(); it != body->end(); ++it) {
    const std::string& key = it.key();
    // The identity, the credit and the times are not the client's to set. Keys the row lacks are
    // dropped, so its shape stays fixed, and keys not sent keep their values.
    if (key == "id" || key == "rest_id" || key == "sms_count" || key == "created_at" || key == "updated_at" ||
        key == "update_code" || !held.contains(key))
      continue;
    held[key] = rowValue(key, it.value());
  }
  held["updated_at"] = kAt;
  data_.putRow("crm_config", std::move(held));
  return Reply::json(200, R"({"message":"تنظیمات ذخیره شد"})");
}

}  // namespace fake
