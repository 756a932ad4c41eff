#pragma once

#include <QWidget>

#include "controllers/auth/sign_up_flow.h"
#include "view/base/dialogs/form_card.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

class CustomButton;
class CustomTextField;
class ProgressRing;
class RestaurantController;
class StepBar;

// "/confirm?phoneNumber=", a page's form card outside the workspace, as wide
// as the sign-up's: in the title's row the step bar at "تایید" and "بازگشت";
// the rows: the instruction, the code with the ring, the resend (with the
// notice of a lost resend under it), the terms with their toggle, the
// agreement; then "ثبت نام", which registers through ConfirmFlow (the notice
// of a lost registration above it). Enter in the code presses it.
class Confirm : public FormCard {
  Q_OBJECT
public:
  Confirm(const QString& phoneNumber, QWidget* parent = nullptr);
  ~Confirm() override;

  ConfirmFlow& flow() { return flow_; }
  StepBar* stepBar() const { return steps_; }
  QLabel* instruction() const { return instruction_; }
  CustomTextField* codeField() const { return code_; }
  ProgressRing* ring() const { return ring_; }
  QPushButton* resendButton() const { return resend_; }
  QLabel* termsLabel() const { return terms_; }
  QPushButton* termsToggle() const { return toggle_; }
  QCheckBox* agreeBox() const { return agree_; }
  QPushButton* backButton() const { return back_; }
  // A lost registration's notice (the card's), and a lost resend's.
  QLabel* outcomeNotice() const { return outcomeNoticeLabel(); }
  QLabel* resendNotice() const { return resendNotice_; }

protected:
  void onSend() override;
  void onCancel() override {}
  void resizeEvent(QResizeEvent* event) override;

private:
  void refresh();

  RestaurantController& restaurant_;
  ConfirmFlow flow_;
  StepBar* steps_ = nullptr;
  QPushButton* back_ = nullptr;
  QLabel* instruction_ = nullptr;
  CustomTextField* code_ = nullptr;
  ProgressRing* ring_ = nullptr;
  QPushButton* resend_ = nullptr;
  QLabel* terms_ = nullptr;
  QPushButton* toggle_ = nullptr;
  QCheckBox* agree_ = nullptr;
  OutcomeNotice* resendNotice_ = nullptr;
};

}  // namespace mezalo
