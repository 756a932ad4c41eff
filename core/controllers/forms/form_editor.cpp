#include "controllers/forms/form_editor.h"

#include <QPointer>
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

// How many messages the service's "errors" list holds (0 when it has none).
std::size_t refusalMessages(const Json& body) {
  if (!body.is_object()) return 0;
  const auto errors = body.find("errors");
  if (errors == body.end() || !errors->is_array()) return 0;
  std::size_t n = 0;
  for (const Json& e : *errors)
    if (e.is_object() && e.contains("message") && e["message"].is_string()) ++n;
  return n;
}

void showRefusal(const FormRefusal& refusal) {
  if (refusal.shown == FormRefusal::Shown::SnackBar)
    showCustomSnackBar(refusal.message, true);
  else
    showValidationNotice(refusal.message);
}

}  // namespace

void showFormReply(const ApiResponse& reply) {
  if (reply.isOk()) {
    if (!isAccepted(reply) || !reply.bodyString.isEmpty()) ErrorSnackBar::showErrorSnackBar(reply.bodyString);
    return;
  }
  // The service's refusal with a list of errors: one red strip per message.
  if (!reply.isUnreachable() && refusalMessages(reply.body) > 1) {
    ErrorSnackBar::showErrorSnackBar(QString::fromStdString(encodeCompact(reply.body)));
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
    showFormReply(reply);
    if (self) self->finishSend(*shared, reply);
  });
}

void FormEditor::finishSend(const Send& send, const ApiResponse& reply) {
  sending_ = false;
  const bool accepted = isAccepted(reply);
  if (accepted && send.accepted) send.accepted();
  Q_EMIT changed();
  // A copy: the handlers of sendFinished may delete this editor.
  const auto leave = send.leave;
  Q_EMIT sendFinished(accepted);
  if (accepted && leave) leave();
}

}  // namespace mezalo
