#include "view/base/dialogs/form_card.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The property of a button that shows a row's value (a date, a choice).
constexpr const char* kValueButton = "formValue";

void markValueButton(QPushButton* button) { button->setProperty(kValueButton, true); }

// The frameless dialog of openFormDialog. Holding a FormCard, a closing
// asked for by the user (Escape, a tap beside) is the card's to decide: it
// may ask first; its dismissed rejects the dialog. reject() itself closes
// at once, as for every dialog.
class FormDialog : public QDialog {
public:
  explicit FormDialog(QWidget* parent) : QDialog(parent) {}
  void holdCard(FormCard* card) {
    card_ = card;
    QObject::connect(card, &FormCard::dismissed, this, &QDialog::reject);
  }
  // Escape, or a tap on the dimmed window beside it.
  void closeAsked() {
    if (card_)
      card_->requestClose();
    else
      reject();
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel) && card_) {
      event->accept();
      card_->requestClose();
      return;
    }
    QDialog::keyPressEvent(event);
  }

private:
  QPointer<FormCard> card_;
};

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

constexpr int kDateButtonWidth = 130;

// `dialog` at `size`, kept 10 pixels inside the window behind it and centred
// over it.
void placeDialog(QDialog* dialog, QSize size) {
  const QWidget* window = windowBehind(dialog);
  if (window) size = size.boundedTo(window->size() - QSize(20, 20));
  dialog->resize(size);
  if (window) {
    const QPoint centre = window->mapToGlobal(window->rect().center());
    dialog->move(centre.x() - dialog->width() / 2, centre.y() - dialog->height() / 2);
  }
}

}  // namespace

FormCard::FormCard(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(buildCard(name));
}

FormCard::FormCard(const QString& name, PageId page, QWidget* parent) : QWidget(parent), page_(true) {
  setObjectName(name);
  setLayoutDirection(Qt::RightToLeft);
  pageStack_ = new QStackedWidget;
  cardScroll_ = buildCard(name);
  pageStack_->addWidget(cardScroll_);
  // A page outside the workspace (before sign-in) has no app bar and no
  // side bar: only the body.
  const bool workspace = isWorkspacePage(page);
  auto* frame = new DurvanScaffold(
      DurvanScaffold::Options{pageStack_, workspace ? new SideBarPanel(SideBar::selectionForPage(page)) : nullptr,
                              workspace, QColor()},
      this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  // Shown once setTitle gives it a text.
  title_->hide();
  // Leaving without saving: the page under it comes back.
  connect(this, &FormCard::dismissed, this, [] { uiHost().popRoute(); });
}

QWidget* FormCard::buildCard(const QString& name) {
  // The card scrolls inside a window (or a page) lower than the form, so no
  // row or button is ever out of reach.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(name + QStringLiteral("Scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  setRole(scroll, "transparent");
  scroll->viewport()->setAutoFillBackground(false);
  auto* card = new RoundedBox;
  card->setFill(QColor(activeTheme().card));
  card->setRadius(10);
  card_ = card;
  if (page_) {
    // On a page the card takes the height of its rows at the top of the
    // page's body; the body's margins around it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(name + QStringLiteral("Body"));
    setRole(body, "transparent");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->addWidget(card);
    column->addStretch(1);
    bodyColumn_ = column;
    scroll->setWidget(body);
  } else {
    scroll->setWidget(card);
  }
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
  head_ = new QHBoxLayout;
  head_->addWidget(title_, 1);
  column_->addLayout(head_);
  fields_ = new QVBoxLayout;
  fields_->setSpacing(10);
  column_->addLayout(fields_);
  return scroll;
}

void FormCard::setTitle(const QString& title) {
  title_->setText(title);
  if (page_) title_->setVisible(!title.isEmpty());
}

void FormCard::setPageWidth(int width) {
  if (!bodyColumn_ || card_->maximumWidth() == width) return;
  card_->setMaximumWidth(width);
  if (bodyColumn_->indexOf(card_) < 0) return;
  // The card in a row between two empty stretches: it takes the row up to
  // its width (its stretch is the row's only one), and what is left over is
  // shared by the two sides.
  bodyColumn_->removeWidget(card_);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(0);
  row->addWidget(card_, 1);
  row->addStretch(0);
  bodyColumn_->insertLayout(0, row);
}

void FormCard::keyPressEvent(QKeyEvent* event) {
  // A dialog's Escape is its dialog's (FormDialog); a page's is the card's.
  if (page_ && event->matches(QKeySequence::Cancel)) {
    event->accept();
    requestClose();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!page_ || shown_) return;
  // What the page's card shows when it first appears is what leaving it
  // keeps nothing of.
  shown_ = true;
  markSaved();
}

QStringList FormCard::shownValues() const {
  QStringList values;
  for (const QWidget* w : findChildren<QWidget*>()) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
      values << line->text();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
      values << plain->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
      values << rich->toPlainText();
    } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
      values << QString::number(box->currentIndex()) + QLatin1Char(':') + box->currentText();
    } else if (const auto* toggle = qobject_cast<const DurvanSwitch*>(w)) {
      values << QString::number(int(toggle->status()));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->isCheckable())
        values << QString::number(int(button->isChecked()));
      else if (button->property(kValueButton).toBool())
        values << button->text();
    }
  }
  return values;
}

bool FormCard::hasUnsavedChanges() const { return shownValues() != saved_; }

void FormCard::markSaved() { saved_ = shownValues(); }

QString FormCard::unsavedChangesText() { return QStringLiteral("تغییرات ذخیره نشده از بین می رود"); }

void FormCard::requestClose() {
  if (asking_) return;
  if (!hasUnsavedChanges()) {
    Q_EMIT dismissed();
    return;
  }
  asking_ = true;
  QPointer<FormCard> self(this);
  uiHost().confirm(unsavedChangesText(), [self](bool discard) {
    if (!self) return;
    self->asking_ = false;
    if (discard) Q_EMIT self->dismissed();
  });
}

int FormCard::naturalHeight() const { return column_->sizeHint().height(); }

OutcomeNotice::OutcomeNotice(const QString& objectName, QWidget* parent) : QLabel(parent) {
  setObjectName(objectName);
  setWordWrap(true);
  setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  setContentsMargins(12, 10, 12, 10);
  setRole(this, "outcomeNotice");
  hide();
}

void OutcomeNotice::follow(FormEditor& editor) {
  QPointer<FormEditor> watched(&editor);
  connect(&editor, &FormEditor::outcomeChanged, this, [this, watched] {
    if (watched) showNotice(watched->outcomeNotice());
  });
}

void OutcomeNotice::showNotice(const QString& notice) {
  setText(notice);
  setVisible(!notice.isEmpty());
  if (notice.isEmpty()) return;
  // Brought into sight where it scrolls.
  QTimer::singleShot(0, this, [this] {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        scroll->ensureWidgetVisible(this);
        break;
      }
  });
}

void FormCard::follow(FormEditor& editor) {
  if (editor_) return;
  editor_ = &editor;
  outcomeNotice_ = new OutcomeNotice(objectName() + QStringLiteral("OutcomeNotice"), card_);
  // Above the send button, or last when the buttons are not there yet.
  const int at = send_ ? column_->indexOf(send_) : -1;
  if (at >= 0)
    column_->insertWidget(at, outcomeNotice_);
  else
    column_->addWidget(outcomeNotice_);
  connect(&editor, &FormEditor::outcomeChanged, this, &FormCard::showEditorState);
  connect(&editor, &FormEditor::sendingChanged, this, [this](bool sending) {
    if (send_) send_->setLoading(sending);
    showEditorState();
  });
  connect(&editor, &FormEditor::sendFinished, this, [this](bool accepted) {
    if (!accepted) return;
    // What it shows now is saved: leaving it loses nothing. Once more after
    // the rows the save emptied have gone (a block is deleted later).
    markSaved();
    QTimer::singleShot(0, this, &FormCard::markSaved);
    Q_EMIT closeRequested();
  });
  if (send_) send_->setLoading(editor.isSending());
}

void FormCard::showEditorState() {
  if (!editor_ || !outcomeNotice_) return;
  const QString notice = editor_->outcomeNotice();
  outcomeNotice_->showNotice(notice);
  // The send button's own label (which a form may change) comes back once
  // nothing is offered in its place.
  if (const QString offer = editor_->offerLabel(); send_ && !offer.isEmpty()) {
    if (!offering_) sendLabel_ = send_->label();
    offering_ = true;
    send_->setLabel(offer);
  } else if (send_ && offering_) {
    offering_ = false;
    send_->setLabel(sendLabel_);
  }
  if (notice.isEmpty()) return;
  // A dialog grows to show the notice whole (its card scrolls when the
  // window is lower still).
  if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && layout()) {
    layout()->activate();
    const int width = card_->width();
    const int wanted =
        column_->hasHeightForWidth() && width > 0 ? column_->totalHeightForWidth(width) : naturalHeight();
    if (wanted > dialog->height()) placeDialog(dialog, QSize(dialog->width(), wanted));
  }
}

void FormCard::fitDialogHeight() {
  // None while the card is not in a dialog (its own window).
  auto* dialog = qobject_cast<QDialog*>(window());
  if (!dialog) return;
  placeDialog(dialog, QSize(dialog->width(), naturalHeight()));
}

CustomTextField* FormCard::addRow(CustomTextField* field) {
  fields_->addWidget(field);
  return addToEnterPath(field);
}

CustomTextField* FormCard::addToEnterPath(CustomTextField* field) {
  std::erase_if(typedRows_, [](const QPointer<CustomTextField>& row) { return row.isNull(); });
  typedRows_.push_back(field);
  connect(field, &CustomTextField::submitted, this, [this, field] { submitFrom(field); });
  return field;
}

void FormCard::submitFrom(CustomTextField* field) {
  for (std::size_t i = 0; i < typedRows_.size(); ++i) {
    if (typedRows_[i] != field) continue;
    for (std::size_t next = i + 1; next < typedRows_.size(); ++next) {
      if (typedRows_[next] && (typedRows_[next]->isVisible() || !isVisible())) {
        typedRows_[next]->lineEdit()->setFocus(Qt::TabFocusReason);
        return;
      }
    }
    break;
  }
  if (send_ && send_->isEnabled()) send_->click();
}

CustomTextField* FormCard::addTextRow(const QString& title, const QString& hint, const QString& objectName) {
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

CustomTextField* FormCard::addAmountRow(const QString& title, const QString& hint, const QString& objectName,
                                        bool whole) {
  auto o = rowOptions(title, hint);
  o.inputType = CustomTextField::InputType::Number;
  o.isAmount = !whole;
  o.isWholeAmount = whole;
  auto* field = new CustomTextField(o, this);
  field->setObjectName(objectName);
  return addRow(field);
}

QPushButton* FormCard::addDateRow(const QString& objectName) {
  auto* date = new QPushButton(this);
  date->setObjectName(objectName);
  date->setCursor(Qt::PointingHandCursor);
  markValueButton(date);
  fields_->addWidget(date, 0, Qt::AlignLeading);
  return date;
}

SearchDropdown* FormCard::addPickerRow(const SearchDropdown::Options& options, const QString& objectName) {
  auto* picker = new SearchDropdown(options, this);
  picker->setObjectName(objectName);
  fields_->addWidget(picker);
  return picker;
}

SearchDropdown* FormCard::addPersonPickerRow(UserController& people, const QString& initialText,
                                             std::function<std::vector<Json>()> items,
                                             std::function<void(const QString&)> typed, const QString& objectName) {
  SearchDropdown::Options o;
  o.label = QStringLiteral("نام شخص");
  o.hint = QStringLiteral("نام شخص را وارد کنید ");
  o.kind = SearchKind::userName;
  o.items = items();
  o.initialText = initialText;
  SearchDropdown* picker = addPickerRow(o, objectName);
  connect(picker, &SearchDropdown::changed, this, std::move(typed));
  // Queued: a pick selects its person, and the picker's list must not be
  // refilled inside its own click.
  connect(
      &people, &UserController::changed, picker, [picker, items = std::move(items)] { picker->setItems(items()); },
      Qt::QueuedConnection);
  return picker;
}

CustomTextField* FormCard::addPhoneRow(const QString& title, const QString& hint, const QString& dialCode,
                                       const QString& objectName) {
  auto o = rowOptions(title, hint);
  o.inputType = CustomTextField::InputType::Phone;
  o.isPhone = true;
  o.countryDialCode = dialCode;
  auto* field = new CustomTextField(o, this);
  field->setObjectName(objectName);
  return addRow(field);
}

CustomTextField* FormCard::addPasswordRow(const QString& title, const QString& hint, const QString& objectName) {
  auto o = rowOptions(title, hint);
  o.inputType = CustomTextField::InputType::Text;
  o.isPassword = true;
  auto* field = new CustomTextField(o, this);
  field->setObjectName(objectName);
  return addRow(field);
}

std::pair<CustomTextField*, CustomTextField*> FormCard::addTextPairRow(
    const QString& firstTitle, const QString& firstHint, const QString& firstName, const QString& secondTitle,
    const QString& secondHint, const QString& secondName) {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  auto* first = new CustomTextField(rowOptions(firstTitle, firstHint), this);
  first->setObjectName(firstName);
  auto* second = new CustomTextField(rowOptions(secondTitle, secondHint), this);
  second->setObjectName(secondName);
  row->addWidget(first, 1);
  row->addWidget(second, 1);
  fields_->addLayout(row);
  for (CustomTextField* field : {first, second}) addToEnterPath(field);
  return {first, second};
}

QWidget* FormCard::addTitledRow(const QString& title, QWidget* control) {
  auto* row = new QWidget(this);
  row->setObjectName(control->objectName() + QStringLiteral("Row"));
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  if (!title.isEmpty()) {
    auto* label = new QLabel(title, row);
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    setTextRole(label, "secondary");
    column->addWidget(label);
  }
  control->setParent(row);
  column->addWidget(control);
  fields_->addWidget(row);
  return row;
}

QComboBox* FormCard::addChoiceRow(const QString& title, const QString& placeholder, const QString& objectName) {
  auto* choice = new QComboBox(this);
  choice->setObjectName(objectName);
  choice->setPlaceholderText(placeholder);
  choice->setMinimumHeight(40);
  addTitledRow(title, choice);
  return choice;
}

QPushButton* FormCard::addChooserRow(const QString& title, const QString& objectName) {
  auto* button = new QPushButton(title, this);
  button->setObjectName(objectName);
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  markValueButton(button);
  addTitledRow(title, button);
  return button;
}

FormCard::LabelledDate FormCard::addLabelledDateRow(const QString& label, bool clearable, const QString& objectName) {
  LabelledDate date;
  date.row = new QWidget(this);
  date.row->setObjectName(objectName + QStringLiteral("Row"));
  auto* line = new QHBoxLayout(date.row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(label, date.row);
  text->setObjectName(objectName + QStringLiteral("Label"));
  setTextRole(text, "secondary");
  line->addWidget(text, 1);
  if (clearable) {
    date.clear = new QPushButton(date.row);
    date.clear->setObjectName(objectName + QStringLiteral("Clear"));
    date.clear->setIcon(AppIcons::icon(AppIcon::Delete, 18, QColor(activeTheme().schemeError)));
    date.clear->setToolTip(QStringLiteral("حذف"));
    date.clear->setFlat(true);
    line->addWidget(date.clear);
  }
  date.button = new QPushButton(date.row);
  date.button->setObjectName(objectName);
  date.button->setMinimumWidth(kDateButtonWidth);
  date.button->setCursor(Qt::PointingHandCursor);
  markValueButton(date.button);
  line->addWidget(date.button);
  fields_->addWidget(date.row);
  return date;
}

QToolButton* FormCard::addCloseButton(const QString& objectName) {
  auto* close = new QToolButton(this);
  close->setObjectName(objectName);
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  close->setIcon(AppIcons::icon(AppIcon::Close, 22, QColor(activeTheme().schemeSecondary)));
  close->setToolTip(QStringLiteral("بستن"));
  setRole(close, "bareTool");
  connect(close, &QToolButton::clicked, this, &FormCard::requestClose);
  head_->addWidget(close);
  return close;
}

QWidget* FormCard::addSectionRow(QWidget* section, const QString& title) {
  if (fields_->count() > 0) {
    auto* line = new QFrame(this);
    line->setObjectName(section->objectName() + QStringLiteral("Divider"));
    line->setFixedHeight(1);
    setRole(line, "divider");
    fields_->addWidget(line);
  }
  if (!title.isEmpty()) {
    auto* head = new QLabel(title, this);
    head->setObjectName(section->objectName() + QStringLiteral("Title"));
    setTextRole(head, "primary");
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    head->setWordWrap(true);
    fields_->addWidget(head);
  }
  fields_->addWidget(section);
  return section;
}

void FormCard::setLoadingView(QWidget* view) {
  if (!pageStack_) return;
  loadingView_ = view;
  pageStack_->addWidget(view);
  pageStack_->setCurrentWidget(cardScroll_);
}

void FormCard::showLoadingView(bool on) {
  if (!pageStack_ || !loadingView_) return;
  pageStack_->setCurrentWidget(on ? loadingView_ : cardScroll_);
}

bool FormCard::showsLoadingView() const {
  return pageStack_ && loadingView_ && pageStack_->currentWidget() == loadingView_;
}

void FormCard::fillHeight() {
  fillHeight_ = true;
  column_->setStretchFactor(fields_, 1);
}

void FormCard::addButtons(const QString& sendLabel, bool withCancel, const QString& cancelLabel, AppIcon sendIcon) {
  if (!fillHeight_) column_->addStretch();
  CustomButton::Options o;
  o.label = sendLabel;
  o.icon = AppIcons::icon(sendIcon, 20, Qt::white);
  o.height = 45;
  o.isBold = true;
  send_ = new CustomButton(o, this);
  send_->setObjectName(objectName() + QStringLiteral("Send"));
  // A press while the followed editor sends is ignored (the busy button
  // takes none, and a key press reaches onSend only through here).
  connect(send_, &QPushButton::clicked, this, [this] {
    if (editor_ && editor_->isSending()) return;
    onSend();
  });
  if (editor_) send_->setLoading(editor_->isSending());
  column_->addWidget(send_);
  if (!withCancel) return;
  cancel_ = new QPushButton(cancelLabel.isEmpty() ? QStringLiteral("لغو بروزرسانی") : cancelLabel, this);
  cancel_->setObjectName(objectName() + QStringLiteral("Cancel"));
  cancel_->setIcon(AppIcons::icon(AppIcon::Close, 18, QColor(activeTheme().schemeOnPrimary)));
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setMinimumHeight(40);
  connect(cancel_, &QPushButton::clicked, this, [this] { onCancel(); });
  column_->addWidget(cancel_);
}

QDialog* openFormDialog(QWidget* parent, QWidget* content, QSize size, const QString& objectName, qreal radius,
                        TapBeside tap) {
  // Frameless and see-through around its card, deleted once closed.
  auto* dialog = new FormDialog(parent);
  dialog->setObjectName(objectName);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAttribute(Qt::WA_TranslucentBackground);
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  content->setParent(dialog);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
  // No button of the dialog is pressed by Enter behind the form's back: the
  // card decides (see FormCard); Escape rejects, which closes it.
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->setAutoDefault(false);
  if (auto* card = qobject_cast<FormCard*>(content)) {
    QObject::connect(card, &FormCard::closeRequested, dialog, &QDialog::accept);
    dialog->holdCard(card);
    card->markSaved();
  }
  placeDialog(dialog, size);
  if (radius > 0) keepRoundedShape(dialog, radius);
  if (tap == TapBeside::Closes && windowBehind(dialog)) {
    // The dim takes the window's presses (none reaches the page) and a press
    // on it closes the dialog: the window is not blocked, or the press would
    // never arrive.
    dimBehind(dialog, true, [dialog] { dialog->closeAsked(); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
  }
  dimBehind(dialog);
  dialog->open();
  return dialog;
}

}  // namespace mezalo
