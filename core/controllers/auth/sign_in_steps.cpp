/*
 * Checks the sign-in form, builds the number to send and works out which page a result leads to.
 * The `SignInSteps` functions hold no state; `SignInForm::send` strings them together as handlers
 * for `runSend`. Those handlers share one `Outcome`, which the reply callback fills before it
 * passes the reply on, so accepting, showing and leaving all act on the same decision.
 */
#include "controllers/auth/sign_in_steps.h"

#include <QCoreApplication>
#include <memory>

#include "api/api_response.h"
#include "controllers/auth/auth_controller.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "util/json.h"

namespace mezalo {

// Expects trimmed input, since blanks would count as characters here. The order decides which
// message wins: an empty phone hides any password fault, and "1234567", with 7 characters, gives
// "password_should_be".
QString SignInSteps::checkFields(const QString& phone, const QString& password) {
  if (phone.isEmpty()) return QStringLiteral("enter_phone_number");
  if (password.isEmpty()) return QStringLiteral("enter_password");
  if (password.size() < 8) return QStringLiteral("password_should_be");
  return {};
}

// Trimming comes first, so a blank before the zero cannot shield it: " 0912" becomes "912", while
// "00912" keeps its second zero and becomes "0912". A lone "0" becomes empty.
QString SignInSteps::localPhone(const QString& phone) {
  QString local = phone.trimmed();
  if (local.startsWith(QLatin1Char('0'))) local.remove(0, 1);
  return local;
}

// The number must come without its dialling code, because the code is put in front without looking
// for one already there: " +49 " and "0151" give "+49151".
QString SignInSteps::fullPhone(const QString& dialCode, const QString& phone) {
  const QString code = dialCode.trimmed();
  return (code.isEmpty() ? QStringLiteral("+98") : code) + localPhone(phone);
}

SignInSteps::Outcome SignInSteps::afterSignIn(const ResponseModel& result, bool customerVerification,
                                              const QString& fullPhone, std::int64_t restId) {
  if (!result.isSuccess) return {Outcome::Kind::ShowError, result.message, {}, false};
  // The default `Outcome` is `Stay` with no text, so the 406 case is neither accepted nor shown as
  // an error.
  if (result.message == QStringLiteral("signUp")) return {};

  // Kept in a named variable because the `string_view` handed to the decoder points into its
  // bytes.
  const QByteArray utf8 = result.message.toUtf8();
  auto decoded = decodeJson(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  const QString verification = RouteHelper::getVerificationRoute(fullPhone, QString(), restId);
  // Decoding alone is not enough: a bare `true` is valid JSON but no object, so it takes the path
  // without a backup address below.
  if (decoded && decoded->is_object()) {
    if (!customerVerification) return {Outcome::Kind::Leave, {}, verification, false};
    const auto url = decoded->find("download_url");
    const QString downloadUrl =
        url != decoded->end() && url->is_string() ? QString::fromStdString(url->get<std::string>()) : QString();
    return {Outcome::Kind::Leave, {}, RouteHelper::getInstallationRoute(downloadUrl), false};
  }
  if (!decoded) qCDebug(lcAuth).noquote() << "sign_in_widget: " << decoded.error().message;
  if (!customerVerification) return {Outcome::Kind::Leave, {}, verification, false};
  // The one outcome that sets `loadUsers`; the verification and installation pages open without
  // that loading.
  return {Outcome::Kind::Leave, {}, RouteHelper::getInitialRoute(restId, false, true), true};
}

QString unknownSignInText() {
  return QStringLiteral("پاسخ سرور نرسید و ورود در این دستگاه انجام نشد. چند لحظه بعد دوباره وارد شوید.");
}

SignInForm::SignInForm(AuthController& auth, bool customerVerification, std::function<void()> loadUsers,
                       QObject* parent)
    : FormEditor(FormId::SignIn, parent),
      auth_(auth),
      customerVerification_(customerVerification),
      loadUsers_(std::move(loadUsers)) {}

// The handlers own copies of the texts, since the reply arrives after this call has returned. The
// password is trimmed too, so blanks around it are neither counted nor sent.
void SignInForm::send(const QString& typedPhone, const QString& typedPassword, const QString& dialCode) {
  const QString phone = typedPhone.trimmed();
  const QString password = typedPassword.trimmed();
  const QString fullPhone = SignInSteps::fullPhone(dialCode, phone);
  // Where the service's answer leads, worked out when it arrives.
  auto outcome = std::make_shared<SignInSteps::Outcome>();
  AuthController* auth = &auth_;
  runSend({
      .check =
          [phone, password] {
            // An empty key means that no check failed, so it becomes an empty refusal text and is
            // not looked up as a translation.
            const QString key = SignInSteps::checkFields(phone, password);
            return FormRefusal::snackBar(key.isEmpty() ? QString() : trKey(key));
          },
      .post =
          [auth, outcome, fullPhone, password, verification = customerVerification_](ReplyHandler done) {
            // The current restaurant is read twice: here for the request, and again when the
            // answer arrives. By then a successful sign-in has set it to the session's `rest_id`,
            // so the route leads to the restaurant actually signed in to.
            auth->signIn(fullPhone, password, QString::number(currentRestId()),
                         [outcome, verification, fullPhone, done = std::move(done)](const ApiResponse& response,
                                                                                    const ResponseModel& result) {
                           *outcome = SignInSteps::afterSignIn(result, verification, fullPhone, currentRestId());
                           // Must come after the outcome is filled: the handlers that judge the
                           // reply read it and would otherwise still find the default `Stay`.
                           done(response);
                         });
          },
      .leave =
          [auth, outcome, phone, password, dialCode, loadUsers = loadUsers_] {
            // The phone is remembered as typed apart from trimming, with the dialling code
            // separate, so the form can be filled again without taking a full number apart. With
            // the box off, an earlier remembered login is removed.
            if (auth->isActiveRememberMe())
              auth->saveUserNumberAndPassword(phone, password, dialCode);
            else
              auth->clearUserNumberAndPassword();
            // Started, not awaited: the dashboard opens at once.
            if (outcome->loadUsers && loadUsers)
              QMetaObject::invokeMethod(QCoreApplication::instance(), loadUsers, Qt::QueuedConnection);
            // The queued loading runs only after control is back in the event loop, thus after
            // this change of pages. It is posted to the application object, so it does not depend
            // on this form surviving.
            uiHost().replaceAllRoutes(outcome->route);
          },
      .show =
          [outcome](const ApiResponse&) {
            if (outcome->kind == SignInSteps::Outcome::Kind::ShowError) showCustomSnackBar(outcome->text, true);
          },
      .accepts = [outcome](const ApiResponse&) { return outcome->kind == SignInSteps::Outcome::Kind::Leave; },
      // A sign-in stores nothing on the service: a repeat is harmless.
      .record = SentRecord::repeatHarmless(unknownSignInText()),
  });
}

}  // namespace mezalo
