/*
 * Builds the common form: a scrolling card with a title, rows of input and the send and cancel
 * buttons, and the dialog that holds it. The add functions append rows to one inner layout, and
 * those that take typed text are also kept in order in typedRows_. Enter walks along that list and
 * finally clicks the send button, which leads to onSend(). openFormDialog() takes any widget as
 * content but ties closing to the content only when it is a FormCard.
 */
#include "view/base/form_card.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/durvan_switch.h"
#include "view/base/modal_barrier.h"
#include "view/base/rounded_box.h"
#include "view/base/style_roles.h"

namespace mezalo {

namespace {

// The settings shared by the typed rows; number and amount rows change only the input type and the
// amount flag on top of these.
CustomTextField::Options rowOptions(const QString& title, const QString& hint) {
  CustomTextField::Options o;
  o.title = title;
  o.hintText = hint;
  o.inputType = CustomTextField::InputType::Name;
  o.height = 45;
  o.fontSize = 14;
  o.showBorder = true;
  return o;
}

}  // namespace

FormCard::FormCard(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setLayoutDirection(Qt::RightToLeft);
  // The card scrolls inside a window lower than the form, so no row or
  // button is ever out of reach.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(name + QStringLiteral("Scroll"));
  // Lets the card take the width of the window and grow with it; only what is too high is
  // scrolled.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  setRole(scroll, "transparent");
  scroll->viewport()->setAutoFillBackground(false);
  auto* card = new RoundedBox;
  card->setFill(QColor(activeTheme().card));
  card->setRadius(10);
  scroll->setWidget(card);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  column_ = new QVBoxLayout(card);
  column_->setContentsMargins(20, 16, 20, 16);
  column_->setSpacing(10);
  title_ = new QLabel(card);
  title_->setObjectName(name + QStringLiteral("Title"));
  title_->setAlignment(Qt::AlignCenter);
  QFont f = title_->font();
  f.setPixelSize(18);
  f.setBold(true);
  title_->setFont(f);
  setTextRole(title_, "secondary");
  column_->addWidget(title_);
  // Rows go into a layout of their own above the buttons, so a row added after addButtons() still
  // lands above them.
  fields_ = new QVBoxLayout;
  fields_->setSpacing(10);
  column_->addLayout(fields_);
}

void FormCard::setTitle(const QString& title) { title_->setText(title); }

// The order of the calls is the order in which Enter visits the rows. Date, picker and switch rows
// do not come through here, so Enter passes over them.
CustomTextField* FormCard::addRow(CustomTextField* field) {
  fields_->addWidget(field);
  typedRows_.push_back(field);
  connect(field, &CustomTextField::submitted, this, [this, field] { submitFrom(field); });
  return field;
}

// Moves on from the row where Enter was pressed. With rows A, B and C and B hidden, Enter in A
// goes to C, and Enter in C sends the form.
void FormCard::submitFrom(CustomTextField* field) {
  for (std::size_t i = 0; i < typedRows_.size(); ++i) {
    if (typedRows_[i] != field) continue;
    for (std::size_t next = i + 1; next < typedRows_.size(); ++next) {
      // While the card itself is not shown, none of its rows counts as visible; the second test
      // then takes the next row instead of skipping them all.
      if (typedRows_[next]->isVisible() || !isVisible()) {
        typedRows_[next]->lineEdit()->setFocus(Qt::TabFocusReason);
        return;
      }
    }
    break;
  }
  // Reached from the last visible row. It clicks the button instead of calling onSend(), so Enter
  // takes the same way as the mouse; without a button, or with a disabled one, nothing happens.
  if (send_ && send_->isEnabled()) send_->click();
}

CustomTextField* FormCard::addTextRow(const QString& title, const QString& hint, const QString& objectName) {
  // The parent given here is only the first one: adding the row to the layout moves it under the
  // card, so it scrolls with the rest.
  auto* field = new CustomTextField(rowOptions(title, hint), this);
  field->setObjectName(objectName);
  return addRow(field);
}

CustomTextField* FormCard::addNumberRow(const QString& title, const QString& hint, const QString& objectName) {
  auto o = rowOptions(title, hint);
  o.inputType = CustomTextField::InputType::Number;
  auto* field = new CustomTextField(o, this);
  field->setObjectName(objectName);
  return addRow(field);
}

CustomTextField* FormCard::addAmountRow(const QString& title, const QString& hint, const QString& objectName) {
  auto o = rowOptions(title, hint);
  o.inputType = CustomTextField::InputType::Number;
  o.isAmount = true;
  auto* field = new CustomTextField(o, this);
  field->setObjectName(objectName);
  return addRow(field);
}

// The button comes without text or action; the caller sets both. The alignment keeps it at its own
// width on the leading side, which is the right here.
QPushButton* FormCard::addDateRow(const QString& objectName) {
  auto* date = new QPushButton(this);
  date->setObjectName(objectName);
  date->setCursor(Qt::PointingHandCursor);
  fields_->addWidget(date, 0, Qt::AlignLeading);
  return date;
}

SearchDropdown* FormCard::addPickerRow(const SearchDropdown::Options& options, const QString& objectName) {
  auto* picker = new SearchDropdown(options, this);
  picker->setObjectName(objectName);
  fields_->addWidget(picker);
  return picker;
}

DurvanSwitch* FormCard::addSwitchRow(const QString& label, bool on, const QString& objectName) {
  auto* row = new QHBoxLayout;
  auto* text = new QLabel(label, this);
  text->setObjectName(objectName + QStringLiteral("Label"));
  auto* toggle = new DurvanSwitch(on, this);
  toggle->setObjectName(objectName);
  // The label takes all the spare width and so pushes the switch to the far end of the row.
  row->addWidget(text, 1);
  row->addWidget(toggle);
  fields_->addLayout(row);
  return toggle;
}

CustomTextField* FormCard::addField(const QString& title, const QString& hint, bool number, const QString& objectName) {
  return number ? addNumberRow(title, hint, objectName) : addTextRow(title, hint, objectName);
}

// The names of the buttons derive from the card's: a card named "form" gets "formSend" and
// "formCancel".
void FormCard::addButtons(const QString& sendLabel, bool withCancel) {
  // Takes up the spare height of a tall window, so the buttons stay at the foot of the card.
  column_->addStretch();
  CustomButton::Options o;
  o.label = sendLabel;
  o.icon = AppIcons::icon(AppIcon::Add, 20, Qt::white);
  o.height = 45;
  o.isBold = true;
  send_ = new CustomButton(o, this);
  send_->setObjectName(objectName() + QStringLiteral("Send"));
  connect(send_, &QPushButton::clicked, this, [this] { onSend(); });
  column_->addWidget(send_);
  if (!withCancel) return;
  cancel_ = new QPushButton(QStringLiteral("لغو بروزرسانی"), this);
  cancel_->setObjectName(objectName() + QStringLiteral("Cancel"));
  cancel_->setIcon(AppIcons::icon(AppIcon::Close, 18, QColor(activeTheme().schemeOnPrimary)));
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setMinimumHeight(40);
  connect(cancel_, &QPushButton::clicked, this, [this] { onCancel(); });
  column_->addWidget(cancel_);
}

// The content becomes a child of the dialog and is destroyed with it, so the caller may pass a
// widget without a parent.
QDialog* openFormDialog(QWidget* parent, QWidget* content, QSize size, const QString& objectName, qreal radius) {
  QDialog* dialog = newOverlayDialog(parent, objectName);
  content->setParent(dialog);
  setOverlayContent(dialog, content);
  // No button of the dialog is pressed by Enter behind the form's back: the
  // card decides (see FormCard); Escape rejects, which closes it.
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->setAutoDefault(false);
  // A card that asks to close ends the dialog as accepted, whereas Escape ends it as rejected.
  if (auto* card = qobject_cast<FormCard*>(content))
    QObject::connect(card, &FormCard::closeRequested, dialog, &QDialog::accept);
  openOverlayDialog(dialog, size, radius);
  return dialog;
}

}  // namespace mezalo
