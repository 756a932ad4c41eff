#pragma once

#include <QPointer>
#include <QWidget>

#include "controllers/people/person_editor.h"

class QAbstractButton;
class QDialog;
class QLabel;

namespace mezalo {

class CustomTextField;
class OrderController;
class SearchDropdown;
class UserController;

// The person dialog, its short view: title " بروزرسانی شخص ", the phone
// search over the people (a pick makes that person the chosen one and fills
// the names), first and last name, and "افزودن شخص ". Its form and what
// sending does are PersonEditor's; in mode "order" a send hands the person
// to the order being entered and closes the dialog.
class UserAdd : public QWidget {
  Q_OBJECT
public:
  UserAdd(PersonEditorMode mode, UserController& users, OrderController* orders, QWidget* parent = nullptr);

  // In a dialog over `parent`'s window, over the registered controllers
  // (deleted once closed).
  static QDialog* openDialog(QWidget* parent, PersonEditorMode mode);

  PersonEditor& editor() { return editor_; }
  QLabel* titleLabel() const { return title_; }
  SearchDropdown* phoneSearch() const { return phone_; }
  CustomTextField* firstNameField() const { return firstName_; }
  CustomTextField* lastNameField() const { return lastName_; }
  QAbstractButton* sendButton() const { return send_; }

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
  QAbstractButton* send_;
};

}  // namespace mezalo
