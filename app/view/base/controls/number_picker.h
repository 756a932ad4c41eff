#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace mezalo {

// A whole count with plus and minus: from the start side a plus button, the
// number field (40 wide, centred) and a minus button. The count never goes
// below 0: minus at 0 does nothing and reports nothing. The field takes
// digits only; what is typed becomes the count (an empty field is 0), and
// every change is reported through changed().
class NumberPicker : public QWidget {
  Q_OBJECT
public:
  static constexpr int kMaxDigits = 6;

  explicit NumberPicker(int count = 0, QWidget* parent = nullptr);

  int count() const { return count_; }
  // The owner's count (no report).
  void setCount(int count);
  QLineEdit* field() const { return field_; }
  QToolButton* plusButton() const { return plus_; }
  QToolButton* minusButton() const { return minus_; }

Q_SIGNALS:
  void changed(int count);

private:
  void step(int by);

  int count_ = 0;
  QString shown_;  // the field's text after the last accepted change
  QToolButton* plus_;
  QLineEdit* field_;
  QToolButton* minus_;
};

}  // namespace mezalo
