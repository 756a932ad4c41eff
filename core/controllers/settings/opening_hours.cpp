/*
 * Edits the weekly schedule that RestaurantVenue holds in memory and keeps no intervals of its
 * own. The add dialog's two times live in the venue too: pickDialogTime writes them through
 * updateTime, and addInterval reads them back, checks them and appends an interval. Adding and
 * removing both copy the schedule list, change the copy and hand it back whole through
 * replaceSchedules. Times are compared as minutes since midnight but stored as text.
 */
#include "controllers/settings/opening_hours.h"

#include <QPointer>
#include <memory>

#include "platform/clock.h"
#include "platform/session.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {

int minutesOf(OpeningHours::TimeOfDay t) { return t.hour * 60 + t.minute; }

// Pads hour and minute to two digits and fixes the seconds, so 9:5 is stored as "09:05:00".
std::string storedTime(OpeningHours::TimeOfDay t) {
  return QStringLiteral("%1:%2:00")
      .arg(t.hour, 2, 10, QLatin1Char('0'))
      .arg(t.minute, 2, 10, QLatin1Char('0'))
      .toStdString();
}

}  // namespace

int minutesOfDay(const QString& text) { return minutesOf(RestaurantVenue::_parseTimeString(text)); }

OpeningHours::OpeningHours(RestaurantVenue& venue, QObject* parent) : QObject(parent), venue_(venue) {}

const QStringList& OpeningHours::dayNames() {
  static const QStringList names{QStringLiteral("شنبه"),    QStringLiteral("یک شنبه"),  QStringLiteral("دوشنبه"),
                                 QStringLiteral("سه شنبه"), QStringLiteral("چهارشنبه"), QStringLiteral("پنج شنبه"),
                                 QStringLiteral("جمعه")};
  return names;
}

QString OpeningHours::endNotAfterStartText() {
  return QStringLiteral("زمان پایان نباید همزمان یا قبل از زمان شروع باشد");
}

QString OpeningHours::overlapText() { return QStringLiteral("زمان های وارد شده با همدیگر تداخل دارند"); }

std::vector<RestaurantScheduleModel> OpeningHours::intervalsOf(int day) const {
  std::vector<RestaurantScheduleModel> out;
  // An interval without a day belongs to no weekday; a missing deleted mark counts as not removed.
  for (const auto& s : venue_.schedules())
    if (s.day == std::optional<std::int64_t>(day) && s.deleted.value_or(0) == 0) out.push_back(s);
  return out;
}

OpeningHours::TimeOfDay OpeningHours::dialogStart() const {
  return venue_.newIntervalStart().value_or(TimeOfDay{0, 0});
}

OpeningHours::TimeOfDay OpeningHours::dialogEnd() const { return venue_.newIntervalEnd().value_or(TimeOfDay{23, 59}); }

QString OpeningHours::dialogTimeText(TimeOfDay time) {
  // Two digits each: "19:5" would read as ten to eight.
  return QStringLiteral("%1:%2").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
}

void OpeningHours::pickDialogTime(bool end) {
  // QPointer turns null when the venue is destroyed, so a late answer is dropped; an empty answer
  // changes nothing.
  QPointer<RestaurantVenue> venue(&venue_);
  uiHost().askTimeOfDay(end ? dialogEnd() : dialogStart(), [venue, end](std::optional<TimeOfDay> picked) {
    if (venue && picked) venue->updateTime(end, *picked);
  });
}

bool OpeningHours::addInterval(int day, std::int64_t nowMs) {
  const TimeOfDay start = dialogStart();
  const TimeOfDay end = dialogEnd();
  // An interval cannot run past midnight: 20:00 to 02:00 compares 120 with 1200 and is refused.
  if (minutesOf(end) <= minutesOf(start)) {
    showCustomSnackBar(endNotAfterStartText(), true);
    return false;
  }
  for (const auto& held : venue_.schedules()) {
    if (held.deleted.value_or(0) == 1 || held.day != std::optional<std::int64_t>(day)) continue;
    const int heldStart = minutesOfDay(QString::fromStdString(held.opening_time.value_or(std::string())));
    const int heldEnd = minutesOfDay(QString::fromStdString(held.closing_time.value_or(std::string())));
    // Touching ends count as a clash: with 08:00-12:00 held (480 to 720), a new 12:00-15:00 (720
    // to 900) is refused because 720 >= 720, while a start of 12:01 (721) passes.
    if (heldStart <= minutesOf(end) && heldEnd >= minutesOf(start)) {
      showCustomSnackBar(overlapText(), true);
      return false;
    }
  }
  RestaurantScheduleModel added;
  // removeInterval finds intervals by this id, so separate additions need different nowMs values.
  added.id = nowMs;
  added.isNew = 1;
  added.restaurant_id = currentRestId();
  added.day = day;
  added.opening_time = storedTime(start);
  added.closing_time = storedTime(end);
  added.deleted = 0;
  auto list = venue_.schedules();
  list.push_back(std::move(added));
  venue_.replaceSchedules(std::move(list));
  return true;
}

void OpeningHours::removeInterval(std::int64_t id) {
  QPointer<RestaurantVenue> venue(&venue_);
  // The pop-up asks "آیا مطمئنید؟" itself: no message under it.
  uiHost().confirm(QString(), [venue, id](bool yes) {
    if (!yes || !venue) return;
    auto busy = std::make_shared<LoadingGuard>();
    auto list = venue->schedules();
    // The entry stays in the list, only marked; intervalsOf then hides it and addInterval ignores
    // it when looking for overlaps.
    for (auto& s : list)
      if (s.id == std::optional<std::int64_t>(id)) s.deleted = 1;
    venue->replaceSchedules(std::move(list));
    // The guard goes with the timer: released when it fires, or when the
    // venue part is gone before.
    appClock().callLater(kRemovalMs, venue.data(), [busy] { busy->release(); });
  });
}

}  // namespace mezalo
