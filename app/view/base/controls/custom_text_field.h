#pragma once

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "util/country_codes.h"

class QLabel;
class QLineEdit;
class QValidator;
class QToolButton;
class QFrame;

namespace mezalo {

class CodePickerWidget;
class RoundedBox;

// The labelled text field of the forms: a title above a rounded box holding
// the line, with password, amount, digits-only and phone modes. The form
// reads and writes the text through lineEdit(). A phone field's line reads
// left to right whatever the form's direction.
class CustomTextField : public QWidget {
  Q_OBJECT
public:
  enum class InputType { Text, Name, Number, Phone };

  struct Options {
    QString title;
    QString hintText;  // empty: the title is the hint
    QPointer<QWidget> nextFocus;
    InputType inputType = InputType::Text;
    bool isPassword = false;
    bool isEnabled = true;
    QIcon prefixIcon;
    Qt::Alignment textAlign = Qt::AlignLeading;
    bool isAmount = false;
    // A whole amount: digits only, grouped in thousands while typing ("." refused).
    bool isWholeAmount = false;
    // A decimal without grouping (a count): digits and one "." only.
    bool isDecimal = false;
    bool isNumber = false;
    bool showTitle = true;
    bool showBorder = false;
    bool isPhone = false;
    QString countryDialCode;  // shown in phone mode
    int height = 50;
    int radius = 10;     // of the box's corners
    QColor borderColor;  // with showBorder; invalid: grey, the primary colour while focused
    QColor fillColor;    // invalid: the theme's card colour
    int fontSize = 0;    // 0: the large font size
  };

  explicit CustomTextField(const Options& options, QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  QString text() const;
  void setText(const QString& text);
  QLabel* titleLabel() const { return title_; }
  QToolButton* eyeButton() const { return eye_; }
  CodePickerWidget* codePicker() const { return picker_; }
  bool obscure() const { return obscure_; }
  const Options& options() const { return options_; }
  // The dialling code shown in phone mode.

  // Shows or hides the text of a password field (the eye button).
  void toggle();
  // The box's fill (an invalid colour: the theme's card colour).
  void setFillColor(const QColor& fill);
  QColor fillColor() const { return options_.fillColor; }

Q_SIGNALS:
  void changed(const QString& text);
  void submitted(const QString& text);
  void tapped();
  // The picker in phone mode announced a new country.
  void countryChanged(const mezalo::CountryCode& country);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void onSubmit();
  void applyFrameStyle(bool focused);
  // A phone number reads left to right in a right-to-left form ("+98..."
  // keeps its "+" at the left of its digits); the line stays where the
  // form's direction puts it.
  void placeText();

  Options options_;
  QLabel* title_ = nullptr;
  RoundedBox* box_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QToolButton* eye_ = nullptr;
  CodePickerWidget* picker_ = nullptr;
  QString accepted_;  // the text after the last edit, for the amount rules
  bool obscure_ = true;
};

// The digits-only rule of the text field's number and phone modes, for
// other lines that take a whole number: anything but 0 to 9 is dropped.
QValidator* makeDigitsOnlyFilter(QObject* parent);

}  // namespace mezalo
