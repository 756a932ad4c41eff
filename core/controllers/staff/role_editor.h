#pragma once

// The role dialog's form: a new role (from the template the roles page
// selected) or the selected role, always on a copy, so switching a flag and
// closing the dialog changes nothing outside it; the name as typed, the
// check (a name, in both modes), the store_role body and the reply.

#include <QString>
#include <cstdint>
#include <string>

#include "controllers/forms/form_editor.h"
#include "records/staff/employee_role_model.h"
#include "util/json.h"

namespace mezalo {

class UserController;

class RoleEditor : public FormEditor {
  Q_OBJECT
public:
  enum class Mode { Add, Update };

  static const QString& checkMessage();

  // `mode` 0 a new role, 1 the selected one; both start from a copy of
  // the selected role (a new role's template when none is selected).
  // `restaurantId` is sent with a new role.
  RoleEditor(UserController& users, int mode, std::int64_t restaurantId, QObject* parent = nullptr);

  Mode mode() const { return mode_; }
  QString title() const;
  QString buttonLabel() const;
  const EmployeeRoleModel& role() const { return role_; }
  QString& name() { return name_; }
  const QString& name() const { return name_; }

  bool flagOn(const std::string& key) const;
  // Switches one flag of the copy, and its status with it (withRoleFlag).
  void setFlag(const std::string& key, bool on);

  // The store_role body: the role's 23 fields with the typed name and a
  // `status` (the last switched flag's value; 1 for a role without one and
  // no flag switched: never null), then, for a new role,
  // `rest_id`.
  Json body() const;
  // Checks and posts; the dialog stays until the reply. An accepted reply
  // empties the name and opens the roles page anew; any other keeps it all.
  void send();

private:
  UserController& users_;
  Mode mode_;
  std::int64_t restaurantId_;
  EmployeeRoleModel role_;
  QString name_;
};

}  // namespace mezalo
