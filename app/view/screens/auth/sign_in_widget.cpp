/*
 * Builds the sign-in form and ties its controls to AuthController and to sender_, the form object
 * that does the sending. The constructor prefills phone and password from the controller, then
 * routes both Enter in the password field and the button to login(), which reads the two texts and
 * passes them to sender_ with the dial code. State comes back the other way: a change in the
 * controller or in sender_ runs syncWithController(), which sets the button's loading state, the
 * sign-up link and the remember-me box. applyLayout() changes just titles, button label and button
 * size, so it can be called again when the window changes.
 */
#include "view/screens/auth/sign_in_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/auth/auth_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "util/country_codes.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The parent owns the returned button; the object name identifies it, and the "link" role selects
// its styling.
QPushButton* makeLink(const QString& text, const QString& name, QWidget* parent) {
  auto* link = new QPushButton(text, parent);
  link->setObjectName(name);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  setRole(link, "link");
  return link;
}

}  // namespace

// auth_ is declared before sender_ in the class, and must stay so: sender_ is built from auth_,
// and members are initialised in declaration order.
SignInWidget::SignInWidget(const QString& country, bool customerVerification, QWidget* parent)
    : QWidget(parent), auth_(mezalo::find<AuthController>()), sender_(auth_, customerVerification, [] {
        // The callback returns nothing to sender_, so a failed load of people and rights ends in a
        // debug line and cannot turn the sign-in into a failure here.
        if (auto loaded = mezalo::find<UserController>().init(); !loaded)
          qCDebug(lcUi) << "sign-in: the people and rights could not be loaded";
      }) {
  setObjectName(QStringLiteral("signInWidget"));
  const ThemeData t = activeTheme();

  // The remembered dialling code, else the one of the configured country.
  dialCode_ = CountryCodes::formDialCode(auth_.getUserCountryCode(), country);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  CustomTextField::Options phone;
  phone.title = trKey(QStringLiteral("phone"));
  phone.hintText = trKey(QStringLiteral("enter_phone_number"));
  phone.inputType = CustomTextField::InputType::Phone;
  phone.isPhone = true;
  phone.countryDialCode = country;
  // The card has the card colour: the fields take the page's, so they show.
  phone.fillColor = QColor(t.background);
  phone_ = new CustomTextField(phone, this);
  phone_->setObjectName(QStringLiteral("signInPhone"));
  phone_->setText(auth_.getUserNumber());
  connect(phone_, &CustomTextField::countryChanged, this,
          [this](const CountryCode& picked) { dialCode_ = picked.dialCode; });
  column->addWidget(phone_);

  CustomTextField::Options password;
  password.title = trKey(QStringLiteral("password"));
  password.hintText = trKey(QStringLiteral("enter_your_password"));
  password.isPassword = true;
  password.prefixIcon = PaintedIcons::lock(QColor(t.hint));
  password.fillColor = QColor(t.background);
  password_ = new CustomTextField(password, this);
  password_->setObjectName(QStringLiteral("signInPassword"));
  password_->setText(auth_.getUserPassword());
  column->addWidget(password_);
  // Enter in the phone field moves on to the password; Enter there signs in.
  connect(phone_, &CustomTextField::submitted, this, [this] { password_->lineEdit()->setFocus(Qt::TabFocusReason); });
  // The lambda captures this, not the code itself, so a country picked later in the phone field is
  // the one sent.
  connect(password_, &CustomTextField::submitted, this, [this] { login(dialCode_); });

  // With customer verification the row is not built and remember_ and forgot_ stay null;
  // rememberBox() and forgotLink() then return null, and syncWithController() has to test for it.
  if (!customerVerification) {
    auto* row = new QHBoxLayout;
    remember_ = new QCheckBox(trKey(QStringLiteral("remember_me")), this);
    remember_->setObjectName(QStringLiteral("signInRemember"));
    remember_->setChecked(auth_.isActiveRememberMe());
    // clicked comes from a press, not from setChecked(), so setting the box from the controller's
    // state does not toggle the controller back.
    connect(remember_, &QCheckBox::clicked, this, [this] { auth_.toggleRememberMe(); });
    forgot_ =
        makeLink(trKey(QStringLiteral("forgot_password")) + QStringLiteral("?"), QStringLiteral("signInForgot"), this);
    connect(forgot_, &QPushButton::clicked, this, [] { uiHost().popRoute(); });
    row->addWidget(remember_);
    row->addStretch();
    row->addWidget(forgot_);
    column->addLayout(row);
  }

  // A lost reply's notice stands above the button until the next press.
  notice_ = new OutcomeNotice(QStringLiteral("signInOutcomeNotice"), this);
  // The notice watches sender_ itself; this class passes no outcome text to it.
  notice_->follow(sender_);
  column->addWidget(notice_);

  button_ = new CustomButton(CustomButton::Options{trKey(QStringLiteral("sign_in")), {}, 1170, 50, 5, true}, this);
  button_->setObjectName(QStringLiteral("signInButton"));
  connect(button_, &QPushButton::clicked, this, [this] { login(dialCode_); });
  column->addWidget(button_, 0, Qt::AlignHCenter);

  auto* signUpRow = new QHBoxLayout;
  signUpRow->addStretch();
  auto* question = new QLabel(trKey(QStringLiteral("do_not_have_account")), this);
  question->setObjectName(QStringLiteral("signInNoAccount"));
  signUpRow->addWidget(question);
  signUp_ = makeLink(trKey(QStringLiteral("sign_up")), QStringLiteral("signInSignUp"), this);
  connect(signUp_, &QPushButton::clicked, this, [] { uiHost().pushRoute(QStringLiteral("/sign-up")); });
  signUpRow->addWidget(signUp_);
  signUpRow->addStretch();
  column->addLayout(signUpRow);

  // Both objects report to the same slot because busy is derived from the two together.
  connect(&auth_, &AuthController::changed, this, &SignInWidget::syncWithController);
  connect(&sender_, &FormEditor::changed, this, &SignInWidget::syncWithController);
  // The signals tell of later changes only, so the starting state has to be read once by hand.
  syncWithController();
}

// Defined here and not in the header, where OutcomeNotice is merely declared: converting it to
// QLabel* needs the complete type.
QLabel* SignInWidget::outcomeNotice() const { return notice_; }

// titleLabel() may be null, hence the test before showing or hiding it.
void SignInWidget::applyLayout(bool desktopLike) {
  for (CustomTextField* field : {phone_, password_})
    if (field->titleLabel()) field->titleLabel()->setVisible(desktopLike);
  button_->setLabel(trKey(desktopLike ? QStringLiteral("login") : QStringLiteral("sign_in")));
  if (desktopLike) {
    button_->setFixedSize(180, 45);
  } else {
    // setFixedSize() in the other branch sets minimum and maximum alike, so both must be set again
    // here; otherwise the button would stay 180 wide. The width may now run from 0 to 1170 while
    // the height is held at 50.
    button_->setMinimumSize(0, 50);
    button_->setMaximumSize(1170, 50);
  }
}

// Works out the whole state afresh from the two sources, so it can run at any time and as often as
// the signals come.
void SignInWidget::syncWithController() {
  const bool busy = sender_.isBusy() || auth_.isLoading();
  button_->setLoading(busy);
  signUp_->setEnabled(!busy);
  if (remember_ && remember_->isChecked() != auth_.isActiveRememberMe()) {
    // setChecked() would emit toggled; blocking the signals keeps this correction from looking
    // like a user's choice to a listener.
    const QSignalBlocker block(remember_);
    remember_->setChecked(auth_.isActiveRememberMe());
  }
}

// The texts are read at the moment of the call, so sender_ gets what the fields hold then.
void SignInWidget::login(const QString& dialCode) { sender_.send(phone_->text(), password_->text(), dialCode); }

}  // namespace mezalo
