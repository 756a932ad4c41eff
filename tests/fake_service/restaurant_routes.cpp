/*
 * Answers the vendor POST endpoints for the venue, dining tables, money, stock and support on a
 * FakeService. A handler first checks the body: 400 when it cannot be read, 422 when a required
 * key is missing, otherwise 200 with a message. Given a QueueRoutes, the venue, table and most
 * stock endpoints also copy the held row, change the copy and hand it to putRow, which gives it a
 * fresh update code; without one they only check and answer. That QueueRoutes is the state the
 * handlers share, held as a plain pointer, so it must live as long as requests can arrive.
 */
#include "fake_service/restaurant_routes.h"

#include "fake_service/multipart.h"
#include "fake_service/queue_routes.h"
#include "fake_service/support_routes.h"
#include "util/json.h"

namespace fake {

namespace {

QByteArray messageBody(const QString& message) {
  return QByteArray::fromStdString(mezalo::encodeCompact(mezalo::Json{{"message", message.toStdString()}}));
}

// The body of both the 400 and the 422 replies: an "errors" array with a single entry, whose code
// is "validation" in either case.
QByteArray validationBody(const QString& message) {
  mezalo::Json body{
      {"errors", mezalo::Json::array({mezalo::Json{{"code", "validation"}, {"message", message.toStdString()}}})}};
  return QByteArray::fromStdString(mezalo::encodeCompact(body));
}

// A stock endpoint: checked as routeJson does; with `data`, an accepted
// request also writes its row (a store with "id" replaces it, one without
// gets the next id; a delete marks the row deleted), so the live channel
// brings it back.
void stockRoute(FakeService& service, QueueRoutes* data, const QString& tail, const std::string& table,
                const QStringList& required, const QString& message, bool removes) {
  // Captured by value because the handler runs long after this function has returned; only `data`
  // is shared with the caller.
  service.route("POST", QStringLiteral("/api/v1/vendor/inventory/") + tail, [=](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object()) return Reply::json(400, validationBody(QStringLiteral("بدنه نامعتبر است")));
    for (const QString& key : required) {
      // Only the key's presence is checked, so a null or an empty text passes.
      if (!body->contains(key.toStdString()))
        return Reply::json(422, validationBody(QStringLiteral("فیلد %1 الزامی است").arg(key)));
    }
    if (data) {
      // Ids may arrive as numbers or as text: 7 and "7" both give 7. Anything else gives 0, which
      // the store branch treats as no id.
      auto whole = [](const mezalo::Json& v) -> std::int64_t {
        if (v.is_number_integer()) return v.get<std::int64_t>();
        if (v.is_string()) return mezalo::parseWhole(v.get<std::string>()).value_or(0);
        return 0;
      };
      const std::int64_t id = body->contains("id") ? whole((*body)["id"]) : 0;
      mezalo::Json row = mezalo::Json::object();
      // Starting from a copy of the held row keeps the columns this request does not name. The
      // default of -1 stops a held row without an id from matching an id of 0.
      for (const auto& held : data->rows(table))
        if (held.value("id", std::int64_t(-1)) == id) row = held;
      if (removes) {
        // Deleting an id that is not held writes nothing and is still answered with 200.
        if (!row.empty()) {
          row["deleted"] = 1;
          data->putRow(table, row);
        }
      } else {
        // One above the highest held id: with 3 and 7 held, the next is 8. Deleted rows stay in
        // the table with their flag, so their ids count too and are not given out again.
        std::int64_t next = 1;
        for (const auto& held : data->rows(table)) next = std::max(next, held.value("id", std::int64_t(0)) + 1);
        row["id"] = id > 0 ? id : next;
        // The body's other keys become columns unfiltered. Those ending in "_id" are turned into
        // numbers, so "unit_id": "4" is stored as 4, and one that is not a whole number as 0.
        for (const auto& [key, value] : body->items()) {
          if (key == "id") continue;
          row[key] = key.ends_with("_id") ? mezalo::Json(whole(value)) : value;
        }
        // Set after the copying, so it overrides a "deleted" in the body; storing a deleted row's
        // id again brings the row back.
        row["deleted"] = 0;
        data->putRow(table, row);
      }
    }
    return Reply::json(200, messageBody(message));
  });
}

// A stock count ("update_list") or a stock row's deletion ("delete_list"):
// checked as routeJson does (a count must be a number); with `data`, the
// item's stock row is changed by `change` and stored, so the live channel
// brings it back. A deletion of an item without a stock row changes nothing.
void stockLevelRoute(FakeService& service, QueueRoutes* data, const QString& tail, const QStringList& required,
                     const QString& message, bool removes) {
  service.route("POST", QStringLiteral("/api/v1/vendor/inventory/") + tail, [=](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object()) return Reply::json(400, validationBody(QStringLiteral("بدنه نامعتبر است")));
    for (const QString& key : required) {
      if (!body->contains(key.toStdString()))
        return Reply::json(422, validationBody(QStringLiteral("فیلد %1 الزامی است").arg(key)));
    }
    bool counted = false;
    // The amount may be a number or text. A number is dumped to text first so that one conversion
    // serves both; a missing or null amount dumps as "null", which fails to convert and leaves
    // `counted` false.
    const mezalo::Json amount = body->value("amount", mezalo::Json());
    const double count =
        QString::fromStdString(amount.is_string() ? amount.get<std::string>() : amount.dump()).toDouble(&counted);
    // Zero is a valid count, a negative one is not. Deletions skip this check because they need no
    // amount.
    if (!removes && (!counted || count < 0))
      return Reply::json(422, validationBody(QStringLiteral("فیلد amount باید عدد باشد")));
    // An id that is not a whole number leaves `itemId` empty, and the request then writes no row.
    const mezalo::Json item = (*body)["item_id"];
    const auto itemId = item.is_number_integer() ? std::optional<std::int64_t>(item.get<std::int64_t>())
                        : item.is_string()       ? mezalo::parseWhole(item.get<std::string>())
                                                 : std::nullopt;
    if (data && itemId) {
      mezalo::Json row = data->stockRowOf(*itemId);
      // stockRowOf also returns a fresh row for an item that has none. Only putRow gives a row its
      // update code, so the presence of that column tells a stored row from a fresh one. It must
      // be read before the row is changed and decides below whether a deletion is stored.
      const bool held = row.contains("update_code");
      if (removes) {
        row["deleted"] = 1;
      } else {
        // The count replaces the held amount and is not added to it: 5 held and "2.5" sent gives
        // 2.5. It also revives a deleted stock row.
        row["amount"] = count;
        row["deleted"] = 0;
      }
      if (held || !removes) data->putRow("inventory_list", row);
    }
    return Reply::json(200, messageBody(message));
  });
}

// "8:5" or "08:05:00" as the table keeps a time: "08:05:00".
std::string storedTime(const QString& text) {
  // A missing part reads as 0, so "8" gives "08:00:00" and an empty text "00:00:00". Seconds that
  // were sent are dropped.
  const QStringList parts = text.split(QLatin1Char(':'));
  const int hour = parts.value(0).toInt();
  const int minute = parts.value(1).toInt();
  return QStringLiteral("%1:%2:00")
      .arg(hour, 2, 10, QLatin1Char('0'))
      .arg(minute, 2, 10, QLatin1Char('0'))
      .toStdString();
}

// A text that is not a whole number, an empty one included, gives null and not 0, so a flag left
// out of the form stays distinct from one switched off.
mezalo::Json flagOf(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? mezalo::Json(value) : mezalo::Json();
}

}  // namespace

// Empty when the request cannot be split into its parts. Of the files only the one named "image"
// counts, and just its name and size are kept; without it `imageName` stays unset, which
// storeBusinessSetup relies on.
std::optional<BusinessSetup> readBusinessSetup(const RecordedRequest& request) {
  const auto parts = readMultipart(request);
  if (!parts) return std::nullopt;
  BusinessSetup setup;
  setup.fields = multipartFields(*parts);
  for (const MultipartPart& file : multipartFiles(*parts)) {
    if (file.name != QStringLiteral("image")) continue;
    setup.imageName = file.fileName;
    setup.imageSize = file.body.size();
  }
  return setup;
}

// The first field of that name wins. A missing one gives an empty text, which callers cannot tell
// from a field sent empty.
QString BusinessSetup::field(const QString& key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

// Writes the form over the held restaurant row, or over a new row holding only the id. Columns not
// set here survive, but those set here are rewritten even when the form lacks them: a missing
// "name" becomes an empty text.
void storeBusinessSetup(QueueRoutes& data, const BusinessSetup& setup, std::int64_t restaurantId) {
  mezalo::Json profile{{"id", restaurantId}};
  for (const auto& held : data.rows("restaurants"))
    if (held.value("id", mezalo::Json()) == mezalo::Json(restaurantId)) profile = held;
  profile["name"] = setup.field(QStringLiteral("name")).toStdString();
  profile["phone"] = setup.field(QStringLiteral("contact_number")).toStdString();
  profile["address"] = setup.field(QStringLiteral("address")).toStdString();
  profile["tax"] = setup.field(QStringLiteral("tax")).toInt();
  profile["opening_time"] = storedTime(setup.field(QStringLiteral("opening_time")));
  profile["closeing_time"] = storedTime(setup.field(QStringLiteral("closeing_time")));
  profile["take_away"] = flagOf(setup.field(QStringLiteral("take_away")));
  profile["indoor"] = flagOf(setup.field(QStringLiteral("indoor")));
  profile["active"] = flagOf(setup.field(QStringLiteral("active")));
  profile["additional_data"] = setup.field(QStringLiteral("additional_data")).toStdString();
  // Kept as a number, since QueueRoutes reads this column as the account that delivered orders are
  // booked into. A missing field gives 0.
  profile["default_bank"] = setup.field(QStringLiteral("default_bank")).toLongLong();
  // A form without an image keeps the logo already held.
  if (setup.imageName) profile["logo"] = setup.imageName->toStdString();
  data.putRow("restaurants", profile);

  // The schedule: a new interval gets the next id (one added and removed
  // before it was sent is dropped); a held one is stored as sent.
  auto schedules = mezalo::decodeJson(setup.field(QStringLiteral("schedules")).toStdString());
  // The profile is already stored by now, so a missing or unreadable schedule leaves the held
  // intervals as they were and loses nothing else.
  if (!schedules || !schedules->is_array()) return;
  // Worked out once before the loop, then counted up for each new interval: with 12 as the highest
  // held id, two new ones get 13 and 14.
  std::int64_t next = 1;
  for (const auto& held : data.rows("restaurant_schedule"))
    next = std::max(next, held.value("id", std::int64_t(0)) + 1);
  for (mezalo::Json interval : *schedules) {
    if (!interval.is_object()) continue;
    // "new" only marks the interval for this handler and is removed before storing, so it never
    // becomes a column.
    const bool isNew = interval.value("new", 0) == 1;
    interval.erase("new");
    if (isNew) {
      if (interval.value("deleted", 0) == 1) continue;
      interval["id"] = next++;
    }
    // Nothing is merged here: the interval as sent replaces the held row of its id. A held
    // interval sent with "deleted" 1 is stored with that flag.
    data.putRow("restaurant_schedule", interval);
  }
}

// Checks the body and answers; nothing is stored, so repeating a request gives the same reply.
void routeJson(FakeService& service, const QString& tail, const QStringList& required, const QString& message) {
  service.route("POST", QStringLiteral("/api/v1/vendor/") + tail, [required, message](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object()) return Reply::json(400, validationBody(QStringLiteral("بدنه نامعتبر است")));
    for (const QString& key : required) {
      if (!body->contains(key.toStdString()))
        return Reply::json(422, validationBody(QStringLiteral("فیلد %1 الزامی است").arg(key)));
    }
    return Reply::json(200, messageBody(message));
  });
}

// Unlike stockRoute, it does not copy the body into the row: `change` picks the columns, so other
// keys in the body are ignored. A `refusedId` of 0 means that no row is protected.
void rowRoute(FakeService& service, QueueRoutes* data, const QString& tail, const std::string& table,
              const QStringList& required, const QString& message, bool removes, RowChange change,
              std::int64_t refusedId) {
  service.route("POST", QStringLiteral("/api/v1/vendor/") + tail, [=](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object()) return Reply::json(400, validationBody(QStringLiteral("بدنه نامعتبر است")));
    for (const QString& key : required) {
      if (!body->contains(key.toStdString()))
        return Reply::json(422, validationBody(QStringLiteral("فیلد %1 الزامی است").arg(key)));
    }
    const auto idIt = body->find("id");
    const std::int64_t id = idIt == body->end()         ? 0
                            : idIt->is_number_integer() ? idIt->get<std::int64_t>()
                            : idIt->is_string()         ? mezalo::parseWhole(idIt->get<std::string>()).value_or(0)
                                                        : 0;
    // Comes before the test of `data`, so a protected row is refused for stores and deletions
    // alike, even when nothing is being kept.
    if (refusedId != 0 && id == refusedId)
      return Reply::json(422, validationBody(QStringLiteral("این مورد قابل تغییر نیست")));
    if (data) {
      mezalo::Json row = mezalo::Json::object();
      std::int64_t next = 1;
      // One pass finds both the next free id and the held row.
      for (const auto& held : data->rows(table)) {
        next = std::max(next, held.value("id", std::int64_t(0)) + 1);
        if (id > 0 && held.value("id", std::int64_t(-1)) == id) row = held;
      }
      if (removes) {
        if (!row.empty()) {
          row["deleted"] = 1;
          data->putRow(table, row);
        }
      } else {
        row["id"] = id > 0 ? id : next;
        // Id and flag are set before `change` runs, so it sees the final id and could still
        // override either. `change` may be empty, as it is for deletions.
        row["deleted"] = 0;
        if (change) change(row, *body);
        data->putRow(table, row);
      }
    }
    return Reply::json(200, messageBody(message));
  });
}

void installRestaurantRoutes(FakeService& service, QueueRoutes* data, std::int64_t restaurantId) {
  const QString saved = QStringLiteral("با موفقیت ذخیره شد");
  const QString removed = QStringLiteral("با موفقیت حذف شد");
  // Venue.
  service.route("POST", QStringLiteral("/api/v1/vendor/update-business-setup"),
                [saved, data, restaurantId](const RecordedRequest& request) {
                  const auto setup = readBusinessSetup(request);
                  if (!setup) return Reply::json(400, validationBody(QStringLiteral("بدنه نامعتبر است")));
                  if (data) storeBusinessSetup(*data, *setup, restaurantId);
                  return Reply::json(200, messageBody(saved));
                });
  // The dining tables: texts in, numbers stored.
  const auto whole = [](const mezalo::Json& body, const char* key) -> mezalo::Json {
    // Gives null for a missing or unreadable value, where the stock endpoints give 0.
    const auto it = body.find(key);
    if (it == body.end()) return mezalo::Json();
    if (it->is_number_integer()) return *it;
    if (it->is_string()) {
      if (auto n = mezalo::parseWhole(it->get<std::string>())) return *n;
    }
    return mezalo::Json();
  };
  // Shared by store and update, so an update rewrites these columns too; one sent without
  // "capacity" stores null there.
  const RowChange tableFields = [whole, restaurantId](mezalo::Json& row, const mezalo::Json& body) {
    row["rest_id"] = restaurantId;
    row["table_number"] = whole(body, "table_number");
    row["table_description"] = body.value("table_description", mezalo::Json());
    row["capacity"] = whole(body, "capacity");
    // A status that was sent wins, else the held one stays, else the table starts active. A table
    // switched off (0) and then updated without a status remains 0.
    if (body.contains("status"))
      row["is_active"] = whole(body, "status");
    else if (!row.contains("is_active"))
      row["is_active"] = 1;
  };
  rowRoute(service, data, QStringLiteral("table/store"), "rest_tables",
           {QStringLiteral("table_number"), QStringLiteral("capacity")}, saved, false, tableFields);
  rowRoute(service, data, QStringLiteral("table/update"), "rest_tables",
           {QStringLiteral("id"), QStringLiteral("table_number")}, saved, false, tableFields);
  rowRoute(service, data, QStringLiteral("table/delete"), "rest_tables", {QStringLiteral("id")}, removed, true);
  // Sets just the one column; the table's number, description and capacity come along from the
  // held row.
  rowRoute(service, data, QStringLiteral("table/status"), "rest_tables",
           {QStringLiteral("id"), QStringLiteral("status")}, saved, false,
           [whole](mezalo::Json& row, const mezalo::Json& body) { row["is_active"] = whole(body, "status"); });
  // Money.
  routeJson(service, QStringLiteral("add_bank"), {QStringLiteral("type"), QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("delete_bank"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("add_transaction"), {QStringLiteral("type"), QStringLiteral("amount")}, saved);
  routeJson(service, QStringLiteral("delete_transaction"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("add_user_transaction"), {QStringLiteral("type"), QStringLiteral("user_id")},
            saved);
  routeJson(service, QStringLiteral("delete_cheque"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("status_cheque"), {QStringLiteral("id"), QStringLiteral("status")}, saved);
  routeJson(service, QStringLiteral("accounting/store_expense"), {QStringLiteral("amount"), QStringLiteral("date")},
            saved);
  routeJson(service, QStringLiteral("accounting/delete_expense"), {QStringLiteral("id")}, removed);
  // Stock.
  routeJson(service, QStringLiteral("inventory/store"), {QStringLiteral("item_id"), QStringLiteral("amount")}, saved);
  routeJson(service, QStringLiteral("inventory/update_cycles"), {QStringLiteral("item_id"), QStringLiteral("parts")},
            saved);
  const QStringList id{QStringLiteral("id")};
  const QStringList name{QStringLiteral("name")};
  const QStringList idName{QStringLiteral("id"), QStringLiteral("name")};
  // Items have no update endpoint of their own: an edit comes here with the item's id, which is
  // why only the name is required.
  stockRoute(service, data, QStringLiteral("store_item"), "inventory_items", name, saved, false);
  stockRoute(service, data, QStringLiteral("delete_item"), "inventory_items", id, removed, true);
  stockRoute(service, data, QStringLiteral("store_brand"), "inventory_brands", name, saved, false);
  stockRoute(service, data, QStringLiteral("update_brand"), "inventory_brands", idName, saved, false);
  stockRoute(service, data, QStringLiteral("delete_brand"), "inventory_brands", id, removed, true);
  stockRoute(service, data, QStringLiteral("store_unit"), "inventory_units", name, saved, false);
  stockRoute(service, data, QStringLiteral("update_unit"), "inventory_units", idName, saved, false);
  stockRoute(service, data, QStringLiteral("delete_unit"), "inventory_units", id, removed, true);
  stockLevelRoute(service, data, QStringLiteral("update_list"), {QStringLiteral("item_id"), QStringLiteral("amount")},
                  saved, false);
  // Names the item and not the stock row, which stockLevelRoute looks up by that item.
  stockLevelRoute(service, data, QStringLiteral("delete_list"), {QStringLiteral("item_id")}, removed, true);
  // Customer club, registration, support.
  routeJson(service, QStringLiteral("update-crm-config"), {}, saved);
  installSupportRoutes(service, data);
}

}  // namespace fake
