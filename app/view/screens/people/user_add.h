#pragma once

#include <QPointer>
#include <QWidget>

#include "controllers/people/person_editor.h"
#include "view/base/custom_button.h"

class QDialog;
class QLabel;

namespace mezalo {

class CustomTextField;
class OrderController;
class SearchDropdown;
class UserController;

// The person dialog, its short view: the title of its mode (" افزودن شخص
// جدید" in mode "userUpdate", " بروزرسانی شخص " otherwise), the phone search
// over the people (a pick makes that person the chosen one and fills the
// names), first and last name, and the send button of its mode, busy while
// the post runs. Its form and what sending does are PersonEditor's; in mode
// "order" a send hands the person to the order being entered and closes the
// dialog; opened from another form, an accepted save closes it (a refused one
// keeps it with its input).
class UserAdd : public QWidget {
  Q_OBJECT
public:
  UserAdd(PersonEditorMode mode, UserController& users, OrderController* orders,
          EditorOpenedFrom from = EditorOpenedFrom::List, QWidget* parent = nullptr);

  // In a dialog over `parent`'s window, over the registered controllers
  // (deleted once closed); the dialog is accepted when the view closes it.
  static QDialog* openDialog(QWidget* parent, PersonEditorMode mode, EditorOpenedFrom from = EditorOpenedFrom::List);

  PersonEditor& editor() { return editor_; }
  QLabel* titleLabel() const { return title_; }
  SearchDropdown* phoneSearch() const { return phone_; }
  CustomTextField* firstNameField() const { return firstName_; }
  CustomTextField* lastNameField() const { return lastName_; }
  CustomButton* sendButton() const { return send_; }

Q_SIGNALS:
  // The dialog holding the view closes.
  void closeRequested();

private:
  void showForm();
  void send();

  PersonEditor editor_;
  QLabel* title_;
  SearchDropdown* phone_;
  CustomTextField* firstName_;
  CustomTextField* lastName_;
  CustomButton* send_;
};

}  // namespace mezalo
