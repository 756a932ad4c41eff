#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/database_helper.h"
#include "sync/queue_operations.h"
#include "sync/sync_events.h"

namespace mezalo {

class OwedRows;

// The requests whose outcome is unknown, and how they are settled without
// ever being carried out twice.
//
// The service applies a repeated placement as a new order, and a repeated
// status change with payment lines records the payments again. Such a
// "guarded" request is marked as attempted (on disk) before it leaves. When
// its post fails in a way that leaves the outcome unknown (no answer, a
// time-out, a reset, a 5xx or 408), or the program stopped while it was out,
// the request is held: not posted again until the live channel has answered
// an exchange of update codes sent after the failure (and a grace period, as a
// request given up on may still reach the service). The codes sent are
// never above those the device had when the request left (rows that arrived
// since may have higher codes than the request's own), so the service's
// answer holds every row changed since the request left. The service also
// pushes rows of its own on the same channel, and answers to earlier
// exchanges may still be on their way; so the orders code of each such
// exchange is set below those of a few dozen orders the device already has
// and no earlier exchange still waiting would bring back: the answer is the
// frame that brings any order at a code in that window (a push carries a new
// code). Whatever frame shows a held request carried out settles
// it at once; only an answer can show it was not. Then:
//  - a placed order whose row arrives (its `timestamp` is the local id)
//    completes its request on the way in (completePlacedOrder): nothing more
//    to do;
//  - a status change whose order arrives with that status and its payments
//    is complete: the request goes;
//  - otherwise the service did not carry it out, and the request is released
//    for one more post.
// While the live channel is down a held request stays held; the counter shows
// it as unsent. A frame that could not be stored (a full disk) is no
// evidence: it releases nothing. A placement the service accepted whose
// completion could not be stored is carried out: it is kept with what the
// service said (its id and date) until the completion is stored, and is never
// released.
//
// How long a held request waits. An exchange answered before the wait ends
// releases nothing (an order the service is still working on may yet be
// stored); a frame that shows the request carried out settles it whenever it
// comes. The wait counts from the post, never from a start of the program:
//  - after an answer of the service's own (a 5xx other than a gateway's 502
//    or 504, or 408), the service is done with the request: kSettleGraceMs
//    from the answer;
//  - after no answer (a time-out, a reset, a closed connection, a gateway's
//    502 or 504) the service may still be working on it: kSettleGraceMs from
//    the later of the failure and the end of the request's own time limit
//    (kRequestTimeLimitMs after the post);
//  - after a restart, from the stored time of the post (the mark, never more
//    than kMarkFreshMs before the post itself): the request's time limit and
//    then kSettleGraceMs, the longest wait the same post could have had
//    without the restart.
// So a held placement is never posted again sooner after a restart than
// without one, and a service slower than the grace alone (one that stores an
// order 45 s after it came) is still shown by the live channel before the
// wait ends.
//
// What a held request does to the requests behind it is the queue's one rule
// (request_queue.h), the same after a lost reply, a 5xx and a stop: its own
// order's later requests wait for it, and a held new order (outcomeUnknown)
// keeps every later new order waiting until its hold ends; other things go on.
//
// The log says when a request is held (with why) and when its hold ends
// (carried out, or released): one line each, never one per turn.
//
// Status changes without payment lines, edits of an order the service knows
// (same id, replaced) and the menu switches set a value: posting them twice is
// harmless, they are not guarded and keep the plain retry.
class HeldRequests {
public:
  static constexpr const char* kAttemptsConfigName = "queue_attempts";
  // A request the counter gave up on (a time-out, a reset) may still be in
  // the network or the service's own queue: only an exchange sent this long
  // after the failure can show that it was not carried out.
  static constexpr std::int64_t kSettleGraceMs = 30'000;
  // The time limit of a JSON request (ApiClient::kJsonTimeoutMs): a post
  // without an answer may be worked on by the service until then.
  static constexpr std::int64_t kRequestTimeLimitMs = 30'000;
  // A mark older than this is written again (with the time) before its
  // request leaves, so the stored time of a post is at most this before it.
  static constexpr std::int64_t kMarkFreshMs = 5'000;

  // `owed`: the live channel's rows still owed, which lower an exchange.
  HeldRequests(DatabaseHelper& db, const OwedRows& owed) : db_(db), owed_(owed) {}

  // Whether posting this request twice could do twice what it does.
  static bool isGuarded(const QueueOperationInfo& operation, const Json& body);

  // At start: every request marked as attempted when the program stopped is
  // held (it was posted, or about to be). Marks of requests no longer queued
  // are dropped.
  void restore();
  // Before guarded requests leave: their marks on disk, in one write, with
  // the device's update codes and the time. The queue marks the requests it
  // is about to post in a turn together (a mark says "posted, or about to
  // be": one marked and never posted is settled like one whose reply was
  // lost); a request posted again after its release is marked anew with the
  // time of that post. False when the marks could not be written; the
  // requests must not leave then.
  bool markAttempts(const std::vector<std::int64_t>& requestIds);
  // Whether the request is marked, not released, and its mark fresh
  // (kMarkFreshMs): it needs no new mark to leave now.
  bool markedForPost(std::int64_t requestId) const;
  // The codes the next exchange may send at most (table -> code): empty
  // when no request is marked; otherwise below what the device had when the
  // oldest marked request left, and anchored (see above).
  Json exchangeCeiling();
  // The outcome is known (answered, refused, never sent): the mark goes.
  void clearAttempt(std::int64_t requestId);
  // The outcome is unknown: held until an exchange sent from now on, and
  // after the wait (above), is answered. `postedAtMs`: when it left;
  // `serviceAnswered`: the service's own answer came (a 5xx, 408), not a
  // lost connection or a gateway's; `why` for the log.
  void hold(std::int64_t requestId, std::int64_t postedAtMs, bool serviceAnswered, const QString& why);
  // What the service said of a placement it accepted: its id and date there.
  using Placed = PlacedOrder;
  // The service carried the request out, but its outcome could not be stored:
  // held, never released, until it is. `placed`: what the service said of a
  // placement (none when its reply named no order: the order's row on the
  // live channel completes it); otherwise the request itself is to be
  // dropped from the queue.
  void holdCarriedOut(std::int64_t requestId, std::optional<Placed> placed, bool dropRequest);
  // The outcomes the caller stores (at the end of a turn, or once writes may
  // succeed again): a placement to complete (`placed`) or a request to drop.
  struct Unstored {
    std::int64_t requestId = 0;
    std::optional<Placed> placed;
  };
  std::vector<Unstored> unstoredOutcomes() const;
  // Writes the marks as they stand without those of `requestIds`, inside the
  // caller's transaction; forget() then drops them here once it committed.
  DbResult<void> saveMarksWithout(const std::vector<std::int64_t>& requestIds);
  void forget(const std::vector<std::int64_t>& requestIds);

  bool isHeld(std::int64_t requestId) const { return held_.contains(requestId); }
  // Held with its outcome unknown (not carried out and waiting to be stored).
  bool outcomeUnknown(std::int64_t requestId) const {
    const auto it = held_.find(requestId);
    return it != held_.end() && !it->second.carriedOut;
  }
  std::size_t heldCount() const { return held_.size(); }

  // The live channel sent the codes of the last exchangeCeiling().
  void exchangeSent();
  // The live channel closed: exchanges sent on it will not be answered.
  void channelLost();
  // A "new_update" frame (its list of live updates) was applied (`stored`:
  // every row of it that passed the rules was written). When it answers an
  // exchange sent after a request was held, that request is decided (see
  // above). Returns the ids released for one more post.
  std::vector<std::int64_t> answerReceived(const Json& updates, bool stored = true);

private:
  struct Held {
    std::uint64_t afterExchange = 0;  // an exchange later than this one must be answered
    std::int64_t notBeforeMs = 0;     // ... and sent no earlier than this
    Json orderCode;                   // the order's update code when held (status changes)
    bool carriedOut = false;          // the service said it did it: never released
    std::optional<Placed> placed;     // ... and what it said of the order
    bool dropRequest = false;         // ... and its request is to leave the queue
  };
  struct Mark {
    Json codes;                   // the update codes when the request first left
    std::int64_t postedAtMs = 0;  // the time of its last post
    bool released = false;        // held, then released: its next post is marked anew
  };
  bool saveMarks();
  Json marksJson(const std::vector<std::int64_t>& without = {}) const;
  // A hold whose wait ends at `waitEndMs`.
  Held newHold(std::int64_t requestId, std::int64_t waitEndMs) const;
  // A held status change with payments: complete when its order comes back
  // from the service (a newer update code) with that status and payments.
  // The order is read from the frame first: while the order has a later
  // request queued, the frame's copy is not stored.
  bool statusChangeArrived(const Json& requestRow, const Held& held, const Json& updates);

  // An exchange of update codes sent while requests are marked. Its orders
  // code is lowered to `ordersCode`, below `windowTop`; the orders whose codes
  // lie in (ordersCode, windowTop] are ones the device already had, so only
  // an answer brings them (a push carries new codes), and no earlier
  // exchange still waiting would bring them (windowTop is at or below the
  // codes those sent).
  struct Exchange {
    std::uint64_t seq = 0;
    std::int64_t sentAtMs = 0;
    std::int64_t ordersCode = 0;  // the orders code it sent
    std::int64_t windowTop = 0;   // equal to ordersCode: no window; the next frame counts
  };
  // How many known orders the window holds: enough that all of them
  // changing on the service since (they then come back with newer codes,
  // outside it) is unlikely.
  static constexpr int kWindowOrders = 32;
  bool answers(const Exchange& exchange, const Json& updates) const;
  // Held requests the frame shows carried out: done, whichever frame it is.
  void settleCarriedOut(const Json& updates);
  Json minimumMarkedCodes() const;

  DatabaseHelper& db_;
  const OwedRows& owed_;
  std::map<std::int64_t, Mark> marks_;
  std::map<std::int64_t, Held> held_;
  std::uint64_t exchangesSent_ = 0;
  std::int64_t nextWindowTop_ = 0;
  std::int64_t nextOrdersCode_ = 0;
  std::deque<Exchange> outstanding_;  // exchanges sent and not yet answered, oldest first
};

}  // namespace mezalo
