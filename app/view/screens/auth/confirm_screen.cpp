/*
 * Builds the page that confirms a registration and keeps it in step with its ConfirmFlow. Clicks
 * go to the flow, and the flow's change signal runs refresh, which writes the terms, the toggle's
 * label and the enabled states again from the flow. The timer's ticks take a shorter path,
 * straight to the ring. The send button hands over the code as it stands in the field at that
 * moment.
 */
#include "view/screens/auth/confirm_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/auth/progress_ring.h"
#include "view/screens/auth/sign_up_screen.h"
#include "view/screens/auth/step_bar.h"

namespace mezalo {

namespace {
QPushButton* confirmTextButton(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  setRole(b, "link");
  return b;
}
}  // namespace

// restaurant_ is declared before flow_, so it is already bound when flow_ is constructed with it;
// swapping the two members would break this.
Confirm::Confirm(const QString& phoneNumber, QWidget* parent)
    : FormCard(QStringLiteral("confirm"), PageId::Confirm, parent),
      restaurant_(mezalo::find<RestaurantController>()),
      flow_(restaurant_, phoneNumber) {
  // Paired with pageClosed in the destructor, so each page reports one opening and one closing.
  SignUpSteps::pageOpened();
  // The sign-up form's width plus 20 on each side.
  setPageWidth(SignUpScreen::kFormWidth + 2 * 20);

  // The title's row: the steps, "بازگشت".
  steps_ = new StepBar(registrationSteps(), 1, this);
  titleRow()->addWidget(steps_, 1);
  back_ = new QPushButton(QStringLiteral("بازگشت"), this);
  back_->setObjectName(QStringLiteral("confirmBack"));
  back_->setFixedHeight(45);
  back_->setIcon(AppIcons::icon(AppIcon::Back, 20, QColor(activeTheme().schemeOnSurface)));
  connect(back_, &QPushButton::clicked, this, [] { uiHost().popRoute(); });
  titleRow()->addWidget(back_);

  instruction_ = new QLabel(flow_.instruction(), this);
  instruction_->setObjectName(QStringLiteral("confirmInstruction"));
  instruction_->setWordWrap(true);
  fieldColumn()->addWidget(instruction_);

  auto* codeRow = new QHBoxLayout;
  CustomTextField::Options o;
  o.title = QStringLiteral("وارد کنید");
  o.hintText = QStringLiteral("وارد کنید");
  o.showTitle = false;
  o.fillColor = QColor(activeTheme().background);
  code_ = new CustomTextField(o, this);
  code_->setObjectName(QStringLiteral("confirmCode"));
  code_->setMaximumWidth(300);
  code_->setMinimumWidth(120);
  addToEnterPath(code_);
  codeRow->addWidget(code_, 1);
  // The ring is full when the elapsed count reaches kResendSeconds; it clamps larger values to
  // that.
  ring_ = new ProgressRing(ConfirmFlow::kResendSeconds, this);
  codeRow->addWidget(ring_);
  codeRow->addStretch();
  fieldColumn()->addLayout(codeRow);

  resend_ = confirmTextButton(QStringLiteral("دریافت مجدد کد "), QStringLiteral("confirmResend"), this);
  connect(resend_, &QPushButton::clicked, &flow_, &ConfirmFlow::resend);
  fieldColumn()->addWidget(resend_, 0, Qt::AlignLeading);
  resendNotice_ = new OutcomeNotice(QStringLiteral("confirmResendNotice"), this);
  resendNotice_->follow(flow_.resender());
  fieldColumn()->addWidget(resendNotice_);

  terms_ = new QLabel(this);
  terms_->setObjectName(QStringLiteral("confirmTerms"));
  terms_->setWordWrap(true);
  terms_->setTextFormat(Qt::PlainText);
  fieldColumn()->addWidget(terms_);
  // Created without text: the label depends on whether the terms are unfolded, and the refresh at
  // the end of the constructor sets it.
  toggle_ = confirmTextButton(QString(), QStringLiteral("confirmTermsToggle"), this);
  connect(toggle_, &QPushButton::clicked, &flow_, &ConfirmFlow::toggleTerms);
  fieldColumn()->addWidget(toggle_, 0, Qt::AlignLeading);

  agree_ = new QCheckBox(QStringLiteral("با شرایط و ضوابط موافقم"), this);
  agree_->setObjectName(QStringLiteral("confirmAgree"));
  connect(agree_, &QCheckBox::toggled, &flow_, &ConfirmFlow::setAgreed);
  fieldColumn()->addWidget(agree_);

  addButtons(QStringLiteral("ثبت نام"), false, {}, AppIcon::Check);
  // Followed before refresh is connected: Qt calls a signal's slots in the order of connection,
  // and refresh has to have the last word on the send button.
  follow(flow_);

  connect(&flow_.timer(), &CountUpTimer::ticked, ring_, &ProgressRing::setValue);
  connect(&flow_, &ConfirmFlow::changed, this, &Confirm::refresh);
  // Nothing has changed yet, so no signal has filled the terms and the toggle or set the send
  // button for the unticked box; this first call does.
  refresh();
}

// The body runs before the members are destroyed, so flow_ still exists during this call.
Confirm::~Confirm() { SignUpSteps::pageClosed(restaurant_); }

void Confirm::onSend() { flow_.registerVendor(code_->text()); }

void Confirm::refresh() {
  // Also done here, so that the ring is right before the next tick; an unchanged value returns
  // early in setValue without a repaint.
  ring_->setValue(flow_.timer().elapsed());
  terms_->setText(flow_.termsShown());
  toggle_->setText(flow_.toggleLabel());
  resend_->setEnabled(!flow_.isResending());
  // After the loading state (the card's, which enables the button when it
  // ends): the box left unticked keeps it disabled.
  if (!flow_.isBusy()) sendButton()->setEnabled(flow_.canRegister());
}

// The width tested is this card's own, not the window's: at 949 the back button shows only its
// arrow, at 950 the word as well. The tooltip keeps the word within reach in both cases.
void Confirm::resizeEvent(QResizeEvent* event) {
  FormCard::resizeEvent(event);
  back_->setText(event->size().width() >= 950 ? QStringLiteral("بازگشت") : QString());
  back_->setToolTip(QStringLiteral("بازگشت"));
}

}  // namespace mezalo
