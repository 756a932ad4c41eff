#include "view/screens/splash/splash_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/splash/splash_screen.h"

namespace mezalo {

void registerSplashPages() {
  PageFactory::registerPage(PageId::SplashScreen, [](const ParsedRoute& route, QWidget* parent) {
    return static_cast<QWidget*>(SplashScreen::fromRoute(route, parent));
  });
}

}  // namespace mezalo
