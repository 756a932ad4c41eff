#pragma once

#include <QString>
#include <QWidget>

#include "controllers/auth/sign_in_steps.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace mezalo {

class AuthController;
class CustomButton;
class CustomTextField;
class OutcomeNotice;

// The sign-in form: phone number with its dialling code, password, the
// remember-me row (only without customer verification), the notice of a
// sign-in whose reply was lost, the sign-in button and the link to the
// registration. It starts with the remembered login and sends through
// SignInForm.
class SignInWidget : public QWidget {
  Q_OBJECT
public:
  // `country` is the configuration's country code; `customerVerification`
  // its flag of the same name.
  SignInWidget(const QString& country, bool customerVerification, QWidget* parent = nullptr);

  // Titles, button label and size for a desktop-like window or not.
  void applyLayout(bool desktopLike);

  // Checks the form, signs in with `dialCode` and goes where the result leads.
  void login(const QString& dialCode);
  SignInForm& sender() { return sender_; }

  QString dialCode() const { return dialCode_; }
  CustomTextField* phoneField() const { return phone_; }
  CustomTextField* passwordField() const { return password_; }
  QCheckBox* rememberBox() const { return remember_; }
  QPushButton* forgotLink() const { return forgot_; }
  CustomButton* signInButton() const { return button_; }
  QPushButton* signUpLink() const { return signUp_; }
  QLabel* outcomeNotice() const;

private:
  void syncWithController();

  AuthController& auth_;
  SignInForm sender_;
  QString dialCode_;
  CustomTextField* phone_;
  CustomTextField* password_;
  QCheckBox* remember_ = nullptr;
  QPushButton* forgot_ = nullptr;
  OutcomeNotice* notice_ = nullptr;
  CustomButton* button_;
  QPushButton* signUp_;
};

}  // namespace mezalo
