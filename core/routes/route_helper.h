#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "routes/page_ids.h"

namespace mezalo {

// The module rights a route may need. They follow the role flags of the same
// names; `None` marks a route anyone signed in (or not) may open.
enum class ModuleRight { None, Pos, Waiter, Customers, Inventory, Accounting, Orders, Reports, Setting, Food };

// Where the route table learns the signed-in user's rights. The user
// controller implements it; until rights are loaded every answer is "no".
class RouteRights {
public:
  virtual ~RouteRights() = default;
  // True when the signed-in user holds `right`. Never asked for None. The
  // menu pages ask for Food; a venue whose menu is kept regardless of that
  // flag answers true for it.
  virtual bool hasModuleRight(ModuleRight right) const = 0;
};

// A route text taken apart: the path and its query values, decoded.
struct ParsedRoute {
  QString path;
  QMap<QString, QString> query;

  // A whole-number argument: an absent key counts as 0; text that is not a
  // decimal whole number also gives 0.
  std::int64_t whole(const QString& key) const;
  // A text argument; `fallback` when the key is absent.
  QString text(const QString& key, const QString& fallback = {}) const;
};

enum class RouteTransition { None, Default };

// One entry of the route table.
struct RouteEntry {
  QString path;
  PageId page;                // the page the route builds
  QStringList queryKeys;      // the query keys the page reads
  bool maintenanceGated;      // built through the maintenance gate
  QList<ModuleRight> rights;  // any one of them opens it; empty: no right needed
  RouteTransition transition;
};

// What opening a route text gives.
struct RouteResolution {
  enum class Outcome { Page, Refused, Unknown, Ignored };
  Outcome outcome = Outcome::Unknown;
  PageId page = PageId::Dashboard;  // the page to build (UpdateScreen under maintenance)
  ParsedRoute route;                // the parsed text, for the page's arguments
  const RouteEntry* entry = nullptr;
  ModuleRight missingRight = ModuleRight::None;  // set when refused
};

namespace RouteHelper {

// The route table, in its fixed order ("/update" included).
const QList<RouteEntry>& routes();
const RouteEntry* findRoute(const QString& path);

// Percent-encodes a query value so "?", "&", "=", "+", "%", "#" and blanks
// survive; letters outside ASCII are encoded as UTF-8.
QString encodeQueryValue(const QString& value);
QString decodeQueryValue(const QString& value);
// Splits "path?k=v&k2=v2" into the path and its decoded values.
ParsedRoute parseRoute(const QString& routeText);
// Composes a route text from a path and (key, value) pairs, values encoded.
QString buildRoute(const QString& path, const QList<std::pair<QString, QString>>& query);

// The builders.
QString getInitialRoute(std::int64_t restId, bool fromSplash = false, bool firstLaunch = false);
QString getSplashRoute(std::int64_t restId);
QString getLanguageRoute(std::int64_t restId);
QString getNotificationRoute(std::int64_t restId);
QString getUpdateRoute(bool update, std::int64_t restId);
QString getInstallationRoute(const QString& downloadUrl);
QString getVerificationRoute(const QString& phoneNumber, const QString& token, std::int64_t restId);
QString getConfirmRoute(const QString& phoneNumber);
QString getorderDetailsRoute(std::int64_t orderId);
QString getOrderRoute(std::int64_t orderId, std::int64_t table);
QString getOrdersRoute(int kind);
QString getProductRoute(std::int64_t productId);
QString getBanksAddRoute(int kind, std::int64_t accountId);
QString getBanksTurnover(std::int64_t accountId);
QString getBanksListRoute(int kind);
QString getchequesRoute(int type);
QString getUsersRoute(int page);
QString getUserOrderRoute(std::int64_t userId, int kind, int page);
QString getTicketsRoute(int type);
QString getTicketRoute(std::int64_t ticketId);

// The maintenance gate: whether the service configuration's maintenance flag
// is on. Nothing installed (or no configuration loaded) means off.
void setMaintenanceCheck(std::function<bool()> check);
bool maintenanceOn();
// The maintenance gate for one page: UpdateScreen while maintenance is on.
PageId getRoute(PageId page);

// The rights source; nullptr (the default) refuses every route that needs a right.
void setRightsSource(std::function<const RouteRights*()> source);
const RouteRights* rights();

// Resolves a route text: the page it shows, or why it shows none. A route
// that needs a right the user lacks is refused; "/notification" is ignored.
RouteResolution resolve(const QString& routeText);

}  // namespace RouteHelper

}  // namespace mezalo
