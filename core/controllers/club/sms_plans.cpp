/*
 * Reads the SMS packages on offer from the info areas and runs one package's card, up to opening
 * its purchase address. readSmsPlans() drops elements it cannot read in full, so a card starts
 * from a complete package. The card holds the typed text apart from the package: setTypedCount()
 * changes the package only for an acceptable count, and purchaseUrl() and buy() use the package,
 * not the text.
 */
#include "controllers/club/sms_plans.h"

#include <QUrlQuery>

#include "platform/logging.h"
#include "platform/ui_host.h"
#include "platform/url_opener.h"
#include "util/json_keys.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

// Stays strict on the JSON type: 500 is taken, while 500.0 and "500" are not.
std::optional<std::int64_t> planWhole(const Json& v) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

std::optional<SmsPlan> planFromJson(const Json& v) {
  // value() throws on anything but an object, so this check has to come first. A key that is
  // missing then reads as null, which fails planWhole() and leaves the package out.
  if (!v.is_object()) return std::nullopt;
  const auto number = planWhole(v.value("plan_number", Json()));
  const auto count = planWhole(v.value("sms_count", Json()));
  const auto price = planWhole(v.value("sms_price", Json()));
  const auto total = Money::fromJson(v.value("total_price", Json()));
  if (!number || !count || !price || !total) return std::nullopt;
  SmsPlan plan;
  plan.planNumber = *number;
  plan.smsCount = *count;
  plan.smsPrice = Money::whole(*price);
  plan.totalPrice = *total;
  plan.argb = planColour(v.value("color", Json()));
  const Json custom = v.value("is_custom", Json());
  plan.isCustom = custom.is_boolean() && custom.get<bool>();
  return plan;
}

}  // namespace

std::optional<std::uint32_t> planColour(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto rgb = parseHex(std::string_view(text).substr(1));
  if (!rgb) return std::nullopt;
  // The top byte is set to full opacity, so "#102030" becomes 0xFF102030.
  return 0xFF000000u | *rgb;
}

std::vector<SmsPlan> readSmsPlans(const std::vector<InfoAreaModel>& areas) {
  std::vector<SmsPlan> plans;
  for (const InfoAreaModel& area : areas) {
    // The first area of this page decides the result: each path below returns, even when its text
    // is absent or unreadable, and later areas are not tried.
    if (area.page != "crmConfig") continue;
    if (!area.josn_body) return plans;
    auto list = decodeJson(*area.josn_body);
    if (!list || !list->is_array()) {
      qCWarning(lcVenue) << "the SMS packages are not a list";
      return plans;
    }
    for (const Json& element : *list)
      if (auto plan = planFromJson(element)) plans.push_back(*plan);
    return plans;
  }
  return plans;
}

// The package is copied, not moved, because typed_ still reads the parameter afterwards.
SmsPlanCard::SmsPlanCard(SmsPlan plan) : plan_(plan), typed_(QString::number(plan.smsCount)) {}

QString SmsPlanCard::title() const { return QStringLiteral("طرح ") + QString::number(plan_.planNumber + 1); }
QString SmsPlanCard::countText() const { return QStringLiteral("تعداد پیامک : ") + QString::number(plan_.smsCount); }
QString SmsPlanCard::priceText() const {
  return QStringLiteral("قیمت هر پیامک: ") + QString::fromStdString(plan_.smsPrice.text());
}
QString SmsPlanCard::totalText() const { return QStringLiteral("قیمت کل: ") + PriceHelper::getPrice(plan_.totalPrice); }

bool SmsPlanCard::setTypedCount(const QString& text) {
  // Stored before the check, so that typedBelowMinimum() can judge a refused text too. At 25 a
  // message, typing 2500 makes the total 62,500; shortening it to 250 returns false and leaves
  // both the 2500 and the total in place.
  typed_ = text;
  const std::int64_t n = parseWhole(text.trimmed().toStdString()).value_or(0);
  if (!plan_.isCustom || n < kMinimumCustomCount) return false;
  plan_.smsCount = n;
  plan_.totalPrice = plan_.smsPrice * n;
  return true;
}

bool SmsPlanCard::typedBelowMinimum() const {
  return plan_.isCustom && parseWhole(typed_.trimmed().toStdString()).value_or(0) < kMinimumCustomCount;
}

QUrl SmsPlanCard::purchaseUrl(const QUrl& webSite, std::int64_t restId) const {
  QUrl url(webSite);
  // Trailing slashes are cut so that the joined path has no double one: "/shop/" becomes
  // "/shop/api/sms_purches", and a bare "/" becomes "/api/sms_purches".
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path + QStringLiteral("/api/sms_purches"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("plan"), QString::number(plan_.planNumber));
  query.addQueryItem(QStringLiteral("count"), QString::number(plan_.smsCount));
  query.addQueryItem(QStringLiteral("rest_id"), QString::number(restId));
  // Replaces any query the web site's address carried; only the three items above are sent.
  url.setQuery(query);
  return url;
}

bool SmsPlanCard::buy(const QUrl& webSite, std::int64_t restId) const {
  const QUrl url = purchaseUrl(webSite, restId);
  if (urlOpener().openUrl(url)) return true;
  qCDebug(lcUi).noquote() << "Could not launch " + url.toString();
  showCustomSnackBar(openFailureText());
  return false;
}

}  // namespace mezalo
