/*
 * Ties three page ids to functions that build their widgets. Sign-in needs only a parent, sign-up
 * also takes the services, which its function holds as its own copy, and the confirm page reads
 * its phone number from the route.
 */
#include "view/screens/auth/auth_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/auth/confirm_screen.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_up_screen.h"

namespace mezalo {

void registerAuthPages(const Services& services) {
  PageFactory::registerPage(PageId::SignInScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new SignInScreen(parent); });
  PageFactory::registerPage(PageId::SignUpScreen, [services](const ParsedRoute&, QWidget* parent) {
    return new SignUpScreen(services, parent);
  });
  PageFactory::registerPage(PageId::Confirm, [](const ParsedRoute& route, QWidget* parent) {
    return new Confirm(route.text(QStringLiteral("phoneNumber")), parent);
  });
}

}  // namespace mezalo
