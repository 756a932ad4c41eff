#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "controllers/forms/form_editor.h"
#include "records/service/response_model.h"

namespace mezalo {

// The decisions of the sign-in page around AuthController::login: which
// check a form fails, what number is sent, and where a result leads.
namespace SignInSteps {

// The translation key of the first check the trimmed phone and password
// fail ("enter_phone_number", "enter_password", "password_should_be"), or ""
// when the form may be sent. A password needs at least 8 characters.
QString checkFields(const QString& phone, const QString& password);

// The one phone rule of every page that sends a typed number (sign-in,
// sign-up, the staff editor): the number trimmed, one leading "0" removed
// (a second one stays), then put after the dialling code ("+98" when there
// is none). So "09121234567" and " 9121234567 " are the same account.
QString localPhone(const QString& phone);
QString fullPhone(const QString& dialCode, const QString& phone);

struct Outcome {
  enum class Kind {
    ShowError,  // a red snack bar with `text`, the page stays
    Stay,       // nothing happens (the number must register first)
    Leave,      // the remembered login is updated, then the whole stack becomes `route`
  };
  Kind kind = Kind::Stay;
  QString text;
  QString route;
  // The people, staff and rights should start loading (not awaited).
  bool loadUsers = false;
  bool operator==(const Outcome&) const = default;
};

// Where a sign-in result leads. A message that is a JSON object carries the
// backup address: with customer verification on, the first-run import of it
// ("/installation"); otherwise the verification page. Any other success
// opens the dashboard (verification on) or the verification page (off).
// The verification route never carries the token or the password: they
// stay in the credential store.
Outcome afterSignIn(const ResponseModel& result, bool customerVerification, const QString& fullPhone,
                    std::int64_t restId);

}  // namespace SignInSteps

class AuthController;

// The lasting notice of a sign-in whose reply was lost: nothing is stored on
// this device, so the page asks for another sign-in.
QString unknownSignInText();

// The sign-in form's send through the form protocol (`FormEditor::runSend`):
// the check (its first failure in a red snack bar), AuthController's
// sign-in, a refusal's text in red (nothing for 406: the number must
// register first), a lost reply's notice on the page (unknownSignInText), and
// on success the remembered login updated, the people and rights started
// loading when the start page needs them, and the whole stack replaced with
// where the result leads. A press while one runs is ignored.
class SignInForm : public FormEditor {
  Q_OBJECT
public:
  // `loadUsers` starts loading the people, staff and rights (run queued,
  // after a sign-in whose start page needs them).
  SignInForm(AuthController& auth, bool customerVerification, std::function<void()> loadUsers,
             QObject* parent = nullptr);

  bool isBusy() const { return isSending(); }
  // `phone` and `password` as typed (trimmed here), `dialCode` the picker's.
  void send(const QString& phone, const QString& password, const QString& dialCode);

private:
  AuthController& auth_;
  bool customerVerification_;
  std::function<void()> loadUsers_;
};

}  // namespace mezalo
