/*
 * Ties a whole count to a text field and two buttons. Typing and the buttons update count_ and
 * shown_ and emit changed(), while setCount() updates them silently. QLineEdit::setText() emits no
 * textEdited, so a number written by code does not come back through the typing handler.
 */
#include "view/base/controls/number_picker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "view/base/controls/custom_text_field.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

NumberPicker::NumberPicker(int count, QWidget* parent) : QWidget(parent), count_(std::max(0, count)) {
  setObjectName(QStringLiteral("numberPicker"));
  const ThemeData t = activeTheme();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto button = [&](AppIcon icon, const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(AppIcons::icon(icon, 20, QColor(t.schemeSecondary)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    setRole(b, "bareTool");
    return b;
  };
  plus_ = button(AppIcon::Add, "pickerPlus");
  minus_ = button(AppIcon::Remove, "pickerMinus");
  plus_->setToolTip(QStringLiteral("یکی بیشتر"));
  minus_->setToolTip(QStringLiteral("یکی کمتر"));
  shown_ = QString::number(count_);
  field_ = new QLineEdit(shown_, this);
  field_->setObjectName(QStringLiteral("pickerField"));
  field_->setFixedWidth(40);
  field_->setAlignment(Qt::AlignCenter);
  field_->setMaxLength(kMaxDigits);
  field_->setInputMethodHints(Qt::ImhDigitsOnly);
  field_->setValidator(makeDigitsOnlyFilter(field_));
  QFont f = field_->font();
  f.setPointSize(15);
  field_->setFont(f);
  setRole(field_, "pickerField");
  row->addWidget(plus_);
  row->addWidget(field_);
  row->addWidget(minus_);

  connect(plus_, &QToolButton::clicked, this, [this] { step(1); });
  connect(minus_, &QToolButton::clicked, this, [this] { step(-1); });
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A refused key leaves the text as it was: nothing to report.
    if (text == shown_) return;
    // shown_ keeps the text exactly as typed, while count_ holds its value. An emptied field fails
    // toInt() and counts as 0, but is not rewritten to "0" under the user's cursor; "007" stays as
    // typed and counts as 7.
    shown_ = text;
    bool ok = false;
    const int typed = text.toInt(&ok);
    count_ = ok ? typed : 0;
    Q_EMIT changed(count_);
  });
}

void NumberPicker::setCount(int count) {
  count_ = std::max(0, count);
  shown_ = QString::number(count_);
  field_->setText(shown_);
}

void NumberPicker::step(int by) {
  // Checked before anything changes: at 0, minus would give -1, so the count, the field and the
  // signal are all left alone.
  if (count_ + by < 0) return;
  count_ += by;
  shown_ = QString::number(count_);
  field_->setText(shown_);
  Q_EMIT changed(count_);
}

}  // namespace mezalo
