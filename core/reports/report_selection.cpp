/*
 * Holds the same kind of state as ReportScope under the same rules, but in an object of its own,
 * so a change made in one does not reach the other. Setters finish their writes before they emit
 * changed(), so a directly connected slot reads a date and time that belong together. Kinds,
 * numbers and export types are stored as given, without a check.
 */
#include "reports/report_selection.h"

#include "platform/clock.h"
#include "util/timestamp.h"

namespace mezalo {

ReportSelection::ReportSelection(QObject* parent) : QObject(parent) {
  const JalaliDate today = jalaliToday();
  filter_.year = today.year;
  filter_.month = today.month;
  filter_.day = today.day;
  // Both ends of the range start on today, so neither is left at a default date.
  filter_.first = today;
  filter_.second = today;
  // The report date starts as the moment the selection is made.
  const QDateTime now = appClock().now();
  selectedDate_ = toJalali(now.date());
  selectedTime_ = now.time();
}

const std::vector<std::pair<std::string, std::string>>& ReportSelection::orderNumberTypeLabels() {
  static const std::vector<std::pair<std::string, std::string>> labels{
      {"year", "سالانه"}, {"month", "ماهانه"}, {"day", "روزانه"}};
  return labels;
}

const std::vector<std::string>& ReportSelection::exportTypes() {
  static const std::vector<std::string> types{"pdf", "excel"};
  return types;
}

void ReportSelection::setOrderNumberType(const std::string& kind) {
  filter_.periodKind = kind;
  Q_EMIT changed();
}
void ReportSelection::setSelectedYear(int year) {
  filter_.year = year;
  Q_EMIT changed();
}
void ReportSelection::setSelectedMonth(int month) {
  filter_.month = month;
  Q_EMIT changed();
}
void ReportSelection::setSelectedDay(int day) {
  filter_.day = day;
  Q_EMIT changed();
}
void ReportSelection::setFirstSelectedDate(JalaliDate date) {
  filter_.first = date;
  Q_EMIT changed();
}
void ReportSelection::setSecondSelectedDate(JalaliDate date) {
  filter_.second = date;
  Q_EMIT changed();
}
void ReportSelection::setSelectedDate(JalaliDate date) {
  selectedDate_ = date;
  // Without this the time of the earlier moment would stay attached to the newly picked day.
  selectedTime_ = QTime(0, 0);
  Q_EMIT changed();
}
void ReportSelection::setSelectedMoment(const QDateTime& local) {
  const QDateTime moment = local.toLocalTime();
  selectedDate_ = toJalali(moment.date());
  selectedTime_ = moment.time();
  Q_EMIT changed();
}
std::string ReportSelection::selectedDateTimeText() const {
  // The Jalali date goes back to Gregorian for the text, so 1403/1/5 is written as 2024-03-24.
  return Timestamp::fromDateTime(QDateTime(fromJalali(selectedDate_), selectedTime_, Qt::LocalTime)).toIso();
}
void ReportSelection::setExportType(const std::string& type) {
  exportType_ = type;
  Q_EMIT changed();
}

}  // namespace mezalo
