#include "sync/request_queue.h"

#include <memory>
#include <set>

#include "api/api_client.h"
#include "api/api_response.h"
#include "platform/logging.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/order_completion.h"
#include "sync/queue_operations.h"
#include "sync/request_store.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"
#include "util/text.h"

namespace mezalo {

namespace {

// How far the queue is read to find the oldest request that may leave: past
// the held requests and the later requests on their things.
constexpr int kReadAhead = 4 * SyncDataController::kBatchSize;

// Whether a queued row places a new order (one the service numbers as it
// comes, and would place twice if posted twice).
bool placesNewOrder(const Json& row) {
  const Json name = row.value("name", Json());
  if (!name.is_string() || name.get_ref<const std::string&>() != operationName(QueueOperation::PlaceOrder))
    return false;
  const Json data = row.value("data", Json());
  auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : Result<Json>(data);
  return decoded && decoded->is_array() && !decoded->empty() &&
         HeldRequests::isGuarded(queueOperation(QueueOperation::PlaceOrder), (*decoded)[0]);
}

}  // namespace

SyncDataController::SyncDataController(DatabaseHelper& db, const OwedRows& owed, SocketController& live,
                                       std::function<ApiClient&()> api, QObject* parent)
    : QObject(parent), db_(db), held_(db, owed) {
  poster_ = [api](const QString& path, const Json& body, QObject* context, PostDone done) {
    api().postData(path, body, context, std::move(done));
  };
  turnEnd_ = [this, &live] { return live.newUpdate(held_.exchangeCeiling()); };
  connect(&live, &SocketController::updatesApplied, this, &SyncDataController::liveUpdatesApplied);
  connect(&live, &SocketController::channelLost, this, &SyncDataController::liveChannelLost);
  connect(&live, &SocketController::channelOpened, this, &SyncDataController::liveChannelOpened);
  loginCheck_ = [api] { return api().token().has_value(); };
}

SyncDataController::~SyncDataController() { stop(); }

void SyncDataController::init() {
  if (isRunning_ || stopped_) return;
  isRunning_ = true;
  // Requests that were out when the program stopped have unknown outcomes.
  held_.restore();
  turn();
}

void SyncDataController::stop() {
  stopped_ = true;
  cancelNextTurn();
}

void SyncDataController::flushNow(std::function<void()> done) {
  if (stopped_) {
    if (done) done();
    return;
  }
  auto link = std::make_shared<QMetaObject::Connection>();
  *link = connect(this, &SyncDataController::turnFinished, this, [link, done = std::move(done)] {
    QObject::disconnect(*link);
    if (done) done();
  });
  if (turnInProgress()) return;
  cancelNextTurn();
  turn();
}

void SyncDataController::updateRequest() {
  auto rows = RequestStore(db_).isSync(kBatchSize);
  if (!rows) {
    qCDebug(lcQueue).noquote() << "Error in periodic" << rows.error().message;
    return;
  }
  pendingRequests_ = std::move(*rows);
  Q_EMIT changed();
  // A request just queued waits for the requests before it and no more.
  if (isRunning_ && !stopped_ && !inTurn_ && timer_ && !timerIsBackOff_) scheduleTurn(0);
}

void SyncDataController::cancelNextTurn() {
  if (timer_) appClock().cancel(*timer_);
  timer_.reset();
  timerIsBackOff_ = false;
  turnQueued_ = false;
}

void SyncDataController::scheduleTurn(std::int64_t delayMs) {
  cancelNextTurn();
  if (stopped_) return;
  if (delayMs > 0) {
    timer_ = appClock().callLater(delayMs, this, [this] {
      timer_.reset();
      turn();
    });
    return;
  }
  // At once, though not inside the caller: the turn runs from the event loop.
  turnQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!turnQueued_) return;
        turnQueued_ = false;
        turn();
      },
      Qt::QueuedConnection);
}

std::optional<Json> SyncDataController::nextDue() {
  // The turn reads the head of the queue once and walks it; only when no
  // request there may leave is it read again (new requests, more behind the
  // held ones).
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!turnRowsRead_ || attempt > 0) {
      auto rows = RequestStore(db_).isSync(kReadAhead + kTurnPosts + int(held_.heldCount()));
      if (!rows) {
        qCDebug(lcQueue).noquote() << "Error in periodic" << rows.error().message;
        return std::nullopt;
      }
      turnRows_ = std::move(*rows);
      turnRowsRead_ = true;
      // Which of them place a new order, read once per reading of the queue.
      turnNewOrders_.clear();
      for (const Json& row : turnRows_) turnNewOrders_.push_back(placesNewOrder(row));
    }
    std::set<std::string> subjects;  // things an older request in the queue changes
    bool placementUnknown = false;   // an older new order goes again by itself once decided
    for (std::size_t i = 0; i < turnRows_.size(); ++i) {
      const Json& row = turnRows_[i];
      auto id = wholeValue(row.value("id", Json()));
      if (!id) continue;
      const auto subject = subjectOf(row);
      const bool newOrder = turnNewOrders_[i];
      // Held: it keeps its subject's later requests waiting, and a new order
      // the service answered (posted again by itself once the evidence
      // allows) keeps every later new order waiting.
      if (held_.postedAgainByItself(*id) && newOrder) placementUnknown = true;
      // Posted this turn: gone from the queue unless held.
      if (triedThisTurn_.contains(*id)) {
        if (held_.isHeld(*id) && subject) subjects.insert(*subject);
        continue;
      }
      const bool behindAnother = subject && !subjects.insert(*subject).second;
      if (held_.isHeld(*id)) continue;
      if (behindAnother) continue;
      if (newOrder && placementUnknown) continue;
      // The row as it stands now: the live channel may have completed it, or
      // the counter changed its order, since the turn read the queue.
      auto now = RequestStore(db_).requestById(*id);
      if (!now) {
        qCDebug(lcQueue).noquote() << "Error in periodic" << now.error().message;
        return std::nullopt;
      }
      if (!*now) {
        triedThisTurn_.insert(*id);
        continue;
      }
      return std::move(**now);
    }
  }
  return std::nullopt;
}

void SyncDataController::turn() {
  cancelNextTurn();
  if (stopped_) return;
  inTurn_ = true;
  postedThisTurn_ = 0;
  failedThisTurn_ = false;
  turnRowsRead_ = false;
  turnRows_.clear();
  turnNewOrders_.clear();
  triedThisTurn_.clear();
  held_.beginTurn();
  storeOutcomes();
  updateRequest();
  if (reach_ != Reach::Answering && appClock().nowMs() - lastCountLogMs_ >= kOfflineCountEveryMs) {
    lastCountLogMs_ = appClock().nowMs();
    if (const std::int64_t n = queuedCount(); n > 0) qCInfo(lcQueue) << n << "requests wait for the service";
  }
  const bool loggedIn = !loginCheck_ || loginCheck_();
  if (!loggedIn) {
    if (!pendingRequests_.empty()) noteReach(Reach::NoLogin, QStringLiteral("no login"));
    endTurn();
    return;
  }
  if (reach_ == Reach::NoLogin) noteReach(Reach::Answering, {});
  postNext();
}

void SyncDataController::postNext() {
  while (!stopped_ && inTurn_ && !awaitingReply_) {
    if (failedThisTurn_ || postedThisTurn_ >= kTurnPosts) break;
    std::optional<Json> row = nextDue();
    if (!row) break;
    ++postedThisTurn_;
    if (auto id = wholeValue(row->value("id", Json()))) triedThisTurn_.insert(*id);
    if (post(*row)) return;  // goes on when the reply is settled
  }
  if (!awaitingReply_ && inTurn_) endTurn();
}

bool SyncDataController::post(const Json& row) {
  const auto requestId = wholeValue(row.value("id", Json()));
  if (!requestId) return false;
  const Json nameValue = row.value("name", Json());
  const std::string name = nameValue.is_string() ? nameValue.get<std::string>() : textForm(nameValue);
  const QueueOperationInfo* operation = findQueueOperation(name);
  if (!operation) {
    qCDebug(lcQueue).noquote() << "unknown name in _getType:" << qstr(name);
    park(*requestId, row, QStringLiteral("unknown operation"));
    return false;
  }
  Json body;
  const Json data = row.value("data", Json());
  auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : Result<Json>(data);
  if (decoded && decoded->is_array() && !decoded->empty()) body = (*decoded)[0];
  auto request =
      body.is_object() ? operation->build(body) : failure(Error::Kind::BadRow, QStringLiteral("the body is not a map"));
  if (!request) {
    qCDebug(lcQueue).noquote() << "Malformed request" << *requestId << ":" << request.error().message;
    park(*requestId, row, request.error().message);
    return false;
  }
  // Before a request that must never be carried out twice leaves, it is
  // marked on disk: a stop while it is out leaves its outcome unknown.
  const bool guarded = HeldRequests::isGuarded(*operation, body);
  // The turn's first guarded post lists, in one synced write, the guarded
  // requests the turn may post (what a power cut falls back on); each post
  // then marks itself in a light write that survives the program's stop.
  // Nothing leaves unmarked: the queue waits (a full disk says so once).
  if (guarded &&
      ((!held_.turnListed() && !held_.listTurn(turnCandidates(*requestId))) || !held_.markPost(*requestId))) {
    if (!marksBlocked_) {
      marksBlocked_ = true;
      qCWarning(lcQueue) << "the request marks cannot be saved: the queue waits until a write succeeds";
    }
    failedThisTurn_ = true;
    ++failures_;
    return false;
  }
  if (marksBlocked_) {
    marksBlocked_ = false;
    qCInfo(lcQueue) << "the request marks are saved again: the queue goes on";
  }
  awaitingReply_ = true;
  poster_(QString::fromLatin1(operation->path), *request, this,
          [this, id = *requestId, operation, body, guarded, postedAt = appClock().nowMs()](const ApiResponse& reply) {
            awaitingReply_ = false;
            if (stopped_) return;
            settle(id, *operation, body, guarded, postedAt, reply);
            // The next request leaves from the event loop, not from inside
            // this reply's handling.
            QMetaObject::invokeMethod(this, &SyncDataController::postNext, Qt::QueuedConnection);
          });
  return true;
}

std::vector<std::int64_t> SyncDataController::turnCandidates(std::int64_t requestId) {
  // This request, then the guarded ones the turn may still post after it.
  std::vector<std::int64_t> ids{requestId};
  const int room = kTurnPosts - postedThisTurn_;
  if (room <= 0) return ids;
  auto rows = RequestStore(db_).isSync(room + int(held_.heldCount()) + 1);
  if (!rows) return ids;
  for (const Json& row : *rows) {
    if (int(ids.size()) > room) break;
    const auto id = wholeValue(row.value("id", Json()));
    if (!id || *id == requestId || held_.isHeld(*id)) continue;
    const Json name = row.value("name", Json());
    const QueueOperationInfo* operation = name.is_string() ? findQueueOperation(name.get<std::string>()) : nullptr;
    const Json data = row.value("data", Json());
    auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : Result<Json>(data);
    if (!operation || !decoded || !decoded->is_array() || decoded->empty()) continue;
    if (HeldRequests::isGuarded(*operation, (*decoded)[0])) ids.push_back(*id);
  }
  return ids;
}

void SyncDataController::settle(std::int64_t requestId, const QueueOperationInfo& operation, const Json& body,
                                bool guarded, std::int64_t postedAtMs, const ApiResponse& reply) {
  using Delivery = ApiResponse::Delivery;
  if (reply.statusCode == 200) {
    succeeded();
    if (operation.operation == QueueOperation::PlaceOrder) {
      // What the service said of the order: its id there and its date.
      const Json& r = reply.body;
      std::optional<PlacedOrder> placed;
      if (r.is_object()) {
        const auto localId = wholeValue(r.value("id", Json()));
        const auto serverId = wholeValue(r.value("order_id", Json()));
        if (localId && serverId) placed = PlacedOrder{*localId, *serverId, r.value("date", Json()), requestId};
      }
      if (guarded) {
        // Carried out: kept with what the service said and stored with the
        // turn's other outcomes in one transaction (storeOutcomes), or by the
        // order's row on the live channel. Never posted again; the order's
        // later requests wait until it is stored.
        if (!placed) qCDebug(lcQueue) << "the reply to request" << requestId << "names no order: its row completes it";
        held_.holdCarriedOut(requestId, std::move(placed), false);
        ordersSettled_ = true;
        return;
      }
      auto done = placed ? completePlacedOrder(db_, placed->localId, placed->serverId, placed->date, requestId)
                         : failure(Error::Kind::BadRow, QStringLiteral("the reply names no order"));
      if (!done) {
        qCDebug(lcQueue).noquote() << "A placed order waits for its live update:" << done.error().message;
        backOff(done.error().message);
        return;
      }
      ordersSettled_ = true;
      return;
    }
    if (operation.operation == QueueOperation::OrderStatus) {
      ordersSettled_ = true;
      Q_EMIT statusChangeAnswered(reply.bodyString.isEmpty() ? QString::fromStdString(encodeCompact(reply.body))
                                                             : reply.bodyString);
    }
    if (guarded) {
      // Carried out: it leaves the queue with the turn's other outcomes
      // (storeOutcomes), and is never posted again meanwhile.
      held_.holdCarriedOut(requestId, std::nullopt, true);
      return;
    }
    // A full disk is said once, by the store.
    if (auto d = RequestStore(db_).deleteRequestById(requestId);
        !d && d.error().kind != DbError::Kind::NotFound && !db_.outOfSpace())
      qCDebug(lcQueue).noquote() << "Error removing a settled request:" << d.error().message;
    return;
  }
  const int s = reply.statusCode;
  const bool answered = reply.delivery == Delivery::Answered;
  const bool refused = answered && s >= 400 && s < 500 && s != 401 && s != 408 && s != 429;
  if (refused) {
    if (guarded) held_.clearAttempt(requestId);
    Json row{{"id", requestId}, {"name", std::string(operation.name)}, {"data", Json::array({body})}};
    QString reason = reply.statusText.isEmpty() ? QStringLiteral("status %1").arg(s) : reply.statusText;
    park(requestId, row, reason);
    return;
  }
  const QString why = answered ? QStringLiteral("status %1").arg(s)
                               : (reply.failure.isEmpty() ? QStringLiteral("no answer") : reply.failure);
  // Not carried out for sure: it never left, or the service turned it away
  // before doing anything (not signed in, too many requests).
  const bool notCarriedOut = reply.delivery == Delivery::NotSent || (answered && (s == 401 || s == 429));
  if (guarded && !notCarriedOut) {
    // No answer, a time-out, a closed connection, a 5xx or 408: the service
    // may have it. A gateway's 502 or 504 is no answer of the service's own:
    // it may still be working on it.
    held_.hold(requestId, postedAtMs, answered && s != 502 && s != 504, why);
    Q_EMIT changed();
    // A connection lost on the way is no sign of a service that cannot be
    // reached: the others go on (a refused one stops the queue).
    if (!answered) return;
  } else if (guarded) {
    held_.clearAttempt(requestId);
  }
  backOff(why);
}

void SyncDataController::backOff(const QString& reason) {
  failedThisTurn_ = true;
  ++failures_;
  noteReach(Reach::Unreachable, reason);
}

void SyncDataController::succeeded() {
  failures_ = 0;
  noteReach(Reach::Answering, {});
}

void SyncDataController::noteReach(Reach reach, const QString& reason) {
  if (reach == reach_ && (reach == Reach::Answering || reason == reachReason_)) return;
  const Reach before = reach_;
  reach_ = reach;
  reachReason_ = reason;
  const std::int64_t waiting = queuedCount();
  switch (reach) {
    case Reach::Answering:
      if (before == Reach::Unreachable)
        qCInfo(lcQueue) << "the service answers again:" << waiting << "requests to send";
      else
        qCInfo(lcQueue) << "signed in:" << waiting << "requests to send";
      break;
    case Reach::Unreachable:
      lastCountLogMs_ = appClock().nowMs();
      qCWarning(lcQueue).noquote() << "the service does not answer (" + reason + "):" << waiting
                                   << "requests wait; the oldest is tried again after a growing pause";
      break;
    case Reach::NoLogin:
      qCInfo(lcQueue) << "no login: the" << waiting << "queued requests wait for a sign-in";
      break;
  }
}

std::int64_t SyncDataController::queuedCount() {
  auto n = RequestStore(db_).pendingRequestCount();
  return n ? *n : -1;
}

void SyncDataController::liveUpdatesApplied(const Json& updates, bool stored) {
  if (stopped_) return;
  // The frame may have completed queued requests and moved others to new
  // ids: the turn reads the queue again.
  turnRowsRead_ = false;
  const std::size_t heldBefore = held_.heldCount();
  const auto doubtsBefore = held_.doubts().size();
  storeOutcomes();
  const HeldRequests::Decided decided = held_.answerReceived(updates, stored);
  if (!decided.released.empty()) Q_EMIT changed();
  if (!decided.asked.empty() || held_.doubts().size() != doubtsBefore) Q_EMIT doubtsChanged();
  // A hold ended (released, or shown carried out): what waited behind it goes
  // now rather than after the pause (never inside a back-off).
  if (held_.heldCount() < heldBefore && isRunning_ && !inTurn_ && !timerIsBackOff_) scheduleTurn(0);
}

std::vector<SyncDataController::Doubt> SyncDataController::doubts() const { return held_.doubts(); }

bool SyncDataController::sendAgain(std::int64_t requestId) {
  if (stopped_ || !held_.sendAgain(requestId)) return false;
  turnRowsRead_ = false;
  Q_EMIT doubtsChanged();
  Q_EMIT changed();
  if (isRunning_ && !inTurn_ && !timerIsBackOff_) scheduleTurn(0);
  return true;
}

bool SyncDataController::keepWaiting(std::int64_t requestId) {
  if (stopped_ || !held_.keepWaiting(requestId)) return false;
  Q_EMIT doubtsChanged();
  return true;
}

void SyncDataController::storeOutcomes() {
  const auto outcomes = held_.unstoredOutcomes();
  if (outcomes.empty()) return;
  std::vector<PlacedOrder> placed;
  std::vector<std::int64_t> done, dropped;
  for (const HeldRequests::Unstored& outcome : outcomes) {
    done.push_back(outcome.requestId);
    if (outcome.placed)
      placed.push_back(*outcome.placed);
    else
      dropped.push_back(outcome.requestId);
  }
  // One transaction: the orders moved to the service's ids, the requests
  // carried out dropped, their marks gone. A failure (a full disk) keeps it
  // all here for the next try.
  auto stored = completePlacedOrders(db_, placed, [&]() -> DbResult<void> {
    RequestStore store(db_);
    for (std::int64_t id : dropped)
      if (auto d = store.deleteRequestById(id); !d && d.error().kind != DbError::Kind::NotFound) return d;
    return held_.saveMarksWithout(done);
  });
  // Said once when they begin to wait and once when they are stored.
  if (!stored) {
    if (!outcomesUnstored_)
      qCWarning(lcQueue).noquote() << "the outcomes of" << done.size()
                                   << "requests wait to be stored:" << stored.error().message;
    outcomesUnstored_ = true;
    return;
  }
  if (outcomesUnstored_) qCInfo(lcQueue) << "the outcomes of" << done.size() << "requests that waited are stored";
  outcomesUnstored_ = false;
  held_.forget(done);
  // A completion with no order to move (an empty batch) signals nothing.
  if (placed.empty()) Q_EMIT changed();
}

void SyncDataController::liveChannelLost() { held_.channelLost(); }

void SyncDataController::liveChannelOpened() {
  // The service is back: what waits for the back-off goes now.
  if (isRunning_ && !stopped_ && !inTurn_ && timerIsBackOff_) scheduleTurn(0);
}

void SyncDataController::park(std::int64_t requestId, const Json& row, const QString& reason) {
  Json parked = Json::array();
  if (auto rows = db_.localConfigRows(kParkedConfigName); rows && !rows->empty()) {
    const Json settings = rows->back().value("settings", Json());
    if (settings.is_string()) {
      auto decoded = decodeJson(settings.get<std::string>());
      if (decoded && decoded->is_array()) parked = *decoded;
    }
  }
  Json entry = row;
  entry["reason"] = reason.toStdString();
  entry["parked_at"] = appClock().nowMs();
  parked.push_back(std::move(entry));
  auto tx = db_.transaction();
  if (!tx) return;
  // A full disk is said once, by the store.
  if (auto saved = db_.saveLocalConfig(kParkedConfigName, parked); !saved) {
    if (!db_.outOfSpace()) qCDebug(lcQueue).noquote() << "Error parking a request:" << saved.error().message;
    return;
  }
  if (auto d = RequestStore(db_).deleteRequestById(requestId); !d && d.error().kind != DbError::Kind::NotFound) {
    if (!db_.outOfSpace()) qCDebug(lcQueue).noquote() << "Error parking a request:" << d.error().message;
    return;
  }
  if (auto c = tx->commit(); !c) return;
  qCWarning(lcQueue).noquote() << "request" << requestId << "parked:" << reason;
  Q_EMIT requestParked(requestId, reason);
}

void SyncDataController::endTurn() {
  inTurn_ = false;
  if (stopped_) return;
  // What the turn's replies said is stored at once, before the exchange.
  storeOutcomes();
  // The order lists refresh once for all the order requests of the turn.
  if (ordersSettled_) {
    ordersSettled_ = false;
    Q_EMIT syncEvents().ordersSettled();
  }
  ++turns_;
  // The update codes go out once per turn; their answer settles held requests.
  if (turnEnd_ && turnEnd_()) held_.exchangeSent();
  updateRequest();
  Q_EMIT turnFinished();
  if (stopped_ || inTurn_) return;
  if (failedThisTurn_) {
    std::int64_t pause = kFirstRetryPauseMs;
    for (int i = 1; i < failures_ && pause < kMaxRetryPauseMs; ++i) pause *= 2;
    scheduleTurn(std::min(pause, kMaxRetryPauseMs));
    timerIsBackOff_ = true;
  } else if (postedThisTurn_ >= kTurnPosts) {
    scheduleTurn(0);  // more are due: straight on
  } else {
    scheduleTurn(kTurnPauseMs);
  }
}

}  // namespace mezalo
