#include "fake_service/restaurant_routes.h"

#include "util/json.h"

namespace fake {

namespace {

QByteArray messageBody(const QString& message) {
  return QByteArray::fromStdString(mezalo::encodeCompact(mezalo::Json{{"message", message.toStdString()}}));
}

QByteArray validationBody(const QString& message) {
  mezalo::Json body{
      {"errors", mezalo::Json::array({mezalo::Json{{"code", "validation"}, {"message", message.toStdString()}}})}};
  return QByteArray::fromStdString(mezalo::encodeCompact(body));
}

}  // namespace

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

void installRestaurantRoutes(FakeService& service) {
  const QString saved = QStringLiteral("با موفقیت ذخیره شد");
  const QString removed = QStringLiteral("با موفقیت حذف شد");
  // Venue.
  service.route("POST", QStringLiteral("/api/v1/vendor/update-business-setup"),
                [saved](const RecordedRequest&) { return Reply::json(200, messageBody(saved)); });
  routeJson(service, QStringLiteral("table/store"), {QStringLiteral("table_number"), QStringLiteral("capacity")},
            saved);
  routeJson(service, QStringLiteral("table/update"), {QStringLiteral("id"), QStringLiteral("table_number")}, saved);
  routeJson(service, QStringLiteral("table/delete"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("table/status"), {QStringLiteral("id"), QStringLiteral("status")}, saved);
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
  routeJson(service, QStringLiteral("inventory/store_item"), {QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("inventory/delete_item"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("inventory/store_brand"), {QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("inventory/update_brand"), {QStringLiteral("id"), QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("inventory/delete_brand"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("inventory/store_unit"), {QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("inventory/update_unit"), {QStringLiteral("id"), QStringLiteral("name")}, saved);
  routeJson(service, QStringLiteral("inventory/delete_unit"), {QStringLiteral("id")}, removed);
  routeJson(service, QStringLiteral("inventory/update_list"), {QStringLiteral("item_id"), QStringLiteral("amount")},
            saved);
  routeJson(service, QStringLiteral("inventory/delete_list"), {QStringLiteral("item_id")}, removed);
  // Customer club, registration, support.
  routeJson(service, QStringLiteral("update-crm-config"), {}, saved);
  routeJson(service, QStringLiteral("register"), {QStringLiteral("otp")}, QStringLiteral("ثبت نام انجام شد"));
  routeJson(service, QStringLiteral("confirm"), {QStringLiteral("phone")}, QStringLiteral("کد تایید ارسال شد"));
  routeJson(service, QStringLiteral("create-ticket"),
            {QStringLiteral("ticket_subject"), QStringLiteral("ticket_message")}, saved);
  service.route("POST", QStringLiteral("/api/v1/vendor/create-reply"),
                [saved](const RecordedRequest&) { return Reply::json(200, messageBody(saved)); });
}

}  // namespace fake
