#include "sync/request_queue.h"

#include <memory>
#include <set>

#include "api/api_client.h"
#include "api/api_response.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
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

// How far past the batch the queue is read, so that requests waiting for an
// earlier request on the same thing never hold the batch's places.
constexpr int kReadAhead = 4 * SyncDataController::kBatchSize;

}  // namespace

SyncDataController::SyncDataController(QObject* parent) : QObject(parent), held_(DatabaseHelper::instance()) {
  poster_ = [](const QString& path, const Json& body, QObject* context, PostDone done) {
    find<ApiClient>().postData(path, body, context, std::move(done));
  };
  turnEnd_ = [this] { return find<SocketController>().newUpdate(held_.exchangeCeiling()); };
  SocketController& live = find<SocketController>();
  connect(&live, &SocketController::updatesApplied, this, &SyncDataController::liveUpdatesApplied);
  connect(&live, &SocketController::channelLost, this, &SyncDataController::liveChannelLost);
  loginCheck_ = [] { return find<ApiClient>().token().has_value(); };
}

SyncDataController::~SyncDataController() { stop(); }

void SyncDataController::init() {
  qCDebug(lcQueue) << "sync data inited";
  if (isRunning_ || stopped_) return;
  isRunning_ = true;
  // Requests that were out when the program stopped have unknown outcomes.
  held_.restore();
  turn();
}

void SyncDataController::stop() {
  stopped_ = true;
  if (timer_) {
    appClock().cancel(*timer_);
    timer_.reset();
  }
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
  if (timer_) {
    appClock().cancel(*timer_);
    timer_.reset();
  }
  turn();
}

void SyncDataController::updateRequest() {
  auto rows = RequestStore().isSync(kBatchSize);
  if (!rows) {
    qCDebug(lcQueue).noquote() << "Error in periodic" << rows.error().message;
    return;
  }
  pendingRequests_ = std::move(*rows);
  Q_EMIT changed();
}

std::vector<Json> SyncDataController::dueRequests() {
  // Read past requests that are still pausing or wait for an earlier request
  // on the same thing, so they never hold the batch's places.
  auto rows = RequestStore().isSync(kReadAhead + int(backoff_.size()));
  if (!rows) {
    qCDebug(lcQueue).noquote() << "Error in periodic" << rows.error().message;
    return {};
  }
  pendingRequests_ = *rows;
  Q_EMIT changed();
  const std::int64_t now = appClock().nowMs();
  std::vector<Json> due;
  std::set<std::string> subjects;  // things an older request in the queue changes
  for (const Json& row : *rows) {
    auto id = wholeValue(row.value("id", Json()));
    if (!id) continue;
    const auto subject = subjectOf(row);
    const bool behindAnother = subject && !subjects.insert(*subject).second;
    if (held_.isHeld(*id)) continue;  // it keeps its subject's later requests waiting too
    auto b = backoff_.find(*id);
    if (b != backoff_.end() && b->second.dueAtMs > now) continue;
    if (behindAnother) continue;
    if (due.size() < std::size_t(kBatchSize)) due.push_back(row);
  }
  return due;
}

void SyncDataController::turn() {
  timer_.reset();
  if (stopped_) return;
  inTurn_ = true;
  std::vector<Json> batch = dueRequests();
  const bool loggedIn = !loginCheck_ || loginCheck_();
  if (!loggedIn && !batch.empty()) {
    if (!waitingForLogin_) qCDebug(lcQueue) << "No login: the queued requests wait for a sign-in";
    batch.clear();
  }
  waitingForLogin_ = !loggedIn;
  for (const Json& row : batch) post(row);
  inTurn_ = false;
  if (inFlight_ == 0) endTurn();
}

void SyncDataController::post(const Json& row) {
  const auto requestId = wholeValue(row.value("id", Json()));
  if (!requestId) return;
  const Json nameValue = row.value("name", Json());
  const std::string name = nameValue.is_string() ? nameValue.get<std::string>() : textForm(nameValue);
  const QueueOperationInfo* operation = findQueueOperation(name);
  if (!operation) {
    qCDebug(lcQueue).noquote() << "unknown name in _getType:" << qstr(name);
    park(*requestId, row, QStringLiteral("unknown operation"));
    return;
  }
  Json body;
  const Json data = row.value("data", Json());
  auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : std::expected<Json, std::string>(data);
  if (decoded && decoded->is_array() && !decoded->empty()) body = (*decoded)[0];
  auto request = body.is_object() ? operation->build(body) : std::unexpected(std::string("the body is not a map"));
  if (!request) {
    qCDebug(lcQueue).noquote() << "Malformed request" << *requestId << ":" << qstr(request.error());
    park(*requestId, row, QString::fromStdString(request.error()));
    return;
  }
  // Before a request that must never be carried out twice leaves, it is
  // marked on disk: a stop while it is out leaves its outcome unknown.
  const bool guarded = HeldRequests::isGuarded(*operation, body);
  if (guarded && !held_.markAttempt(*requestId)) return;  // tried again next turn
  ++inFlight_;
  poster_(QString::fromLatin1(operation->path), *request, this,
          [this, id = *requestId, operation, body, guarded](const ApiResponse& reply) {
            if (!stopped_) settle(id, *operation, body, guarded, reply);
            finishOne();
          });
}

void SyncDataController::settle(std::int64_t requestId, const QueueOperationInfo& operation, const Json& body,
                                bool guarded, const ApiResponse& reply) {
  qCDebug(lcQueue).noquote() << QStringLiteral("result(%1) = %2").arg(requestId).arg(reply.statusCode);
  DatabaseHelper& db = DatabaseHelper::instance();
  using Delivery = ApiResponse::Delivery;
  if (reply.statusCode == 200) {
    backoff_.erase(requestId);
    if (operation.operation == QueueOperation::PlaceOrder) {
      const Json& r = reply.body;
      const auto localId = r.is_object() ? wholeValue(r.value("id", Json())) : std::nullopt;
      const auto serverId = r.is_object() ? wholeValue(r.value("order_id", Json())) : std::nullopt;
      auto done = localId && serverId ? completePlacedOrder(db, *localId, *serverId, r.value("date", Json()), requestId)
                                      : failure(Error::Kind::BadRow, QStringLiteral("the reply names no order"));
      if (!done) {
        // Placed, but not completed here: the order's row completes the
        // request when the live channel brings it. Never posted again.
        qCDebug(lcQueue).noquote() << "A placed order waits for its live update:" << done.error().message;
        if (guarded)
          held_.hold(requestId);
        else
          retryLater(requestId);
        return;
      }
      ordersSettled_ = true;
      if (guarded) held_.clearAttempt(requestId);
      return;
    }
    if (guarded) held_.clearAttempt(requestId);
    if (operation.operation == QueueOperation::OrderStatus) {
      ordersSettled_ = true;
      ErrorSnackBar::showErrorSnackBar(reply.bodyString.isEmpty() ? QString::fromStdString(encodeCompact(reply.body))
                                                                  : reply.bodyString);
    }
    if (auto d = RequestStore(db).deleteRequestById(requestId); !d && d.error().kind != DbError::Kind::NotFound)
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
  // Not carried out for sure: it never left, or the service turned it away
  // before doing anything (not signed in, too many requests).
  const bool notCarriedOut = reply.delivery == Delivery::NotSent || (answered && (s == 401 || s == 429));
  if (guarded && !notCarriedOut) {
    // No answer, a time-out, a reset, a 5xx or 408: the service may have it.
    held_.hold(requestId);
    Q_EMIT changed();
    return;
  }
  if (guarded) held_.clearAttempt(requestId);
  retryLater(requestId);
}

void SyncDataController::liveUpdatesApplied(const Json& updates) {
  if (stopped_) return;
  const std::vector<std::int64_t> released = held_.answerReceived(updates);
  for (std::int64_t id : released) backoff_.erase(id);  // due at the next turn
  Q_EMIT changed();
}

void SyncDataController::liveChannelLost() { held_.channelLost(); }

void SyncDataController::retryLater(std::int64_t requestId) {
  Backoff b;
  if (auto it = backoff_.find(requestId); it != backoff_.end()) b = it->second;
  backoff_.erase(requestId);
  DatabaseHelper& db = DatabaseHelper::instance();
  std::optional<std::string> subject;
  if (auto row = db.queryFirst("SELECT name, data_id FROM requests WHERE id = ?", {Json(requestId)}); row && *row)
    subject = subjectOf(**row);
  RequestStore store(db);
  auto moved = store.rewindSync(requestId);
  // The later requests on the same thing move behind it, in their order.
  if (moved && subject) {
    auto rows = db.query("SELECT id, name, data_id FROM requests WHERE id <> ? ORDER BY id", {Json(*moved)});
    for (const Json& row : rows ? *rows : DbRows{}) {
      const auto siblingId = wholeValue(row.value("id", Json()));
      if (!siblingId || subjectOf(row) != subject) continue;
      auto again = store.rewindSync(*siblingId);
      if (!again) continue;
      if (auto it = backoff_.find(*siblingId); it != backoff_.end()) {
        backoff_[*again] = it->second;
        backoff_.erase(*siblingId);
      }
    }
  }
  std::int64_t id = requestId;
  if (moved) {
    id = *moved;
  } else if (moved.error().kind == DbError::Kind::NotFound) {
    return;  // completed meanwhile (a live update carried it)
  } else {
    qCDebug(lcQueue) << "Can't insert";
  }
  ++b.failures;
  std::int64_t pause = kTurnPauseMs;
  for (int i = 1; i < b.failures && pause < kMaxRetryPauseMs; ++i) pause *= 2;
  pause = std::min(pause, kMaxRetryPauseMs);
  // The first retry is simply the next turn.
  b.dueAtMs = b.failures <= 1 ? 0 : appClock().nowMs() + pause;
  backoff_[id] = b;
}

void SyncDataController::park(std::int64_t requestId, const Json& row, const QString& reason) {
  DatabaseHelper& db = DatabaseHelper::instance();
  Json parked = Json::array();
  if (auto rows = db.localConfigRows(kParkedConfigName); rows && !rows->empty()) {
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
  auto tx = db.transaction();
  if (!tx) return;
  if (auto saved = db.saveLocalConfig(kParkedConfigName, parked); !saved) {
    qCDebug(lcQueue).noquote() << "Error parking a request:" << saved.error().message;
    return;
  }
  if (auto d = RequestStore(db).deleteRequestById(requestId); !d && d.error().kind != DbError::Kind::NotFound) {
    qCDebug(lcQueue).noquote() << "Error parking a request:" << d.error().message;
    return;
  }
  if (auto c = tx->commit(); !c) return;
  backoff_.erase(requestId);
  qCDebug(lcQueue) << "Request" << requestId << "parked";
  showCustomSnackBar(QStringLiteral("درخواستی که سرور نپذیرفت کنار گذاشته شد: ") + reason, true);
}

void SyncDataController::finishOne() {
  --inFlight_;
  if (inFlight_ == 0 && !inTurn_) endTurn();
}

void SyncDataController::endTurn() {
  if (stopped_) return;
  // The order lists refresh once for all the order requests of the turn.
  if (ordersSettled_) {
    ordersSettled_ = false;
    Q_EMIT syncEvents().ordersSettled();
  }
  ++turns_;
  // The update codes go out once per turn; their answer settles held requests.
  if (turnEnd_ && turnEnd_()) held_.exchangeSent();
  Q_EMIT turnFinished();
  if (stopped_) return;
  timer_ = appClock().callLater(kTurnPauseMs, this, [this] { turn(); });
}

}  // namespace mezalo
