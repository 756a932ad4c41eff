#pragma once

// The employee editor's logic: which mode it is in, what it shows, how the
// stored phone fills the form, its checks, the store_employee body and what
// a save does. The dialog binds its fields to the form and calls these;
// nothing here touches a widget.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "records/staff/employee_role_model.h"
#include "util/json.h"

namespace mezalo {

class AuthController;
class SplashController;
class UserController;

// new: an employee to add; edit: a listed employee; profile: the signed-in
// account's own profile (no role field; the account keeps its role).
enum class EmployeeEditorMode { add, edit, profile };

// The editor's four fields, as typed; `phone` without its dialling code.
struct EmployeeForm {
  QString firstName;
  QString lastName;
  QString phone;
  QString password;
  bool operator==(const EmployeeForm&) const = default;
};

// A stored phone split into its dialling code (the longest one of the
// country list it starts with) and the rest. A phone that starts with no
// known code keeps its digits and gets `fallbackDialCode`.
struct SplitPhone {
  QString dialCode;
  QString number;
  bool operator==(const SplitPhone&) const = default;
};
SplitPhone splitPhone(const QString& stored, const QString& fallbackDialCode);

class EmployeeEditor : public FormEditor {
  Q_OBJECT
public:
  struct Outcome {
    bool sent = false;    // a request went out and was answered
    bool saved = false;   // status 200
    bool closes = false;  // the dialog closes
    QString notice;       // a failed check's message (shown as the validation notice)
  };

  // `profileFlag` 1 is the own profile; `employeeId` 0 a new account. The
  // fields are filled from the selected employee when the id is not 0.
  // `dialCode`: the form's dialling code when the stored phone has none.
  EmployeeEditor(int profileFlag, std::int64_t employeeId, UserController& users, QString dialCode,
                 QObject* parent = nullptr);

  // The remembered dialling code of the sign-in, else the one of the
  // service's country (CountryCodes::formDialCode).
  static QString defaultDialCode(const AuthController& auth, const SplashController& splash);

  EmployeeEditorMode mode() const { return mode_; }
  QString title() const;
  QString buttonLabel() const;
  bool showsRole() const { return mode_ != EmployeeEditorMode::profile; }
  QString dialCode() const { return dialCode_; }
  // What the fields show when the dialog opens.
  const EmployeeForm& initialForm() const { return initial_; }
  bool isBusy() const { return isSending(); }

  // The role field: the loaded roles less the owner's (id 1); the name of
  // the selected role (empty: nothing chosen; a new form starts so); choosing
  // the first choice with that name selects it.
  std::vector<EmployeeRoleModel> roleChoices() const;
  QString chosenRoleName() const;
  // An edit of an employee holding the owner's role: the role field shows
  // that role (chosenRoleName) and takes no choice, since the owner's role is
  // never offered, and the save keeps it.
  bool keepsOwnerRole() const;
  void chooseRole(const QString& name);

  // The first check the form fails (the message of the notice), none when it
  // may be sent.
  std::optional<QString> check(const EmployeeForm& form);
  // The store_employee body of the form. `password` is always sent: an edit
  // (or the own profile) with the field left empty sends "".
  Json body(const EmployeeForm& form) const;

  // Checks and posts the form through the form protocol; `done` gets what
  // happened. A failed check shows the validation notice and posts nothing;
  // the reply is shown the forms' one way; a save that succeeded closes the
  // dialog, one that failed keeps it with what was typed; a save that
  // succeeded opens the staff page anew, the own profile's too (only closing
  // where the account has no right to that page). A press while a
  // save runs is ignored (returns false, `done` is not called).
  bool save(const EmployeeForm& form, std::function<void(const Outcome&)> done);

  // The own profile's notice of a lost reply: it has no list to look in.
  static QString ownProfileUnknownText();

private:
  bool addPath() const { return employeeId_ == 0; }
  SentRecord sentRecord(const EmployeeForm& form) const;

  EmployeeEditorMode mode_;
  std::int64_t employeeId_;
  UserController& users_;
  QString dialCode_;
  EmployeeForm initial_;
};

}  // namespace mezalo
