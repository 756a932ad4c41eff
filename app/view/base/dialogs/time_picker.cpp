/*
 * Builds the dialog in which the user sets an hour and a minute. The time edit holds the only copy
 * of the value: setTime() writes to it and time() reads from it. The two buttons merely accept or
 * reject, so the caller has to look at the dialog's result before using time().
 */
#include "view/base/dialogs/time_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

TimePickerDialog::TimePickerDialog(const TimeOfDay& start, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("timePicker"));
  setWindowTitle(QStringLiteral("انتخاب زمان"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  // The dialog deletes itself after closing, so time() has to be read while handling its closing
  // signals, not later through a kept pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  const ThemeData t = activeTheme();

  auto* card = new RoundedBox(this);
  card->setObjectName(QStringLiteral("timePickerCard"));
  card->setFill(QColor(t.card));
  card->setRadius(12);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(24, 18, 24, 18);
  column->setSpacing(14);

  auto* title = new QLabel(QStringLiteral("انتخاب زمان"), card);
  QFont tf = title->font();
  tf.setPixelSize(16);
  tf.setBold(true);
  title->setFont(tf);
  setTextRole(title, "secondary");
  column->addWidget(title);

  edit_ = new QTimeEdit(card);
  edit_->setObjectName(QStringLiteral("timePickerEdit"));
  // Hours before minutes, as a clock reads, whatever the page's direction.
  // Before the format: a time edit that is right to left when its format is
  // set reverses the sections ("08:00" would read "00:08").
  edit_->setLayoutDirection(Qt::LeftToRight);
  edit_->setDisplayFormat(QStringLiteral("HH:mm"));
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setMinimumHeight(56);
  QFont ef = edit_->font();
  ef.setPixelSize(30);
  edit_->setFont(ef);
  setTime(start);
  column->addWidget(edit_);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("تایید"), card);
  ok_->setObjectName(QStringLiteral("timePickerOk"));
  cancel_ = new QPushButton(QStringLiteral("لغو"), card);
  cancel_->setObjectName(QStringLiteral("timePickerCancel"));
  for (QPushButton* b : {ok_, cancel_}) {
    b->setMinimumHeight(34);
    b->setCursor(Qt::PointingHandCursor);
  }
  // Enter accepts the time as the default button would.
  ok_->setDefault(true);
  // The row runs right to left, so the button added first stands on the right and cancel on the
  // left.
  buttons->addWidget(ok_);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  column->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  // At least 190 high, and higher when the card needs it, for instance with a larger font.
  setFixedSize(280, std::max(190, card->sizeHint().height()));
  // The same radius as the card's, so the outline of the window and that of the card agree.
  keepRoundedShape(this, 12);
  dimBehind(this);
}

TimeOfDay TimePickerDialog::time() const {
  const QTime t = edit_->time();
  return TimeOfDay{t.hour(), t.minute()};
}

// An hour or minute out of range, such as 24:00, makes an invalid QTime, which the edit ignores;
// it keeps the time it had.
void TimePickerDialog::setTime(const TimeOfDay& time) { edit_->setTime(QTime(time.hour, time.minute)); }

}  // namespace mezalo
