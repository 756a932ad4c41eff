/*
 * Holds the venue settings form: the texts being typed, the business day's two times and a picked
 * logo, beside the stored profile they come from. Texts stay in the form until they are sent,
 * while the switches and the times are also written to the venue's profile at once. Whenever the
 * venue signals a replaced profile, the form is filled from it again. send() puts both sources
 * together in fields() and hands the check, the post and the follow-up steps to the form base
 * class. Bank, currency and start page are choices that take effect without a send.
 */
#include "controllers/compose/venue_settings.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/compose/page_helper.h"
#include "controllers/compose/side_bar_items.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/localization_controller.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "util/bidi_text.h"
#include "util/short_time.h"

namespace mezalo {

namespace {

QString text(const std::optional<std::string>& value) { return value ? QString::fromStdString(*value) : QString(); }

// The footer can arrive as any JSON value: null gives an empty text, a string is taken without its
// quotes, and anything else is shown as compact JSON.
QString footerText(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(encodeCompact(value));
}

}  // namespace

VenueSettings::VenueSettings(RestaurantController& restaurant, PageHelper& pages, UserController& users,
                             SplashController& splash, QObject* parent)
    : FormEditor(FormId::VenueSettings, parent),
      restaurant_(restaurant),
      pages_(pages),
      users_(users),
      splash_(splash) {
  // Connected before init() is called below, so that a profile replaced during the loading is not
  // missed. Each replacement overwrites the texts and times held here, typed but unsent ones
  // included.
  connect(&restaurant_.venue(), &RestaurantVenue::profileReplaced, this, [this] {
    fill();
    readTimes();
    Q_EMIT textsReplaced();
  });
  if (hasProfile()) {
    fill();
    readTimes();
  } else if (auto loaded = restaurant_.init(); !loaded) {
    // The failure is only logged; the form is still made, with its fields unfilled.
    qCWarning(lcVenue).noquote() << "venue settings: the restaurant's lists cannot be read";
  }
}

bool VenueSettings::hasProfile() const { return restaurant_.venue().restaurant().has_value(); }

bool VenueSettings::showsFooter() const {
  const auto& profile = restaurant_.venue().restaurant();
  // A profile without a vendor type counts as type 0 and shows no footer.
  return profile && profile->vendor_type.value_or(0) == 1;
}

QString VenueSettings::country() const {
  const auto& config = splash_.configModel();
  return config ? text(config->country) : QString();
}

void VenueSettings::fill() {
  const auto& profile = restaurant_.venue().restaurant();
  // Without a profile the present texts stay as they are. Nothing is signalled from here; a caller
  // that replaces texts already on screen has to emit textsReplaced itself.
  if (!profile) return;
  // A profile without a name shows an empty field (never a stand-in that
  // the next send would store as the name).
  texts_.name = text(profile->name);
  texts_.phone = text(profile->phone);
  texts_.tax = QString::number(profile->tax);
  texts_.address = text(profile->address);
  texts_.footer = footerText(profile->additional_data);
}

void VenueSettings::readTimes() {
  const auto& profile = restaurant_.venue().restaurant();
  // The times keep their present values when there is no profile to read.
  if (!profile) return;
  start_ = RestaurantVenue::_parseTimeString(text(profile->opening_time));
  end_ = RestaurantVenue::_parseTimeString(text(profile->closeing_time));
}

// ---- Switches ---------------------------------------------------------------

bool VenueSettings::closed() const {
  const auto& profile = restaurant_.venue().restaurant();
  // Compared with an optional holding 0, so a missing flag is not equal to it and the venue counts
  // as open.
  return profile && profile->active == std::optional<std::int64_t>(0);
}

bool VenueSettings::takeAway() const {
  const auto& profile = restaurant_.venue().restaurant();
  // A missing flag counts as off, as does any value other than 1.
  return profile && profile->take_away == std::optional<std::int64_t>(1);
}

bool VenueSettings::indoor() const {
  const auto& profile = restaurant_.venue().restaurant();
  return profile && profile->indoor == std::optional<std::int64_t>(1);
}

void VenueSettings::flipClosed() {
  // Follows closed(): 0 becomes 1, while 1 or a missing flag becomes 0, so the first flip of a
  // missing flag closes the venue.
  restaurant_.venue().editProfile(
      [](RestaurantModel& p) { p.active = p.active == std::optional<std::int64_t>(0) ? 1 : 0; });
}

void VenueSettings::flipTakeAway() {
  // Follows takeAway(): 1 becomes 0, and 0 or a missing flag becomes 1. The change goes into the
  // venue's profile, from which fields() reads it at the next send.
  restaurant_.venue().editProfile(
      [](RestaurantModel& p) { p.take_away = p.take_away == std::optional<std::int64_t>(1) ? 0 : 1; });
}

void VenueSettings::flipIndoor() {
  restaurant_.venue().editProfile(
      [](RestaurantModel& p) { p.indoor = p.indoor == std::optional<std::int64_t>(1) ? 0 : 1; });
}

// ---- The accounting day -------------------------------------------------------

QString VenueSettings::startText() const { return leftToRightRun(shortTimeText(start_)); }
QString VenueSettings::endText() const { return leftToRightRun(shortTimeText(end_)); }

void VenueSettings::pickTime(bool end) {
  QPointer<VenueSettings> self(this);
  // The dialog starts from the time now held, and `end` says which of the two times it is for.
  uiHost().askTimeOfDay(end ? end_ : start_, [self, end](std::optional<TimeOfDay> picked) {
    // The form may be gone by the time the dialog answers, and an answer without a time leaves
    // both times unchanged.
    if (!self || !picked) return;
    (end ? self->end_ : self->start_) = *picked;
    // The time is kept twice: the member feeds the texts and fields(), and the venue gets it for
    // its business day.
    self->restaurant_.venue().setBusinessDay(end, *picked);
  });
}

// ---- Choices ------------------------------------------------------------------

QStringList VenueSettings::bankNames() const {
  QStringList names;
  for (const BankModel& bank : restaurant_.money().banks()) names << text(bank.name);
  return names;
}

QString VenueSettings::defaultBankName() const {
  const auto& bank = restaurant_.money().defaultBank();
  return bank ? text(bank->name) : QString();
}

void VenueSettings::chooseBank(const QString& name) {
  for (const BankModel& bank : restaurant_.money().banks()) {
    // Banks are found by name alone, so the first wins when two share one; a name that no bank has
    // changes nothing.
    if (text(bank.name) == name) {
      restaurant_.money().setDefaultBank(bank);
      return;
    }
  }
}

QStringList VenueSettings::currencyNames() { return {currencyName(Currency::toman), currencyName(Currency::rial)}; }

QString VenueSettings::currencyName(Currency currency) {
  return currency == Currency::rial ? QStringLiteral("ریال") : QStringLiteral("تومان");
}

void VenueSettings::chooseCurrency(Currency currency) {
  // A static setting outside this form; fields() carries no currency, so it does not wait for a
  // send and is not part of one.
  PriceHelper::setCurrency(currency);
  Q_EMIT changed();
}

std::vector<VenueSettings::Choice> VenueSettings::startPages() const {
  std::vector<Choice> out;
  const auto& permission = users_.permission();
  if (!permission) return out;
  // The choices are the side bar's groups for this user, so a page the rights hide is not offered.
  // The items are made only for their ids and titles, hence the empty handler and -1 for no
  // selection.
  for (const MenuItemData& item : SideBar::getItems(*permission, {}, -1, -1)) out.push_back({item.id, item.title});
  return out;
}

std::optional<int> VenueSettings::startPage() const { return pages_.pageIndex(); }

void VenueSettings::chooseStartPage(int groupId) {
  if (auto stored = pages_.setPageIndex(groupId); !stored)
    qCWarning(lcVenue).noquote() << "venue settings: the start page cannot be stored";
  // Emitted after a failed store too, so that a listener can read startPage() again and show what
  // really holds.
  Q_EMIT changed();
}

// ---- The logo -------------------------------------------------------------------

void VenueSettings::pickLogo() {
  // When no file comes back, an earlier pick is dropped as well, and the next send goes without a
  // picture.
  const auto picked = fileDialog().pickFile(QStringLiteral("لوگوی رستوران"), pictureExtensions());
  if (picked)
    logo_ = platformFileToXFile(*picked);
  else
    logo_.reset();
  Q_EMIT changed();
}

QString VenueSettings::logoUrl() const {
  const auto& config = splash_.configModel();
  const auto& profile = restaurant_.venue().restaurant();
  if (!config || !config->base_urls || !config->base_urls->restaurant_image_url || !profile || !profile->logo)
    return {};
  // The profile stores only the file's name: base "B" and logo "a.png" give "B/a.png".
  return QString::fromStdString(*config->base_urls->restaurant_image_url) + QLatin1Char('/') + text(profile->logo);
}

// ---- Sending --------------------------------------------------------------------

FormRefusal VenueSettings::check() const {
  bool taxRead = false;
  const double tax = texts_.tax.toDouble(&taxRead);
  const bool filled = !texts_.name.isEmpty() && !texts_.phone.isEmpty() && !texts_.address.isEmpty();
  if (!filled || !taxRead || tax < 0 || tax > 100) return FormRefusal::notice(invalidText());
  return {};
}

QString VenueSettings::wireTime(TimeOfDay time) {
  // The numbers are written without leading zeros: five past nine goes out as "9:5".
  return QString::number(time.hour) + QLatin1Char(':') + QString::number(time.minute);
}

QString VenueSettings::flagText(const std::optional<std::int64_t>& flag) {
  // A missing flag is sent as an empty text, which keeps it apart from a real "0".
  return flag ? QString::number(*flag) : QString();
}

ApiClient::Fields VenueSettings::fields() const {
  const auto& venue = restaurant_.venue();
  // A copy, with an empty model standing in when there is no profile, so the flags below can be
  // read without further checks.
  const RestaurantModel profile = venue.restaurant().value_or(RestaurantModel{});
  const auto& bank = restaurant_.money().defaultBank();
  const std::string locale = LocalizationController::locale().languageCode.toStdString();
  // The name and address go out a second time as translations, under the language the program runs
  // in now.
  const Json translations = Json::array({
      Json{{"key", "name"}, {"locale", locale}, {"value", texts_.name.toStdString()}},
      Json{{"key", "address"}, {"locale", locale}, {"value", texts_.address.toStdString()}},
  });
  auto field = [](const char* key, const QString& value) { return qMakePair(QString::fromLatin1(key), value); };
  // Texts and times come from the form, the flags and schedules from the venue. The default bank
  // is sent as "0" when none is chosen or the chosen one has no id.
  return {
      field("name", texts_.name),
      field("address", texts_.address),
      field("contact_number", texts_.phone),
      field("tax", texts_.tax),
      field("opening_time", wireTime(start_)),
      field("closeing_time", wireTime(end_)),
      field("take_away", flagText(profile.take_away)),
      field("indoor", flagText(profile.indoor)),
      field("active", flagText(profile.active)),
      field("schedules", QString::fromStdString(venue.getSchedualesForSend())),
      field("additional_data", texts_.footer),
      field("default_bank", QString::number(bank && bank->id ? *bank->id : 0)),
      field("translations", QString::fromStdString(encodeCompact(translations))),
  };
}

void VenueSettings::send() {
  // Found when the restaurant's profile was written after the send: a second
  // send would add the new opening hours again.
  Send s{.record = SentRecord::changed(restaurant_.venue().database(),
                                       {"restaurants", {{"id", currentRestId()}}, QStringLiteral("تنظیمات رستوران")})};
  s.check = [this] { return check(); };
  // The fields and the logo are read when the post runs, not when send() is called, so they carry
  // the form's values of that moment. Without a picked logo `image` stays empty.
  s.post = [this](ReplyHandler done) {
    std::optional<QString> image;
    if (logo_) image = logo_->path;
    restaurant_.venue().updateRestaurant(fields(), image, std::move(done));
  };
  // The typed texts are emptied once the send is accepted; the signal has the view read them
  // again.
  s.accepted = [this] {
    texts_ = {};
    Q_EMIT textsReplaced();
  };
  // Captures nothing, so it does not depend on this form still being there.
  s.leave = [] { uiHost().replaceAllRoutes(QStringLiteral("/setting")); };
  s.overlay = true;
  runSend(std::move(s));
}

void VenueSettings::reset() {
  // No field is written here: the texts and times are filled again through the profileReplaced
  // connection made in the constructor. A failed read is only logged.
  if (auto read = restaurant_.venue().readBusinessSettingAgain(); !read)
    qCWarning(lcVenue).noquote() << "venue settings: the profile cannot be read again";
}

}  // namespace mezalo
