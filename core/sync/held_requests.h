#pragma once

#include <QObject>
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
// The mark holds the time of the post: the grace of a request that was out
// when the program stopped counts from it, across restarts.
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
  // Whether the request is marked and needs no new mark to leave now.
  bool markedForPost(std::int64_t requestId) const;
  // The codes the next exchange may send at most (table -> code): empty
  // when no request is marked; otherwise below what the device had when the
  // oldest marked request left, and anchored (see above).
  Json exchangeCeiling();
  // The outcome is known (answered, refused, never sent): the mark goes.
  void clearAttempt(std::int64_t requestId);
  // The outcome is unknown: held until an exchange sent from now on is answered.
  void hold(std::int64_t requestId);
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
  Held newHold(std::int64_t requestId, std::int64_t sinceMs) const;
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
