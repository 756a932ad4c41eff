#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "controllers/staff/role_editor.h"
#include "view/base/dialogs/form_card.h"

class QDialog;

namespace mezalo {

class CustomTextField;
class DurvanSwitch;
class UserController;

// The role dialog (its form is RoleEditor): the title of its mode, " نام نقش",
// the nine switches in three rows and the save button. It stays open until
// the reply: an accepted save closes it and opens the roles page anew; a
// refused one keeps the name and the switches as they were set.
class RoleAdd : public FormCard {
  Q_OBJECT
public:
  // `mode` 0 a new role, 1 the selected role.
  RoleAdd(UserController& users, int mode, QWidget* parent = nullptr);

  static QDialog* openDialog(QWidget* parent, UserController& users, int mode);

  RoleEditor& editor() { return editor_; }
  CustomTextField* nameField() const { return name_; }
  // The switch of a role flag's key ("pos", "acounting", ...).
  DurvanSwitch* flagSwitch(const QString& key) const { return switches_.value(key); }

protected:
  void onSend() override;
  void onCancel() override;

private:
  RoleEditor editor_;
  CustomTextField* name_;
  QHash<QString, DurvanSwitch*> switches_;
};

}  // namespace mezalo
