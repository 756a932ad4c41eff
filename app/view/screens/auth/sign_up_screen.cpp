/*
 * Builds the registration page as a form card and lets its width decide the arrangement. The
 * constructor reports the page as opened, stores the terms, creates the fields and joins them to
 * the Enter path; the destructor reports the page as closed. Sending collects the texts through
 * fields() and passes them to flow_ with the owner's dial code. Each resize goes through
 * applyWidth() to applyLayout(), which rebuilds the grid when the arrangement changes and then
 * redraws the logo. The logo's path is shared by the picture and by the check for unsaved changes.
 */
#include "view/screens/auth/sign_up_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/file_dialog.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "util/country_codes.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/auth/step_bar.h"

namespace mezalo {

namespace {

// Empty when there is no configuration or it names no country; callers pass the empty text on as
// it is.
QString configCountry(const SplashController& splash) {
  const auto& config = splash.configModel();
  return config && config->country ? QString::fromStdString(*config->country) : QString();
}

// Without a configuration the terms are an empty text, which the constructor still stores.
QString configTerms(const SplashController& splash) {
  const auto& config = splash.configModel();
  return config ? QString::fromStdString(config->terms_and_conditions) : QString();
}

// A field of the card, framed as the card's rows are; its title is its hint.
CustomTextField* signUpField(const QString& title, QWidget* parent, const QString& name, bool password = false,
                             bool phone = false, const QString& country = {}) {
  CustomTextField::Options o;
  o.title = title;
  o.showTitle = false;
  o.isPassword = password;
  o.height = 45;
  o.fontSize = 14;
  o.showBorder = true;  // on the card the box's fill is the card's own
  if (phone) {
    o.inputType = CustomTextField::InputType::Phone;
    o.isPhone = true;
    o.countryDialCode = country;
  }
  // The field gets a parent but no place yet; applyLayout() puts it into the grid.
  auto* f = new CustomTextField(o, parent);
  f->setObjectName(name);
  return f;
}

// The body's and the card's side margins (see FormCard): what the page's
// width leaves for the fields.
constexpr int kPageSides = 2 * (20 + 20);

}  // namespace

SignUpScreen::SignUpScreen(const Services& services, QWidget* parent)
    : FormCard(QStringLiteral("signUp"), PageId::SignUpScreen, parent),
      restaurant_(services.restaurant()),
      flow_(restaurant_) {
  // pageOpened() is paired with pageClosed() in the destructor, so both must be kept together when
  // the page's lifetime changes.
  SignUpSteps::pageOpened();
  const SplashController& splash = services.splash();
  SignUpSteps::storeTerms(restaurant_, configTerms(splash));
  // 600 for the fields plus 20 on either side gives a page width of 640.
  setPageWidth(kFormWidth + 2 * 20);
  const QString country = configCountry(splash);
  AuthController& auth = services.auth();
  dialCode_ = CountryCodes::formDialCode(auth.getUserCountryCode(), country);
  // The remembered code belongs to the owner's phone, so an empty one is passed here and the
  // referrer's code starts from the configured country.
  referrerDialCode_ = CountryCodes::formDialCode(QString(), country);

  // The title's row: the arrow, the steps, "بازگشت".
  arrow_ = new QToolButton(this);
  arrow_->setObjectName(QStringLiteral("signUpBackArrow"));
  arrow_->setIcon(AppIcons::icon(AppIcon::Back, 24, QColor(activeTheme().schemeOnSurface)));
  arrow_->setAutoRaise(true);
  arrow_->setToolTip(QStringLiteral("بازگشت"));
  connect(arrow_, &QToolButton::clicked, this, [] { uiHost().popRoute(); });
  // Index 0 puts the arrow in front of whatever the card already keeps in its title row.
  titleRow()->insertWidget(0, arrow_);
  steps_ = new StepBar(registrationSteps(), 0, this);
  // The stretch of 1 gives the step bar the row's spare width, whether the arrow or the button
  // beside it is shown or hidden.
  titleRow()->addWidget(steps_, 1);
  back_ = new QPushButton(QStringLiteral("بازگشت"), this);
  back_->setObjectName(QStringLiteral("signUpBack"));
  back_->setFixedHeight(45);
  connect(back_, &QPushButton::clicked, this, [] { uiHost().popRoute(); });
  titleRow()->addWidget(back_);

  // The logo, a press picks it.
  auto* logoRow = new QWidget(this);
  logoRow->setObjectName(QStringLiteral("signUpLogoRow"));
  setRole(logoRow, "transparent");
  auto* logoColumn = new QVBoxLayout(logoRow);
  logoColumn->setContentsMargins(0, 0, 0, 0);
  logoColumn->setSpacing(6);
  logo_ = new QPushButton(logoRow);
  logo_->setObjectName(QStringLiteral("signUpLogo"));
  logo_->setFlat(true);
  logo_->setCursor(Qt::PointingHandCursor);
  logo_->setToolTip(QStringLiteral("لوگو رستوران"));
  connect(logo_, &QPushButton::clicked, this, &SignUpScreen::pickLogo);
  logoColumn->addWidget(logo_, 0, Qt::AlignHCenter);
  logoCaption_ = new QLabel(QStringLiteral("لوگو رستوران"), logoRow);
  logoCaption_->setObjectName(QStringLiteral("signUpLogoCaption"));
  logoCaption_->setAlignment(Qt::AlignCenter);
  logoColumn->addWidget(logoCaption_);
  fieldColumn()->addWidget(logoRow);

  name_ = signUpField(QStringLiteral("نام رستوران"), this, QStringLiteral("signUpName"));
  address_ = signUpField(QStringLiteral("آدرس رستوران"), this, QStringLiteral("signUpAddress"));
  firstName_ = signUpField(QStringLiteral("نام"), this, QStringLiteral("signUpFirstName"));
  lastName_ = signUpField(QStringLiteral("نام خانوادگی"), this, QStringLiteral("signUpLastName"));
  phone_ = signUpField(QStringLiteral("شماره تلفن"), this, QStringLiteral("signUpPhone"), false, true, country);
  password_ = signUpField(QStringLiteral("گذرواژه"), this, QStringLiteral("signUpPassword"), true);
  repeated_ = signUpField(QStringLiteral("تکرار گذرواژه"), this, QStringLiteral("signUpRepeat"), true);
  referrer_ = signUpField(QStringLiteral("شماره معرف"), this, QStringLiteral("signUpReferrer"), false, true, country);
  // The remembered phone may be offered; a remembered password never is.
  phone_->setText(auth.getUserNumber());
  // Each phone has its own dial code: the referrer's never changes the owner's.
  connect(phone_, &CustomTextField::countryChanged, this,
          [this](const CountryCode& picked) { dialCode_ = picked.dialCode; });
  connect(referrer_, &CustomTextField::countryChanged, this,
          [this](const CountryCode& picked) { referrerDialCode_ = picked.dialCode; });
  // Enter moves on in the form's order and sends from the referrer's number.
  for (CustomTextField* field : {name_, address_, firstName_, lastName_, phone_, password_, repeated_, referrer_})
    addToEnterPath(field);

  // The grid stays empty until applyWidth() at the end of the constructor; the fields must exist
  // by then, since applyLayout() places them.
  grid_ = new QGridLayout;
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(10);
  fieldColumn()->addLayout(grid_);

  addButtons(QStringLiteral("ثبت نام"), false, {}, AppIcon::Check);
  follow(flow_);

  showLogo();
  applyWidth();
}

// restaurant_ is a reference to a controller outside the page, so it can still be passed on while
// the page is being destroyed.
SignUpScreen::~SignUpScreen() { SignUpSteps::pageClosed(restaurant_); }

// The values are matched by position, so their order must follow the members of SignUpFields; two
// swapped texts would still compile.
SignUpFields SignUpScreen::fields() const {
  return {name_->text(),  address_->text(),  firstName_->text(), lastName_->text(),
          phone_->text(), password_->text(), repeated_->text()};
}

void SignUpScreen::send() { flow_.send(fields(), dialCode_); }

// The card does not know of the logo, so a picked picture is counted here: with no typed text, a
// path in logoPath_ is enough to make this true.
bool SignUpScreen::hasUnsavedChanges() const { return FormCard::hasUnsavedChanges() || !logoPath_.isEmpty(); }

void SignUpScreen::pickLogo() {
  const auto picked = fileDialog().pickFile(QStringLiteral("لوگو رستوران"), pictureExtensions());
  // A closed dialog removes the logo.
  logoPath_ = picked ? picked->path : QString();
  showLogo();
}

// Takes its size from wide_ and its picture from logoPath_, so it has to run after a change of
// either. Before the first layout wide_ is -1 and the smaller size applies.
void SignUpScreen::showLogo() {
  const QSize size = wide_ == 1 ? QSize(400, 200) : QSize(200, 100);
  // The default picture is the upload box ("assets/image/upload.png" of the
  // original artwork is drawn, so no file is needed).
  QPixmap picture = logoPath_.isEmpty()
                        ? PaintedIcons::upload(size.width(), size.height(), QColor(activeTheme().primary))
                        : QPixmap(logoPath_);
  logo_->setFixedSize(size);
  logo_->setIconSize(size);
  // A file that cannot be read as a picture gives a null pixmap and so an empty icon. Otherwise
  // the picture keeps its proportions inside the box: one of 800 by 800 becomes 200 by 200 in the
  // wide box of 400 by 200.
  logo_->setIcon(picture.isNull() ? QIcon()
                                  : QIcon(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  // Follows the path and not the picture, so an unreadable file still counts as picked.
  logo_->setProperty("picked", !logoPath_.isEmpty());
}

// Rebuilds the grid when the arrangement changes and returns at once otherwise, which keeps a
// resize within one arrangement cheap. wide_ starts at -1, equal to neither 0 nor 1, so the first
// call always places the fields. Emptying the grid deletes its layout items; the fields themselves
// belong to the page and keep their texts.
void SignUpScreen::applyLayout(bool wide) {
  if (wide_ == int(wide)) return;
  wide_ = int(wide);
  while (grid_->count() > 0) delete grid_->takeAt(0);
  // A null second entry marks a field that keeps a row to itself in both arrangements.
  const std::pair<CustomTextField*, CustomTextField*> pairs[] = {
      {name_, address_}, {firstName_, lastName_}, {phone_, nullptr}, {password_, repeated_}, {referrer_, nullptr}};
  // The row counter moves on once for a pair side by side and twice for a stacked one: the five
  // entries fill five rows when wide and eight when narrow.
  int row = 0;
  for (const auto& [first, second] : pairs) {
    if (wide && second) {
      grid_->addWidget(first, row, 0);
      grid_->addWidget(second, row, 1);
      ++row;
      continue;
    }
    // Spanning both columns gives a lone or stacked field the full width.
    grid_->addWidget(first, row++, 0, 1, 2);
    if (second) grid_->addWidget(second, row++, 0, 1, 2);
  }
  // The logo's size depends on wide_, which has just changed.
  showLogo();
}

// The fields' room is the page's width less 80 for the margins, so pairs start at 680: at 679
// there are 599 left and the fields are stacked. At 700 they stand in pairs with neither arrow nor
// button, as 700 is not below 600 and does not reach 950.
void SignUpScreen::applyWidth() {
  const int w = width();
  back_->setVisible(w >= 950);
  arrow_->setVisible(w < 600);
  applyLayout(w - kPageSides >= kFormWidth);
}

// The widget already has its new size when this event arrives, so applyWidth() can read width().
void SignUpScreen::resizeEvent(QResizeEvent* event) {
  FormCard::resizeEvent(event);
  applyWidth();
}

}  // namespace mezalo
