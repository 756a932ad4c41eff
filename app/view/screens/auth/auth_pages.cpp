#include "view/screens/auth/auth_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/auth/confirm_screen.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_up_screen.h"
#include "view/screens/placeholder/placeholder_pages.h"

namespace mezalo {

void registerAuthPages() {
  PageFactory::registerPage(PageId::SignInScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new SignInScreen(parent); });
  PageFactory::registerPage(PageId::ForgetPassScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new ForgetPassScreen(parent); });
  PageFactory::registerPage(PageId::NewPassScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new NewPassScreen(parent); });
  PageFactory::registerPage(PageId::VerificationScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new VerificationScreen(parent); });
  PageFactory::registerPage(PageId::SignUpScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new SignUpScreen(parent); });
  PageFactory::registerPage(PageId::Confirm, [](const ParsedRoute& route, QWidget* parent) {
    return new Confirm(route.text(QStringLiteral("phoneNumber")), parent);
  });
  PageFactory::registerPage(PageId::Test, [](const ParsedRoute&, QWidget* parent) { return new Test(parent); });
}

}  // namespace mezalo
