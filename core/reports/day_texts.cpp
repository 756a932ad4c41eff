/*
 * Turns moments into the Jalali date and clock texts of lists, and day spans into text bounds for
 * stored times.
 */
#include "reports/day_texts.h"

#include "reports/order_reports.h"
#include "util/text.h"

namespace mezalo {

namespace {

std::string isoDayText(QDate day) { return day.toString(Qt::ISODate).toStdString(); }

}  // namespace

QString getJalali(const std::optional<Timestamp>& time) {
  return qstr(jalaliText(time ? localDayOf(*time).jalali : jalaliToday()));
}

QString orderTimeText(const std::optional<Timestamp>& time) {
  if (!time) return QStringLiteral("آفلاین");
  return time->toLocalDateTime().toString(QStringLiteral("HH:mm:ss"));
}

// ISO texts sort in date order, so they work as plain string bounds: 2024-03-20 alone gives
// "2024-03-18" to "2024-03-23".
std::pair<std::string, std::string> createdAtRange(QDate first, QDate last) {
  return {isoDayText(first.addDays(-2)), isoDayText(last.addDays(3))};
}

}  // namespace mezalo
