#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <vector>

namespace mezalo {

// A service address of the settings that cannot be used, and why.
struct RefusedSetting {
  QString setting;  // "MEZALO_API_URL", or "api_url in <config>/mezalo.ini"
  QString reason;   // "plain http is accepted only for a loopback host"
};

// Where the service lives. Defaults are the service's own values; a settings
// file ("<config>/mezalo.ini", group "service"; <config> is the program's
// configuration folder, ~/.config/mezalo/mezalo_vendor on Linux) and the
// environment (MEZALO_API_URL, MEZALO_SOCKET_URL, MEZALO_SERVER_KEY,
// MEZALO_MENU_URL, MEZALO_WEB_URL) override them, the environment first.
//
// An address is https (wss for the live channel), or plain http (ws) to a
// loopback host; a value without a scheme ("host", "host:port/path") is taken
// as https (wss). Any other value, a typo included ("htp:/host", "http//host",
// "mailto:x", a scheme other than these), is refused: it is logged with the setting's name and
// why (never its value, which may carry a key), the address it would have set
// is left empty rather than falling back to the service's own, and the start
// stops on a page that says so (`refused`). A program pointed at a test
// service thus never talks to the real one by mistake.
struct ServiceSettings {
  QUrl apiBase;       // scheme + host (+ port), no trailing slash
  QUrl socketBase;    // wss://host:3200
  QString serverKey;  // the live channel's key: configuration, not a secret
  QUrl menuSite;      // the public menu site (table QR codes)
  QUrl webSite;       // the maker's web service (SMS-credit purchase)
  // The highest update code a row from the service may carry (a row above it
  // is refused; the settings file's "max_update_code" may change it).
  std::int64_t maxUpdateCode = std::int64_t(1) << 53;
  // The settings whose addresses were refused; empty when all are in use.
  std::vector<RefusedSetting> refused;

  // "<setting>: <reason>", one line each.
  QString refusalText() const;

  static ServiceSettings defaults();
  // Defaults, then the settings file, then the environment. Logs each
  // refused setting, and the addresses in use (their hosts and ports).
  static ServiceSettings load();
};

// The settings in use; loaded on first use.
const ServiceSettings& serviceSettings();
void setServiceSettings(const ServiceSettings& settings);

// True for https/wss, or for http/ws to a loopback host.
bool isAcceptableServiceUrl(const QUrl& url);
bool isLoopbackHost(const QString& host);

}  // namespace mezalo
