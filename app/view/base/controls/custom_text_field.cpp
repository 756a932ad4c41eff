/*
 * Builds a titled input box around a QLineEdit and applies the input rules its options select.
 * Edits pass through a FieldFilter first, then textChanged stores the result in accepted_ and
 * emits changed; the amount rules compare the next edit with that stored text. Focus events caught
 * by the event filter restyle the box, and Return either moves to the next field or emits
 * submitted. The constructor also writes defaults into options_, so later code reads settled
 * values for the fill and font size.
 */
#include "view/base/controls/custom_text_field.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/style_roles.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "controllers/shell/theme_controller.h"
#include "util/input_formatter.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"

namespace mezalo {

namespace {

ThemeData theme() { return activeTheme(); }

// The input rules of a field, run by the line on every edit: refused
// characters are dropped, and the amount rules may refuse a whole edit
// (the line then keeps its previous text).
class FieldFilter : public QValidator {
public:
  enum class Mode { Digits, Amount, WholeAmount, Decimal };
  FieldFilter(Mode mode, std::function<QString()> previous, QObject* parent)
      : QValidator(parent), mode_(mode), previous_(std::move(previous)) {}

  State validate(QString& input, int& pos) const override {
    if (mode_ == Mode::Digits) {
      const QString kept = keepOnly(input, isAsciiDigit);
      if (kept.size() != input.size()) {
        // The cursor moves back by the number of characters dropped before it: "12a3" with the
        // cursor at 3 becomes "123" with the cursor at 2.
        pos -= int(input.left(pos).size() - keepOnly(input.left(pos), isAsciiDigit).size());
        input = kept;
      }
      return Acceptable;
    }
    // The line validates before it emits textChanged, so this is still the text from before the
    // edit. Digits mode returns earlier and never calls previous_, which is why it may be empty
    // there.
    const QString before = previous_();
    const QString result = mode_ == Mode::WholeAmount ? formatWholeAmountEdit(before, input)
                           : mode_ == Mode::Decimal   ? formatDecimalEdit(before, input)
                                                      : formatAmountEdit(before, input);
    // An unchanged result for a changed input means the rule refused the edit; Invalid makes the
    // line undo it.
    if (result == before && input != before) return Invalid;
    if (result != input) {
      input = result;
      // The formatter may add or remove separators anywhere, so the cursor is placed from the new
      // text alone rather than adjusted from its old position.
      pos = int(ThousandsSeparatorInputFormatter::updateCursorPosition(result));
    }
    return Acceptable;
  }

private:
  Mode mode_;
  std::function<QString()> previous_;
};

bool desktopLike(const QWidget* w) {
  const QWidget* top = w->window();
  // A widget without a parent is its own window and its width says nothing about the screen, so
  // 1300 stands in for it.
  return PlatformHelper::isDesktopLike(top && top != w ? top->width() : 1300);
}

}  // namespace

CustomTextField::CustomTextField(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
  setObjectName(QStringLiteral("customTextField"));
  const ThemeData t = theme();
  // The theme's colour is fixed here as the field's own fill; after a theme change, calling
  // setFillColor with an invalid colour picks up the new one.
  if (!options_.fillColor.isValid()) options_.fillColor = QColor(t.card);
  if (options_.fontSize <= 0) options_.fontSize = Dimensions::fontSizeLarge();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showTitle) {
    title_ = new QLabel(options_.title, this);
    title_->setObjectName(QStringLiteral("fieldTitle"));
    QFont f = title_->font();
    f.setPixelSize(Dimensions::fontSizeLarge());
    title_->setFont(f);
    setTextRole(title_, "secondary");
    column->addWidget(title_);
    column->addSpacing(desktopLike(this) ? 15 : 5);
  }

  box_ = new RoundedBox(this);
  box_->setObjectName(QStringLiteral("fieldBox"));
  box_->setFixedHeight(options_.height);
  auto* row = new QHBoxLayout(box_);
  row->setContentsMargins(12, 0, 8, 0);
  row->setSpacing(8);

  // isPhone only adds the dialling code block, in place of any prefix icon. The digits filter and
  // left-to-right text depend on inputType being Phone, so a full phone field sets both.
  if (options_.isPhone) {
    auto* block = new QWidget(box_);
    block->setObjectName(QStringLiteral("dialCodeBlock"));
    block->setFixedWidth(95);
    auto* blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(0, 0, 0, 0);
    blockRow->setSpacing(0);
    picker_ = new CodePickerWidget(block);
    picker_->setFixedSize(85, qMin(50, options_.height));
    picker_->setInitialSelection(options_.countryDialCode);
    picker_->setFavorites({options_.countryDialCode});
    QFont f = picker_->font();
    f.setPixelSize(Dimensions::fontSizeDefault());
    picker_->setTextStyle(f, QColor(t.schemeSecondary));
    // The code only shows here: clicks pass through and change nothing.
    picker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the Tab key from reaching the picker, as the mouse already cannot.
    picker_->setFocusPolicy(Qt::NoFocus);
    connect(picker_, &CodePickerWidget::changed, this, &CustomTextField::countryChanged);
    auto* bar = new QFrame(block);
    bar->setFixedSize(2, 20);
    setRole(bar, "divider");
    blockRow->addWidget(picker_);
    blockRow->addWidget(bar, 0, Qt::AlignVCenter);
    blockRow->addStretch();
    row->addWidget(block);
  } else if (!options_.prefixIcon.isNull()) {
    auto* icon = new QLabel(box_);
    icon->setObjectName(QStringLiteral("fieldPrefixIcon"));
    icon->setPixmap(options_.prefixIcon.pixmap(18, 18));
    row->addWidget(icon);
  }

  edit_ = new QLineEdit(box_);
  edit_->setObjectName(QStringLiteral("fieldEdit"));
  edit_->setFrame(false);
  edit_->setPlaceholderText(options_.hintText.isEmpty() ? options_.title : options_.hintText);
  placeText();
  edit_->setEnabled(options_.isEnabled);
  QFont editFont = edit_->font();
  editFont.setPixelSize(options_.fontSize);
  edit_->setFont(editFont);
  setRole(edit_, "bareEdit");
  // Digits typed in numbers, amounts and phone numbers read left to right.
  if (options_.isAmount || options_.isWholeAmount || options_.isDecimal || options_.isNumber ||
      options_.inputType == InputType::Phone || options_.inputType == InputType::Number)
    edit_->setInputMethodHints(Qt::ImhDigitsOnly);
  if (options_.isPassword) {
    edit_->setEchoMode(QLineEdit::Password);
    // Added to the hints already set, so a numeric password keeps its digits keyboard.
    edit_->setInputMethodHints(edit_->inputMethodHints() | Qt::ImhHiddenText | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase);
  }
  row->addWidget(edit_, 1);

  if (options_.isPassword) {
    eye_ = new QToolButton(box_);
    eye_->setObjectName(QStringLiteral("fieldEye"));
    eye_->setAutoRaise(true);
    eye_->setCursor(Qt::PointingHandCursor);
    // Clicking the eye leaves the focus in the line, so typing can go on and the focused border
    // stays.
    eye_->setFocusPolicy(Qt::NoFocus);
    setRole(eye_, "bareTool");
    eye_->setIconSize(QSize(20, 20));
    connect(eye_, &QToolButton::clicked, this, &CustomTextField::toggle);
    row->addWidget(eye_);
  }
  column->addWidget(box_);

  applyFrameStyle(false);
  if (eye_) {
    QColor hint(t.hint);
    hint.setAlphaF(0.3f);
    eye_->setIcon(PaintedIcons::eye(hint, obscure_));
    eye_->setToolTip(obscure_ ? QStringLiteral("نمایش رمز") : QStringLiteral("پنهان کردن رمز"));
  }
  // The filter only watches: it passes events on, and the line still handles them itself.
  edit_->installEventFilter(this);
  // The first rule that applies: phone keyboard, amount, digits only.
  if (options_.inputType == InputType::Phone)
    edit_->setValidator(new FieldFilter(FieldFilter::Mode::Digits, {}, edit_));
  else if (options_.isAmount || options_.isWholeAmount || options_.isDecimal)
    edit_->setValidator(new FieldFilter(
        options_.isAmount        ? FieldFilter::Mode::Amount
        : options_.isWholeAmount ? FieldFilter::Mode::WholeAmount
                                 : FieldFilter::Mode::Decimal,
        [this] { return accepted_; }, edit_));
  else if (options_.isNumber)
    edit_->setValidator(new FieldFilter(FieldFilter::Mode::Digits, {}, edit_));
  // Runs for setText as well as for typing. accepted_ is updated before the signal, so a listener
  // that sets the text again is checked against the current value.
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    accepted_ = text;
    Q_EMIT changed(text);
  });
  connect(edit_, &QLineEdit::returnPressed, this, &CustomTextField::onSubmit);
}

void CustomTextField::placeText() {
  if (options_.inputType != InputType::Phone) {
    edit_->setAlignment(options_.textAlign | Qt::AlignVCenter);
    return;
  }
  edit_->setLayoutDirection(Qt::LeftToRight);
  // Leading and trailing as the field's own direction has them.
  const Qt::Alignment horizontal = options_.textAlign & Qt::AlignHorizontal_Mask;
  // The line's own direction is forced to left to right, so a leading alignment would always mean
  // left. Resolving it against the field's direction first turns leading into right in a
  // right-to-left form, while the digits keep their order.
  edit_->setAlignment(QStyle::visualAlignment(layoutDirection(), horizontal) | Qt::AlignVCenter);
}

void CustomTextField::changeEvent(QEvent* event) {
  // The alignment of a phone line was resolved for the old direction and has to be worked out
  // again. edit_ is null until the constructor has made the line.
  if (event->type() == QEvent::LayoutDirectionChange && edit_) placeText();
  QWidget::changeEvent(event);
}

// setValidator does not take ownership, so the filter lives as long as the parent given here; with
// a null parent the caller must delete it.
QValidator* makeDigitsOnlyFilter(QObject* parent) { return new FieldFilter(FieldFilter::Mode::Digits, {}, parent); }

QString CustomTextField::text() const { return edit_->text(); }

void CustomTextField::setText(const QString& text) { edit_->setText(text); }

void CustomTextField::toggle() {
  obscure_ = !obscure_;
  edit_->setEchoMode(obscure_ ? QLineEdit::Password : QLineEdit::Normal);
  if (eye_) {
    // The theme is read again here, so the icon takes the current hint colour at 30% opacity.
    QColor hint(theme().hint);
    hint.setAlphaF(0.3f);
    eye_->setIcon(PaintedIcons::eye(hint, obscure_));
    eye_->setToolTip(obscure_ ? QStringLiteral("نمایش رمز") : QStringLiteral("پنهان کردن رمز"));
  }
}

void CustomTextField::setFillColor(const QColor& fill) {
  options_.fillColor = fill.isValid() ? fill : QColor(theme().card);
  // Passing the real focus state keeps the focused border when the fill changes while the user is
  // typing.
  applyFrameStyle(edit_->hasFocus());
}

void CustomTextField::onSubmit() {
  // With a next field, Return only moves the focus and submitted is not emitted. nextFocus is a
  // QPointer, so if that widget has been deleted, the field submits instead.
  if (options_.nextFocus) {
    options_.nextFocus->setFocus(Qt::TabFocusReason);
    return;
  }
  Q_EMIT submitted(edit_->text());
}

bool CustomTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::FocusIn:
        applyFrameStyle(true);
        break;
      case QEvent::FocusOut:
        applyFrameStyle(false);
        break;
      case QEvent::MouseButtonRelease:
        // Only clicks on the line itself count; the padding, prefix icon and title do not emit
        // tapped.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Q_EMIT tapped();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CustomTextField::applyFrameStyle(bool focused) {
  const ThemeData t = theme();
  box_->setFill(options_.fillColor);
  box_->setRadius(options_.radius);
  // Without showBorder the other border settings are ignored. A valid borderColor wins over the
  // focus colours, so such a field looks the same focused or not, and a disabled field keeps the
  // grey.
  if (!options_.showBorder)
    box_->setBorder(QColor());
  else if (options_.borderColor.isValid())
    box_->setBorder(options_.borderColor);
  else
    box_->setBorder(QColor(focused && options_.isEnabled ? t.schemePrimary : t.disabled));
}

}  // namespace mezalo
