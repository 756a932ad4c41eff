#pragma once

#include <QString>

#include "controllers/auth/sign_up_flow.h"
#include "view/base/dialogs/form_card.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

struct Services;

class CustomTextField;
class RestaurantController;
class StepBar;

// "/sign-up", a page's form card outside the workspace (no app bar, no side
// bar), the fields at most 600 wide, centred. In the title's row: the back
// arrow (below 600 wide), the step bar at "ثبت نام" and "بازگشت" (950 and
// wider). The rows: the logo with its caption, the restaurant's and the
// owner's fields (in pairs when the fields have their 600, one below the
// other otherwise), the two phone fields each with its own dial code; then
// "ثبت نام", which sends through SignUpFlow. Enter moves through the eight
// fields in order and sends from the last (the referrer's); Escape leaves,
// asking first once something is typed or a logo picked.
class SignUpScreen : public FormCard {
  Q_OBJECT
public:
  static constexpr int kFormWidth = 600;

  explicit SignUpScreen(const Services& services, QWidget* parent = nullptr);
  ~SignUpScreen() override;

  StepBar* stepBar() const { return steps_; }
  // "بازگشت" (950 and wider), the arrow (below 600), or none between.
  QPushButton* backButton() const { return back_; }
  QToolButton* backArrow() const { return arrow_; }

  CustomTextField* restaurantName() const { return name_; }
  CustomTextField* address() const { return address_; }
  CustomTextField* firstName() const { return firstName_; }
  CustomTextField* lastName() const { return lastName_; }
  CustomTextField* phone() const { return phone_; }
  CustomTextField* password() const { return password_; }
  CustomTextField* repeatedPassword() const { return repeated_; }
  CustomTextField* referrer() const { return referrer_; }
  QPushButton* logoButton() const { return logo_; }
  QString dialCode() const { return dialCode_; }
  QString referrerDialCode() const { return referrerDialCode_; }
  // Whether the fields stand in pairs (they have their full 600).
  bool isWide() const { return wide_ == 1; }
  SignUpFlow& flow() { return flow_; }

  SignUpFields fields() const;
  void send();

  // Typed text (the remembered phone offered at the start is not) or a
  // picked logo; a dial code alone is not.
  bool hasUnsavedChanges() const override;

protected:
  void onSend() override { send(); }
  void onCancel() override {}
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyWidth();
  void applyLayout(bool wide);
  void pickLogo();
  void showLogo();

  RestaurantController& restaurant_;
  SignUpFlow flow_;
  QString dialCode_;
  QString referrerDialCode_;
  QString logoPath_;
  StepBar* steps_ = nullptr;
  QPushButton* back_ = nullptr;
  QToolButton* arrow_ = nullptr;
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
  QGridLayout* grid_ = nullptr;
  int wide_ = -1;
};

}  // namespace mezalo
