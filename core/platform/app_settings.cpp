/*
 * Builds the set of service addresses the program uses and decides which configured values are fit
 * to use. The first call to serviceSettings() starts from the defaults, passes each configured
 * address through a reader to the address parser, and keeps the outcome for later calls. The
 * parser answers with a normalised URL or a reason; reasons collect in the same settings object
 * that is being filled, so one load can report several bad settings at once. If
 * setServiceSettings() is called first, serviceSettings() loads nothing.
 */
#include "platform/app_settings.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <expected>
#include <optional>

#include "platform/logging.h"
#include "platform/paths.h"

namespace mezalo {

namespace {

std::optional<ServiceSettings> g_settings;

enum class Kind { Web, Socket };

QUrl normalise(QUrl url) {
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path);
  return url;
}

// The address a value names, or why it names none.
std::expected<QUrl, QString> parseAddress(const QString& raw, Kind kind) {
  const QString value = raw.trimmed();
  const QString secure = kind == Kind::Socket ? QStringLiteral("wss") : QStringLiteral("https");
  const QString plain = kind == Kind::Socket ? QStringLiteral("ws") : QStringLiteral("http");
  const bool hasScheme = value.contains(QStringLiteral("://"));
  // "http//host", "https:/host", "ws:host": a scheme whose "://" is mistyped,
  // which would otherwise read as a host named "http".
  static const QRegularExpression mistyped(QStringLiteral("^(https?|wss?)(:/?(?!/)|//)"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (!hasScheme && mistyped.match(value).hasMatch()) return std::unexpected(QStringLiteral("its scheme is mistyped"));
  // Without "://" a value is a host, a port and a path, nothing else: "htp:/x"
  // or "mailto:x" names a scheme of its own (a colon not followed by a port),
  // and "htp//x" or "a host" is no address; taken as https they would name a
  // host that was never meant ("htp").
  static const QRegularExpression schemeOfItsOwn(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
  // Accepts "host", "host:8080/api" and "[::1]:8080"; a space, "?", "#" or an empty path segment
  // as in "host//x" fails.
  static const QRegularExpression hostPortPath(QStringLiteral(
      "^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*)"
      "(:[0-9]{1,5})?(/[^/?#\\s]+)*/?$"));
  if (!hasScheme && schemeOfItsOwn.match(value).hasMatch())
    return std::unexpected(QStringLiteral("its scheme is not %1 (or %2 to a loopback host)").arg(secure, plain));
  if (!hasScheme && !hostPortPath.match(value).hasMatch())
    return std::unexpected(QStringLiteral("it is not a valid address"));
  // Strict mode makes a malformed URL invalid instead of repairing it.
  QUrl url(hasScheme ? value : secure + QStringLiteral("://") + value, QUrl::StrictMode);
  if (!url.isValid()) return std::unexpected(QStringLiteral("it is not a valid address"));
  if (url.host().isEmpty()) return std::unexpected(QStringLiteral("it names no host"));
  if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
    return std::unexpected(QStringLiteral("it carries a user name, a query or a fragment"));
  const QString scheme = url.scheme().toLower();
  if (scheme == plain) {
    if (!isLoopbackHost(url.host()))
      return std::unexpected(QStringLiteral("plain %1 is accepted only for a loopback host").arg(plain));
  } else if (scheme != secure) {
    return std::unexpected(QStringLiteral("its scheme is not %1 (or %2 to a loopback host)").arg(secure, plain));
  }
  if (kind == Kind::Socket && url.port() < 0) url.setPort(3200);
  return normalise(url);
}

// One address setting: the environment's value when it is set, else the
// file's, else the default.
class Reader {
public:
  // Holds a reference to the settings being filled, which must outlive the reader; refusals are
  // appended there.
  explicit Reader(ServiceSettings& s)
      : s_(s), file_(appPaths().configDir() + QStringLiteral("/mezalo.ini"), QSettings::IniFormat) {
    file_.beginGroup(QStringLiteral("service"));
  }

  // An empty environment variable counts as unset. `setting` receives the name of the source the
  // result came from, the file's key even when nothing is found there, so that a refusal can say
  // which setting to correct.
  QString value(const char* key, const char* variable, QString* setting) {
    if (QString env = qEnvironmentVariable(variable); !env.isEmpty()) {
      *setting = QString::fromLatin1(variable);
      return env;
    }
    *setting = QString::fromLatin1(key) + QStringLiteral(" in <config>/mezalo.ini");
    return file_.value(QString::fromLatin1(key)).toString();
  }

  // No text keeps the default in `target`, a good address replaces it, and a bad one clears it and
  // records the refusal. A value of blanks alone is not empty here, so from the environment it is
  // refused.
  void address(QUrl& target, const char* key, const char* variable, Kind kind) {
    QString setting;
    const QString text = value(key, variable, &setting);
    if (text.isEmpty()) return;
    auto parsed = parseAddress(text, kind);
    if (parsed) {
      target = *parsed;
      return;
    }
    target = QUrl();
    s_.refused.push_back({setting, parsed.error()});
  }

  QSettings& file() { return file_; }

private:
  ServiceSettings& s_;
  QSettings file_;
};

QString shown(const QUrl& url) {
  return url.isEmpty()
             ? QStringLiteral("none")
             : url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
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

QString ServiceSettings::refusalText() const {
  QStringList lines;
  for (const RefusedSetting& r : refused) lines << r.setting + QStringLiteral(": ") + r.reason;
  return lines.join(QLatin1Char('\n'));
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
  Reader read(s);
  read.address(s.apiBase, "api_url", "MEZALO_API_URL", Kind::Web);
  read.address(s.socketBase, "socket_url", "MEZALO_SOCKET_URL", Kind::Socket);
  read.address(s.menuSite, "menu_url", "MEZALO_MENU_URL", Kind::Web);
  read.address(s.webSite, "web_url", "MEZALO_WEB_URL", Kind::Web);
  // The ticket attachments' file store is read where it is used
  // (SupportTickets::filesStorageUrl); a refused one stops the start as well.
  QUrl files;
  read.address(files, "files_url", "MEZALO_FILES_URL", Kind::Web);
  QString setting;
  // The key is taken as it stands, without checks; an empty one keeps the default.
  if (const QString key = read.value("server_key", "MEZALO_SERVER_KEY", &setting); !key.isEmpty()) s.serverKey = key;
  // Read from the settings file alone. Text that is not wholly a number in range, such as "12x",
  // leaves `whole` false; such text, zero and negative numbers keep the built-in bound.
  bool whole = false;
  if (const qlonglong bound = read.file().value(QStringLiteral("max_update_code")).toLongLong(&whole);
      whole && bound > 0)
    s.maxUpdateCode = bound;

  for (const RefusedSetting& r : s.refused)
    qCWarning(lcPlatform).noquote() << "service address refused:" << r.setting << "-" << r.reason
                                    << "(nothing is sent until it is corrected)";
  qCInfo(lcPlatform).noquote() << "service addresses: api" << shown(s.apiBase) << "- live channel"
                               << shown(s.socketBase);
  return s;
}

// The reference points into the stored value, so a later setServiceSettings() changes what its
// holder reads.
const ServiceSettings& serviceSettings() {
  if (!g_settings) g_settings = ServiceSettings::load();
  return *g_settings;
}

void setServiceSettings(const ServiceSettings& settings) { g_settings = settings; }

}  // namespace mezalo
