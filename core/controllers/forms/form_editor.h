#pragma once

// The send protocol every form editor follows. An editor says what it checks,
// how it posts its body and what an accepted reply does to the form; the
// protocol owns the rest, the same for every form:
// - a press while a send runs is ignored (`isSending`);
// - a refused check shows its message (the validation notice, or a red snack
//   bar) and finishes with sendFinished(false); nothing is posted;
// - while the post runs the form is sending (changed() on each turn of the
//   flag), with the loading layer over the page when the editor asks for it;
// - every reply is shown one way (`showFormReply`, or the editor's own
//   `show` for a form whose replies keep texts of their own), even when the
//   form has gone meanwhile;
// - an accepted reply (`isAccepted`) runs the editor's `accepted`, then
//   changed(), sendFinished(true) and last the editor's `leave` (the route
//   the save ends on); any other reply keeps everything typed and finishes
//   with sendFinished(false);
// - a reply lost on the way (the connection closed, a time-out: the service
//   may or may not have carried the send out) is never sent again by itself:
//   the form says so in a notice that stands on the form (`outcomeNotice`,
//   not a snack bar that fades), reads the lists again (the outcome check,
//   the live channel's exchange in the application) and then looks for what
//   it sent, as its `record` says (sent_record.h): where the lists show it
//   the send counts as saved (or deleted; said in green, the form closes as
//   after an accepted reply); where they do not, the notice says so in the
//   page's words and only then is the send button offered again
//   (`offerLabel`), with everything typed kept. A press on it looks once
//   more first (a live update may have brought the record since). A form
//   with nothing to look for says what its page offers: a repeat that is
//   harmless (an update by id), or another way than a second send (the
//   registration: the sign-in page). The notice stands until the next send.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "controllers/forms/form_ids.h"
#include "controllers/forms/sent_record.h"

namespace mezalo {

struct ApiResponse;

// The one way a form shows the reply of its send: an accepted reply's message
// in green; a refusal the service answered with 200 and an "errors" list, one
// red strip per message; a refusal with several errors, one red strip per
// message too; any other refusal the service's own message, the
// client's text for an unreachable service, or the generic failure, in red.
void showFormReply(const ApiResponse& reply);

// The reply's body as text, for ErrorSnackBar ("" when there is none).
QString replyBodyText(const ApiResponse& reply);

// Why a form is not sent and where the cashier reads it: the validation
// notice (input to correct), or a red snack bar (the form cannot be sent as
// it stands). An empty message refuses nothing: the form is sent.
struct FormRefusal {
  enum class Shown { Notice, SnackBar };
  QString message;
  Shown shown = Shown::Notice;

  bool refuses() const { return !message.isEmpty(); }
  static FormRefusal notice(QString message) { return {std::move(message), Shown::Notice}; }
  static FormRefusal snackBar(QString message) { return {std::move(message), Shown::SnackBar}; }
};

class FormEditor : public QObject {
  Q_OBJECT
public:
  using ReplyHandler = std::function<void(const ApiResponse&)>;

  // What one press of the send button does; `post` and `record` are
  // required (`record` has no default: a form that does not say how its
  // record is found does not compile).
  struct Send {
    // The form's check; a refusal (a message) stops the send.
    std::function<FormRefusal()> check = {};
    // Posts the editor's body and hands the reply to the handler it is given.
    std::function<void(ReplyHandler)> post = {};
    // The form after an accepted reply (emptied, selections cleared...).
    std::function<void()> accepted = {};
    // Where an accepted save ends (a route); runs after sendFinished(true),
    // so it must not reach into the editor: capture values.
    std::function<void()> leave = {};
    // Whether the loading layer covers the page while the post runs.
    bool overlay = false;
    // How the reply is shown when not the one way (`showFormReply`): a form
    // whose service call shows its own refusals, or whose replies keep texts
    // of their own. A lost reply is the protocol's to say.
    std::function<void(const ApiResponse&)> show = {};
    // Which replies count as accepted when not `isAccepted` (a form that
    // moves on after any answer, or after any 200).
    std::function<bool(const ApiResponse&)> accepts = {};
    // What the send writes or removes and how it is found after a lost
    // reply; built before the post, so it can tell a record that was there
    // already from a new one.
    SentRecord record;
  };

  // Where a send whose reply was lost stands.
  enum class Outcome {
    Known,     // no reply was lost (or the next send began)
    Checking,  // the lists are being read again; the send button stays busy
    NotFound,  // the lists were read and do not show what was sent
    Unlisted,  // the form has nothing to look for: its page's words stand
  };
  Outcome outcome() const { return outcome_; }
  // The notice the form shows while a lost reply's outcome stands ("" for
  // none); it changes with outcomeChanged().
  QString outcomeNotice() const;
  // What the send button offers once it is offered again after a lost
  // reply: sendAgainLabel(), or the label of what the page offers in place
  // of a second send; "" while none stands or the send runs.
  QString offerLabel() const;
  static QString sendAgainLabel();

  // The form this editor is (form_ids.h).
  FormId form() const { return form_; }
  // The record of the last send that was posted (none before the first).
  const std::optional<SentRecord>& lastSent() const { return lastSent_; }

  bool isSending() const { return sending_; }

  // What a form shows when its send's outcome is unknown and nothing stands
  // to carry the notice (the form has gone).
  static QString unknownOutcomeMessage();
  // Reads the lists again after a send whose outcome is unknown and calls
  // `done` once they are (or could not be) read; installed by the
  // registration. Without one, the lists are looked at as they stand.
  using OutcomeCheck = std::function<void(std::function<void()> done)>;
  static void setOutcomeCheck(OutcomeCheck check);

  // Ends what a lost reply said without a send of this editor's (a later
  // send of another kind on the same page).
  void endOutcome();

Q_SIGNALS:
  void changed();
  // The sending flag turns (the send button's busy state follows it).
  void sendingChanged(bool sending);
  void sendFinished(bool accepted);
  void outcomeChanged();

protected:
  explicit FormEditor(FormId form, QObject* parent = nullptr) : QObject(parent), form_(form) {}

  // One press of the send button.
  void runSend(Send send);

private:
  void finishSend(const Send& send, const ApiResponse& reply, bool savedAfterLoss = false);
  // The send counts as saved after a lost reply: the lists show its record.
  // (Copies: it ends the stored loss.)
  void savedAfterLoss(std::shared_ptr<Send> send, ApiResponse reply);
  void setSending(bool sending);
  void setOutcome(Outcome outcome);

  FormId form_;
  bool sending_ = false;
  Outcome outcome_ = Outcome::Known;
  std::optional<SentRecord> lastSent_;
  // The last send whose reply was lost, while its outcome stands.
  std::shared_ptr<Send> lost_;
  std::shared_ptr<ApiResponse> lostReply_;
};

}  // namespace mezalo
