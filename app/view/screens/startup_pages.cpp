/*
 * Registers two pages by name with the page factory, each with a function that builds its widget
 * on demand: the splash page receives the whole route, the installation page only the route's
 * download_url text.
 */
#include "view/screens/startup_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/installation/installation_progress_screen.h"
#include "view/screens/splash/splash_screen.h"

namespace mezalo {

void registerStartupPages() {
  PageFactory::registerPage(QStringLiteral("SplashScreen"), [](const ParsedRoute& route, QWidget* parent) {
    return static_cast<QWidget*>(SplashScreen::fromRoute(route, parent));
  });
  PageFactory::registerPage(QStringLiteral("InstallationProgressScreen"), [](const ParsedRoute& route,
                                                                             QWidget* parent) {
    return static_cast<QWidget*>(new InstallationProgressScreen(route.text(QStringLiteral("download_url")), parent));
  });
}

}  // namespace mezalo
