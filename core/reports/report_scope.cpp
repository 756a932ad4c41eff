/*
 * Keeps a report filter, a report date with its time of day and an export format, and announces
 * changes through one signal. The filter and the report date start from the current day but move
 * separately afterwards, as no setter here touches both. Each setter stores first and then emits
 * without comparing, so setting the same value again still notifies the listeners.
 */
#include "reports/report_scope.h"

#include "platform/clock.h"
#include "util/timestamp.h"

namespace mezalo {

ReportScope::ReportScope(QObject* parent) : QObject(parent) {
  const JalaliDate today = jalaliToday();
  filter_.year = today.year;
  filter_.month = today.month;
  filter_.day = today.day;
  filter_.first = today;
  filter_.second = today;
  // The report date starts as the moment the selection is made.
  const QDateTime now = appClock().now();
  // Date and time come from one clock reading, so the pair cannot be split across midnight.
  selectedDate_ = toJalali(now.date());
  selectedTime_ = now.time();
}

const std::vector<std::pair<std::string, std::string>>& ReportScope::orderNumberTypeLabels() {
  static const std::vector<std::pair<std::string, std::string>> labels{
      {"year", "سالانه"}, {"month", "ماهانه"}, {"day", "روزانه"}};
  return labels;
}

const std::vector<std::string>& ReportScope::exportTypes() {
  static const std::vector<std::string> types{"pdf", "excel"};
  return types;
}

void ReportScope::setOrderNumberType(const std::string& kind) {
  filter_.periodKind = kind;
  Q_EMIT changed();
}
void ReportScope::setSelectedYear(int year) {
  filter_.year = year;
  Q_EMIT changed();
}
void ReportScope::setSelectedMonth(int month) {
  filter_.month = month;
  Q_EMIT changed();
}
void ReportScope::setSelectedDay(int day) {
  filter_.day = day;
  Q_EMIT changed();
}
void ReportScope::setFirstSelectedDate(JalaliDate date) {
  filter_.first = date;
  Q_EMIT changed();
}
void ReportScope::setSecondSelectedDate(JalaliDate date) {
  filter_.second = date;
  Q_EMIT changed();
}
void ReportScope::setSelectedDate(JalaliDate date) {
  selectedDate_ = date;
  selectedTime_ = QTime(0, 0);
  Q_EMIT changed();
}
void ReportScope::setSelectedMoment(const QDateTime& local) {
  // The conversion comes before the split because it can change the day: 22:00 UTC in a zone at
  // +03:30 becomes 01:30 on the next day.
  const QDateTime moment = local.toLocalTime();
  selectedDate_ = toJalali(moment.date());
  selectedTime_ = moment.time();
  Q_EMIT changed();
}
std::string ReportScope::selectedDateTimeText() const {
  return Timestamp::fromDateTime(QDateTime(fromJalali(selectedDate_), selectedTime_, Qt::LocalTime)).toIso();
}
void ReportScope::setExportType(const std::string& type) {
  exportType_ = type;
  Q_EMIT changed();
}

}  // namespace mezalo
