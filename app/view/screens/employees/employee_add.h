#pragma once

#include <QWidget>
#include <cstdint>

class QComboBox;
class QDialog;
class QLabel;
class QToolButton;

namespace mezalo {

class CustomButton;
class CustomTextField;
class EmployeeEditor;

// The employee editor (its logic is EmployeeEditor): the title of its mode,
// the role drop-down "نقش" (the loaded roles but the owner's; none chosen on
// a new form), first and last name, the phone with its dialling code, the
// password with its eye, and the save button, on a card. The own profile
// (profile flag 1) has no role field. A save that succeeded closes it (a
// staff form then opens the staff page anew); one that failed, a failed check
// or a press while a save runs leave it as it is.
class EmployeeAdd : public QWidget {
  Q_OBJECT
public:
  EmployeeAdd(int profileFlag, std::int64_t employeeId, QWidget* parent = nullptr);

  // Opens the editor in a dialog over `parent`, 450 × 600 on a transparent
  // background (deleted once closed).
  static QDialog* openDialog(QWidget* parent, int profileFlag, std::int64_t employeeId);

  EmployeeEditor& editor() const { return *editor_; }
  QLabel* titleLabel() const { return title_; }
  // None in profile mode.
  QComboBox* roleField() const { return role_; }
  CustomTextField* firstNameField() const { return firstName_; }
  CustomTextField* lastNameField() const { return lastName_; }
  CustomTextField* phoneField() const { return phone_; }
  CustomTextField* passwordField() const { return password_; }
  CustomButton* saveButton() const { return save_; }
  QToolButton* closeButton() const { return close_; }

  void save();

Q_SIGNALS:
  // The editor is done (saved, or closed by the user).
  void closeRequested();

private:
  EmployeeEditor* editor_;
  QLabel* title_;
  QComboBox* role_ = nullptr;
  CustomTextField* firstName_;
  CustomTextField* lastName_;
  CustomTextField* phone_;
  CustomTextField* password_;
  CustomButton* save_;
  QToolButton* close_;
};

}  // namespace mezalo
