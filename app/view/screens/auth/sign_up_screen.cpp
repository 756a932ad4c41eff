#include "view/screens/auth/sign_up_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/file_dialog.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "util/country_codes.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/painted_icons.h"
#include "view/base/style_roles.h"
#include "view/screens/auth/step_bar.h"

namespace mezalo {

namespace {

QString configCountry() {
  Registry& r = Registry::instance();
  if (!r.isRegistered<SplashController>()) return {};
  const auto& config = r.find<SplashController>().configModel();
  return config && config->country ? QString::fromStdString(*config->country) : QString();
}

QString configTerms() {
  Registry& r = Registry::instance();
  if (!r.isRegistered<SplashController>()) return {};
  const auto& config = r.find<SplashController>().configModel();
  return config ? QString::fromStdString(config->terms_and_conditions) : QString();
}

CustomTextField* signUpField(const QString& title, QWidget* parent, const QString& name, bool password = false,
                             bool phone = false, const QString& country = {}) {
  CustomTextField::Options o;
  o.title = title;
  o.showTitle = false;
  o.isPassword = password;
  if (phone) {
    o.inputType = CustomTextField::InputType::Phone;
    o.isPhone = true;
    o.countryDialCode = country;
  }
  o.fillColor = QColor(activeTheme().background);
  auto* f = new CustomTextField(o, parent);
  f->setObjectName(name);
  return f;
}

}  // namespace

// ---- The form --------------------------------------------------------------------

SignUpWidget::SignUpWidget(RestaurantController& restaurant, const QString& country, QWidget* parent)
    : QWidget(parent), flow_(restaurant) {
  setObjectName(QStringLiteral("signUpWidget"));
  setMaximumWidth(kMaxWidth);
  AuthController* auth =
      Registry::instance().isRegistered<AuthController>() ? &mezalo::find<AuthController>() : nullptr;
  dialCode_ = CountryCodes::formDialCode(auth ? auth->getUserCountryCode() : QString(), country);
  referrerDialCode_ = CountryCodes::formDialCode(QString(), country);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  logo_ = new QPushButton(this);
  logo_->setObjectName(QStringLiteral("signUpLogo"));
  logo_->setFlat(true);
  logo_->setCursor(Qt::PointingHandCursor);
  logo_->setToolTip(QStringLiteral("لوگو رستوران"));
  connect(logo_, &QPushButton::clicked, this, &SignUpWidget::pickLogo);
  column->addWidget(logo_, 0, Qt::AlignHCenter);
  logoCaption_ = new QLabel(QStringLiteral("لوگو رستوران"), this);
  logoCaption_->setObjectName(QStringLiteral("signUpLogoCaption"));
  logoCaption_->setAlignment(Qt::AlignCenter);
  column->addWidget(logoCaption_);

  name_ = signUpField(QStringLiteral("نام رستوران"), this, QStringLiteral("signUpName"));
  address_ = signUpField(QStringLiteral("آدرس رستوران"), this, QStringLiteral("signUpAddress"));
  firstName_ = signUpField(QStringLiteral("نام"), this, QStringLiteral("signUpFirstName"));
  lastName_ = signUpField(QStringLiteral("نام خانوادگی"), this, QStringLiteral("signUpLastName"));
  phone_ = signUpField(QStringLiteral("شماره تلفن"), this, QStringLiteral("signUpPhone"), false, true, country);
  password_ = signUpField(QStringLiteral("گذرواژه"), this, QStringLiteral("signUpPassword"), true);
  repeated_ = signUpField(QStringLiteral("تکرار گذرواژه"), this, QStringLiteral("signUpRepeat"), true);
  referrer_ = signUpField(QStringLiteral("شماره معرف"), this, QStringLiteral("signUpReferrer"), false, true, country);
  // The remembered phone may be offered; a remembered password never is.
  if (auth) phone_->setText(auth->getUserNumber());
  // Each phone has its own dial code: the referrer's never changes the owner's.
  connect(phone_, &CustomTextField::countryChanged, this,
          [this](const CountryCode& picked) { dialCode_ = picked.dialCode; });
  connect(referrer_, &CustomTextField::countryChanged, this,
          [this](const CountryCode& picked) { referrerDialCode_ = picked.dialCode; });
  // Enter moves on in the form's order; the last two fields let go of the focus.
  CustomTextField* const order[] = {name_, address_, firstName_, lastName_, phone_, password_, repeated_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    CustomTextField* next = order[i + 1];
    connect(order[i], &CustomTextField::submitted, next, [next] { next->lineEdit()->setFocus(Qt::TabFocusReason); });
  }
  for (CustomTextField* last : {repeated_, referrer_})
    connect(last, &CustomTextField::submitted, last, [last] { last->lineEdit()->clearFocus(); });

  grid_ = new QGridLayout;
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(12);
  column->addLayout(grid_);

  send_ = new CustomButton(CustomButton::Options{QStringLiteral("ثبت نام"), {}, 1170, 45, 5, true}, this);
  send_->setObjectName(QStringLiteral("signUpSend"));
  connect(send_, &QPushButton::clicked, this, &SignUpWidget::send);
  column->addWidget(send_, 0, Qt::AlignHCenter);
  connect(&flow_, &SignUpFlow::changed, this, [this] {
    send_->setLoading(flow_.isBusy());
    send_->setEnabled(!flow_.isBusy());
  });

  showLogo();
  applyLayout(false);
}

SignUpFields SignUpWidget::fields() const {
  return {name_->text(),  address_->text(),  firstName_->text(), lastName_->text(),
          phone_->text(), password_->text(), repeated_->text()};
}

void SignUpWidget::send() { flow_.send(fields(), dialCode_); }

void SignUpWidget::pickLogo() {
  const auto picked = fileDialog().pickFile(QStringLiteral("لوگو رستوران"), pictureExtensions());
  // A closed dialog removes the logo.
  logoPath_ = picked ? picked->path : QString();
  showLogo();
}

void SignUpWidget::showLogo() {
  const QSize size = wide_ == 1 ? QSize(400, 200) : QSize(200, 100);
  // The default picture is the upload box ("assets/image/upload.png" of the
  // original artwork is drawn, so no file is needed).
  QPixmap picture = logoPath_.isEmpty()
                        ? PaintedIcons::upload(size.width(), size.height(), QColor(activeTheme().primary))
                        : QPixmap(logoPath_);
  logo_->setFixedSize(size);
  logo_->setIconSize(size);
  logo_->setIcon(picture.isNull() ? QIcon()
                                  : QIcon(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  logo_->setProperty("picked", !logoPath_.isEmpty());
}

void SignUpWidget::applyLayout(bool wide) {
  if (wide_ == int(wide)) return;
  wide_ = int(wide);
  while (grid_->count() > 0) delete grid_->takeAt(0);
  const std::pair<CustomTextField*, CustomTextField*> pairs[] = {
      {name_, address_}, {firstName_, lastName_}, {phone_, nullptr}, {password_, repeated_}, {referrer_, nullptr}};
  int row = 0;
  for (const auto& [first, second] : pairs) {
    if (wide && second) {
      grid_->addWidget(first, row, 0);
      grid_->addWidget(second, row, 1);
      ++row;
      continue;
    }
    grid_->addWidget(first, row++, 0, 1, 2);
    if (second) grid_->addWidget(second, row++, 0, 1, 2);
  }
  if (wide) {
    send_->setFixedSize(180, 45);
  } else {
    send_->setMinimumSize(0, 45);
    send_->setMaximumSize(kMaxWidth, 45);
  }
  showLogo();
}

// ---- The page ------------------------------------------------------------------------

SignUpScreen::SignUpScreen(QWidget* parent) : QWidget(parent), restaurant_(mezalo::find<RestaurantController>()) {
  setObjectName(QStringLiteral("signUpScreen"));
  SignUpSteps::pageOpened();
  SignUpSteps::storeTerms(restaurant_, configTerms());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("signUpScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll);

  auto* area = new QWidget(scroll);
  auto* outer = new QVBoxLayout(area);
  outer->setContentsMargins(16, 16, 16, 16);
  auto* card = new QFrame(area);
  card->setObjectName(QStringLiteral("signUpCard"));
  setRole(card, "card");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(16);

  auto* header = new QHBoxLayout;
  arrow_ = new QToolButton(card);
  arrow_->setObjectName(QStringLiteral("signUpBackArrow"));
  arrow_->setIcon(AppIcons::icon(AppIcon::ArrowForward, 24, QColor(activeTheme().schemeOnSurface)));
  arrow_->setAutoRaise(true);
  arrow_->setToolTip(QStringLiteral("بازگشت"));
  connect(arrow_, &QToolButton::clicked, this, [] { uiHost().popRoute(); });
  header->addWidget(arrow_);
  steps_ = new StepBar(registrationSteps(), 0, card);
  header->addWidget(steps_, 1);
  back_ = new QPushButton(QStringLiteral("بازگشت"), card);
  back_->setObjectName(QStringLiteral("signUpBack"));
  back_->setFixedHeight(45);
  connect(back_, &QPushButton::clicked, this, [] { uiHost().popRoute(); });
  header->addWidget(back_);
  column->addLayout(header);

  form_ = new SignUpWidget(restaurant_, configCountry(), card);
  column->addWidget(form_, 0, Qt::AlignHCenter);
  outer->addWidget(card);
  outer->addStretch();
  scroll->setWidget(area);
  applyWidth();
}

SignUpScreen::~SignUpScreen() { SignUpSteps::pageClosed(restaurant_); }

void SignUpScreen::applyWidth() {
  const int w = width();
  back_->setVisible(w >= 950);
  arrow_->setVisible(w < 600);
  // The card's margins taken off: the form's available width.
  form_->applyLayout(w - 2 * (16 + 20) > SignUpWidget::kMaxWidth);
}

void SignUpScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth();
}

}  // namespace mezalo
