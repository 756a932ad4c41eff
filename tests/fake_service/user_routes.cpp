#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "fake_service/fake_restaurant.h"
#include "fake_service/queue_routes.h"
#include "fake_service/restaurant_routes.h"
#include "fake_service/user_routes.h"
#include "util/json.h"

namespace fake {

namespace {

using mezalo::Json;

// New people are numbered above every id the stand-in holds (the sample
// café's customers start at 501).
constexpr std::int64_t kFirstNewPersonId = 1001;

// The people the stand-in has stored through add_user, by id; with `data`,
// also written there, so the live channel brings them back.
struct StoredPeople {
  std::map<std::int64_t, Json> byId;
  QueueRoutes* data = nullptr;

  std::int64_t nextId() const {
    std::int64_t next = kFirstNewPersonId;
    if (!byId.empty()) next = std::max(next, byId.rbegin()->first + 1);
    if (data) {
      for (const Json& row : data->rows("users")) {
        const auto id = row.find("id");
        if (id != row.end() && id->is_number_integer()) next = std::max(next, id->get<std::int64_t>() + 1);
      }
    }
    return next;
  }
  // The row held for `id`: the one add_user stored, else the one in `data`.
  Json* held(std::int64_t id) {
    if (data) {
      for (const Json& row : data->rows("users")) {
        if (row.value("id", Json()) == Json(id)) {
          Json& mine = byId[id];
          if (mine.is_null()) mine = row;
          return &mine;
        }
      }
    }
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : &it->second;
  }
};

// A whole number from a body's text value; none when it is not one.
std::optional<std::int64_t> wholeText(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return mezalo::parseWhole(it->get_ref<const std::string&>());
}

// add_user as the service answers it: a new person ("type" "new") gets the
// next id, an edited one ("id") keeps its id and its other columns; the
// stored row comes back as JSON text under "data".
Reply addUser(StoredPeople& people, const RecordedRequest& request, const QString& saved) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object())
    return Reply::json(400, errorBody(QStringLiteral("validation"), QStringLiteral("بدنه نامعتبر است")));
  for (const char* key : {"f_name", "phone"}) {
    if (!body->contains(key))
      return Reply::json(422, errorBody(QStringLiteral("validation"),
                                        QStringLiteral("فیلد %1 الزامی است").arg(QString::fromLatin1(key))));
  }
  const std::optional<std::int64_t> editedId = wholeText(*body, "id");
  const std::int64_t id = editedId.value_or(people.nextId());
  // An edited person the stand-in holds keeps its other columns.
  people.held(id);
  Json& row = people.byId[id];
  if (row.is_null()) row = Json{{"id", id}, {"rest_id", 7}, {"status", 1}, {"deleted", 0}, {"wallet_balance", 0}};
  for (const char* key :
       {"f_name", "l_name", "phone", "address", "land_phone", "social_id", "zone_id", "company", "title", "alias",
        "economic_number", "registration_number", "birth_date", "date_of_marriage", "date_of_membership"}) {
    if (const auto it = body->find(key); it != body->end()) row[key] = *it;
  }
  if (auto type = wholeText(*body, "user_type")) row["type"] = *type;
  if (auto province = wholeText(*body, "province_id")) row["province_id"] = *province;
  if (auto city = wholeText(*body, "city_id")) row["city_id"] = *city;
  if (const auto it = body->find("wallet_balance"); it != body->end() && it->is_string()) {
    std::string digits = it->get<std::string>();
    std::erase(digits, ',');
    row["wallet_balance"] = mezalo::parseWhole(digits).value_or(0);
  }
  row["updated_at"] = "2024-03-10T08:15:30.000000Z";
  if (!row.contains("created_at")) row["created_at"] = row["updated_at"];
  if (people.data) people.data->putRow("users", row);
  const Json reply{{"message", saved.toStdString()}, {"data", mezalo::encodeCompact(row)}};
  return Reply::json(200, QByteArray::fromStdString(mezalo::encodeCompact(reply)));
}

// status_user and delete_user: the required keys checked, the held row
// changed and written to `data` (a person the stand-in does not hold is only
// answered).
Reply changePerson(StoredPeople& people, const RecordedRequest& request, const QString& message,
                   const std::function<void(Json& row, const Json& body)>& change) {
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object() || !body->contains("id"))
    return Reply::json(422, errorBody(QStringLiteral("validation"), QStringLiteral("فیلد id الزامی است")));
  if (const auto id = wholeText(*body, "id")) {
    if (Json* row = people.held(*id)) {
      change(*row, *body);
      if (people.data) people.data->putRow("users", *row);
    }
  }
  const Json reply{{"message", message.toStdString()}};
  return Reply::json(200, QByteArray::fromStdString(mezalo::encodeCompact(reply)));
}

// The account row of a store_employee: a new one numbered after the held
// rows, an edited one keeping its other columns. The password is never kept.
void storeEmployee(QueueRoutes& data, const Json& body) {
  const auto whole = [](const Json& value) -> std::int64_t {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return mezalo::parseWhole(value.get<std::string>()).value_or(0);
    return 0;
  };
  const std::int64_t id = whole(body.value("id", Json()));
  Json row = Json::object();
  std::int64_t next = 1;
  for (const auto& held : data.rows("vendor_employees")) {
    next = std::max(next, held.value("id", std::int64_t(0)) + 1);
    if (id > 0 && held.value("id", std::int64_t(-1)) == id) row = held;
  }
  row["id"] = id > 0 ? id : next;
  for (const char* key : {"f_name", "l_name", "phone"})
    if (body.contains(key)) row[key] = body[key];
  if (body.contains("role_id")) row["role_id"] = body["role_id"].is_null() ? Json() : Json(whole(body["role_id"]));
  if (!row.contains("status")) row["status"] = 1;
  row["deleted"] = 0;
  data.putRow("vendor_employees", row);
}

}  // namespace

namespace {

// The people endpoints that change rows: through `add` (route or routeFirst).
void routePeople(const std::function<void(const QString& path, FakeService::Handler handler)>& add, QueueRoutes* data) {
  const QString saved = QStringLiteral("با موفقیت ذخیره شد");
  const QString removed = QStringLiteral("با موفقیت حذف شد");
  auto people = std::make_shared<StoredPeople>();
  people->data = data;
  add(QStringLiteral("/api/v1/vendor/add_user"),
      [people, saved](const RecordedRequest& request) { return addUser(*people, request, saved); });
  add(QStringLiteral("/api/v1/vendor/delete_user"), [people, removed](const RecordedRequest& r) {
    return changePerson(*people, r, removed, [](Json& row, const Json&) { row["deleted"] = 1; });
  });
  add(QStringLiteral("/api/v1/vendor/status_user"), [people, saved](const RecordedRequest& r) {
    if (auto body = mezalo::decodeJson(r.body.toStdString()); !body || !body->is_object() || !body->contains("status"))
      return Reply::json(422, errorBody(QStringLiteral("validation"), QStringLiteral("فیلد status الزامی است")));
    return changePerson(*people, r, saved,
                        [](Json& row, const Json& body) { row["status"] = wholeText(body, "status").value_or(0); });
  });
}

}  // namespace

void installPeopleRoutes(FakeService& service, QueueRoutes& data) {
  routePeople([&](const QString& path, FakeService::Handler handler) { service.routeFirst("POST", path, handler); },
              &data);
}

void installUserRoutes(FakeService& service, QueueRoutes* data) {
  const QString saved = QStringLiteral("با موفقیت ذخیره شد");
  const QString removed = QStringLiteral("با موفقیت حذف شد");
  routePeople([&](const QString& path, FakeService::Handler handler) { service.route("POST", path, handler); },
              nullptr);
  rowRoute(service, data, QStringLiteral("delete_employee"), "vendor_employees", {QStringLiteral("id")}, removed, true);
  // A role is stored as sent; the restaurant's id comes as `rest_id`. The
  // owner's role (1) is refused, to change as to delete.
  rowRoute(
      service, data, QStringLiteral("store_role"), "employee_roles", {QStringLiteral("name")}, saved, false,
      [](Json& row, const Json& body) {
        for (const auto& [key, value] : body.items()) {
          if (key == "id" || key == "deleted" || key == "update_code") continue;
          if (key == "rest_id")
            row["restaurant_id"] = value;
          else
            row[key] = value;
        }
        if (!row.contains("status") || row["status"].is_null()) row["status"] = 1;
      },
      1);
  rowRoute(service, data, QStringLiteral("delete_role"), "employee_roles", {QStringLiteral("id")}, removed, true, {},
           1);
  // An edited account comes back as the service stores it.
  service.route("POST", QStringLiteral("/api/v1/vendor/store_employee"), [saved, data](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object() || !body->contains("phone"))
      return Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تلفن الزامی است"}]})");
    mezalo::Json reply{{"message", saved.toStdString()}};
    if (body->contains("id")) {
      const auto text = [&](const char* key) { return body->value(key, mezalo::Json("")); };
      // Ids come as numbers (or, from older forms, as text).
      const auto whole = [&](const char* key) -> std::int64_t {
        const auto it = body->find(key);
        if (it == body->end()) return 0;
        if (it->is_number_integer()) return it->get<std::int64_t>();
        if (it->is_string()) return mezalo::parseWhole(it->get<std::string>()).value_or(0);
        return 0;
      };
      reply["vendor"] =
          mezalo::Json{{"id", whole("id")},        {"role_id", whole("role_id")}, {"f_name", text("f_name")},
                       {"l_name", text("l_name")}, {"phone", text("phone")},      {"status", 1}};
    }
    if (data) storeEmployee(*data, *body);
    return Reply::json(200, QByteArray::fromStdString(mezalo::encodeCompact(reply)));
  });
}

}  // namespace fake
