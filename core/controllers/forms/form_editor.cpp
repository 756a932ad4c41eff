#include "controllers/forms/form_editor.h"

#include <QPointer>
#include <QStringList>
#include <memory>

#include "api/api_response.h"
#include "platform/ui_host.h"
#include "util/json.h"

namespace mezalo {

namespace {

// The service's own message (the client puts it in the status text), the
// client's text for an unreachable service, otherwise the generic failure
// (never a bare reason phrase).
QString failureText(const ApiResponse& reply) {
  if (reply.isUnreachable() && !reply.statusText.isEmpty()) return reply.statusText;
  const bool serviceMessage =
      reply.body.is_object() && (reply.body.contains("errors") || reply.body.contains("message"));
  if (serviceMessage && !reply.statusText.isEmpty()) return reply.statusText;
  return ErrorSnackBar::genericError();
}

// The messages of a refusal's "errors" list, when every element has one.
QStringList refusalMessages(const ApiResponse& reply) {
  if (!reply.body.is_object()) return {};
  const auto errors = reply.body.find("errors");
  if (errors == reply.body.end() || !errors->is_array()) return {};
  QStringList messages;
  for (const Json& error : *errors) {
    if (!error.is_object()) return {};
    const auto message = error.find("message");
    if (message == error.end() || !message->is_string()) return {};
    messages << QString::fromStdString(message->get<std::string>());
  }
  return messages;
}

FormEditor::OutcomeCheck& outcomeCheck() {
  static FormEditor::OutcomeCheck check;
  return check;
}

void showRefusal(const FormRefusal& refusal) {
  if (refusal.shown == FormRefusal::Shown::SnackBar)
    showCustomSnackBar(refusal.message, true);
  else
    showValidationNotice(refusal.message);
}

}  // namespace

QString FormEditor::unknownOutcomeMessage() {
  return QStringLiteral("پاسخ سرور نرسید و معلوم نیست ذخیره شد یا نه. پیش از ارسال دوباره، فهرست را ببینید.");
}

void FormEditor::setOutcomeCheck(OutcomeCheck check) { outcomeCheck() = std::move(check); }

QString replyBodyText(const ApiResponse& reply) {
  if (!reply.bodyString.isEmpty()) return reply.bodyString;
  if (reply.body.is_null()) return {};
  return QString::fromStdString(encodeCompact(reply.body));
}

void showFormReply(const ApiResponse& reply) {
  if (reply.outcomeUnknown()) {
    showCustomSnackBar(FormEditor::unknownOutcomeMessage(), true);
    return;
  }
  if (reply.isOk()) {
    if (!isAccepted(reply) || !reply.bodyString.isEmpty()) ErrorSnackBar::showErrorSnackBar(reply.bodyString);
    return;
  }
  // A refusal that names several problems shows each of them.
  const QStringList messages = refusalMessages(reply);
  if (messages.size() > 1) {
    for (const QString& message : messages) showCustomSnackBar(message, true);
    return;
  }
  showCustomSnackBar(failureText(reply), true);
}

void FormEditor::runSend(Send send) {
  if (sending_) return;
  if (send.check) {
    if (const FormRefusal refusal = send.check(); refusal.refuses()) {
      showRefusal(refusal);
      Q_EMIT sendFinished(false);
      return;
    }
  }
  sending_ = true;
  Q_EMIT changed();
  auto busy = send.overlay ? std::make_shared<LoadingGuard>() : nullptr;
  auto shared = std::make_shared<Send>(std::move(send));
  QPointer<FormEditor> self(this);
  shared->post([self, busy, shared](const ApiResponse& reply) {
    if (busy) busy->release();
    if (shared->show)
      shared->show(reply);
    else
      showFormReply(reply);
    if (!reply.outcomeUnknown() || !outcomeCheck()) {
      if (self) self->finishSend(*shared, reply);
      return;
    }
    // The send button stays busy until the lists show what the service has.
    outcomeCheck()([self, shared, reply] {
      if (self) self->finishSend(*shared, reply);
    });
  });
}

void FormEditor::finishSend(const Send& send, const ApiResponse& reply) {
  sending_ = false;
  const bool accepted = send.accepts ? send.accepts(reply) : isAccepted(reply);
  if (accepted && send.accepted) send.accepted();
  Q_EMIT changed();
  // A copy: the handlers of sendFinished may delete this editor.
  const auto leave = send.leave;
  Q_EMIT sendFinished(accepted);
  if (accepted && leave) leave();
}

}  // namespace mezalo
