#include "platform/app_settings.h"

#include <QHostAddress>
#include <QSettings>
#include <optional>

#include "platform/paths.h"

namespace mezalo {

namespace {

std::optional<ServiceSettings> g_settings;

QUrl normalise(QUrl url) {
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path);
  return url;
}

void override(QUrl& target, const QString& value) {
  if (value.isEmpty()) return;
  QUrl candidate = QUrl::fromUserInput(value);
  if (!value.contains(QStringLiteral("://"))) candidate = QUrl(QStringLiteral("https://") + value);
  if (candidate.isValid() && isAcceptableServiceUrl(candidate)) target = normalise(candidate);
}

void overrideSocket(QUrl& target, const QString& value) {
  if (value.isEmpty()) return;
  QUrl candidate(value.contains(QStringLiteral("://")) ? value : QStringLiteral("wss://") + value);
  if (candidate.port() < 0) candidate.setPort(3200);
  if (candidate.isValid() && isAcceptableServiceUrl(candidate)) target = normalise(candidate);
}

}  // namespace

bool isLoopbackHost(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

bool isAcceptableServiceUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (url.host().isEmpty()) return false;
  if (scheme == QStringLiteral("https") || scheme == QStringLiteral("wss")) return true;
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("ws")) return isLoopbackHost(url.host());
  return false;
}

ServiceSettings ServiceSettings::defaults() {
  ServiceSettings s;
  s.apiBase = QUrl(QStringLiteral("https://api.mezalo.ir"));
  s.socketBase = QUrl(QStringLiteral("wss://api.mezalo.ir:3200"));
  s.serverKey = QStringLiteral("12345678");
  s.menuSite = QUrl(QStringLiteral("https://menu.mezalo.ir"));
  s.webSite = QUrl(QStringLiteral("https://mezalo.ir"));
  return s;
}

ServiceSettings ServiceSettings::load() {
  ServiceSettings s = defaults();
  QSettings file(appPaths().configDir() + QStringLiteral("/mezalo.ini"), QSettings::IniFormat);
  file.beginGroup(QStringLiteral("service"));
  override(s.apiBase, file.value(QStringLiteral("api_url")).toString());
  overrideSocket(s.socketBase, file.value(QStringLiteral("socket_url")).toString());
  if (const QString key = file.value(QStringLiteral("server_key")).toString(); !key.isEmpty()) s.serverKey = key;
  override(s.menuSite, file.value(QStringLiteral("menu_url")).toString());
  override(s.webSite, file.value(QStringLiteral("web_url")).toString());
  bool whole = false;
  if (const qlonglong bound = file.value(QStringLiteral("max_update_code")).toLongLong(&whole); whole && bound > 0)
    s.maxUpdateCode = bound;
  file.endGroup();

  override(s.apiBase, qEnvironmentVariable("MEZALO_API_URL"));
  overrideSocket(s.socketBase, qEnvironmentVariable("MEZALO_SOCKET_URL"));
  if (const QString key = qEnvironmentVariable("MEZALO_SERVER_KEY"); !key.isEmpty()) s.serverKey = key;
  override(s.menuSite, qEnvironmentVariable("MEZALO_MENU_URL"));
  override(s.webSite, qEnvironmentVariable("MEZALO_WEB_URL"));
  return s;
}

const ServiceSettings& serviceSettings() {
  if (!g_settings) g_settings = ServiceSettings::load();
  return *g_settings;
}

void setServiceSettings(const ServiceSettings& settings) { g_settings = settings; }

}  // namespace mezalo
