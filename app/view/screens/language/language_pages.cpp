/*
 * Registers how the language page is made; the builder keeps its own copy of the services, and
 * asks them for the localization controller at each call.
 */
#include "view/screens/language/language_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/language/choose_language_screen.h"

namespace mezalo {

void registerLanguagePages(const Services& services) {
  PageFactory::registerPage(PageId::ChooseLanguageScreen, [services](const ParsedRoute&, QWidget* parent) {
    return new ChooseLanguageScreen(services.localization(), parent);
  });
}

}  // namespace mezalo
