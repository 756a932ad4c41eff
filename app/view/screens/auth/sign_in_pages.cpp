/*
 * Registers five pages under their string names. Each function ignores the parsed route, as the
 * constructors used here take nothing but a parent, and makes a new widget at every call. The
 * functions capture nothing, so they depend on no object that has to outlive the registration.
 */
#include "view/screens/auth/sign_in_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/placeholder/placeholder_pages.h"

namespace mezalo {

void registerSignInPages() {
  PageFactory::registerPage(QStringLiteral("SignInScreen"),
                            [](const ParsedRoute&, QWidget* parent) { return new SignInScreen(parent); });
  PageFactory::registerPage(QStringLiteral("ForgetPassScreen"),
                            [](const ParsedRoute&, QWidget* parent) { return new ForgetPassScreen(parent); });
  PageFactory::registerPage(QStringLiteral("NewPassScreen"),
                            [](const ParsedRoute&, QWidget* parent) { return new NewPassScreen(parent); });
  PageFactory::registerPage(QStringLiteral("VerificationScreen"),
                            [](const ParsedRoute&, QWidget* parent) { return new VerificationScreen(parent); });
  PageFactory::registerPage(QStringLiteral("Test"),
                            [](const ParsedRoute&, QWidget* parent) { return new Test(parent); });
}

}  // namespace mezalo
