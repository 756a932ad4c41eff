/*
 * Edits a role's name and its switches on a card, over a RoleEditor that the card owns. The editor
 * holds the values: typing and switch requests are written into it, and its changed signal brings
 * the widgets back in line with it. Saving goes straight to the editor, while cancelling only asks
 * for the card to be closed.
 */
#include "view/screens/staff/role_add.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/staff_lists.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"

namespace mezalo {

namespace {
constexpr int kRoleDialogWidth = 500;
constexpr int kRoleDialogHeight = 480;
}  // namespace

RoleAdd::RoleAdd(UserController& users, int mode, QWidget* parent)
    : FormCard(QStringLiteral("roleAdd"), parent), editor_(users, mode, currentRestId()) {
  setTitle(editor_.title());
  name_ = addTextRow(QStringLiteral(" نام نقش"), QStringLiteral("نام نقش را وارد کنید"), QStringLiteral("roleName"));
  name_->setText(editor_.name());
  // QLineEdit emits textEdited for the user's typing but not for a setText from code, so refilling
  // the field is not written back into the editor.
  connect(name_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) { editor_.name() = typed; });

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(14);
  int row = 0;
  for (const auto& switches : roleSwitchRows()) {
    int column = 0;
    for (const RoleSwitch& s : switches) {
      const QString key = QString::fromLatin1(s.key);
      auto* cell = new QHBoxLayout;
      auto* label = new QLabel(QString::fromUtf8(s.label), this);
      label->setObjectName(QStringLiteral("roleSwitchLabel_") + key);
      auto* toggle = new DurvanSwitch(editor_.flagOn(s.key), this);
      toggle->setObjectName(QStringLiteral("roleSwitch_") + key);
      // The key is copied into the handler because the handler outlives this loop.
      connect(toggle, &DurvanSwitch::changeRequested, this,
              [this, key = std::string(s.key)](bool on) { editor_.setFlag(key, on); });
      cell->addWidget(label, 1);
      cell->addWidget(toggle);
      grid->addLayout(cell, row, column++);
      switches_.insert(key, toggle);
    }
    ++row;
  }
  fieldColumn()->addLayout(grid);

  connect(&editor_, &RoleEditor::changed, this, [this] {
    for (auto it = switches_.cbegin(); it != switches_.cend(); ++it)
      it.value()->setStatus(editor_.flagOn(it.key().toStdString()));
    // Equal text is left alone: setting it again after each keystroke could throw the cursor to
    // the end while the user types in the middle of the name.
    if (name_->text() != editor_.name()) name_->setText(editor_.name());
  });
  follow(editor_);
  addButtons(editor_.buttonLabel(), false);
}

void RoleAdd::onSend() { editor_.send(); }

void RoleAdd::onCancel() { Q_EMIT closeRequested(); }

QDialog* RoleAdd::openDialog(QWidget* parent, UserController& users, int mode) {
  auto* view = new RoleAdd(users, mode);
  return openFormDialog(parent, view, QSize(kRoleDialogWidth, kRoleDialogHeight), QStringLiteral("roleAddDialog"));
}

}  // namespace mezalo
