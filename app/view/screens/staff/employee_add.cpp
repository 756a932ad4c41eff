/*
 * Builds the employee form from an EmployeeEditor and returns the typed values to it on save. The
 * editor decides the title, the button label, whether a role is shown and what the fields start
 * with; the form only displays these and reports choices. openDialog wraps the form in a dialog,
 * and openOwnProfile first places the signed-in account in the user controller, then opens the
 * same dialog with a profile flag of 1.
 */
#include "view/screens/staff/employee_add.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "controllers/staff/employee_editor.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"

namespace mezalo {

namespace {
constexpr int kEmployeeDialogWidth = 450;
constexpr int kEmployeeDialogHeight = 600;
}  // namespace

// The editor is created before any row, since the rows are built from its answers, and is a
// QObject child of the form, so it is deleted with it.
EmployeeAdd::EmployeeAdd(const Services& services, int profileFlag, std::int64_t employeeId, QWidget* opener)
    : FormCard(QStringLiteral("employeeAdd"), nullptr),
      editor_(new EmployeeEditor(profileFlag, employeeId, services.users(),
                                 EmployeeEditor::defaultDialCode(services.auth(), services.splash()), this)) {
  setTitle(editor_->title());
  close_ = addCloseButton(QStringLiteral("employeeClose"));

  if (editor_->showsRole()) {
    role_ = addChoiceRow(QStringLiteral("نقش"), QStringLiteral("نقش را انتخاب کنید"), QStringLiteral("employeeRole"));
    const QString chosen = editor_->chosenRoleName();
    if (editor_->keepsOwnerRole()) {
      // The owner's role is shown, never offered: nothing else to choose.
      if (!chosen.isEmpty()) role_->addItem(chosen);
      role_->setEnabled(false);
    } else {
      for (const auto& choice : editor_->roleChoices())
        role_->addItem(QString::fromStdString(choice.name.value_or("")));
    }
    // Index -1 leaves the box without a selection; findText also gives -1 when the chosen name is
    // not in the list.
    role_->setCurrentIndex(chosen.isEmpty() ? -1 : role_->findText(chosen, Qt::MatchExactly));
    // activated fires only for a choice made by the user, so setting the index above does not
    // reach chooseRole. The role is passed by its name, not its position.
    connect(role_, &QComboBox::activated, this, [this](int index) { editor_->chooseRole(role_->itemText(index)); });
  }
  firstName_ =
      addTextRow(QStringLiteral(" نام"), QStringLiteral("نام  را وارد کنید"), QStringLiteral("employeeFirstName"));
  lastName_ = addTextRow(QStringLiteral("نام خانوادگی"), QStringLiteral("نام خانوادگی را وارد کنید"),
                         QStringLiteral("employeeLastName"));
  // The form has no window of its own yet, so the opener's window gives the width; without an
  // opener it counts as 0.
  const bool wide = PlatformHelper::isDesktopLike(opener && opener->window() ? opener->window()->width() : 0);
  phone_ = addPhoneRow(wide ? trKey(QStringLiteral("phone")) : QStringLiteral("شماره تلفن را وارد کنید"),
                       QStringLiteral("شماره تلفن را وارد کنید"), editor_->dialCode(), QStringLiteral("employeePhone"));
  password_ = addPasswordRow(QStringLiteral(" پسورد"), QStringLiteral("پسورد را وارد کنید"),
                             QStringLiteral("employeePassword"));
  addButtons(editor_->buttonLabel(), false);

  // The password is not filled in from the initial form, so it starts without a preset value.
  const EmployeeForm& initial = editor_->initialForm();
  firstName_->setText(initial.firstName);
  lastName_->setText(initial.lastName);
  phone_->setText(initial.phone);

  follow(*editor_);
}

// The role is not part of this form value: the editor already has it from chooseRole.
void EmployeeAdd::save() {
  editor_->save(EmployeeForm{firstName_->text(), lastName_->text(), phone_->text(), password_->text()}, {});
}

QDialog* EmployeeAdd::openDialog(QWidget* parent, const Services& services, int profileFlag, std::int64_t employeeId) {
  auto* view = new EmployeeAdd(services, profileFlag, employeeId, parent);
  return openFormDialog(parent, view, QSize(kEmployeeDialogWidth, kEmployeeDialogHeight),
                        QStringLiteral("employeeDialog"));
}

void EmployeeAdd::openOwnProfile(QWidget* page, const Services& services) {
  UserController& users = services.users();
  // Starts as an empty model, which remains when there is no account or it cannot be read. In the
  // unreadable case the account's id is still used; an account without an id gives 0.
  std::optional<VendorEmployeeModel> selected = VendorEmployeeModel{};
  std::int64_t id = 0;
  if (const auto& vendor = users.vendor()) {
    if (auto read = VendorEmployeeModel::fromVendor(*vendor))
      selected = std::move(*read);
    else
      qCDebug(lcUi).noquote() << "own profile: the account cannot be read:" << read.error().message;
    id = vendor->id.value_or(0);
  }
  // Set before the dialog opens, because the form's fields are filled once, while it is
  // constructed.
  users.setEmployee(std::move(selected));
  openDialog(page, services, 1, id);
}

}  // namespace mezalo
