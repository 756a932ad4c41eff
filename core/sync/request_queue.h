#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "sync/held_requests.h"
#include "util/json.h"

namespace mezalo {

class ApiClient;
class DatabaseHelper;
class OwedRows;
class SocketController;
struct ApiResponse;
struct QueueOperationInfo;

// The worker of the request queue. Counter changes are written locally and
// queued as rows of "requests"; the worker posts them one at a time, oldest
// first, each as soon as the one before it is settled, and ends a turn when
// none is due or kTurnPosts have gone: it asks the live channel to send the
// local update codes, then goes on at once while more are due, else looks
// again kTurnPauseMs later (on appClock()) or as soon as a request is queued.
// Requests leave in the order they were made: the service numbers orders as
// they arrive (and the kitchen's tickets follow), and an order's later
// requests (a status change, a payment) never overtake its placement.
//
// Settling, on each request's own reply:
//  - a 200 removes the request (an accepted order first moves the local
//    order, its lines and its later requests to the service's id and date)
//    and resets the back-off;
//  - any other failure (but a guarded request's lost connection, below)
//    stops the whole queue for one back-off (1 s, 2 s, 4 s, ... capped at
//    kMaxRetryPauseMs), and the next attempt posts the oldest request
//    again: it probes; nothing moves behind the others. The back-off ends
//    at once when the live channel opens again;
//  - a request whose outcome is unknown (no answer, a time-out, a connection
//    closed before the reply, a 5xx or 408): when posting it twice could do
//    it twice (a new order, a status change with payments: HeldRequests), it
//    is held until the live channel shows whether the service has it; the
//    transport never posts it a second time on its own, and when no answer
//    came it is never posted again without a person's word (the service may
//    still be working on it). Any other request sets a value and is simply
//    posted again;
//  - a malformed row, an unknown operation or a refusal as invalid (another
//    4xx) is parked: taken out of the queue into the device's
//    "parked_requests" settings and shown to the user, never retried.
//
// Guarded requests are marked on disk one at a time, each right before it
// leaves: after a stop of the program at most one request can have been out,
// and only it is held at the next start; the others go at once. Those light
// writes are not flushed to the disk one by one (a flush costs more than the
// post on a loaded disk); a synced list of the turn's guarded requests,
// written before its first post, is what a power cut falls back on: then
// every request of that list is held (HeldRequests).
//
// What a held request does to the requests behind it is one rule, whatever
// made its outcome unknown (a lost reply, a 5xx, or a stop of the program
// while it was out):
//  - the later requests on its own thing (its order's status changes and
//    payments) wait until it is settled or posted again: they never overtake
//    its placement;
//  - a held new order the service answered itself (a 5xx, 408) keeps every
//    later new order waiting: the next exchange decides it, it goes again by
//    itself when the service lacks it, and the service takes the new orders
//    in the order they were made (it numbers them as they come, and the
//    kitchen's tickets follow). The whole queue backs off meanwhile anyway;
//  - a held new order without an answer (a lost reply, a time-out, a stop
//    while it was out) keeps no other order waiting. Its outcome may stay
//    unknown for minutes (a slow service) and, past its wait, waits for a
//    person; holding every newer order behind it would stop the counter's
//    orders from reaching the service and the kitchen for as long. Usually
//    the service has it (the reply alone was lost) and the newer orders
//    arrive after it as made; they can arrive before it only when the
//    service finishes it after its own time limit, or when the cashier sends
//    it again (the notice says so);
//  - requests on other things (a status change of an order the service
//    already has, a menu switch) go on meanwhile; after a lost connection at
//    once, after an answer of the service (a 5xx) after the back-off, like
//    any failure.
// An accepted placement waiting for its outcome to be stored is no held
// request in this sense: it was carried out, and nothing waits for it but
// its own order's later requests.
//
// The log says when the service stops answering and why (refused, timed out,
// TLS, DNS, a status), when it answers again, and once a minute meanwhile how
// many requests wait; when a request is held and when its hold ends; and,
// for an accepted placement, one line: the order is placed as its number on
// the service. Never a line per attempt or per turn. What the user is told (the
// service's answer to a status change, a parked request) the queue reports
// through its signals; the window shows it (app/app_session.cpp).
class SyncDataController : public QObject {
  Q_OBJECT
public:
  static constexpr int kBatchSize = 10;  // the waiting requests shown
  static constexpr int kTurnPosts = 50;  // a turn's posts at most
  static constexpr std::int64_t kTurnPauseMs = 3000;
  static constexpr std::int64_t kFirstRetryPauseMs = 1000;
  static constexpr std::int64_t kMaxRetryPauseMs = 30'000;
  static constexpr std::int64_t kOfflineCountEveryMs = 60'000;
  static constexpr const char* kParkedConfigName = "parked_requests";

  using PostDone = std::function<void(const ApiResponse&)>;
  // Posts a JSON body to a path of the service (the transport never sends it
  // a second time by itself).
  using Poster = std::function<void(const QString& path, const Json& body, QObject* context, PostDone done)>;

  // `db` holds the queue, the orders it completes and the marks of the
  // requests whose outcome is unknown; `owed` the live channel's rows still
  // owed. The queue follows `live` and ends each turn with its exchange; it
  // posts through `api`, reached at each post (the client of the moment).
  SyncDataController(DatabaseHelper& db, const OwedRows& owed, SocketController& live, std::function<ApiClient&()> api,
                     QObject* parent = nullptr);
  ~SyncDataController() override;

  // Starts the loop (once; later calls change nothing).
  void init();
  // Re-reads the oldest waiting requests into pendingRequests(); a request
  // just queued goes out at once when the queue is idle.
  void updateRequest();
  // Stops the loop: nothing is posted after this.
  void stop();
  // Runs a turn now (or joins the one in progress) and calls `done` when it
  // ends; at once when the loop is stopped. Sign-out sends the queue this way.
  void flushNow(std::function<void()> done);

  bool isRunning() const { return isRunning_; }
  bool turnInProgress() const { return inTurn_; }
  const std::vector<Json>& pendingRequests() const { return pendingRequests_; }
  int turnsDone() const { return turns_; }
  // The queue's back-off: consecutive failures, and whether it is pausing.
  int failures() const { return failures_; }

  // The live channel (connected to the SocketController when this worker is
  // made): a "new_update" frame was applied, or the connection ended.
  void liveUpdatesApplied(const Json& updates, bool stored = true);
  void liveChannelLost();
  // The live channel opened: the service is back, a back-off ends now.
  void liveChannelOpened();
  // Requests held because their outcome is unknown.
  std::size_t heldCount() const { return held_.heldCount(); }
  bool isHeld(std::int64_t requestId) const { return held_.isHeld(requestId); }
  // Held requests past their wait with no evidence either way: a person
  // decides for each (HeldRequests). sendAgain posts it once more (its order
  // then reaches the service after the newer ones that went meanwhile);
  // keepWaiting asks again after another wait. Both false when the request
  // is no doubt (settled meanwhile). doubtsChanged() follows the list.
  using Doubt = HeldRequests::Doubt;
  std::vector<Doubt> doubts() const;
  bool sendAgain(std::int64_t requestId);
  bool keepWaiting(std::int64_t requestId);

Q_SIGNALS:
  void changed();
  void turnFinished();
  // The service accepted an order's status change and said this (its reply's
  // body: the messages or errors it holds are shown).
  void statusChangeAnswered(const QString& replyBody);
  // A request the service refused, or one that cannot be sent, was taken out
  // of the queue and kept in the device's "parked_requests" settings.
  void requestParked(std::int64_t requestId, const QString& reason);
  // The requests a person decides on changed (doubts()).
  void doubtsChanged();

private:
  // How the service answered last, for the log.
  enum class Reach { Answering, Unreachable, NoLogin };
  void turn();
  void postNext();
  // Posts the row; false when it did not leave (parked, or its mark could
  // not be written).
  bool post(const Json& row);
  void settle(std::int64_t requestId, const QueueOperationInfo& operation, const Json& body, bool guarded,
              std::int64_t postedAtMs, const ApiResponse& reply);
  // A failure: the queue stops for its back-off.
  void backOff(const QString& reason);
  void succeeded();
  void park(std::int64_t requestId, const Json& row, const QString& reason);
  void endTurn();
  // The guarded requests the turn may post from `requestId` on.
  std::vector<std::int64_t> turnCandidates(std::int64_t requestId);
  // Stores the outcomes the service gave that wait here (the turn's accepted
  // placements, or any the store could not take yet), in one transaction.
  void storeOutcomes();
  void scheduleTurn(std::int64_t delayMs);
  void cancelNextTurn();
  // The oldest request that may leave now (none is held before it on its thing).
  std::optional<Json> nextDue();
  void noteReach(Reach reach, const QString& reason);
  std::int64_t queuedCount();

  DatabaseHelper& db_;
  bool isRunning_ = false;
  bool stopped_ = false;
  bool inTurn_ = false;
  bool awaitingReply_ = false;
  int postedThisTurn_ = 0;
  bool failedThisTurn_ = false;
  int turns_ = 0;
  bool ordersSettled_ = false;  // an order request was accepted this turn
  std::vector<Json> pendingRequests_;
  int failures_ = 0;
  std::optional<Clock::TimerId> timer_;
  bool timerIsBackOff_ = false;
  bool turnQueued_ = false;  // a turn runs from the event loop
  Poster poster_;
  std::function<bool()> turnEnd_;
  HeldRequests held_;
  std::function<bool()> loginCheck_;
  Reach reach_ = Reach::Answering;
  QString reachReason_;
  std::int64_t lastCountLogMs_ = 0;
  bool marksBlocked_ = false;
  bool outcomesUnstored_ = false;  // the last try to store the outcomes failed (logged once)
  // The head of the queue as the turn read it, and the requests it posted.
  std::vector<Json> turnRows_;
  std::vector<bool> turnNewOrders_;  // which of turnRows_ place a new order
  bool turnRowsRead_ = false;
  std::set<std::int64_t> triedThisTurn_;
};

}  // namespace mezalo
