#pragma once

// The SMS packages the restaurant can buy, offered by the service as the
// JSON list in the `josn_body` of the first info area of page "crmConfig",
// and one package's card: its texts, the custom count and the purchase
// address on the maker's web service.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/club/info_area_model.h"
#include "util/json.h"
#include "util/money.h"

namespace mezalo {

struct SmsPlan {
  std::int64_t planNumber = 0;  // counted from 0
  std::int64_t smsCount = 0;    // messages in the package
  Money smsPrice;               // price of one message, whole units
  Money totalPrice;
  // 0xFFRRGGBB from "#RRGGBB"; none for any other text (the card takes the
  // theme's primary colour).
  std::optional<std::uint32_t> argb;
  bool isCustom = false;  // the buyer may change the count
};

// The offer: none without an info area of page "crmConfig", without its
// text, or when the text is not a JSON list; an element that is not a
// package (no object, no whole plan_number, sms_count or sms_price, no
// readable total_price) is left out.
std::vector<SmsPlan> readSmsPlans(const std::vector<InfoAreaModel>& areas);
// "#1E88E5" -> 0xFF1E88E5; none for anything else.
std::optional<std::uint32_t> planColour(const Json& value);

// One card: the package and the text of its custom count field.
class SmsPlanCard {
public:
  static constexpr std::int64_t kMinimumCustomCount = 2000;

  explicit SmsPlanCard(SmsPlan plan);

  const SmsPlan& plan() const { return plan_; }
  QString title() const;      // "طرح 1" for plan_number 0
  QString countText() const;  // "تعداد پیامک : 500"
  QString priceText() const;  // "قیمت هر پیامک: 25"
  QString totalText() const;  // "قیمت کل: 62,500 تومان"
  static QString countHint() { return QStringLiteral("افزایش تعداد"); }
  static QString buyText() { return QStringLiteral("خرید"); }
  static QString minimumText() { return QStringLiteral("حداقل 2000 پیامک"); }
  static QString openFailureText() { return QStringLiteral("امکان باز کردن آدرس وجود ندارد"); }

  // The custom count field: its text; a count of 2000 or more becomes the
  // package's count and its total the count times the price of one message.
  // A smaller count (or no number) changes nothing: the package keeps the
  // last count taken. True when the package changed.
  const QString& typedCount() const { return typed_; }
  bool setTypedCount(const QString& text);
  // Whether the custom field holds less than 2000, so the package goes on
  // with the last count taken (the minimum text stands under the field).
  bool typedBelowMinimum() const;

  // webSite + "/api/sms_purches?plan=..&count=..&rest_id=..".
  QUrl purchaseUrl(const QUrl& webSite, std::int64_t restId) const;
  // Opens the purchase address of the package as it stands (a custom count
  // below the minimum buys the last count taken) through urlOpener(); a
  // refusal shows the red snack bar "امکان باز کردن آدرس وجود ندارد". True
  // when the address was opened.
  bool buy(const QUrl& webSite, std::int64_t restId) const;

private:
  SmsPlan plan_;
  QString typed_;
};

}  // namespace mezalo
