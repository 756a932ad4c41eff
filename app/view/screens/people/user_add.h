#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "controllers/people/person_editor.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/form_card.h"

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mezalo {

class CustomTextField;
class OrderController;
class SearchDropdown;
class UserController;

// A searchable list of choices (the provinces, the cities) in a sheet at the
// bottom of the window, at most 500 high: typing filters the names, a tap
// picks one and closes the sheet.
class ChoiceSheet : public QWidget {
  Q_OBJECT
public:
  static constexpr int kMaxHeight = 500;
  using Choice = std::pair<std::int64_t, QString>;

  ChoiceSheet(const QString& title, std::vector<Choice> choices, QWidget* parent = nullptr);
  // In a dialog over `parent`'s window; `picked` gets the id of the tapped choice.
  static ChoiceSheet* open(QWidget* parent, const QString& title, std::vector<Choice> choices,
                           std::function<void(std::int64_t id)> picked);

  QLineEdit* search() const { return search_; }
  QListWidget* list() const { return list_; }
  // Picks the shown line `row`, as a tap does.
  void pick(int row);

Q_SIGNALS:
  void picked(std::int64_t id);

private:
  void refill();

  std::vector<Choice> choices_;
  std::vector<std::size_t> shown_;
  QLineEdit* search_;
  QListWidget* list_;
};

// The person dialog. The short view: the title of its mode (" افزودن شخص
// جدید" in mode "userUpdate", " بروزرسانی شخص " otherwise), the phone search
// over the people (a pick makes that person the chosen one and loads it),
// first and last name side by side, "بیشتر ..." and the send button. The
// advanced view adds company, title, alias (over the suggestions of the names),
// person type, financial credit, province and city (each a searchable sheet),
// address, land phone, economic code, registration number, national id,
// postal code and the birth, marriage and membership dates, and "کمتر ...".
// Its form and what sending does are PersonEditor's; in mode "order" a send
// hands the person to the order being entered and closes the dialog; any
// other accepted save closes it, a refused one keeps it with its input.
class UserAdd : public FormCard {
  Q_OBJECT
public:
  UserAdd(PersonEditorMode mode, UserController& users, OrderController* orders,
          EditorOpenedFrom from = EditorOpenedFrom::List, QWidget* parent = nullptr);

  // In a dialog over `parent`'s window, over `people` (and `orders` for the
  // order's customer; deleted once closed); the dialog is accepted when the
  // view closes it.
  static QDialog* openDialog(QWidget* parent, UserController& people, OrderController& orders, PersonEditorMode mode,
                             EditorOpenedFrom from = EditorOpenedFrom::List);

  PersonEditor& editor() { return editor_; }
  SearchDropdown* phoneSearch() const { return phone_; }
  CustomTextField* firstNameField() const { return firstName_; }
  CustomTextField* lastNameField() const { return lastName_; }

  bool isAdvanced() const { return advanced_; }
  QPushButton* toggleLink() const { return toggle_; }
  CustomTextField* companyField() const { return company_; }
  SearchDropdown* aliasSearch() const { return alias_; }
  QComboBox* typeBox() const { return type_; }
  CustomTextField* creditField() const { return credit_; }
  QPushButton* provinceButton() const { return province_; }
  QPushButton* cityButton() const { return city_; }
  CustomTextField* addressField() const { return address_; }
  // The date buttons and the delete buttons of birth and marriage.
  QPushButton* birthButton() const { return birth_.button; }
  QPushButton* birthClear() const { return birth_.clear; }
  QPushButton* membershipButton() const { return membership_.button; }
  // The sheet of the province or city choices while it is open.
  ChoiceSheet* openSheet() const { return sheet_; }

  // The date as its button shows it ("انتخاب کنید" for none).
  static QString dateText(const std::optional<JalaliDate>& date);

protected:
  void onSend() override { send(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  CustomTextField* personField(const QString& label, const QString& hint, QString PersonForm::*member,
                               const QString& objectName, bool amount = false);
  LabelledDate personDateRow(const QString& label, bool clearable, std::optional<JalaliDate> PersonForm::*member,
                             const QString& objectName);
  void pickDate(std::optional<JalaliDate> PersonForm::*member, bool membership);
  void openProvinces();
  void openCities();
  void showForm();
  void showChoices();
  void showDates();
  void refreshAliases();
  void setAdvanced(bool on);
  void send();

  PersonEditor editor_;
  UserController& users_;
  bool advanced_ = false;
  std::vector<QWidget*> advancedOnly_;
  SearchDropdown* phone_;
  CustomTextField* company_ = nullptr;
  CustomTextField* personTitle_ = nullptr;
  CustomTextField* firstName_ = nullptr;
  CustomTextField* lastName_ = nullptr;
  SearchDropdown* alias_ = nullptr;
  QComboBox* type_ = nullptr;
  CustomTextField* credit_ = nullptr;
  QPushButton* province_ = nullptr;
  QPushButton* city_ = nullptr;
  CustomTextField* address_ = nullptr;
  CustomTextField* landPhone_ = nullptr;
  CustomTextField* economic_ = nullptr;
  CustomTextField* registration_ = nullptr;
  CustomTextField* nationalId_ = nullptr;
  CustomTextField* postalCode_ = nullptr;
  LabelledDate birth_;
  LabelledDate marriage_;
  LabelledDate membership_;
  QPushButton* toggle_ = nullptr;
  QPointer<ChoiceSheet> sheet_;
  // Each text field and the form's member it edits.
  std::vector<std::pair<CustomTextField*, QString PersonForm::*>> textFields_;
};

}  // namespace mezalo
