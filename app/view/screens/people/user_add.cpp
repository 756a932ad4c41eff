#include "view/screens/people/user_add.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/people/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/modal_barrier.h"
#include "view/base/rounded_box.h"
#include "view/base/search_dropdown.h"
#include "view/base/style_roles.h"

namespace mezalo {

namespace {

constexpr int kPersonDialogWidth = 480;
constexpr int kPersonDialogHeight = 420;

CustomTextField* personField(const QString& title, QWidget* parent) {
  CustomTextField::Options options;
  options.title = title;
  options.inputType = CustomTextField::InputType::Name;
  options.height = 45;
  options.fontSize = 14;
  return new CustomTextField(options, parent);
}

}  // namespace

UserAdd::UserAdd(PersonEditorMode mode, UserController& users, OrderController* orders, EditorOpenedFrom from,
                 QWidget* parent)
    : QWidget(parent), editor_(mode, users, orders, from) {
  setObjectName(QStringLiteral("userAdd"));
  setLayoutDirection(Qt::RightToLeft);
  auto* card = new RoundedBox(this);
  card->setFill(QColor(activeTheme().card));
  card->setRadius(10);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(10);

  title_ = new QLabel(editor_.title(), card);
  title_->setAlignment(Qt::AlignCenter);
  QFont f = title_->font();
  f.setPixelSize(18);
  f.setBold(true);
  title_->setFont(f);
  setTextRole(title_, "secondary");
  column->addWidget(title_);

  SearchDropdown::Options search;
  search.label = QStringLiteral("شماره تماس");
  search.hint = QStringLiteral("شماره تماس شخص را جستجو کنید");
  search.kind = SearchKind::user;
  for (const UserModel& person : users.users()) search.items.push_back(person.toJson());
  search.initialText = editor_.form().phone;
  phone_ = new SearchDropdown(search, card);
  phone_->setObjectName(QStringLiteral("personPhone"));
  column->addWidget(phone_);
  firstName_ = personField(QStringLiteral("نام"), card);
  firstName_->setObjectName(QStringLiteral("personFirstName"));
  column->addWidget(firstName_);
  lastName_ = personField(QStringLiteral("نام خانوادگی"), card);
  lastName_->setObjectName(QStringLiteral("personLastName"));
  column->addWidget(lastName_);
  column->addStretch();
  CustomButton::Options button;
  button.label = editor_.sendLabel();
  button.icon = AppIcons::icon(AppIcon::Add, 18, QColor(Qt::white));
  send_ = new CustomButton(button, card);
  send_->setObjectName(QStringLiteral("personSend"));
  send_->setMinimumHeight(44);
  column->addWidget(send_);

  connect(phone_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.form().phone = text; });
  connect(firstName_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.form().firstName = text; });
  connect(lastName_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.form().lastName = text; });
  // A pick in the phone search makes that person the chosen one: its fields follow.
  connect(&users, &UserController::changed, this, [this] {
    if (editor_.syncWithChosenPerson()) showForm();
  });
  connect(send_, &QPushButton::clicked, this, &UserAdd::send);
  connect(&editor_, &PersonEditor::sendFinished, this, [this](bool accepted) {
    send_->setLoading(false);
    if (accepted && editor_.openedFrom() == EditorOpenedFrom::Form) Q_EMIT closeRequested();
  });
  showForm();
}

void UserAdd::showForm() {
  firstName_->setText(editor_.form().firstName);
  lastName_->setText(editor_.form().lastName);
}

void UserAdd::send() {
  if (editor_.sending()) return;
  const PersonEditor::SendOutcome outcome = editor_.send();
  send_->setLoading(editor_.sending());
  if (outcome.notice) showValidationNotice(*outcome.notice);
  if (outcome.closeDialog) Q_EMIT closeRequested();
}

QDialog* UserAdd::openDialog(QWidget* parent, PersonEditorMode mode, EditorOpenedFrom from) {
  auto* dialog = newOverlayDialog(parent, QStringLiteral("userAddDialog"));
  OrderController* orders = mode == PersonEditorMode::order ? &mezalo::find<OrderController>() : nullptr;
  auto* view = new UserAdd(mode, mezalo::find<UserController>(), orders, from, dialog);
  setOverlayContent(dialog, view);
  connect(view, &UserAdd::closeRequested, dialog, &QDialog::accept);
  openOverlayDialog(dialog, QSize(kPersonDialogWidth, kPersonDialogHeight), 10);
  return dialog;
}

}  // namespace mezalo
