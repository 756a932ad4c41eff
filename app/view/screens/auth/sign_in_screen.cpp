/*
 * Shows the sign-in form as soon as a configuration exists. The constructor builds the form at
 * once or puts up the loading view and waits for the splash controller's change signal; either way
 * build runs once per page. build creates the widgets, while applyLayout sets the sizes that
 * depend on the width, and runs again on every resize, every show and every change of the form's
 * outcome.
 */
#include "view/screens/auth/sign_in_screen.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/auth/splash_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/credential_store.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "view/base/layout/loading.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/auth/sign_in_widget.h"

namespace mezalo {

SignInScreen::SignInScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("signInScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  SplashController& splash = mezalo::find<SplashController>();
  if (splash.configModel()) {
    build();
    return;
  }
  loading_ = new Loading(this);
  layout->addWidget(loading_);
  // With the page as context object, Qt drops the connection when the page is destroyed, so a late
  // signal can't reach a dead page.
  connect(&splash, &SplashController::changed, this, [this] {
    // The signal may come without a configuration or again after the form is built: the first case
    // keeps waiting, the second must not build a second card.
    if (form_ || !mezalo::find<SplashController>().configModel()) return;
    // loading_ is null before the view is deleted, so isShowingLoading never reports a deleted
    // widget; the deletion also takes the view out of the layout.
    delete std::exchange(loading_, nullptr);
    build();
  });
}

// Needs a loaded configuration, which is dereferenced unchecked, and the page's own layout; both
// callers see to that first.
void SignInScreen::build() {
  const ConfigModel& config = *mezalo::find<SplashController>().configModel();
  const ThemeData t = activeTheme();

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("signInScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* area = new QWidget(scroll);
  area->setObjectName(QStringLiteral("signInArea"));
  auto* outer = new QVBoxLayout(area);
  // This stretch and the one after the card share the spare height and so centre the card
  // vertically.
  outer->addStretch();

  card_ = new QFrame(area);
  card_->setObjectName(QStringLiteral("signInCard"));
  setRole(card_, "card");
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(10);

  logo_ = new QLabel(card_);
  logo_->setObjectName(QStringLiteral("signInLogo"));
  logo_->setAlignment(Qt::AlignCenter);
  column->addWidget(logo_, 0, Qt::AlignHCenter);

  auto* name = new QLabel(QStringLiteral("مزالو"), card_);
  name->setObjectName(QStringLiteral("signInProductName"));
  name->setAlignment(Qt::AlignCenter);
  QFont nameFont = name->font();
  nameFont.setPixelSize(Dimensions::fontSizeExtraLarge() + 4);
  nameFont.setBold(true);
  name->setFont(nameFont);
  setTextRole(name, "primary");
  column->addWidget(name);

  auto* title = new QLabel(trKey(QStringLiteral("sign_in")), card_);
  title->setObjectName(QStringLiteral("signInTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont = title->font();
  titleFont.setPixelSize(Dimensions::fontSizeLarge());
  titleFont.setWeight(QFont::Medium);
  title->setFont(titleFont);
  column->addWidget(title);
  column->addSpacing(10);

  if (loginKeptForThisRunOnly()) {
    // Why this page comes back at every start: said here, whole, for as long
    // as the page is shown.
    loginNotice_ = new QLabel(loginNotKeptNotice(), card_);
    loginNotice_->setObjectName(QStringLiteral("signInLoginNotKept"));
    setRole(loginNotice_, "windowNotice");
    loginNotice_->setWordWrap(true);
    loginNotice_->setAlignment(Qt::AlignCenter);
    column->addWidget(loginNotice_);
  }

  // A configuration without a country gives an empty string, and one without the verification
  // setting counts as off.
  form_ = new SignInWidget(QString::fromStdString(config.country.value_or(std::string())),
                           config.customer_verification.value_or(false), card_);
  column->addWidget(form_);

  // A lost reply's notice appears in the form: its lines take their height.
  connect(&form_->sender(), &FormEditor::outcomeChanged, this, &SignInScreen::applyLayout);

  outer->addWidget(card_, 0, Qt::AlignHCenter);
  outer->addStretch();
  scroll->setWidget(area);
  layout()->addWidget(scroll);
  // When the configuration arrives late the page may already be on screen, with no resize or show
  // event to follow.
  applyLayout();
}

// The breakpoints go by the whole window, so a page narrower than its window still gets the
// window's layout.
int SignInScreen::windowWidth() const {
  const QWidget* top = window();
  return top ? top->width() : width();
}

// Does nothing before build, since resize and show events also arrive while the loading view is
// up.
void SignInScreen::applyLayout() {
  if (!card_) return;
  const int w = windowWidth();
  const bool wide = w > 700;
  const bool desktop = PlatformHelper::isDesktopLike(w);
  const int side = PlatformHelper::isMobileLike(w) ? 70 : 100;
  logo_->setPixmap(PaintedIcons::logo(side, QColor(activeTheme().schemePrimary)));
  logo_->setFixedSize(side, side);
  // The cast is unchecked and holds because build gives the card's parent a QVBoxLayout; a change
  // of layout type there must be made here too.
  auto* outer = static_cast<QVBoxLayout*>(card_->parentWidget()->layout());
  if (wide) {
    card_->setFixedWidth(500);
    outer->setContentsMargins(50, 50, 50, 50);
    outer->setAlignment(card_, Qt::AlignHCenter);
  } else {
    // setFixedWidth pinned both the least and the greatest width to 500, so both are released when
    // the window shrinks to 700 or less.
    card_->setMinimumWidth(0);
    card_->setMaximumWidth(QWIDGETSIZE_MAX);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without an alignment the card fills the full width instead of shrinking to its size hint.
    outer->setAlignment(card_, Qt::Alignment());
  }
  form_->applyLayout(desktop);
  // The scroll area sizes the card without asking a wrapped text how tall it
  // is at the card's width, and the fields under it would be squeezed: each
  // notice takes the height of its lines at that width.
  const auto* scroll = findChild<QScrollArea*>(QStringLiteral("signInScroll"));
  // The viewport's width leaves out a visible scroll bar. On a wide window the text gets 500 - 24
  // - 24 = 452 pixels.
  const int cardWidth = wide ? 500 : (scroll ? scroll->viewport()->width() : width());
  const QMargins m = card_->layout()->contentsMargins();
  for (QLabel* notice : {loginNotice_, form_->outcomeNotice()}) {
    // loginNotice_ stays null when the login is kept across runs.
    if (!notice) continue;
    notice->setMinimumHeight(0);  // a label's height for a width never falls below its least height
    if (!notice->text().isEmpty())
      notice->setMinimumHeight(notice->heightForWidth(std::max(1, cardWidth - m.left() - m.right())));
  }
}

void SignInScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// The window can differ from the one at the last layout, for example when the page was built
// before it was placed in its window.
void SignInScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyLayout();
}

}  // namespace mezalo
