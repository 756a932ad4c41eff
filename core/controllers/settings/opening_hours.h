#pragma once

// The weekly opening hours of the online menu, edited on the schedule the
// venue part holds in memory: intervals are added (after the end-time and
// overlap checks) and removed (marked deleted, still sent), never edited in
// place. Nothing is stored or sent here; the whole schedule travels with the
// venue settings' send and is dropped when the schedule is read again.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "controllers/restaurant/restaurant_venue.h"

namespace mezalo {

class OpeningHours : public QObject {
  Q_OBJECT
public:
  using TimeOfDay = RestaurantVenue::TimeOfDay;
  // How long the loading layer covers a removal.
  static constexpr std::int64_t kRemovalMs = 500;
  static constexpr int kDays = 7;

  explicit OpeningHours(RestaurantVenue& venue, QObject* parent = nullptr);

  // "شنبه" (0) to "جمعه" (6).
  static const QStringList& dayNames();
  // The intervals shown for a weekday (0 Saturday): not removed, in list order.
  std::vector<RestaurantScheduleModel> intervalsOf(int day) const;

  // The add dialog's start and end: held by the venue part between openings
  // (0:00 and 23:59 at start-up).
  TimeOfDay dialogStart() const;
  TimeOfDay dialogEnd() const;
  // The dialog's box text: hour ":" minute, two digits each ("09:05", "19:05").
  static QString dialogTimeText(TimeOfDay time);
  // Opens the time picker at the dialog's start (or end); a picked time replaces it.
  void pickDialogTime(bool end);

  // Adds the dialog's interval to `day`. Refused, with a red snack bar and
  // the schedule unchanged, when the end is not after the start or the
  // interval meets another of that day (both ends count). True when added.
  bool addInterval(int day, std::int64_t nowMs);
  // Asks "آیا مطمئنید؟"; on "بله" marks the interval removed under the
  // loading layer, which stays for kRemovalMs on the application's clock.
  void removeInterval(std::int64_t id);

  static QString endNotAfterStartText();
  static QString overlapText();

private:
  RestaurantVenue& venue_;
};

// Minutes since midnight of a stored "H:M[:S]" time (seconds ignored; 0 when unreadable).
int minutesOfDay(const QString& text);

}  // namespace mezalo
