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

QString FormEditor::unknownOutcomeMessage() { return SentRecord::unknownText(); }

void FormEditor::setOutcomeCheck(OutcomeCheck check) { outcomeCheck() = std::move(check); }

QString FormEditor::sendAgainLabel() { return QStringLiteral("ارسال دوباره"); }

QString FormEditor::outcomeNotice() const {
  if (!lastSent_) return {};
  switch (outcome_) {
    case Outcome::Checking:
      return lastSent_->checkingText();
    case Outcome::NotFound:
      return lastSent_->notFoundText();
    case Outcome::Unlisted:
      return lastSent_->unlistedText();
    case Outcome::Known:
      break;
  }
  return {};
}

QString FormEditor::offerLabel() const {
  if (sending_ || outcome_ == Outcome::Known || outcome_ == Outcome::Checking || !lastSent_) return {};
  if (const auto& instead = lastSent_->instead(); outcome_ == Outcome::Unlisted && instead) return instead->label;
  return sendAgainLabel();
}

void FormEditor::endOutcome() {
  lost_.reset();
  lostReply_.reset();
  setOutcome(Outcome::Known);
}

void FormEditor::setSending(bool sending) {
  if (sending_ == sending) return;
  sending_ = sending;
  Q_EMIT sendingChanged(sending_);
}

void FormEditor::setOutcome(Outcome outcome) {
  if (outcome_ == outcome) return;
  // A lasting state: said in the log when it begins and when it ends.
  if (outcome_ == Outcome::Known && outcome != Outcome::Known)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the reply was lost, its outcome is unknown";
  else if (outcome_ != Outcome::Known && outcome == Outcome::Known)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the lost reply's notice ends";
  else if (outcome == Outcome::NotFound)
    qCInfo(lcUi).noquote() << metaObject()->className() << "send: the lists read again do not show what was sent";
  outcome_ = outcome;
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
  if (outcome_ == Outcome::NotFound && lost_) {
    // Offered again after a lost reply: a live update may have brought what
    // was sent since the lists were read. Looked for first.
    if (lastSent_ && lastSent_->found()) {
      savedAfterLoss(lost_, *lostReply_);
      return;
    }
  } else if (outcome_ == Outcome::Unlisted && lastSent_ && lastSent_->instead()) {
    // The page's other way, not a second send.
    const auto go = lastSent_->instead()->go;
    if (go) go();
    return;
  }
  if (send.check) {
    if (const FormRefusal refusal = send.check(); refusal.refuses()) {
      showRefusal(refusal);
      Q_EMIT sendFinished(false);
      return;
    }
  }
  // The next send ends what a lost reply said.
  endOutcome();
  lastSent_ = send.record;
  setSending(true);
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
    if (!self) {
      // The form has gone: nothing stands to carry the notice.
      showCustomSnackBar(unknownOutcomeMessage(), true);
      return;
    }
    self->lost_ = shared;
    self->lostReply_ = std::make_shared<ApiResponse>(reply);
    const SentRecord& record = shared->record;
    // Nothing to look for: the page's words stand while the lists are read,
    // and the send button (or the page's other way) is offered after.
    // Something to look for: the button stays busy until the lists show
    // what the service has.
    self->setOutcome(record.looks() ? Outcome::Checking : Outcome::Unlisted);
    const auto look = [self, shared, reply] {
      if (!self) return;
      // (The notice may have been ended meanwhile by another send of the page.)
      const bool stands = self->lost_ == shared && shared->record.looks();
      if (stands && shared->record.found()) {
        self->savedAfterLoss(shared, reply);
        return;
      }
      if (stands) self->setOutcome(Outcome::NotFound);
      self->finishSend(*shared, reply);
    };
    if (outcomeCheck())
      outcomeCheck()(look);
    else
      look();
  });
}

void FormEditor::savedAfterLoss(std::shared_ptr<Send> send, ApiResponse reply) {
  const QString text = send->record.foundText();
  endOutcome();
  showCustomSnackBar(text, false);
  finishSend(*send, reply, /*savedAfterLoss=*/true);
}

void FormEditor::finishSend(const Send& send, const ApiResponse& reply, bool savedAfterLoss) {
  const bool accepted = savedAfterLoss || (send.accepts ? send.accepts(reply) : isAccepted(reply));
  setSending(false);
  if (accepted && send.accepted) send.accepted();
  Q_EMIT changed();
  // A copy: the handlers of sendFinished may delete this editor.
  const auto leave = send.leave;
  Q_EMIT sendFinished(accepted);
  if (accepted && leave) leave();
}

}  // namespace mezalo
