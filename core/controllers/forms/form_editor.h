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
//   the live channel's exchange in the application) and then looks: where
//   the lists show what was sent (`Send::found`) the send counts as saved
//   (said in green; the form closes as after an accepted reply); where they
//   do not, the notice says so and only then is the send button offered
//   again, with everything typed kept; a form with no list to look in keeps
//   its own words (`Send::unknownText`: what to do on that page). The notice
//   stands until the next send.

#include <QObject>
#include <QString>
#include <functional>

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

  // What one press of the send button does; only `post` is required.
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
    // of their own. It is then the whole showing, a lost reply's included.
    std::function<void(const ApiResponse&)> show = {};
    // Which replies count as accepted when not `isAccepted` (a form that
    // moves on after any answer, or after any 200).
    std::function<bool(const ApiResponse&)> accepts = {};
    // After a lost reply, once the lists are read again: whether they show
    // what was sent (the same person, expense, payment). Built before the
    // post, so it can tell a record that was there already from a new one.
    // None: the form has no list to look in.
    std::function<bool()> found = {};
    // The notice of a lost reply on a form with no list to look in, in the
    // page's words (what to do now); empty: unknownOutcomeMessage().
    QString unknownText = {};
  };

  // Where a send whose reply was lost stands.
  enum class Outcome {
    Known,      // no reply was lost (or the next send began)
    Checking,   // the lists are being read again; the send button stays busy
    NotFound,   // the lists were read and do not show what was sent
    Unchecked,  // the form has no list to look in
  };
  Outcome outcome() const { return outcome_; }
  // The notice the form shows while a lost reply's outcome stands ("" for
  // none); it changes with outcomeChanged().
  QString outcomeNotice() const;

  // The notice's texts.
  static QString checkingText();
  static QString notFoundText();
  // The green message of a send the lists show saved.
  static QString foundSavedText();

  bool isSending() const { return sending_; }

  // What the form shows when its send's outcome is unknown.
  static QString unknownOutcomeMessage();
  // Reads the lists again after a send whose outcome is unknown and calls
  // `done` once they are (or could not be) read; installed by the
  // registration. Without one, the send button is offered again at once.
  using OutcomeCheck = std::function<void(std::function<void()> done)>;
  static void setOutcomeCheck(OutcomeCheck check);

Q_SIGNALS:
  void changed();
  void sendFinished(bool accepted);
  void outcomeChanged();

protected:
  explicit FormEditor(QObject* parent = nullptr) : QObject(parent) {}

  // One press of the send button.
  void runSend(Send send);

private:
  void finishSend(const Send& send, const ApiResponse& reply, bool savedAfterLoss = false);
  void setOutcome(Outcome outcome, QString unknownText = {});

  bool sending_ = false;
  Outcome outcome_ = Outcome::Known;
  QString unknownText_;
};

}  // namespace mezalo
