#include "view/screens/auth/confirm_screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/style_roles.h"
#include "view/screens/auth/progress_ring.h"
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

Confirm::Confirm(const QString& phoneNumber, QWidget* parent)
    : QWidget(parent), restaurant_(mezalo::find<RestaurantController>()), flow_(restaurant_, phoneNumber) {
  setObjectName(QStringLiteral("confirmScreen"));
  SignUpSteps::pageOpened();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("confirmScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll);
  auto* area = new QWidget(scroll);
  auto* outer = new QVBoxLayout(area);
  outer->setContentsMargins(15, 15, 15, 15);
  auto* card = new QFrame(area);
  card->setObjectName(QStringLiteral("confirmCard"));
  setRole(card, "card");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(15, 15, 15, 15);
  column->setSpacing(15);

  auto* header = new QHBoxLayout;
  steps_ = new StepBar(registrationSteps(), 1, card);
  header->addWidget(steps_, 1);
  back_ = new QPushButton(QStringLiteral("بازگشت"), card);
  back_->setObjectName(QStringLiteral("confirmBack"));
  back_->setFixedHeight(45);
  back_->setIcon(AppIcons::icon(AppIcon::Back, 20, QColor(activeTheme().schemeOnSurface)));
  connect(back_, &QPushButton::clicked, this, [] { uiHost().popRoute(); });
  header->addWidget(back_);
  column->addLayout(header);

  instruction_ = new QLabel(flow_.instruction(), card);
  instruction_->setObjectName(QStringLiteral("confirmInstruction"));
  instruction_->setWordWrap(true);
  column->addWidget(instruction_);

  auto* codeRow = new QHBoxLayout;
  CustomTextField::Options o;
  o.title = QStringLiteral("وارد کنید");
  o.hintText = QStringLiteral("وارد کنید");
  o.showTitle = false;
  o.fillColor = QColor(activeTheme().background);
  code_ = new CustomTextField(o, card);
  code_->setObjectName(QStringLiteral("confirmCode"));
  code_->setMaximumWidth(300);
  code_->setMinimumWidth(120);
  codeRow->addWidget(code_, 1);
  ring_ = new ProgressRing(ConfirmFlow::kResendSeconds, card);
  codeRow->addWidget(ring_);
  codeRow->addStretch();
  column->addLayout(codeRow);

  resend_ = confirmTextButton(QStringLiteral("دریافت مجدد کد "), QStringLiteral("confirmResend"), card);
  connect(resend_, &QPushButton::clicked, &flow_, &ConfirmFlow::resend);
  column->addWidget(resend_, 0, Qt::AlignLeading);

  terms_ = new QLabel(card);
  terms_->setObjectName(QStringLiteral("confirmTerms"));
  terms_->setWordWrap(true);
  terms_->setTextFormat(Qt::PlainText);
  column->addWidget(terms_);
  toggle_ = confirmTextButton(QString(), QStringLiteral("confirmTermsToggle"), card);
  connect(toggle_, &QPushButton::clicked, &flow_, &ConfirmFlow::toggleTerms);
  column->addWidget(toggle_, 0, Qt::AlignLeading);

  agree_ = new QCheckBox(QStringLiteral("با شرایط و ضوابط موافقم"), card);
  agree_->setObjectName(QStringLiteral("confirmAgree"));
  connect(agree_, &QCheckBox::toggled, &flow_, &ConfirmFlow::setAgreed);
  column->addWidget(agree_);

  send_ = new CustomButton(CustomButton::Options{QStringLiteral("ثبت نام"), {}, 180, 45, 8, true}, card);
  send_->setObjectName(QStringLiteral("confirmSend"));
  send_->setFixedSize(180, 45);
  connect(send_, &QPushButton::clicked, this, [this] { flow_.registerVendor(code_->text()); });
  column->addWidget(send_, 0, Qt::AlignHCenter);
  notice_ = new QLabel(card);
  notice_->setObjectName(QStringLiteral("confirmOutcomeNotice"));
  notice_->setWordWrap(true);
  notice_->setContentsMargins(12, 10, 12, 10);
  setRole(notice_, "outcomeNotice");
  column->addWidget(notice_);

  outer->addWidget(card);
  outer->addStretch();
  scroll->setWidget(area);

  connect(&flow_.timer(), &CountUpTimer::ticked, ring_, &ProgressRing::setValue);
  connect(&flow_, &ConfirmFlow::changed, this, &Confirm::refresh);
  refresh();
}

Confirm::~Confirm() { SignUpSteps::pageClosed(restaurant_); }

void Confirm::refresh() {
  ring_->setValue(flow_.timer().elapsed());
  terms_->setText(flow_.termsShown());
  toggle_->setText(flow_.toggleLabel());
  // After the loading state, which enables the button when it ends: the
  // box left unticked keeps it disabled.
  send_->setLoading(flow_.isBusy());
  send_->setEnabled(flow_.canRegister());
  notice_->setText(flow_.outcomeNotice());
  notice_->setVisible(!flow_.outcomeNotice().isEmpty());
}

void Confirm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  back_->setText(event->size().width() >= 950 ? QStringLiteral("بازگشت") : QString());
  back_->setToolTip(QStringLiteral("بازگشت"));
}

}  // namespace mezalo
