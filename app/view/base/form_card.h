#pragma once

// The application's form dialogs: one card (the title, the rows, the send
// button and, for an edit, "لغو بروزرسانی"), a row builder so a form's
// constructor says what its rows are, and the one way a dialog opens.
//
// The keyboard path is the card's: Enter in a row moves to the next row and,
// in the last one, presses the send button (its busy state ignores presses
// while a send runs); Escape closes the dialog.

#include <QLabel>
#include <QSize>
#include <QWidget>
#include <vector>

#include "view/base/search_dropdown.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class CustomTextField;
class DurvanSwitch;

class FormCard : public QWidget {
  Q_OBJECT
public:
  QLabel* titleLabel() const { return title_; }
  CustomButton* sendButton() const { return send_; }
  // None in add mode.
  QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
  // The dialog holding the card closes.
  void closeRequested();

protected:
  FormCard(const QString& name, QWidget* parent);
  void setTitle(const QString& title);
  // The column the rows go in (a form adds what the builder has not).
  QVBoxLayout* fieldColumn() const { return fields_; }

  // ---- The rows, in the order they are added ----------------------------
  // A titled text field.
  CustomTextField* addTextRow(const QString& title, const QString& hint, const QString& objectName);
  // A titled field of digits (a count, a priority, a price as typed).
  CustomTextField* addNumberRow(const QString& title, const QString& hint, const QString& objectName);
  // A titled amount of money, its digits grouped as typed.
  CustomTextField* addAmountRow(const QString& title, const QString& hint, const QString& objectName);
  // The date's button: it shows the form's date text, and a press opens the
  // date picker (the form connects clicked and sets the text).
  QPushButton* addDateRow(const QString& objectName);
  // A titled field that searches a list as typed and picks from it.
  SearchDropdown* addPickerRow(const SearchDropdown::Options& options, const QString& objectName);
  // A label beside a switch.
  DurvanSwitch* addSwitchRow(const QString& label, bool on, const QString& objectName);
  // Below the rows: the send button (which Enter presses) and, with
  // `withCancel`, "لغو بروزرسانی".
  void addButtons(const QString& sendLabel, bool withCancel);
  // Kept for the menu and stock dialogs: a text row, or a number row.
  CustomTextField* addField(const QString& title, const QString& hint, bool number, const QString& objectName);

  // Run when send or cancel is pressed.
  virtual void onSend() = 0;
  virtual void onCancel() = 0;

private:
  CustomTextField* addRow(CustomTextField* field);
  void submitFrom(CustomTextField* field);

  QLabel* title_;
  QVBoxLayout* column_;
  QVBoxLayout* fields_;
  std::vector<CustomTextField*> typedRows_;
  CustomButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The one way a dialog opens: `content` fills a frameless dialog (deleted once
// closed) named `objectName`, opened window-modal at `size` (kept 10 pixels
// inside the parent's window and centred over it), its corners rounded by
// `radius`, the window dimmed behind it. Escape closes it. A FormCard's
// closeRequested accepts it.
QDialog* openFormDialog(QWidget* parent, QWidget* content, QSize size, const QString& objectName, qreal radius = 10);

}  // namespace mezalo
