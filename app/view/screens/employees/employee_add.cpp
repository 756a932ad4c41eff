/*
 * Puts the employee form on a card and leaves its logic to an EmployeeEditor. The constructor asks
 * that editor for the title, the role choices, the dialling code and the first texts, and builds
 * the widgets from them. A press on the save button gathers the texts into an EmployeeForm and
 * hands it over; the editor's busyChanged drives the button's loading state, and its outcome
 * decides whether closeRequested goes out. openDialog wraps the card in an overlay dialog that
 * this signal accepts.
 */
#include "view/screens/employees/employee_add.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/people/employee_editor.h"
#include "controllers/people/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/modal_barrier.h"
#include "view/base/rounded_box.h"
#include "view/base/style_roles.h"

namespace mezalo {

// The editor is made before any widget, since the title, the roles, the dialling code and the
// button label are all read from it. It is a child of the card and is deleted with it.
EmployeeAdd::EmployeeAdd(int profileFlag, std::int64_t employeeId, QWidget* parent)
    : QWidget(parent),
      editor_(new EmployeeEditor(profileFlag, employeeId, mezalo::find<UserController>(),
                                 EmployeeEditor::defaultDialCode(), this)) {
  setObjectName(QStringLiteral("employeeAdd"));
  setLayoutDirection(Qt::RightToLeft);
  const ThemeData t = activeTheme();
  auto* card = new RoundedBox(this);
  card->setObjectName(QStringLiteral("employeeCard"));
  card->setFill(QColor(t.background));
  // A thin edge sets the card off from a page of the same colour.
  card->setBorder(QColor(t.secondaryHeader));
  card->setRadius(10);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);

  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(20, 12, 20, 20);
  auto* head = new QHBoxLayout;
  title_ = new QLabel(editor_->title(), card);
  title_->setObjectName(QStringLiteral("employeeTitle"));
  QFont tf = title_->font();
  tf.setPointSize(20);
  tf.setBold(true);
  title_->setFont(tf);
  setTextRole(title_, "secondary");
  close_ = new QToolButton(card);
  close_->setObjectName(QStringLiteral("employeeClose"));
  close_->setAutoRaise(true);
  close_->setIcon(AppIcons::icon(AppIcon::Close, 22, QColor(t.schemeSecondary)));
  setRole(close_, "bareTool");
  head->addWidget(title_, 1);
  head->addWidget(close_);
  cardLayout->addLayout(head);

  // Only the fields scroll. The head above and the save button below belong to the card's own
  // layout, so they stay in view when the form is taller than the room left for it.
  auto* scroll = new QScrollArea(card);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  setRole(scroll->viewport(), "transparent");
  auto* form = new QWidget;
  setRole(form, "transparent");
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(14);
  scroll->setWidget(form);
  cardLayout->addWidget(scroll, 1);

  // What the four text fields share. The input type Name suits the first two; the phone and the
  // password replace it before their field is built.
  auto field = [&](const QString& title, const QString& hint) {
    CustomTextField::Options o;
    o.title = title;
    o.hintText = hint;
    o.inputType = CustomTextField::InputType::Name;
    return o;
  };
  // Without a role field role_ stays null, so users of roleField() have to check it.
  if (editor_->showsRole()) {
    auto* roleLabel = new QLabel(QStringLiteral("نقش"), form);
    roleLabel->setObjectName(QStringLiteral("employeeRoleLabel"));
    role_ = new QComboBox(form);
    role_->setObjectName(QStringLiteral("employeeRole"));
    role_->setMinimumHeight(40);
    role_->setPlaceholderText(QStringLiteral("نقش را انتخاب کنید"));
    for (const auto& choice : editor_->roleChoices()) role_->addItem(QString::fromStdString(choice.name.value_or("")));
    const QString chosen = editor_->chosenRoleName();
    // Index -1 means no choice and shows the placeholder. A chosen name that is not among the
    // items ends the same way, as findText then returns -1.
    role_->setCurrentIndex(chosen.isEmpty() ? -1 : role_->findText(chosen, Qt::MatchExactly));
    // activated comes only from the user's own pick, so the selection made just above is not
    // reported to the editor as a new choice.
    connect(role_, &QComboBox::activated, this, [this](int index) { editor_->chooseRole(role_->itemText(index)); });
    column->addWidget(roleLabel);
    column->addWidget(role_);
  }
  firstName_ = new CustomTextField(field(QStringLiteral(" نام"), QStringLiteral("نام  را وارد کنید")), form);
  lastName_ =
      new CustomTextField(field(QStringLiteral("نام خانوادگی"), QStringLiteral("نام خانوادگی را وارد کنید")), form);
  const bool wide = PlatformHelper::isDesktopLike(parent && parent->window() ? parent->window()->width() : 0);
  CustomTextField::Options phone =
      field(wide ? trKey(QStringLiteral("phone")) : QStringLiteral("شماره تلفن را وارد کنید"),
            QStringLiteral("شماره تلفن را وارد کنید"));
  phone.inputType = CustomTextField::InputType::Phone;
  phone.isPhone = true;
  phone.countryDialCode = editor_->dialCode();
  phone_ = new CustomTextField(phone, form);
  CustomTextField::Options password = field(QStringLiteral(" پسورد"), QStringLiteral("پسورد را وارد کنید"));
  password.inputType = CustomTextField::InputType::Text;
  password.isPassword = true;
  password_ = new CustomTextField(password, form);
  for (CustomTextField* f : {firstName_, lastName_, phone_, password_}) column->addWidget(f);
  column->addStretch();

  CustomButton::Options b;
  b.label = editor_->buttonLabel();
  b.icon = AppIcons::icon(AppIcon::Add, 20, Qt::white);
  save_ = new CustomButton(b, card);
  save_->setObjectName(QStringLiteral("employeeSave"));
  cardLayout->addWidget(save_);

  // The password is not filled in: its field starts empty whatever the mode.
  const EmployeeForm& initial = editor_->initialForm();
  firstName_->setText(initial.firstName);
  lastName_->setText(initial.lastName);
  phone_->setText(initial.phone);

  connect(save_, &QPushButton::clicked, this, &EmployeeAdd::save);
  connect(close_, &QToolButton::clicked, this, &EmployeeAdd::closeRequested);
  connect(editor_, &EmployeeEditor::busyChanged, save_, &CustomButton::setLoading);
}

void EmployeeAdd::save() {
  // The texts are matched to the members of EmployeeForm by position. All four are strings, so a
  // changed order there would still compile and swap the values.
  const EmployeeForm form{firstName_->text(), lastName_->text(), phone_->text(), password_->text()};
  // The outcome may arrive after the card has been deleted; the guarded pointer is then null and
  // nothing is sent.
  QPointer<EmployeeAdd> self(this);
  editor_->save(form, [self](const EmployeeEditor::Outcome& outcome) {
    if (self && outcome.closes) Q_EMIT self->closeRequested();
  });
}

// Returns at once, as open() does not wait for the user. A successful save and the close button
// both end in accept(), so the dialog's result does not tell them apart.
QDialog* EmployeeAdd::openDialog(QWidget* parent, int profileFlag, std::int64_t employeeId) {
  auto* dialog = newOverlayDialog(parent, QStringLiteral("employeeDialog"));
  auto* editor = new EmployeeAdd(profileFlag, employeeId, dialog);
  setOverlayContent(dialog, editor);
  dialog->setFixedSize(450, 600);
  // The same radius as the card's own corners; the two have to change together.
  keepRoundedShape(dialog, 10);
  connect(editor, &EmployeeAdd::closeRequested, dialog, &QDialog::accept);
  dimBehind(dialog);
  dialog->open();
  return dialog;
}

}  // namespace mezalo
