#pragma once

#include <QDialog>

#include "util/text_forms.h"

class QPushButton;
class QTimeEdit;

namespace mezalo {

// The time picker: a card titled "انتخاب زمان" with the hour and minute
// (24-hour clock, the arrows or the keys change them), "تایید" and "لغو".
// Window-modal over its parent; deleted once closed. Accepted, time() is
// the chosen time.
class TimePickerDialog : public QDialog {
  Q_OBJECT
public:
  TimePickerDialog(const TimeOfDay& start, QWidget* parent);

  TimeOfDay time() const;
  void setTime(const TimeOfDay& time);
  QTimeEdit* timeEdit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

private:
  QTimeEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace mezalo
