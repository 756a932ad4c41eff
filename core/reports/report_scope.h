#pragma once

// The report filter and the report date the screens share: the period the
// sales reports and the money reports show (kind, year, month, day, range)
// and the date new records of the office forms take (an expense, a transfer,
// a payment, a stock purchase), with the export format chosen. One is made
// for the application (registration.cpp); the orders' reports read its filter
// and every money form reads and sets its date.

#include <QDateTime>
#include <QObject>
#include <QTime>
#include <string>
#include <utility>
#include <vector>

#include "reports/order_reports.h"

namespace mezalo {

class ReportScope : public QObject {
  Q_OBJECT
public:
  // The filter starts on today, the date on the moment it is made
  // (the application clock).
  explicit ReportScope(QObject* parent = nullptr);

  const ReportFilter& reportFilter() const { return filter_; }
  const std::string& orderNumberType() const { return filter_.periodKind; }
  static const std::vector<std::pair<std::string, std::string>>& orderNumberTypeLabels();
  int selectedYear() const { return filter_.year; }
  int selectedMonth() const { return filter_.month; }
  int selectedDay() const { return filter_.day; }
  JalaliDate firstSelectedDate() const { return filter_.first; }
  // The shared report date, also the date of new records in the office forms.
  JalaliDate selectedDate() const { return selectedDate_; }
  // Its time of day: the moment it was made, local midnight after
  // setSelectedDate, the given time after setSelectedMoment.
  QTime selectedTime() const { return selectedTime_; }
  // The report date and its time of day as the request bodies send them:
  // local ISO-8601 without a zone, "2024-03-24T10:00:00.000".
  std::string selectedDateTimeText() const;
  const std::string& exportType() const { return exportType_; }
  static const std::vector<std::string>& exportTypes();

  void setOrderNumberType(const std::string& kind);
  void setSelectedYear(int year);
  void setSelectedMonth(int month);
  void setSelectedDay(int day);
  void setFirstSelectedDate(JalaliDate date);
  void setSecondSelectedDate(JalaliDate date);
  // A day picked in a date picker: its time of day becomes 00:00.
  void setSelectedDate(JalaliDate date);
  // A local day and time (an expense's own moment).
  void setSelectedMoment(const QDateTime& local);
  void setExportType(const std::string& type);

Q_SIGNALS:
  // The filter, the date or the export format changed.
  void changed();

private:
  ReportFilter filter_;
  JalaliDate selectedDate_;
  QTime selectedTime_;
  std::string exportType_ = "pdf";
};

}  // namespace mezalo
