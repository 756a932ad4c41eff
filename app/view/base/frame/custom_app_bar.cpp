/*
 * Paints the pill buttons, builds the row they sit in and wires each button to its action. The row
 * is built once; afterwards only its icons and its visibility change, through refreshTheme when
 * the theme changes and updateForWidth when the page's frame arranges itself. Opening the profile
 * and signing out are static functions that take a page, so a widget with no bar of its own can
 * run them too. The profile editor is reached through one callback shared by the whole
 * application.
 */
#include "view/base/frame/custom_app_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "controllers/auth/splash_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/controls/pop_up.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kRed(0xF4, 0x43, 0x36);

// Built on first use, so an opener can be installed at any time, even before the first bar exists.
// It starts out empty.
CustomAppBar::ProfileOpener& profileOpener() {
  static CustomAppBar::ProfileOpener opener;
  return opener;
}
}  // namespace

PillButton::PillButton(AppIcon icon, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), colour_(colour) {
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void PillButton::setIcon(AppIcon icon, const QColor& colour) {
  icon_ = icon;
  colour_ = colour;
  update();
}

void PillButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 1.5 pen is centred on the outline, so 0.75 of it falls outside the path; without this
  // inset the widget's edge would cut the border. At 56 by 34 the pill is 54.5 by 32.5.
  const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QColor fill = colour_;
  // Pressed is tested before hovered, since a button held down is usually under the mouse as well.
  fill.setAlphaF(isDown() ? 0.18f : underMouse() ? 0.08f : 0.0f);
  p.setBrush(fill);
  p.setPen(QPen(colour_, 1.5));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  const int side = 18;
  p.drawPixmap(QPoint((width() - side) / 2, (height() - side) / 2), AppIcons::pixmap(icon_, side, colour_));
}

// The page is only stored here: DurvanScaffold passes itself from its own constructor, before its
// drawer exists, so this constructor must not call into it.
CustomAppBar::CustomAppBar(DurvanScaffold* page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName(QStringLiteral("customAppBar"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("appBarRow"));
  bar_->setFixedHeight(kHeight);
  outer->addWidget(bar_);
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(12, 0, 12, 0);
  row->setSpacing(8);

  const ThemeData t = activeTheme();
  menu_ = new QToolButton(bar_);
  menu_->setObjectName(QStringLiteral("appBarMenu"));
  menu_->setAutoRaise(true);
  menu_->setCursor(Qt::PointingHandCursor);
  menu_->setIconSize(QSize(50, 50));
  menu_->setFixedSize(100, kHeight);
  setRole(menu_, "bareTool");
  connect(menu_, &QToolButton::clicked, this, [this] {
    if (page_) page_->openDrawer();
  });
  profile_ = new PillButton(AppIcon::Profile, kBlue, bar_);
  profile_->setObjectName(QStringLiteral("appBarProfile"));
  profile_->setToolTip(QStringLiteral("پروفایل"));
  signOut_ = new PillButton(AppIcon::LogOut, kRed, bar_);
  signOut_->setObjectName(QStringLiteral("appBarSignOut"));
  signOut_->setToolTip(QStringLiteral("خروج"));
  theme_ = new PillButton(AppIcon::Moon, QColor(t.primary), bar_);
  theme_->setObjectName(QStringLiteral("appBarTheme"));
  // From the start side: the menu; at the end side profile, sign-out, theme.
  row->addWidget(menu_);
  row->addStretch();
  row->addWidget(profile_);
  row->addWidget(signOut_);
  row->addWidget(theme_);

  connect(profile_, &QAbstractButton::clicked, this, &CustomAppBar::updateEmployee);
  connect(signOut_, &QAbstractButton::clicked, this, &CustomAppBar::signOut);
  connect(theme_, &QAbstractButton::clicked, this, [] {
    if (Registry::instance().isRegistered<ThemeController>()) mezalo::find<ThemeController>().toggleTheme();
  });
  if (Registry::instance().isRegistered<ThemeController>())
    connect(&mezalo::find<ThemeController>(), &ThemeController::changed, this, &CustomAppBar::refreshTheme);
  // Gives the menu its first icon and replaces the moon set above with a sun if the dark theme is
  // on.
  refreshTheme();
}

// Pixmaps are drawn in a fixed colour, so the icons have to be made again for each theme. Profile
// and sign-out keep constant colours and are left alone.
void CustomAppBar::refreshTheme() {
  const ThemeData t = activeTheme();
  menu_->setIcon(AppIcons::icon(AppIcon::Menu, 50, QColor(t.schemeSecondary)));
  menu_->setToolTip(QStringLiteral("منو"));
  const bool dark =
      Registry::instance().isRegistered<ThemeController>() && mezalo::find<ThemeController>().isDarkTheme();
  theme_->setIcon(dark ? AppIcon::Sun : AppIcon::Moon, QColor(t.primary));
}

// The limit is inclusive: with 950, a window 950 wide empties the bar and one 949 wide shows it.
// Hiding the row is not enough, as the bar itself stays in the page's layout; the fixed height of
// 0 gives the room back.
void CustomAppBar::updateForWidth(int windowWidth, int emptyFrom) {
  empty_ = windowWidth >= emptyFrom;
  bar_->setVisible(!empty_);
  setFixedHeight(empty_ ? 0 : kHeight);
}

void CustomAppBar::updateEmployee() { openOwnProfile(page_ ? static_cast<QWidget*>(page_) : this); }

void CustomAppBar::signOut() { confirmSignOut(page_ ? static_cast<QWidget*>(page_) : this); }

void CustomAppBar::openOwnProfile(QWidget* page) {
  if (profileOpener())
    profileOpener()(page);
  else
    qCDebug(lcUi) << "own profile: no editor installed";
}

// Replaces the opener installed before; an empty function brings back the state in which only a
// debug line is logged.
void CustomAppBar::setProfileOpener(ProfileOpener opener) { profileOpener() = std::move(opener); }

void CustomAppBar::confirmSignOut(QWidget* page) {
  PopUp::confirmAndRun(page, [](PopUp::Done done) {
    mezalo::find<SplashController>().logout([done](const SplashController::LogoutResult& result) {
      if (!result.signedOut)
        showCustomSnackBar(result.message.isEmpty() ? ErrorSnackBar::genericError() : result.message, true);
      // Runs after a refusal as well as after a sign-out, so the pop-up is told the work has ended
      // either way.
      done();
    });
  });
}

}  // namespace mezalo
