/*
 * Shows the form for a person's details and the searchable sheet from which it takes a province or
 * a city. The values live in the editor's PersonForm: typing, picks and date choices write into
 * it, and showForm copies it back to the widgets when the editor takes up another person. Text
 * rows are tied to their values by pointers to members, so one loop can fill or read them. Sending
 * gathers the text once more and leaves it to the editor to decide on a notice and on closing.
 */
#include "view/screens/people/user_add.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "controllers/compose/search_choice.h"
#include "controllers/orders/order_controller.h"
#include "controllers/people/people_list.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "reports/order_reports.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kPersonDialogWidth = 480;
constexpr int kShortHeight = 440;
constexpr int kAdvancedHeight = 760;
constexpr int kSheetWidth = 460;

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  setTextRole(label, "secondary");
  return label;
}

// Resized and centred again over the window, within it.
void refitDialog(QWidget* view, int height) {
  // A form not yet placed in a dialog has nothing to refit, and the function returns. That is what
  // happens when openDialog constructs the form without a parent and the constructor calls
  // setAdvanced.
  auto* dialog = qobject_cast<QDialog*>(view->window());
  if (!dialog || !dialog->parentWidget()) return;
  const QWidget* window = dialog->parentWidget()->window();
  // Leaves 20 pixels of the window free in each direction. In a window of 1000 × 700 the advanced
  // form asks for 480 × 760 and gets 480 × 680.
  const QSize size = QSize(kPersonDialogWidth, height).boundedTo(window->size() - QSize(20, 20));
  dialog->resize(size);
  const QPoint centre = window->mapToGlobal(window->rect().center());
  dialog->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

std::vector<Json> aliasItems(const QStringList& names) {
  std::vector<Json> items;
  for (const QString& name : names) items.push_back(Json{{"name", name.toStdString()}});
  return items;
}

// The parts are read in the Jalali calendar; a plain QDate would take 1402 for a Gregorian year.
// Membership starts at 1402/1/1, while birth and marriage dates can go back to 1300/1/1.
QDate firstPickableDay(bool membership) {
  const QCalendar jalali(QCalendar::System::Jalali);
  return membership ? jalali.dateFromParts(1402, 1, 1) : jalali.dateFromParts(1300, 1, 1);
}

}  // namespace

// ---- ChoiceSheet ----------------------------------------------------------------

ChoiceSheet::ChoiceSheet(const QString& title, std::vector<Choice> choices, QWidget* parent)
    : QWidget(parent), choices_(std::move(choices)) {
  setObjectName(QStringLiteral("choiceSheet"));
  setLayoutDirection(Qt::RightToLeft);
  auto* card = new RoundedBox(this);
  card->setFill(QColor(activeTheme().card));
  card->setRadius(10);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  auto* heading = fieldLabel(title, card);
  heading->setAlignment(Qt::AlignCenter);
  column->addWidget(heading);
  search_ = new QLineEdit(card);
  search_->setObjectName(QStringLiteral("choiceSheetSearch"));
  search_->setPlaceholderText(title);
  column->addWidget(search_);
  list_ = new QListWidget(card);
  list_->setObjectName(QStringLiteral("choiceSheetList"));
  column->addWidget(list_, 1);
  connect(search_, &QLineEdit::textChanged, this, &ChoiceSheet::refill);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(list_->row(item)); });
  // The search text is still empty here, so this first fill lists every choice.
  refill();
}

// Rebuilds the list and shown_ together, because shown_ maps each visible row to its index in
// choices_. If only the third of three choices matches the typed text, shown_ is {2}, and a tap on
// row 0 reports the id of choices_[2]. Adding to one without the other would make taps report the
// wrong id.
void ChoiceSheet::refill() {
  list_->clear();
  shown_.clear();
  const QString typed = search_->text();
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (!typed.isEmpty() && !choices_[i].second.contains(typed, Qt::CaseInsensitive)) continue;
    shown_.push_back(i);
    list_->addItem(choices_[i].second);
  }
}

void ChoiceSheet::pick(int row) {
  // QListWidget::row gives -1 for an item that it doesn't hold, so the row is checked before it
  // indexes shown_.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  Q_EMIT picked(choices_[shown_[row]].first);
}

ChoiceSheet* ChoiceSheet::open(QWidget* parent, const QString& title, std::vector<Choice> choices,
                               std::function<void(std::int64_t)> onPick) {
  auto* sheet = new ChoiceSheet(title, std::move(choices));
  QDialog* dialog = openFormDialog(parent, sheet, QSize(kSheetWidth, kMaxHeight), QStringLiteral("choiceSheetDialog"));
  // The dialog is the context object, so the connection ends with it. The dialog is accepted
  // before onPick runs, and the callback uses only the id and its own captures, nothing of the
  // sheet.
  connect(sheet, &ChoiceSheet::picked, dialog, [dialog, onPick = std::move(onPick)](std::int64_t id) {
    dialog->accept();
    if (onPick) onPick(id);
  });
  // At the bottom of the window.
  if (const QWidget* window = parent ? parent->window() : nullptr) {
    // Centred on the window's bottom edge and 10 pixels above it. For a window 1000 × 700 at the
    // screen's origin and a dialog 460 × 400, the corner lands at 270, 290. Without a parent the
    // dialog stays where openFormDialog put it.
    const QPoint bottom = window->mapToGlobal(QPoint(window->width() / 2, window->height()));
    dialog->move(bottom.x() - dialog->width() / 2, bottom.y() - dialog->height() - 10);
  }
  return sheet;
}

// ---- UserAdd --------------------------------------------------------------------

UserAdd::UserAdd(PersonEditorMode mode, UserController& users, OrderController* orders, EditorOpenedFrom from,
                 QWidget* parent)
    : FormCard(QStringLiteral("userAdd"), parent), editor_(mode, users, orders, from), users_(users) {
  setTitle(editor_.title());

  SearchDropdown::Options search;
  search.label = QStringLiteral("شماره یا نام شخص");
  search.hint = QStringLiteral("شماره یا نام شخص را وارد کنید");
  search.kind = SearchKind::user;
  for (const UserModel& person : users.users()) search.items.push_back(person.toJson());
  search.initialText = editor_.form().phone;
  // The phone is in neither textFields_ nor advancedOnly_: it stays visible in the short form, and
  // showForm and send leave it alone. Its value reaches the form through the textEdited and picked
  // handlers below.
  phone_ = addPickerRow(search, QStringLiteral("personPhone"));

  company_ = personField(QStringLiteral("شرکت"), QStringLiteral("شرکت شخص را وارد کنید"), &PersonForm::company,
                         QStringLiteral("personCompany"));
  personTitle_ = personField(QStringLiteral("عنوان"), QStringLiteral("عنوان شخص را وارد کنید"), &PersonForm::title,
                             QStringLiteral("personTitle"));

  std::tie(firstName_, lastName_) =
      addTextPairRow(QStringLiteral(" نام "), QStringLiteral("نام شخص را وارد کنید"), QStringLiteral("personFirstName"),
                     QStringLiteral(" نام خانوادگی "), QStringLiteral("نام خانوادگی شخص را وارد کنید"),
                     QStringLiteral("personLastName"));
  // personField registers its own rows; these two come from a pair row and have to be added by
  // hand. They are left out of advancedOnly_, so the short form keeps them.
  textFields_.push_back({firstName_, &PersonForm::firstName});
  textFields_.push_back({lastName_, &PersonForm::lastName});
  for (const auto& [field, member] : textFields_) {
    // A structured binding can't be captured by name before C++20, so the member pointer is copied
    // through an init-capture.
    connect(field->lineEdit(), &QLineEdit::textEdited, this, [this, member = member](const QString& text) {
      editor_.form().*member = text;
      refreshAliases();
    });
  }

  SearchDropdown::Options alias;
  alias.label = QStringLiteral("نام مستعار");
  alias.hint = QStringLiteral("نام مستعار شخص را وارد کنید");
  alias.kind = SearchKind::other;
  alias.items = aliasItems(editor_.aliasChoices());
  alias_ = addPickerRow(alias, QStringLiteral("personAlias"));

  type_ = addChoiceRow(QStringLiteral("نوع شخص"), QString(), QStringLiteral("personType"));
  type_->addItems(personTypeLabels());
  type_->setToolTip(QStringLiteral("نوع شخص"));

  credit_ = personField(QStringLiteral("اعتبار مالی"), QStringLiteral("اعتبار مالی شخص را وارد کنید"),
                        &PersonForm::walletBalance, QStringLiteral("personCredit"), true);

  province_ = addChooserRow(QStringLiteral("استان"), QStringLiteral("personProvince"));
  city_ = addChooserRow(QStringLiteral("شهر"), QStringLiteral("personCity"));
  // The parent is registered rather than the button, so that whatever shares the row is hidden
  // along with it.
  advancedOnly_.push_back(province_->parentWidget());
  advancedOnly_.push_back(city_->parentWidget());

  address_ = personField(QStringLiteral("آدرس"), QStringLiteral(" آدرس شخص را وارد کنید"), &PersonForm::address,
                         QStringLiteral("personAddress"));
  landPhone_ = personField(QStringLiteral("تلفن ثابت"), QStringLiteral("تلفن ثابت شخص را وارد کنید"),
                           &PersonForm::landPhone, QStringLiteral("personLandPhone"));
  economic_ = personField(QStringLiteral("کد اقتصادی"), QStringLiteral("کد اقتصادی شخص را وارد کنید"),
                          &PersonForm::economicNumber, QStringLiteral("personEconomic"));
  registration_ = personField(QStringLiteral("شماره ثبت"), QStringLiteral("شماره ثبت شخص را وارد کنید"),
                              &PersonForm::registrationNumber, QStringLiteral("personRegistration"));
  nationalId_ = personField(QStringLiteral("شناسه ملی"), QStringLiteral("شناسه ملی شخص را وارد کنید"),
                            &PersonForm::nationalId, QStringLiteral("personNationalId"));
  postalCode_ = personField(QStringLiteral("کد پستی"), QStringLiteral("کد پستی شخص را وارد کنید"),
                            &PersonForm::postalCode, QStringLiteral("personPostalCode"));

  birth_ = personDateRow(QStringLiteral("تاریخ تولد"), true, &PersonForm::birthDate, QStringLiteral("personBirth"));
  marriage_ =
      personDateRow(QStringLiteral("تاریخ ازدواج"), true, &PersonForm::marriageDate, QStringLiteral("personMarriage"));
  // The null member stands for the membership date, which the form holds as a plain date and not
  // as an optional. It therefore can't be cleared, and pickDate handles it on a separate branch.
  membership_ = personDateRow(QStringLiteral("تاریخ عضویت"), false, nullptr, QStringLiteral("personMembership"));
  advancedOnly_.push_back(alias_);
  advancedOnly_.push_back(type_->parentWidget());

  toggle_ = new QPushButton(QStringLiteral("بیشتر ..."), this);
  toggle_->setObjectName(QStringLiteral("personToggle"));
  toggle_->setFlat(true);
  toggle_->setCursor(Qt::PointingHandCursor);
  fieldColumn()->addWidget(toggle_, 0, Qt::AlignLeading);
  addButtons(editor_.sendLabel(), false);

  connect(phone_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.form().phone = text; });
  // A pick hands the person to the people controller (which the form then
  // loads) and writes the phone into the field.
  connect(phone_, &SearchDropdown::picked, this, [this](const Json& item) {
    // An item whose phone is missing or isn't a string empties the form's phone, so the previous
    // person's number doesn't stay behind.
    const auto phone = item.find("phone");
    editor_.form().phone =
        phone != item.end() && phone->is_string() ? QString::fromStdString(phone->get<std::string>()) : QString();
  });
  connect(alias_, &SearchDropdown::changed, this, [this](const QString& text) { editor_.form().alias = text; });
  connect(alias_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.form().alias = text; });
  // activated comes only from the user's choice, so showForm can set the index without writing to
  // the form. The index itself is stored as the type, which makes the order of personTypeLabels
  // significant.
  connect(type_, &QComboBox::activated, this, [this](int index) { editor_.form().personType = index; });
  connect(province_, &QPushButton::clicked, this, &UserAdd::openProvinces);
  connect(city_, &QPushButton::clicked, this, &UserAdd::openCities);
  connect(toggle_, &QPushButton::clicked, this, [this] { setAdvanced(!advanced_); });
  // The controller can change for other reasons too; the fields are rewritten only when the editor
  // says it has taken up the chosen person.
  connect(&users, &UserController::changed, this, [this] {
    if (editor_.syncWithChosenPerson()) showForm();
  });
  follow(editor_);
  // Has to follow the creation of all rows and of toggle_: it hides what advancedOnly_ has
  // gathered, sets the toggle's text and redraws the date buttons.
  setAdvanced(false);
  showForm();
}

// Adds a row bound to one string of PersonForm. The member pointer serves both directions: with
// &PersonForm::address, typing sets form().address, and showForm and send reach the same string
// through textFields_. Rows made here appear only in the advanced form.
CustomTextField* UserAdd::personField(const QString& label, const QString& hint, QString PersonForm::*member,
                                      const QString& objectName, bool amount) {
  CustomTextField* field = amount ? addAmountRow(label, hint, objectName, true) : addTextRow(label, hint, objectName);
  advancedOnly_.push_back(field);
  textFields_.push_back({field, member});
  connect(field->lineEdit(), &QLineEdit::textEdited, this, [this, member](const QString& text) {
    editor_.form().*member = text;
    // Of the rows made here, company and title are the ones whose edits renew the alias choices;
    // the first and last name do so in the constructor.
    if (member == &PersonForm::company || member == &PersonForm::title) refreshAliases();
  });
  return field;
}

// A null member must come with clearable set to false, because the clear handler writes through
// the pointer unchecked.
FormCard::LabelledDate UserAdd::personDateRow(const QString& label, bool clearable,
                                              std::optional<JalaliDate> PersonForm::*member,
                                              const QString& objectName) {
  const LabelledDate row = addLabelledDateRow(label, clearable, objectName);
  if (row.clear) {
    connect(row.clear, &QPushButton::clicked, this, [this, member] {
      editor_.form().*member = std::nullopt;
      showDates();
    });
  }
  connect(row.button, &QPushButton::clicked, this, [this, member] { pickDate(member, member == nullptr); });
  advancedOnly_.push_back(row.row);
  return row;
}

void UserAdd::pickDate(std::optional<JalaliDate> PersonForm::*member, bool membership) {
  const PersonForm& form = editor_.form();
  // Only the selected side of the conditional is evaluated, so the null member of the membership
  // row is not dereferenced. The picker opens at the date held, or at today when there is none.
  const std::optional<JalaliDate> current = membership ? std::optional(form.membershipDate) : form.*member;
  const QDate initial = current ? fromJalali(*current) : fromJalali(jalaliToday());
  const QCalendar jalali(QCalendar::System::Jalali);
  const UiHost::DateRequest request{initial, firstPickableDay(membership), jalali.dateFromParts(1450, 9, 1)};
  QPointer<UserAdd> self(this);
  uiHost().pickDate(request, [self, member, membership](std::optional<QDate> day) {
    // The form may be gone by the time the picker answers, and an empty answer keeps the date as
    // it was.
    if (!self || !day) return;
    if (membership)
      self->editor_.form().membershipDate = toJalali(*day);
    else
      self->editor_.form().*member = toJalali(*day);
    self->showDates();
  });
}

void UserAdd::openProvinces() {
  std::vector<ChoiceSheet::Choice> choices;
  for (const Province& p : users_.provinces()) {
    // A pick is reported by id, so an entry without one can't be offered. A missing name gives a
    // row with empty text.
    if (p.id) choices.push_back({*p.id, QString::fromStdString(p.name.value_or(std::string()))});
  }
  QPointer<UserAdd> self(this);
  sheet_ = ChoiceSheet::open(this, QStringLiteral("استان"), std::move(choices), [self](std::int64_t id) {
    if (!self) return;
    // The province goes through the editor instead of being written into the form directly.
    // showChoices then redraws both buttons, so the city's caption follows whatever the form holds
    // afterwards.
    self->editor_.pickProvince(id);
    self->showChoices();
  });
}

void UserAdd::openCities() {
  std::vector<ChoiceSheet::Choice> choices;
  // The editor supplies the cities on offer, whereas showChoices looks for the chosen one among
  // all of the controller's cities.
  for (const City& c : editor_.cityChoices()) {
    if (c.id) choices.push_back({*c.id, QString::fromStdString(c.name.value_or(std::string()))});
  }
  QPointer<UserAdd> self(this);
  sheet_ = ChoiceSheet::open(this, QStringLiteral("شهر"), std::move(choices), [self](std::int64_t id) {
    if (!self) return;
    self->editor_.form().cityId = id;
    self->showChoices();
  });
}

// Month and day aren't padded: the fifth day of the first month of 1402 reads 1402/1/5. Without a
// date the button shows a prompt to choose one.
QString UserAdd::dateText(const std::optional<JalaliDate>& date) {
  if (!date) return QStringLiteral("انتخاب کنید");
  return QStringLiteral("%1/%2/%3").arg(date->year).arg(date->month).arg(date->day);
}

void UserAdd::showForm() {
  const PersonForm& form = editor_.form();
  for (const auto& [field, member] : textFields_) field->setText(form.*member);
  // The type is brought within the four indexes 0 to 3 for display: 7 shows as 3 and -1 as 0. The
  // form's own value isn't altered by this.
  type_->setCurrentIndex(static_cast<int>(std::clamp<std::int64_t>(form.personType, 0, 3)));
  alias_->setText(form.alias);
  showChoices();
  showDates();
  refreshAliases();
}

void UserAdd::showChoices() {
  const PersonForm& form = editor_.form();
  QString provinceName = QStringLiteral("استان");
  for (const Province& p : users_.provinces()) {
    // Both ids are optionals, and two empty optionals compare equal. Without the first test, an
    // unset province would match an entry that has no id. When nothing matches, the button keeps
    // its general caption.
    if (form.provinceId && p.id == form.provinceId) provinceName = QString::fromStdString(p.name.value_or(""));
  }
  QString cityName = QStringLiteral("شهر");
  for (const City& c : users_.cities()) {
    if (form.cityId && c.id == form.cityId) cityName = QString::fromStdString(c.name.value_or(""));
  }
  province_->setText(provinceName);
  city_->setText(cityName);
}

void UserAdd::showDates() {
  const PersonForm& form = editor_.form();
  birth_.button->setText(dateText(form.birthDate));
  // There is something to clear only while a date is set, so the button comes and goes with it.
  birth_.clear->setVisible(form.birthDate.has_value());
  marriage_.button->setText(dateText(form.marriageDate));
  marriage_.clear->setVisible(form.marriageDate.has_value());
  membership_.button->setText(dateText(form.membershipDate));
}

void UserAdd::refreshAliases() { alias_->setItems(aliasItems(editor_.aliasChoices())); }

// Switches between the short and the full form. Rows are only hidden, so text typed in them
// survives a switch back, and send still reads it.
void UserAdd::setAdvanced(bool on) {
  advanced_ = on;
  for (QWidget* w : advancedOnly_) w->setVisible(on);
  toggle_->setText(on ? QStringLiteral("کمتر ...") : QStringLiteral("بیشتر ..."));
  showDates();
  refitDialog(this, on ? kAdvancedHeight : kShortHeight);
}

void UserAdd::send() {
  // A press while an earlier send is still under way does nothing.
  if (editor_.sending()) return;
  // The fields as they stand (a grouped amount field rewrites its text as typed).
  PersonForm& form = editor_.form();
  // form refers to the editor's own PersonForm, so these writes must come before editor_.send()
  // for it to see them.
  for (const auto& [field, member] : textFields_) form.*member = field->text();
  form.alias = alias_->text();
  const PersonEditor::SendOutcome outcome = editor_.send();
  // The notice and the closing are independent: an outcome may bring either, both or neither.
  // Closing comes last, so nothing here touches the form after the dialog has been asked to close.
  if (outcome.notice) showValidationNotice(*outcome.notice);
  if (outcome.closeDialog) Q_EMIT closeRequested();
}

QDialog* UserAdd::openDialog(QWidget* parent, UserController& people, OrderController& orders, PersonEditorMode mode,
                             EditorOpenedFrom from) {
  // The editor gets the order controller only in order mode and null in the others. The dialog
  // opens at the short height, matching the state the constructor leaves the form in.
  auto* view = new UserAdd(mode, people, mode == PersonEditorMode::order ? &orders : nullptr, from);
  return openFormDialog(parent, view, QSize(kPersonDialogWidth, kShortHeight), QStringLiteral("userAddDialog"));
}

}  // namespace mezalo
