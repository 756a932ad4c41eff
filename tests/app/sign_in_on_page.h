#pragma once

// Signs in on the sign-in page as the sample café's cashier does: waits for
// the form, types the number and the password, presses the button. The
// caller waits for what follows; until the first-run page is up the
// application clock must stand still, since the requests' time limit runs
// on it.

#include <QLineEdit>
#include <QString>
#include <QTest>

#include "support/wait.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"

namespace testing_support {

// False when the form never came.
inline bool submitSignIn(mezalo::SignInScreen& page, const QString& phone = QStringLiteral("9121234567"),
                         const QString& password = QStringLiteral("narenj1234")) {
  if (!waitUntil([&] { return page.form() != nullptr; }, 30000)) return false;
  mezalo::SignInWidget& form = *page.form();
  form.phoneField()->lineEdit()->setFocus();
  QTest::keyClicks(form.phoneField()->lineEdit(), phone);
  form.passwordField()->lineEdit()->setFocus();
  QTest::keyClicks(form.passwordField()->lineEdit(), password);
  QTest::mouseClick(form.signInButton(), Qt::LeftButton);
  return true;
}

}  // namespace testing_support
