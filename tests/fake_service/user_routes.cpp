#include "fake_service/restaurant_routes.h"
#include "util/json.h"

namespace fake {

void installUserRoutes(FakeService& service) {
  const QString saved = QStringLiteral("با موفقیت ذخیره شد");
  const QString removed = QStringLiteral("با موفقیت حذف شد");
  routeJson(service, QStringLiteral("add_user"), {QStringLiteral("f_name"), QStringLiteral("phone")}, saved);
  routeJson(service, QStringLiteral("delete_user"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("status_user"), {QStringLiteral("id"), QStringLiteral("status")}, saved);
  routeJson(service, QStringLiteral("delete_employee"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("store_role"), {QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("delete_role"), {QStringLiteral("id")}, removed);
  // An edited account comes back as the service stores it.
  service.route("POST", QStringLiteral("/api/v1/vendor/store_employee"), [saved](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object() || !body->contains("phone"))
      return Reply::json(422, R"({"errors":[{"code":"phone","message":"شماره تلفن الزامی است"}]})");
    mezalo::Json reply{{"message", saved.toStdString()}};
    if (body->contains("id")) {
      const auto text = [&](const char* key) { return body->value(key, mezalo::Json("")); };
      reply["vendor"] =
          mezalo::Json{{"id", mezalo::parseWhole(body->value("id", std::string("0"))).value_or(0)},
                       {"role_id", mezalo::parseWhole(body->value("role_id", std::string("0"))).value_or(0)},
                       {"f_name", text("f_name")},
                       {"l_name", text("l_name")},
                       {"phone", text("phone")},
                       {"status", 1}};
    }
    return Reply::json(200, QByteArray::fromStdString(mezalo::encodeCompact(reply)));
  });
}

}  // namespace fake
