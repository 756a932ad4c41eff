// The stand-in's sign-in and configuration endpoints.
#include "fake_service/fake_restaurant.h"

namespace fake {

using mezalo::Json;

void installAuthRoutes(FakeService& service, FakeRestaurant& restaurant) {
  FakeRestaurant* r = &restaurant;

  // Public: read before anyone signs in; a token that is sent must be valid.
  // The pictures' addresses point at the stand-in itself, as a real service's
  // point at its own storage: a program under test never looks up a name
  // outside the machine.
  FakeService* s = &service;
  service.route("GET", QStringLiteral("/api/v1/config"), [r, s](const RecordedRequest& request) {
    if (auto refused = r->checkTokenIfPresent(request)) return *refused;
    Json config = r->config;
    if (config.contains("base_urls") && config["base_urls"].is_object()) {
      const std::string own = s->baseUrl().toString(QUrl::StripTrailingSlash).toStdString();
      static const std::string sample = "https://service.example";
      for (auto& [key, url] : config["base_urls"].items())
        if (url.is_string() && url.get<std::string>().starts_with(sample))
          url = own + url.get<std::string>().substr(sample.size());
    }
    return Reply::json(200, QByteArray::fromStdString(mezalo::encodeCompact(config)));
  });

  service.route("POST", QStringLiteral("/api/v1/auth/vendor/login"), [r](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(std::string_view(request.body.constData(), std::size_t(request.body.size())));
    if (!body || !body->is_object() || !(*body)["phone"].is_string() || !(*body)["password"].is_string())
      return Reply::json(403, errorBody(QStringLiteral("phone"), QStringLiteral("The phone field is required.")));
    const QString phone = QString::fromStdString((*body)["phone"].get<std::string>());
    const QString password = QString::fromStdString((*body)["password"].get<std::string>());
    const LoginAccount* account = r->findAccount(phone);
    // An unknown number must register first.
    if (!account) return Reply::json(406, R"({"message":"not registered"})");
    if (account->password != password)
      return Reply::json(401, errorBody(QStringLiteral("auth-001"), QStringLiteral("رمز عبور اشتباه است")));
    return Reply::json(r->loginStatus, QByteArray::fromStdString(mezalo::encodeCompact(r->loginReply(*account))));
  });
}

}  // namespace fake
