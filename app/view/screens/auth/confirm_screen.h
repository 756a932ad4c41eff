#pragma once

#include <QWidget>

#include "controllers/auth/sign_up_flow.h"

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

// "/confirm?phoneNumber=": the step bar at "تایید", the instruction, the
// code with the ring, the resend (once the ring has run), the terms with
// their toggle, the agreement and "ثبت نام".
class Confirm : public QWidget {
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
  CustomButton* sendButton() const { return send_; }
  QPushButton* backButton() const { return back_; }
  // A lost resend's or registration's notice (ConfirmFlow::outcomeNotice).
  QLabel* outcomeNotice() const { return notice_; }

protected:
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
  CustomButton* send_ = nullptr;
  QLabel* notice_ = nullptr;
};

}  // namespace mezalo
