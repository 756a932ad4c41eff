/*
 * Turns route texts into pages and composes such texts. resolve parses the text, looks its path up
 * in the table flattened from PageTable, checks rights and finally applies the maintenance gate.
 * The get...Route builders go through buildRoute, whose encoding parseRoute undoes. The
 * maintenance check and the rights source are shared process-wide callbacks; until they are
 * installed, maintenance is off and routes that need a right are refused.
 */
#include "routes/route_helper.h"

#include <QUrl>

#include "routes/page_table.h"

namespace mezalo {

std::int64_t ParsedRoute::whole(const QString& key) const {
  const auto it = query.constFind(key);
  if (it == query.cend()) return 0;
  bool ok = false;
  // Surrounding blanks are accepted, so " 12 " gives 12; "12a", an empty value and a number beyond
  // 64 bits clear ok and end as 0.
  const qlonglong v = it->trimmed().toLongLong(&ok, 10);
  return ok ? static_cast<std::int64_t>(v) : 0;
}

QString ParsedRoute::text(const QString& key, const QString& fallback) const {
  const auto it = query.constFind(key);
  // A key present with an empty value returns that empty text, not the fallback.
  return it == query.cend() ? fallback : *it;
}

namespace RouteHelper {

namespace {

QString lit(const char* s) { return QString::fromUtf8(s); }

QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString num(std::int64_t v) { return QString::number(v); }

// Returns a reference to the one stored callback, so the setter assigns through it and readers see
// the change. Being a function-local static, it exists before its first use, whatever the
// initialization order.
std::function<bool()>& maintenanceCheck() {
  static std::function<bool()> f;
  return f;
}

std::function<const RouteRights*()>& rightsSource() {
  static std::function<const RouteRights*()> f;
  return f;
}

}  // namespace

const QList<RouteEntry>& routes() {
  // Read from the features' page tables (routes/page_table.cpp).
  static const QList<RouteEntry> table = [] {
    // Routes are copied out of the page entries once; findRoute hands out pointers into this
    // constant list.
    QList<RouteEntry> all;
    for (const PageEntry& page : PageTable::pages())
      for (const RouteEntry& route : page.routes) all.append(route);
    return all;
  }();
  return table;
}

// Expects the bare path: a text that still carries its "?" part does not match.
const RouteEntry* findRoute(const QString& path) {
  for (const RouteEntry& r : routes())
    if (r.path == path) return &r;
  return nullptr;
}

QString encodeQueryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString decodeQueryValue(const QString& value) {
  // '+' stays '+': only percent escapes are undone.
  return QUrl::fromPercentEncoding(value.toUtf8());
}

ParsedRoute parseRoute(const QString& routeText) {
  ParsedRoute parsed;
  const qsizetype q = routeText.indexOf(QLatin1Char('?'));
  parsed.path = q < 0 ? routeText : routeText.left(q);
  if (q < 0) return parsed;
  // Splitting comes before decoding, so an encoded "&" or "=" inside a value does not break the
  // pair. Empty parts, as in "a=1&&b=2", are dropped.
  const QStringList pairs = routeText.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
  for (const QString& pair : pairs) {
    // Only the first "=" separates, so "k=a=b" gives the value "a=b"; a pair without one becomes a
    // key with an empty value.
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const QString key = decodeQueryValue(eq < 0 ? pair : pair.left(eq));
    const QString value = eq < 0 ? QString() : decodeQueryValue(pair.mid(eq + 1));
    // A repeated key keeps its last value.
    parsed.query.insert(key, value);
  }
  return parsed;
}

// Pairs keep the given order, and an empty list returns the path alone. For example, "/order" with
// order_id 7 and table 3 gives "/order?order_id=7&table=3".
QString buildRoute(const QString& path, const QList<std::pair<QString, QString>>& query) {
  QString out = path;
  bool first = true;
  for (const auto& [key, value] : query) {
    out += first ? QLatin1Char('?') : QLatin1Char('&');
    first = false;
    out += encodeQueryValue(key) + QLatin1Char('=') + encodeQueryValue(value);
  }
  return out;
}

QString getInitialRoute(std::int64_t restId, bool fromSplash, bool firstLaunch) {
  return buildRoute(QStringLiteral("/"), {{lit("from-splash"), flag(fromSplash)},
                                          {lit("rest_id"), num(restId)},
                                          {lit("first_launch"), flag(firstLaunch)}});
}

QString getSplashRoute(std::int64_t restId) {
  // Here "null" is ordinary text: the reader finds both keys present with that word as their
  // value.
  return buildRoute(QStringLiteral("/splash"),
                    {{lit("data"), lit("null")}, {lit("link"), lit("null")}, {lit("rest_id"), num(restId)}});
}

QString getLanguageRoute(std::int64_t restId) {
  return buildRoute(QStringLiteral("/language"), {{lit("page"), lit("splash")}, {lit("rest_id"), num(restId)}});
}

QString getNotificationRoute(std::int64_t restId) {
  return buildRoute(QStringLiteral("/notification"),
                    {{lit("fromNotification"), lit("true")}, {lit("rest_id"), num(restId)}});
}

QString getUpdateRoute(bool update, std::int64_t restId) {
  return buildRoute(QStringLiteral("/update"), {{lit("update"), flag(update)}, {lit("rest_id"), num(restId)}});
}

QString getInstallationRoute(const QString& downloadUrl) {
  return buildRoute(QStringLiteral("/installation"), {{lit("download_url"), downloadUrl}});
}

QString getVerificationRoute(const QString& phoneNumber, const QString& token, std::int64_t restId) {
  // The slash in the page value is encoded, giving "page=%2Fsign-up"; parseRoute restores it.
  return buildRoute(QStringLiteral("/verification"), {{lit("page"), lit("/sign-up")},
                                                      {lit("number"), phoneNumber},
                                                      {lit("token"), token},
                                                      {lit("rest_id"), num(restId)}});
}

QString getConfirmRoute(const QString& phoneNumber) {
  return buildRoute(QStringLiteral("/confirm"), {{lit("phoneNumber"), phoneNumber}});
}

QString getorderDetailsRoute(std::int64_t orderId) {
  return buildRoute(QStringLiteral("/order-details"), {{lit("order_id"), num(orderId)}});
}

QString getOrderRoute(std::int64_t orderId, std::int64_t table) {
  return buildRoute(QStringLiteral("/order"), {{lit("order_id"), num(orderId)}, {lit("table"), num(table)}});
}

QString getOrdersRoute(int kind) { return buildRoute(QStringLiteral("/orders"), {{lit("type"), num(kind)}}); }

QString getProductRoute(std::int64_t productId) {
  // The product id travels under the key "type"; 0 stands for a new product, as in the side bar's
  // "/product?type=0".
  return buildRoute(QStringLiteral("/product"), {{lit("type"), num(productId)}});
}

QString getBanksAddRoute(int kind, std::int64_t accountId) {
  return buildRoute(QStringLiteral("/bankAdd"), {{lit("type"), num(kind)}, {lit("id"), num(accountId)}});
}

QString getBanksTurnover(std::int64_t accountId) {
  return buildRoute(QStringLiteral("/bankTurnover"), {{lit("id"), num(accountId)}});
}

QString getBanksListRoute(int kind) { return buildRoute(QStringLiteral("/banksList"), {{lit("type"), num(kind)}}); }

QString getchequesRoute(int type) { return buildRoute(QStringLiteral("/cheques"), {{lit("type"), num(type)}}); }

QString getUsersRoute(int page) { return buildRoute(QStringLiteral("/users"), {{lit("page"), num(page)}}); }

QString getUserOrderRoute(std::int64_t userId, int kind, int page) {
  return buildRoute(QStringLiteral("/usersOrder"),
                    {{lit("user_id"), num(userId)}, {lit("type"), num(kind)}, {lit("page"), num(page)}});
}

QString getTicketsRoute(int type) { return buildRoute(QStringLiteral("/tickets"), {{lit("type"), num(type)}}); }

QString getTicketRoute(std::int64_t ticketId) {
  return buildRoute(QStringLiteral("/ticket"), {{lit("id"), num(ticketId)}});
}

void setMaintenanceCheck(std::function<bool()> check) { maintenanceCheck() = std::move(check); }

bool maintenanceOn() {
  const auto& f = maintenanceCheck();
  // The check runs anew on each call and nothing is cached, so a changed flag affects the next
  // resolve.
  return f && f();
}

PageId getRoute(PageId page) { return maintenanceOn() ? PageId::UpdateScreen : page; }

void setRightsSource(std::function<const RouteRights*()> source) { rightsSource() = std::move(source); }

const RouteRights* rights() {
  const auto& f = rightsSource();
  // The pointer is borrowed from the source and asked for afresh each time; callers must handle
  // nullptr.
  return f ? f() : nullptr;
}

RouteResolution resolve(const QString& routeText) {
  RouteResolution res;
  res.route = parseRoute(routeText);
  // General notifications carry nothing to show: the current page stays.
  if (res.route.path == QStringLiteral("/notification")) {
    // Decided before the lookup, because this path has no table entry and would otherwise come out
    // as Unknown.
    res.outcome = RouteResolution::Outcome::Ignored;
    return res;
  }
  const RouteEntry* entry = findRoute(res.route.path);
  if (!entry) {
    res.outcome = RouteResolution::Outcome::Unknown;
    return res;
  }
  res.entry = entry;
  if (!entry->rights.isEmpty()) {
    const RouteRights* held = rights();
    bool allowed = false;
    for (ModuleRight r : entry->rights) {
      // One held right is enough. Without a rights object no right counts as held, so the route is
      // refused.
      if (held && held->hasModuleRight(r)) {
        allowed = true;
        break;
      }
    }
    if (!allowed) {
      res.outcome = RouteResolution::Outcome::Refused;
      res.missingRight = entry->rights.first();
      return res;
    }
  }
  res.outcome = RouteResolution::Outcome::Page;
  // Rights are settled first, so a refused route stays refused during maintenance. When the gate
  // swaps the page, res.entry still describes the requested route.
  res.page = entry->maintenanceGated ? getRoute(entry->page) : entry->page;
  return res;
}

}  // namespace RouteHelper

}  // namespace mezalo
