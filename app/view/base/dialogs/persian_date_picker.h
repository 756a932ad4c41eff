#pragma once

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

// The Persian date picker of the forms: a Jalali month grid (Persian month
// names, weeks from Saturday) that offers only the days of its range, opened
// at a given day. A click selects a day (the title shows it); "تایید" or a
// double click picks it, "انصراف" or Escape closes without a day. The UI host
// opens it for a date request (QtUiHost::pickDate).
// The pickers' button row: "تایید" at the start side (the right, the default
// button) and `cancelText` at the end side, named `<prefix>Ok` and
// `<prefix>Cancel`, added at the foot of `column`.
std::pair<QPushButton*, QPushButton*> addPickerButtons(QWidget* card, QVBoxLayout* column, const QString& cancelText,
                                                       const QString& prefix);

class PersianDatePicker : public QDialog {
  Q_OBJECT
public:
  PersianDatePicker(QDate initial, QDate first, QDate last, QWidget* parent = nullptr);

  // Opens a picker over `parent` (window-modal, deleted once closed); `done`
  // gets the picked day, or none.
  static PersianDatePicker* open(QWidget* parent, QDate initial, QDate first, QDate last,
                                 std::function<void(std::optional<QDate>)> done);

  QCalendarWidget* calendar() const { return calendar_; }
  QLabel* titleLabel() const { return title_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The day selected now.
  QDate selectedDate() const;

private:
  void showSelected();

  QCalendarWidget* calendar_;
  QLabel* title_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace mezalo
