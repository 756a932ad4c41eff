/*
 * Turns a start time and the caller's clock into a short Persian phrase, using the largest unit
 * that applies. Past a day only the days are written, so 29 hours reads as 1 day.
 */
#include "util/elapsed_text.h"

namespace mezalo {

QString elapsedText(const std::optional<Timestamp>& since, std::int64_t nowMs, ElapsedStyle style) {
  constexpr std::int64_t kMinuteUs = 60'000'000;
  constexpr std::int64_t kHourUs = 60 * kMinuteUs;
  constexpr std::int64_t kDayUs = 24 * kHourUs;
  std::int64_t us = since ? nowMs * 1000 - since->usecsSinceEpoch() : 0;
  if (us < 0) us = 0;
  const std::int64_t days = us / kDayUs;
  if (days != 0)
    return QString::number(days) +
           (style == ElapsedStyle::Dashboard ? QStringLiteral(" روز ") : QStringLiteral(" روز  "));
  // Ninety minutes gives 1 hour here and, after the remainder by 60, 30 minutes.
  const std::int64_t hours = (us / kHourUs) % 24;
  const std::int64_t minutes = (us / kMinuteUs) % 60;
  if (hours != 0)
    return QString::number(hours) + QStringLiteral(" ساعت و ") + QString::number(minutes) + QStringLiteral(" دقیقه");
  if (minutes != 0) return QString::number(minutes) + QStringLiteral(" دقیقه ");
  return QStringLiteral("همین الان");
}

}  // namespace mezalo
