#include "controllers/forms/form_editor.h"

#include <QPointer>
#include <QStringList>
#include <memory>

#include "api/api_response.h"
#include "platform/logging.h"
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

QString FormEditor::checkingText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست ذخیره شد یا نه. فهرست دوباره خوانده می‌شود؛ تا آن زمان دوباره "
      "نفرستید.");
}

QString FormEditor::notFoundText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و فهرستی که دوباره خوانده شد آن را نشان نمی‌دهد. اگر ذخیره نشده است، "
      "دوباره بفرستید.");
}

QString FormEditor::foundSavedText() {
  return QStringLiteral(
      "پاسخ سرور نرسید، ولی فهرست نشان می‌دهد ذخیره شده است.");
}

QString FormEditor::outcomeNotice() const {
  switch (outcome_) {
    case Outcome::Checking:
      return checkingText();
    case Outcome::NotFound:
      return notFoundText();
    case Outcome::Unchecked:
      return unknownText_.isEmpty() ? unknownOutcomeMessage() : unknownText_;
    case Outcome::Known:
      break;
  }
  return {};
}

void FormEditor::setOutcome(Outcome outcome, QString unknownText) {
  if (outcome_ == outcome && unknownText_ == unknownText) return;
  // A lasting state: said in the log when it begins and when it ends.
  if (outcome_ == Outcome::Known && outcome != Outcome::Known)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the reply was lost, its outcome is unknown";
  else if (outcome_ != Outcome::Known && outcome == Outcome::Known)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the lost reply's notice ends";
  else if (outcome == Outcome::NotFound)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the lists read again do not show what was sent";
  outcome_ = outcome;
  unknownText_ = std::move(unknownText);
  Q_EMIT outcomeChanged();
}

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
  // The next send ends what a lost reply said.
  setOutcome(Outcome::Known);
  Q_EMIT changed();
  auto busy = send.overlay ? std::make_shared<LoadingGuard>() : nullptr;
  auto shared = std::make_shared<Send>(std::move(send));
  QPointer<FormEditor> self(this);
  shared->post([self, busy, shared](const ApiResponse& reply) {
    if (busy) busy->release();
    if (!reply.outcomeUnknown()) {
      if (shared->show)
        shared->show(reply);
      else
        showFormReply(reply);
      if (self) self->finishSend(*shared, reply);
      return;
    }
    const QString unknownText = shared->unknownText.isEmpty() ? unknownOutcomeMessage() : shared->unknownText;
    if (!self) {
      // The form has gone: nothing stands to carry the notice.
      showCustomSnackBar(unknownText, true);
      return;
    }
    if (!shared->found) {
      // Nothing to look in: the page's words stand on the form.
      self->setOutcome(Outcome::Unchecked, unknownText);
      if (outcomeCheck())
        outcomeCheck()([self, shared, reply] {
          if (self) self->finishSend(*shared, reply);
        });
      else
        self->finishSend(*shared, reply);
      return;
    }
    // The send button stays busy until the lists show what the service has.
    self->setOutcome(Outcome::Checking);
    const auto look = [self, shared, reply] {
      if (!self) return;
      if (shared->found()) {
        self->setOutcome(Outcome::Known);
        showCustomSnackBar(foundSavedText(), false);
        self->finishSend(*shared, reply, /*savedAfterLoss=*/true);
        return;
      }
      self->setOutcome(Outcome::NotFound);
      self->finishSend(*shared, reply);
    };
    if (outcomeCheck())
      outcomeCheck()(look);
    else
      look();
  });
}

void FormEditor::finishSend(const Send& send, const ApiResponse& reply, bool savedAfterLoss) {
  sending_ = false;
  const bool accepted = savedAfterLoss || (send.accepts ? send.accepts(reply) : isAccepted(reply));
  if (accepted && send.accepted) send.accepted();
  Q_EMIT changed();
  // A copy: the handlers of sendFinished may delete this editor.
  const auto leave = send.leave;
  Q_EMIT sendFinished(accepted);
  if (accepted && leave) leave();
}

}  // namespace mezalo
