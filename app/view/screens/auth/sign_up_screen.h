#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "controllers/auth/sign_up_flow.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

class CustomButton;
class CustomTextField;
class RestaurantController;
class StepBar;

// The sign-up form: the logo, the restaurant's and the owner's fields (in
// pairs when wider than 600), the two phone fields each with its own dial
// code, and "ثبت نام", which sends through SignUpFlow.
class SignUpWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr int kMaxWidth = 600;

  explicit SignUpWidget(RestaurantController& restaurant, const QString& country, QWidget* parent = nullptr);

  CustomTextField* restaurantName() const { return name_; }
  CustomTextField* address() const { return address_; }
  CustomTextField* firstName() const { return firstName_; }
  CustomTextField* lastName() const { return lastName_; }
  CustomTextField* phone() const { return phone_; }
  CustomTextField* password() const { return password_; }
  CustomTextField* repeatedPassword() const { return repeated_; }
  CustomTextField* referrer() const { return referrer_; }
  CustomButton* sendButton() const { return send_; }
  QPushButton* logoButton() const { return logo_; }
  QString dialCode() const { return dialCode_; }
  QString referrerDialCode() const { return referrerDialCode_; }
  bool isWide() const { return wide_ == 1; }
  // Fields in pairs (the available width is over 600), or one below the other.
  void applyLayout(bool wide);
  SignUpFlow& flow() { return flow_; }

  SignUpFields fields() const;
  void send();

private:
  void pickLogo();
  void showLogo();

  SignUpFlow flow_;
  QString dialCode_;
  QString referrerDialCode_;
  QString logoPath_;
  QPushButton* logo_ = nullptr;
  QLabel* logoCaption_ = nullptr;
  CustomTextField* name_ = nullptr;
  CustomTextField* address_ = nullptr;
  CustomTextField* firstName_ = nullptr;
  CustomTextField* lastName_ = nullptr;
  CustomTextField* phone_ = nullptr;
  CustomTextField* password_ = nullptr;
  CustomTextField* repeated_ = nullptr;
  CustomTextField* referrer_ = nullptr;
  CustomButton* send_ = nullptr;
  QGridLayout* grid_ = nullptr;
  int wide_ = -1;
};

// "/sign-up": the step bar at "ثبت نام" with the back control, over the form
// (on a card when wider than 700).
class SignUpScreen : public QWidget {
  Q_OBJECT
public:
  explicit SignUpScreen(QWidget* parent = nullptr);
  ~SignUpScreen() override;

  SignUpWidget* form() const { return form_; }
  StepBar* stepBar() const { return steps_; }
  // "بازگشت" (950 and wider), the arrow (below 600), or none between.
  QPushButton* backButton() const { return back_; }
  QToolButton* backArrow() const { return arrow_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyWidth();

  RestaurantController& restaurant_;
  StepBar* steps_ = nullptr;
  QPushButton* back_ = nullptr;
  QToolButton* arrow_ = nullptr;
  SignUpWidget* form_ = nullptr;
};

}  // namespace mezalo
