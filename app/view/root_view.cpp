#include "view/root_view.h"

#include <QApplication>
#include <QDebug>
#include <QStackedLayout>
#include <QTimer>

#include "controller/localization_controller.h"
#include "controller/theme_controller.h"
#include "helper/route_helper.h"
#include "util/credential_store.h"
#include "util/registry.h"
#include "util/session.h"
#include "view/base/loading.h"
#include "view/base/navigator.h"
#include "view/base/qt_ui_host.h"
#include "view/base/theme_applier.h"

namespace mezalo {

namespace {
bool storedLoginPresent() {
  auto token = credentialStore().read(QStringLiteral("login_token"));
  return token && !token->isEmpty();
}
}  // namespace

RootView::RootView(QtUiHost& host, Hooks hooks, QWidget* parent)
    : QWidget(parent), host_(host), hooks_(std::move(hooks)), layers_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("rootView"));
  loading_ = new Loading(this);
  navigator_ = new Navigator;
  frame_ = new LoadingContainer(navigator_, this);
  layers_->addWidget(loading_);
  layers_->addWidget(frame_);
  layers_->setCurrentWidget(loading_);

  // The first frame looks these up, so they are made now.
  ThemeController& theme = mezalo::find<ThemeController>();
  LocalizationController& localization = mezalo::find<LocalizationController>();
  connect(&theme, &ThemeController::changed, this, &RootView::rebuild);
  connect(&localization, &LocalizationController::changed, this, &RootView::applyLanguageDirection);
  applyLanguageDirection();
  applyTheme(theme.currentTheme(), window());
}

void RootView::start() { QTimer::singleShot(0, this, &RootView::route); }

bool RootView::isShowingLoading() const { return layers_->currentWidget() == loading_; }

void RootView::route() {
  if (hooks_.startup && !hooks_.startup()) {
    qDebug() << "start-up stopped before the configuration was ready";
    return;  // the loading view stays
  }
  mezalo::find<ThemeController>().getTheme();  // signals the change that shows the frame
}

void RootView::rebuild() {
  const ThemeController& theme = mezalo::find<ThemeController>();
  applyTheme(theme.currentTheme(), window());
  if (theme.themesPending()) {
    layers_->setCurrentWidget(loading_);
    return;
  }
  layers_->setCurrentWidget(frame_);
  if (firstPageShown_) return;  // later rebuilds keep the page stack
  firstPageShown_ = true;
  host_.setLoadingContainer(frame_);
  const bool loggedIn = hooks_.isLoggedIn ? hooks_.isLoggedIn() : storedLoginPresent();
  const QString first = loggedIn ? RouteHelper::getInitialRoute(currentRestId(), false, true)
                                 : QStringLiteral("/sign-in");
  navigator_->replaceAll(first);
  // Navigation asked for while loading follows the first page.
  host_.setNavigator(navigator_);
  Q_EMIT frameShown();
}

void RootView::applyLanguageDirection() {
  const Qt::LayoutDirection dir = isRightToLeftLanguage(LocalizationController::locale().languageCode)
                                      ? Qt::RightToLeft
                                      : Qt::LeftToRight;
  QApplication::setLayoutDirection(dir);
  setLayoutDirection(dir);
}

}  // namespace mezalo
