#pragma once

#include <QDate>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "reports/date_range_selection.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

// The month grid of the range picker: seven columns, Saturday first (at the
// right), painted from a DateRangeSelection; a click on an offered day taps it.
class RangeMonthGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int kCellSide = 40;

  explicit RangeMonthGrid(DateRangeSelection& selection, QWidget* parent = nullptr);
  // Where a day of the month shown is drawn (empty when it is not shown).
  QRect cellRect(QDate day) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

Q_SIGNALS:
  void tapped();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QRect cellAt(int index) const;
  int rows() const;

  DateRangeSelection& selection_;
};

// The Jalali range picker, beside the one-day PersianDatePicker: a month
// grid between the offered days, month by month; the first tap marks the
// start, the second the end (a second tap before the first swaps them), the
// days between are highlighted. "تایید" (once a range is marked) returns the
// range, "لغو", Escape or closing returns nothing. The UI host opens it for a
// range request (QtUiHost::pickDateRange).
class JalaliRangePicker : public QDialog {
  Q_OBJECT
public:
  JalaliRangePicker(QDate initial, QDate first, QDate last, QWidget* parent = nullptr);

  // Opens a picker over `parent` (window-modal, deleted once closed); `done`
  // gets the picked range, or none.
  static JalaliRangePicker* open(QWidget* parent, QDate initial, QDate first, QDate last,
                                 std::function<void(std::optional<std::pair<QDate, QDate>>)> done);

  DateRangeSelection& selection() { return selection_; }
  RangeMonthGrid* grid() const { return grid_; }
  QLabel* monthLabel() const { return month_; }
  QLabel* rangeLabel() const { return range_; }
  QToolButton* backButton() const { return back_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

private:
  void refresh();

  DateRangeSelection selection_;
  RangeMonthGrid* grid_;
  QLabel* month_;
  QLabel* range_;
  QToolButton* back_;
  QToolButton* forward_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace mezalo
