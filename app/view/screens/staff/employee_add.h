#pragma once

#include <cstdint>

#include "view/base/dialogs/form_card.h"

class QComboBox;
class QDialog;
class QToolButton;

namespace mezalo {

struct Services;

class CustomButton;
class CustomTextField;
class EmployeeEditor;

// The employee editor (its logic is EmployeeEditor): the title of its mode,
// the role drop-down "نقش" (the loaded roles but the owner's; none chosen on
// a new form; an owner's edit shows the owner's role and takes no choice),
// first and last name, the phone with its dialling code, the password with
// its eye, and the save button, on a card. The own profile (profile flag 1)
// has no role field. A save that succeeded closes it and opens the staff page
// anew, from the own profile too; one that failed, a failed check or a press
// while a save runs leave it as it is.
class EmployeeAdd : public FormCard {
  Q_OBJECT
public:
  // `opener`: the widget the dialog opens over (its window's width chooses
  // the phone's title).
  EmployeeAdd(const Services& services, int profileFlag, std::int64_t employeeId, QWidget* opener = nullptr);

  // Opens the editor in a dialog of 450 × 600 over `parent` (openFormDialog).
  static QDialog* openDialog(QWidget* parent, const Services& services, int profileFlag, std::int64_t employeeId);
  // The own profile: the signed-in account becomes the selected employee and
  // the editor opens over `page` in its profile mode (the app bar's opener).
  static void openOwnProfile(QWidget* page, const Services& services);

  EmployeeEditor& editor() const { return *editor_; }
  // None in profile mode.
  QComboBox* roleField() const { return role_; }
  CustomTextField* firstNameField() const { return firstName_; }
  CustomTextField* lastNameField() const { return lastName_; }
  CustomTextField* phoneField() const { return phone_; }
  CustomTextField* passwordField() const { return password_; }
  CustomButton* saveButton() const { return sendButton(); }
  QToolButton* closeButton() const { return close_; }

  void save();

protected:
  void onSend() override { save(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  EmployeeEditor* editor_;
  QComboBox* role_ = nullptr;
  CustomTextField* firstName_;
  CustomTextField* lastName_;
  CustomTextField* phone_;
  CustomTextField* password_;
  QToolButton* close_;
};

}  // namespace mezalo
