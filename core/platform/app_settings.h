#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>

namespace mezalo {

// Where the service lives. Defaults are the service's own values; a settings
// file ("<config>/mezalo.ini", group "service") and the environment
// (MEZALO_API_URL, MEZALO_SOCKET_URL, MEZALO_SERVER_KEY, MEZALO_MENU_URL,
// MEZALO_WEB_URL) override them. Plain http/ws is accepted only for loopback
// addresses; anything else falls back to the default.
struct ServiceSettings {
  QUrl apiBase;       // scheme + host (+ port), no trailing slash
  QUrl socketBase;    // wss://host:3200
  QString serverKey;  // the live channel's key: configuration, not a secret
  QUrl menuSite;      // the public menu site (table QR codes)
  QUrl webSite;       // the maker's web service (SMS-credit purchase)
  // The highest update code a row from the service may carry (a row above it
  // is refused; the settings file's "max_update_code" may change it).
  std::int64_t maxUpdateCode = std::int64_t(1) << 53;

  static ServiceSettings defaults();
  // Defaults, then the settings file, then the environment.
  static ServiceSettings load();
};

// The settings in use; loaded on first use.
const ServiceSettings& serviceSettings();
void setServiceSettings(const ServiceSettings& settings);

// True for https/wss, or for http/ws to a loopback host.
bool isAcceptableServiceUrl(const QUrl& url);
bool isLoopbackHost(const QString& host);

}  // namespace mezalo
