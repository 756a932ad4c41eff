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
// "guarded" request is marked as posted (on disk) right before it leaves,
// and only it: posts go one at a time, so after a stop at most one marked
// request can have left. When its post fails in a way that leaves the outcome
// unknown (no answer, a time-out, a reset, a 5xx or 408), or the program
// stopped while it was out, the request is held. Whatever frame of the live
// channel shows it carried out settles it at once:
//  - a placed order whose row arrives (its `timestamp` is the local id)
//    completes its request on the way in (completePlacedOrder);
//  - a status change whose order arrives with that status and its payments
//    is complete: the request goes.
// Only evidence decides it was not carried out, and silence is no evidence
// while the service may still be working on it:
//  - the service answered it itself (a 5xx other than a gateway's 502 or
//    504, or 408): the service is done with it, so the answer to an exchange
//    of update codes sent after that answer shows whether it stored anything;
//    without it there the request is released for one more post;
//  - no answer came (a time-out, a reset, a closed connection, a gateway's
//    502 or 504, a stop while it was out): nobody can tell when the service
//    is done with it (a service slower than the request's time limit stores
//    the order minutes later). It is never posted again by itself. Past its
//    wait with no evidence either way (an exchange sent after the wait was
//    answered without it), a person decides (`doubts()`): send it again
//    (`sendAgain`) or keep waiting (`keepWaiting`: asked again after another
//    wait). A frame that shows it carried out settles it whenever it comes,
//    asked or not.
// The codes an exchange sends are never above those the device had when the
// request left (rows that arrived since may have higher codes than the
// request's own), so the service's answer holds every row changed since the
// request left. The service also pushes rows of its own on the same channel,
// and answers to earlier exchanges may still be on their way; so the orders
// code of each such exchange is set below those of a few dozen orders the
// device already has and no earlier exchange still waiting would bring back:
// the answer is the frame that brings any order at a code in that window (a
// push carries a new code). While the live channel is down a held request
// stays held (and nobody is asked); the counter shows it as unsent. A frame
// that could not be stored (a full disk) is no evidence either way: it
// releases nothing and asks nobody. A placement the service accepted whose
// completion is not stored yet is carried out: it is kept with what the
// service said (its id and date), also in its mark, so a stop before the
// completion is stored loses nothing and holds nothing, and it is never
// released.
//
// How long a held request waits. The wait counts from the post, never from a
// start of the program:
//  - after an answer of the service's own: none; the next exchange sent
//    after the answer decides;
//  - after no answer: kSettleGraceMs from the later of the failure and the
//    end of the request's own time limit (kRequestTimeLimitMs after the post);
//  - after a restart, from the stored time of the post (the mark, written
//    right before it): the request's time limit and then kSettleGraceMs, the
//    longest wait the same post could have had without the restart; a mark
//    that says the service answered waits as above.
//
// What a held request does to the requests behind it is the queue's one rule
// (request_queue.h): its own order's later requests wait for it; a held new
// order the service answered keeps every later new order waiting (it is
// posted again by itself, so the order of the new orders is kept); one
// without an answer keeps no other order waiting.
//
// The log says when a request is held (with why), when a person is asked, and
// when its hold ends (carried out, released, or sent again): one line each,
// never one per turn.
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

  // `owed`: the live channel's rows still owed, which lower an exchange.
  HeldRequests(DatabaseHelper& db, const OwedRows& owed) : db_(db), owed_(owed) {}

  // Whether posting this request twice could do twice what it does.
  static bool isGuarded(const QueueOperationInfo& operation, const Json& body);

  // At start: the request marked as posted when the program stopped is held
  // (it was out, or about to leave); an accepted placement whose completion
  // was not stored yet is kept with what the service said. Marks of requests
  // no longer queued are dropped.
  void restore();
  // Right before a guarded request leaves: its mark on disk, with the
  // device's update codes and the time, in one write with the marks already
  // held (the accepted placements not stored yet among them). False when the
  // marks could not be written; the request must not leave then.
  bool markPost(std::int64_t requestId);
  // Before a turn's first guarded post: the guarded requests it may post, in
  // one synced write with the marks. The marks written per post after it
  // are light writes: they survive a stop of the program, but a power cut
  // may take them and leave this list, whose requests are then all held (any
  // of them may have left). False when it could not be written.
  bool listTurn(const std::vector<std::int64_t>& requestIds);
  bool turnListed() const { return turnListed_; }
  // A turn begins: the codes a mark records are read again at its first
  // post, and it lists its requests anew.
  void beginTurn() {
    turnCodes_.reset();
    turnListed_ = false;
    listed_.clear();
  }
  // The codes the next exchange may send at most (table -> code): empty
  // when no request waits for evidence; otherwise below what the device had
  // when the oldest such request left, and anchored (see above).
  Json exchangeCeiling();
  // The outcome is known (answered, refused, never sent): the mark goes.
  void clearAttempt(std::int64_t requestId);
  // The outcome is unknown: held (see above). `postedAtMs`: when it left;
  // `serviceAnswered`: the service's own answer came (a 5xx, 408), not a
  // lost connection or a gateway's; `why` for the log.
  void hold(std::int64_t requestId, std::int64_t postedAtMs, bool serviceAnswered, const QString& why);
  // What the service said of a placement it accepted: its id and date there.
  using Placed = PlacedOrder;
  // The service carried the request out, but its outcome is not stored yet:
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
  // Held after the service's own answer: it goes again by itself once the
  // evidence allows, so later new orders wait behind it.
  bool postedAgainByItself(std::int64_t requestId) const {
    const auto it = held_.find(requestId);
    return it != held_.end() && !it->second.carriedOut && it->second.serviceAnswered;
  }
  std::size_t heldCount() const { return held_.size(); }

  // A held request past its wait with no evidence either way: a person
  // decides. `waiting`: they chose to keep waiting (asked again after
  // another wait).
  struct Doubt {
    std::int64_t requestId = 0;
    std::int64_t postedAtMs = 0;
    bool waiting = false;
  };
  std::vector<Doubt> doubts() const;
  // The person sends it again: released for one more post. False when it is
  // no doubt (settled meanwhile).
  bool sendAgain(std::int64_t requestId);
  // The person keeps waiting: asked again after another kSettleGraceMs
  // without evidence. False when it is no doubt.
  bool keepWaiting(std::int64_t requestId);

  // The live channel sent the codes of the last exchangeCeiling().
  void exchangeSent();
  // The live channel closed: exchanges sent on it will not be answered.
  void channelLost();
  // A "new_update" frame (its list of live updates) was applied (`stored`:
  // every row of it that passed the rules was written). When it answers an
  // exchange sent after a request was held, that request is decided (see
  // above).
  struct Decided {
    std::vector<std::int64_t> released;  // for one more post
    std::vector<std::int64_t> asked;     // a person decides now
  };
  Decided answerReceived(const Json& updates, bool stored = true);

private:
  // The device's update codes for this turn, read at its first mark (false:
  // they could not be read, and the turn marks nothing).
  bool readTurnCodes();
  struct Held {
    std::uint64_t afterExchange = 0;  // an exchange later than this one must be answered
    std::int64_t notBeforeMs = 0;     // ... and sent no earlier than this
    Json orderCode;                   // the order's update code when held (status changes)
    bool carriedOut = false;          // the service said it did it: never released
    std::optional<Placed> placed;     // ... and what it said of the order
    bool dropRequest = false;         // ... and its request is to leave the queue
    bool serviceAnswered = false;     // the service itself answered (a 5xx, 408)
    bool asked = false;               // past its wait without evidence: a person decides
    bool waiting = false;             // ... and chose to keep waiting
    std::int64_t postedAtMs = 0;
  };
  struct Mark {
    Json codes;                     // the update codes when the request left
    std::int64_t postedAtMs = 0;    // the time of its post
    std::int64_t answeredAtMs = 0;  // when the service itself answered it (0: it did not)
    std::optional<Placed> placed;   // accepted: what the service said, until the completion is stored
  };
  // `synced`: flushed to the disk (the default); a light write survives a
  // stop of the program, not a power cut.
  bool saveMarks(bool synced = true);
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
  // The lowest codes of the marks whose requests still wait for an answer
  // (a request a person was asked about needs none: a later commit of it
  // comes with a new code).
  Json minimumMarkedCodes() const;

  DatabaseHelper& db_;
  const OwedRows& owed_;
  std::map<std::int64_t, Mark> marks_;
  std::map<std::int64_t, Held> held_;
  std::uint64_t exchangesSent_ = 0;
  std::int64_t nextWindowTop_ = 0;
  std::int64_t nextOrdersCode_ = 0;
  std::deque<Exchange> outstanding_;  // exchanges sent and not yet answered, oldest first
  std::optional<Json> turnCodes_;     // the device's codes as the turn's first mark read them
  bool turnListed_ = false;
  std::vector<std::int64_t> listed_;  // the turn's guarded requests not posted yet
  bool listSynced_ = false;           // the last write of the marks was the turn's synced list
};

}  // namespace mezalo
