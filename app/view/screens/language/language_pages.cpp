#include "view/screens/language/language_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/language/choose_language_screen.h"

namespace mezalo {

void registerLanguagePages() {
  PageFactory::registerPage(PageId::ChooseLanguageScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new ChooseLanguageScreen(parent); });
}

}  // namespace mezalo
