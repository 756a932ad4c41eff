#include "controllers/auth/sign_in_steps.h"

#include "platform/logging.h"
#include "routes/route_helper.h"
#include "util/json.h"

namespace mezalo {

QString SignInSteps::checkFields(const QString& phone, const QString& password) {
  if (phone.isEmpty()) return QStringLiteral("enter_phone_number");
  if (password.isEmpty()) return QStringLiteral("enter_password");
  if (password.size() < 8) return QStringLiteral("password_should_be");
  return {};
}

QString SignInSteps::localPhone(const QString& phone) {
  QString local = phone.trimmed();
  if (local.startsWith(QLatin1Char('0'))) local.remove(0, 1);
  return local;
}

QString SignInSteps::fullPhone(const QString& dialCode, const QString& phone) {
  const QString code = dialCode.trimmed();
  return (code.isEmpty() ? QStringLiteral("+98") : code) + localPhone(phone);
}

SignInSteps::Outcome SignInSteps::afterSignIn(const ResponseModel& result, bool customerVerification,
                                              const QString& fullPhone, std::int64_t restId) {
  if (!result.isSuccess) return {Outcome::Kind::ShowError, result.message, {}, false};
  if (result.message == QStringLiteral("signUp")) return {};

  const QByteArray utf8 = result.message.toUtf8();
  auto decoded = decodeJson(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  const QString verification = RouteHelper::getVerificationRoute(fullPhone, QString(), restId);
  if (decoded && decoded->is_object()) {
    if (!customerVerification) return {Outcome::Kind::Leave, {}, verification, false};
    const auto url = decoded->find("download_url");
    const QString downloadUrl =
        url != decoded->end() && url->is_string() ? QString::fromStdString(url->get<std::string>()) : QString();
    return {Outcome::Kind::Leave, {}, RouteHelper::getInstallationRoute(downloadUrl), false};
  }
  if (!decoded) qCDebug(lcAuth).noquote() << "sign_in_widget: " << decoded.error().message;
  if (!customerVerification) return {Outcome::Kind::Leave, {}, verification, false};
  return {Outcome::Kind::Leave, {}, RouteHelper::getInitialRoute(restId, false, true), true};
}

}  // namespace mezalo
