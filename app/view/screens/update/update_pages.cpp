/*
 * Maps PageId::UpdateScreen to a lambda that ignores the parsed route and makes a new screen owned
 * by the given parent.
 */
#include "view/screens/update/update_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/update/update_screen.h"

namespace mezalo {

void registerUpdatePages(const Services&) {
  PageFactory::registerPage(PageId::UpdateScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new UpdateScreen(parent); });
}

}  // namespace mezalo
