/*
 * Builds the table of campaign cards and moves values between it and the one settings record the
 * club holds. Switch, time and type controls read the record afresh through value() and write back
 * with editCrmConfig(); number fields also keep their raw text in texts_, since what is typed may
 * not parse. open() fills those texts or posts a creation, clubChanged() refills them when the
 * record changes, and send() posts the whole record. The keys in cards() tie this together: a
 * number field not listed there is neither filled nor stored.
 */
#include "controllers/club/crm_settings.h"

#include <QPointer>
#include <memory>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_club.h"
#include "controllers/restaurant/restaurant_venue.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "util/bidi_text.h"
#include "util/short_time.h"

namespace mezalo {

namespace {

CrmRow switchRow(const char* label, std::string key) { return {CrmControl::Switch, QString::fromUtf8(label), key, {}}; }
CrmRow timeRow(std::string key) { return {CrmControl::SendTime, CrmSettings::sendTimeLabel(), key, {}}; }
// Without a hint of its own the row shows its label as the hint, so a whole-number field is never
// left without one.
CrmRow wholeRow(const char* label, std::string key, const char* hint = nullptr) {
  return {CrmControl::Whole, QString::fromUtf8(label), key, QString::fromUtf8(hint ? hint : label)};
}
CrmRow decimalRow(const char* label, std::string key, const char* hint) {
  return {CrmControl::Decimal, QString::fromUtf8(label), key, QString::fromUtf8(hint)};
}
CrmRow typeRow(const char* label, std::string key) { return {CrmControl::Type, QString::fromUtf8(label), key, {}}; }

constexpr const char* kDays = "مدت زمان شارژ کیف پول (روز)";
constexpr const char* kReminder = "یادآوی شارژ کیف پول ۲۴ ساعت";

// The birthday and both anniversaries share their rows.
CrmCard greetingCard(const std::string& c, const char* label) {
  // Each key is the campaign's name plus a fixed suffix, so "birthday" yields "birthday_time",
  // "birthday_expire" and so on, while the bare name is the switch itself. The record's keys have
  // to follow this pattern for a campaign to use this card.
  return {c,
          {switchRow(label, c), timeRow(c + "_time"), wholeRow(kDays, c + "_expire"),
           switchRow(kReminder, c + "_expire_reminder"), typeRow("نوع تخفیف", c + "_type"),
           decimalRow("مقدار تخفیف", c + "_amount", "مقدار تخفیف را وارد کنید")}};
}

// Both ends are checked, so 23:59 passes while 24:00 and negative parts do not.
bool isTimeOfDay(const RestaurantVenue::TimeOfDay& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60;
}

}  // namespace

CrmSettings::CrmSettings(RestaurantClub& club, QObject* parent)
    : FormEditor(FormId::ClubSettings, parent), club_(club) {
  // Taken before the signal is connected, so that the first clubChanged() can tell a record that
  // has just arrived from one that was there all along.
  hadRecord_ = hasRecord();
  connect(&club_, &RestaurantClub::changed, this, &CrmSettings::clubChanged);
}

const std::vector<CrmCard>& CrmSettings::cards() {
  // Built once, on the first call, and shared by all pages. The keys are used as they stand to
  // look values up in the record, so their spelling must match the record's JSON, odd or not.
  static const std::vector<CrmCard> all{
      greetingCard("birthday", "ارسال تبریک تولد"),
      greetingCard("engament_day", "ارسال تبریک سالگرد"),
      greetingCard("membership_day", "ارسال تبریک سالگرد عضویت"),
      {"cash_back",
       {switchRow("بازگشت پول", "cash_back"), wholeRow("تاخیر ارسال بعد از خرید (دقیقه)", "cash_back_time"),
        wholeRow(kDays, "cash_back_expire"), switchRow(kReminder, "cash_back_expire_reminder"),
        typeRow("نوع بازگشت پول", "cash_back_type"),
        decimalRow("مقدار بازگشت پول", "cash_back_amount", "مقدار بازگشت پول را وارد کنید"),
        wholeRow("حداقل خرید برای بازگشت پول", "cash_back_purches", "مبلغ حداقل خرید برای بازگشت پول را وارد کنید")}},
      {"miss_you",
       {switchRow("دلتنگی", "miss_you"), timeRow("miss_you_time"), wholeRow(kDays, "miss_you_expire"),
        switchRow(kReminder, "miss_you_expire_reminder"), typeRow("نوع دلتنگی", "miss_you_type"),
        decimalRow("مقدار برای دلتنگی", "miss_you_amount", "مقدار برای دلتنگی را وارد کنید"),
        wholeRow("تعداد روز برای دلتنگی", "miss_you_date", "تعداد روز برای دلتنگی را وارد کنید")}},
  };
  return all;
}

QStringList CrmSettings::typeItems() { return {QStringLiteral("درصدی"), QStringLiteral("ثابت")}; }

void CrmSettings::open() {
  if (hasRecord()) {
    fill(true);
    return;
  }
  // The flag is set before the post and is not reset when it fails, so opening the same page
  // object again posts no second creation. The reply is only logged; the new record reaches the
  // page through clubChanged().
  if (creationPosted_) return;
  creationPosted_ = true;
  club_.updateCrmConfig(Json{{"new", "true"}}, [](const ApiResponse& reply) {
    if (!isAccepted(reply))
      qCWarning(lcVenue).noquote() << "the customer-club settings could not be created:" << reply.statusCode
                                   << reply.failure;
  });
}

bool CrmSettings::hasRecord() const { return club_.crmConfig().has_value(); }

// No record and a missing key both come back as null, which leaves callers one absent case to
// handle. The record is turned into JSON on every call, so the result includes the edits made so
// far.
Json CrmSettings::value(const std::string& key) const {
  if (!club_.crmConfig()) return Json();
  const Json row = club_.crmConfig()->toJson();
  const auto it = row.find(key);
  return it == row.end() ? Json() : *it;
}

// Strings are taken out with get(), because dump() would put quotes around them. What falls
// through to dump() is mostly whole numbers, so 30 reads "30"; null gives an empty text and lets
// the field show its hint.
QString CrmSettings::textOf(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_number_float()) return QString::fromStdString(decimalText(v.get<double>()));
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return QString::fromStdString(v.dump());
}

QString CrmSettings::smsCountText() const {
  const QString text = textOf(value("sms_count"));
  return text.isEmpty() ? QStringLiteral("0") : text;
}

bool CrmSettings::isOn(const std::string& key) const {
  // Only the whole number 1 counts as on; a boolean true, the text "1" or 1.0 reads as off, and
  // the next toggle() then stores 1.
  const Json v = value(key);
  return v.is_number_integer() && v.get<std::int64_t>() == 1;
}

void CrmSettings::toggle(const std::string& key) {
  if (club_.editCrmConfig(key, Json(isOn(key) ? 0 : 1))) Q_EMIT changed();
}

TimeOfDay CrmSettings::sendTime(const std::string& key) const {
  const Json v = value(key);
  const auto parsed = RestaurantVenue::_parseTimeString(v.is_null() ? QString() : textOf(v));
  if (!isTimeOfDay(parsed)) return {};
  return {parsed.hour, parsed.minute};
}

QString CrmSettings::sendTimeText(const std::string& key) const { return leftToRightRun(shortTimeText(sendTime(key))); }

void CrmSettings::pickSendTime(const std::string& key) {
  // The picker answers later, when the page may already be gone. The guarded pointer turns null in
  // that case and the pick is dropped, as it is when the picker returns nothing.
  QPointer<CrmSettings> self(this);
  uiHost().askTimeOfDay(sendTime(key), [self, key](std::optional<TimeOfDay> picked) {
    if (!self || !picked) return;
    // Each part is padded to two digits, so 7:05 is stored as "07:05".
    const QString text =
        QStringLiteral("%1:%2").arg(picked->hour, 2, 10, QLatin1Char('0')).arg(picked->minute, 2, 10, QLatin1Char('0'));
    if (self->club_.editCrmConfig(key, Json(text.toStdString()))) Q_EMIT self->changed();
  });
}

std::optional<int> CrmSettings::typeIndex(const std::string& key) const {
  const Json v = value(key);
  // An absent type selects the first item for display only; nothing is written to the record until
  // setType() is called.
  if (v.is_null()) return 0;
  if (v.is_number_integer()) {
    const auto type = v.get<std::int64_t>();
    if (type == 0 || type == 1) return static_cast<int>(type);
  }
  return std::nullopt;
}

void CrmSettings::setType(const std::string& key, int index) {
  if (index != 0 && index != 1) return;
  if (club_.editCrmConfig(key, Json(index))) Q_EMIT changed();
}

QString CrmSettings::fieldText(const std::string& key) const {
  const auto it = texts_.find(key);
  return it == texts_.end() ? QString() : it->second;
}

// The card table decides both whether the key is a number field and how its text is parsed; a key
// of any other control is ignored. The text is kept exactly as typed while the record gets the
// parsed value, so an emptied field stays empty on screen and stores 0.
void CrmSettings::setFieldText(const std::string& key, const QString& text) {
  CrmControl control = CrmControl::Whole;
  bool known = false;
  for (const CrmCard& card : cards())
    for (const CrmRow& row : card.rows)
      if (row.key == key && (row.control == CrmControl::Whole || row.control == CrmControl::Decimal)) {
        control = row.control;
        known = true;
      }
  if (!known) return;
  texts_[key] = text;
  const std::string typed = text.trimmed().toStdString();
  // The amounts (a percentage or a sum, by the campaign's type) exact, as
  // the service's decimal numbers.
  const Json v = control == CrmControl::Decimal ? Money::parse(typed).value_or(Money()).json()
                                                : Json(parseWhole(typed).value_or(0));
  // No changed() here, unlike the other controls: the field already shows what was typed.
  club_.editCrmConfig(key, v);
}

void CrmSettings::fill(bool all) {
  const auto& edited = club_.crmEditedKeys();
  for (const CrmCard& card : cards())
    for (const CrmRow& row : card.rows) {
      if (row.control != CrmControl::Whole && row.control != CrmControl::Decimal) continue;
      // An edited key keeps its typed text, because the record's value for it may be only the
      // parsed form, such as 0 for an emptied field.
      if (!all && edited.contains(row.key)) continue;
      texts_[row.key] = textOf(value(row.key));
    }
  if (all) club_.crmFieldsFilled();
}

void CrmSettings::clubChanged() {
  const bool has = hasRecord();
  // A first arrival fills every number field, and a later change only those not edited. When the
  // record goes away the texts stay, but hadRecord_ turns false, so the next arrival counts as a
  // first one and overwrites them all.
  if (has) fill(!hadRecord_);
  hadRecord_ = has;
  Q_EMIT changed();
}

void CrmSettings::send() {
  if (!club_.crmConfig()) return;
  // Any answer from the service counts, whatever its status code, so a refusal is also accepted
  // below and has its body shown.
  const auto answered = [](const ApiResponse& reply) {
    return !reply.isUnreachable() && reply.delivery == ApiResponse::Delivery::Answered;
  };
  runSend({
      .post = [&club = club_, body = club_.crmConfig()->toJsonString()](
                  ReplyHandler done) { club.updateCrmConfig(body, std::move(done)); },
      .leave = [] { uiHost().replaceAllRoutes(route()); },
      .overlay = true,
      .show =
          [answered](const ApiResponse& reply) {
            if (!answered(reply)) {
              showCustomSnackBar(failureText());
              return;
            }
            ErrorSnackBar::showErrorSnackBar(QString::fromStdString(reply.body.dump()));
          },
      .accepts = answered,
      // The club's one settings record, by the restaurant: a repeat writes
      // the same settings again.
      .record = SentRecord::repeatHarmless(
          QStringLiteral("پاسخ سرور نرسید و معلوم نیست تنظیمات باشگاه ذخیره شد یا نه. ارسال دوباره همین تنظیمات را "
                         "دوباره می‌نشاند.")),
  });
}

}  // namespace mezalo
