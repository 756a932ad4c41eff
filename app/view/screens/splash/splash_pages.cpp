/*
 * Registers the builder of the splash page; the lambda holds its own copy of services because it
 * can run after this function returns.
 */
#include "view/screens/splash/splash_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/splash/splash_screen.h"

namespace mezalo {

void registerSplashPages(const Services& services) {
  PageFactory::registerPage(PageId::SplashScreen, [services](const ParsedRoute& route, QWidget* parent) {
    return static_cast<QWidget*>(SplashScreen::fromRoute(services.splash(), route, parent));
  });
}

}  // namespace mezalo
