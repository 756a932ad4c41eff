#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "util/country_codes.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace mezalo {

// The country list in a dialog: favourites first, then every country; a
// search line filters by name, code or dialling code. Accepting gives the
// chosen country.
class CountryPickerDialog : public QDialog {
  Q_OBJECT
public:
  CountryPickerDialog(const QList<CountryCode>& countries, const QList<CountryCode>& favourites,
                      const QColor& background, QWidget* parent);

  QListWidget* list() const { return list_; }
  QLineEdit* search() const { return search_; }
  // The country of the current row, or nothing.
  std::optional<CountryCode> chosen() const;
  // Chooses the first row of `code` and accepts (the same as clicking it).
  bool choose(const QString& code);

private:
  void filter(const QString& text);

  QList<CountryCode> rows_;
  QLineEdit* search_;
  QListWidget* list_;
};

// The dialling code of a phone number: a small flag and the code. A click
// opens the country list; a picked country becomes the selection and is
// announced through `changed`.
class CodePickerWidget : public QWidget {
  Q_OBJECT
public:
  explicit CodePickerWidget(QWidget* parent = nullptr);

  // The country to show: a two-letter code, a dialling code ("+98") or a
  // name. A different text chooses the selection again.
  void setInitialSelection(const QString& selection);
  QString initialSelection() const { return initialSelection_; }
  void setFavorites(const QStringList& favorites);
  void setTextStyle(const QFont& font, const QColor& colour);

  const CountryCode& selection() const { return countries_.at(selected_); }
  QString dialCode() const { return selection().dialCode; }
  QLabel* codeLabel() const { return code_; }

  // Opens the country list over a grey veil; a country chosen there becomes
  // the selection. Nothing changes when the dialog closes without one.
  void showCountryCodePickerDialog();
  CountryPickerDialog* openDialog() const { return dialog_; }

Q_SIGNALS:
  void changed(const mezalo::CountryCode& country);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void refresh();
  void publishSelection();

  QList<CountryCode> countries_;
  QList<CountryCode> favourites_;
  qsizetype selected_ = 0;
  QString initialSelection_;
  QColor dialogColor_;
  QLabel* flag_;
  QLabel* code_;
  QPointer<CountryPickerDialog> dialog_;
};

}  // namespace mezalo
