#include "sync/request_queue.h"

#include <memory>
#include <set>

#include "api/api_client.h"
#include "api/api_response.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "records/orders/place_order_body.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/update_types.h"
#include "util/text.h"

namespace mezalo {

namespace {

// A stored value sent as decimal text.
Json asDecimalText(const Json& v) {
  if (v.is_string()) return v;
  return textForm(v);
}

bool isWhole(const Json& v) { return v.is_number_integer(); }

// How far past the batch the queue is read, so that requests waiting for an
// earlier request on the same thing never hold the batch's places.
constexpr int kReadAhead = 4 * SyncDataController::kBatchSize;

// The thing a queued request changes ("order:5001", "food:7"). The requests
// on one thing reach the service one at a time and in the order they were
// queued: a status change must not overtake the placing of its order, nor an
// older status change a newer one.
std::optional<std::string> subjectOf(const Json& row) {
  const Json nameValue = row.value("name", Json());
  const auto dataId = wholeValue(row.value("data_id", Json()));
  if (!nameValue.is_string() || !dataId) return std::nullopt;
  const std::string& name = nameValue.get_ref<const std::string&>();
  std::string kind;
  if (name == "add_new_order" || name == "order_status_update")
    kind = "order";
  else if (name == "finish_call")
    kind = "call";
  else if (name.starts_with("product_"))
    kind = "food";
  else if (name.starts_with("catagory_"))
    kind = "category";
  else if (name.starts_with("addon_"))
    kind = "addon";
  else
    return std::nullopt;
  return kind + ":" + std::to_string(*dataId);
}

}  // namespace

SyncDataController::SyncDataController(QObject* parent) : QObject(parent) {
  poster_ = [](const QString& path, const Json& body, QObject* context, PostDone done) {
    find<ApiClient>().postData(path, body, context, std::move(done));
  };
  turnEnd_ = [] { find<SocketController>().newUpdate(); };
  loginCheck_ = [] { return find<ApiClient>().token().has_value(); };
}

SyncDataController::~SyncDataController() { stop(); }

void SyncDataController::init() {
  qCDebug(lcQueue) << "sync data inited";
  if (isRunning_ || stopped_) return;
  isRunning_ = true;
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
  auto rows = DatabaseHelper::instance().isSync(kBatchSize);
  if (!rows) {
    qCDebug(lcQueue).noquote() << "Error in periodic" << rows.error().message;
    return;
  }
  pendingRequests_ = std::move(*rows);
  Q_EMIT changed();
}

std::optional<QString> SyncDataController::pathFor(const std::string& name) {
  static const std::map<std::string, QString> paths{
      {"add_new_order", QStringLiteral("/api/v1/vendor/pos/place-order")},
      {"order_status_update", QStringLiteral("/api/v1/vendor/pos/order-status")},
      {"product_status", QStringLiteral("/api/v1/vendor/product/status")},
      {"product_recommend", QStringLiteral("/api/v1/vendor/product/recommended")},
      {"product_delete", QStringLiteral("/api/v1/vendor/product/delete")},
      {"catagory_status", QStringLiteral("/api/v1/vendor/category/status")},
      {"catagory_delete", QStringLiteral("/api/v1/vendor/category/delete")},
      {"addon_status", QStringLiteral("/api/v1/vendor/addon/status")},
      {"addon_delete", QStringLiteral("/api/v1/vendor/addon/delete")},
      {"finish_call", QStringLiteral("/api/v1/customer/order/finish_call")},
  };
  auto it = paths.find(name);
  if (it == paths.end()) return std::nullopt;
  return it->second;
}

std::expected<Json, std::string> SyncDataController::buildRequest(const std::string& name, const Json& body) {
  if (!pathFor(name)) return std::unexpected("unknown operation " + name);
  if (!body.is_object()) return std::unexpected("the body is not a map");
  if (name == "add_new_order") {
    // The stored body is read back with the record the order writer made it with.
    auto placed = PlaceOrderBody::fromJson(body);
    if (!placed) return std::unexpected(placed.error());
    return placed->toJson();
  }
  if (name == "order_status_update") {
    if (!isWhole(body.value("order_id", Json())) && !body.value("order_id", Json()).is_string())
      return std::unexpected("order_id is missing");
    Json out{{"order_id", asDecimalText(body["order_id"])},
             {"status", body.value("status", Json())},
             {"cycle_ids", body.value("cycle_ids", Json())},
             {"timestamp", asDecimalText(body.value("timestamp", Json()))}};
    if (body.contains("remaining") && !body["remaining"].is_null()) out["remaining"] = asDecimalText(body["remaining"]);
    return out;
  }
  const Json id = body.value("id", Json());
  if (!wholeValue(id)) return std::unexpected("id is missing or not a whole number");
  Json out{{"id", asDecimalText(id)}};
  if (name.ends_with("_status") || name == "product_recommend") out["status"] = body.value("status", Json());
  return out;
}

std::vector<Json> SyncDataController::dueRequests() {
  // Read past requests that are still pausing or wait for an earlier request
  // on the same thing, so they never hold the batch's places.
  auto rows = DatabaseHelper::instance().isSync(kReadAhead + int(backoff_.size()));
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
  const auto path = pathFor(name);
  if (!path) {
    qCDebug(lcQueue).noquote() << "unknown name in _getType:" << qstr(name);
    park(*requestId, row, QStringLiteral("unknown operation"));
    return;
  }
  Json body;
  const Json data = row.value("data", Json());
  auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : std::expected<Json, std::string>(data);
  if (decoded && decoded->is_array() && !decoded->empty()) body = (*decoded)[0];
  auto request = buildRequest(name, body);
  if (!request) {
    qCDebug(lcQueue).noquote() << "Malformed request" << *requestId << ":" << qstr(request.error());
    park(*requestId, row, QString::fromStdString(request.error()));
    return;
  }
  ++inFlight_;
  poster_(*path, *request, this, [this, id = *requestId, name, body](const ApiResponse& reply) {
    if (!stopped_) settle(id, name, body, reply);
    finishOne();
  });
}

void SyncDataController::settle(std::int64_t requestId, const std::string& name, const Json& body,
                                const ApiResponse& reply) {
  qCDebug(lcQueue).noquote() << QStringLiteral("result(%1) = %2").arg(requestId).arg(reply.statusCode);
  DatabaseHelper& db = DatabaseHelper::instance();
  if (reply.statusCode == 200) {
    if (name == "add_new_order") {
      const Json& r = reply.body;
      const auto localId = r.is_object() ? wholeValue(r.value("id", Json())) : std::nullopt;
      const auto serverId = r.is_object() ? wholeValue(r.value("order_id", Json())) : std::nullopt;
      if (!localId || !serverId) {
        // Placed, but the reply cannot be used: the server's row will
        // complete the request when it arrives; the service knows the order
        // by its local id, so posting it again creates no second one.
        qCDebug(lcQueue) << "An order reply without its ids; the order waits for its live update";
        retryLater(requestId);
        return;
      }
      const Json map{{"id", *serverId}, {"date", r.value("date", Json())}};
      auto moved = db.updateData("orders", map, *localId, "id");
      auto lines = db.updateData("order_details", map, *localId, "order_id");
      if (!moved || !lines) {
        qCDebug(lcQueue) << "Error renumbering a placed order";
      } else if (auto follow = db.execute("UPDATE requests SET data_id = ? WHERE data_id = ? AND name IN "
                                          "('add_new_order', 'order_status_update')",
                                          {Json(*serverId), Json(*localId)});
                 !follow) {
        // The order's later queued requests follow it to its new id.
        qCDebug(lcQueue).noquote() << "Error moving the order's queued requests:" << follow.error().message;
      }
      reloadOrders_ = true;
    } else if (name == "order_status_update") {
      reloadOrders_ = true;
      ErrorSnackBar::showErrorSnackBar(reply.bodyString.isEmpty() ? QString::fromStdString(encodeCompact(reply.body))
                                                                  : reply.bodyString);
    }
    backoff_.erase(requestId);
    if (auto d = db.deleteRequestById(requestId); !d && d.error().kind != DbError::Kind::NotFound)
      qCDebug(lcQueue).noquote() << "Error removing a settled request:" << d.error().message;
    return;
  }
  const int s = reply.statusCode;
  const bool refused = s >= 400 && s < 500 && s != 401 && s != 408 && s != 429;
  if (refused) {
    Json row{{"id", requestId}, {"name", name}, {"data", Json::array({body})}};
    QString reason = reply.statusText.isEmpty() ? QStringLiteral("status %1").arg(s) : reply.statusText;
    park(requestId, row, reason);
    return;
  }
  retryLater(requestId);
  (void)body;
}

void SyncDataController::retryLater(std::int64_t requestId) {
  Backoff b;
  if (auto it = backoff_.find(requestId); it != backoff_.end()) b = it->second;
  backoff_.erase(requestId);
  DatabaseHelper& db = DatabaseHelper::instance();
  std::optional<std::string> subject;
  if (auto row = db.queryFirst("SELECT name, data_id FROM requests WHERE id = ?", {Json(requestId)}); row && *row)
    subject = subjectOf(**row);
  auto moved = db.rewindSync(requestId);
  // The later requests on the same thing move behind it, in their order.
  if (moved && subject) {
    auto rows = db.query("SELECT id, name, data_id FROM requests WHERE id <> ? ORDER BY id", {Json(*moved)});
    for (const Json& row : rows ? *rows : DbRows{}) {
      const auto siblingId = wholeValue(row.value("id", Json()));
      if (!siblingId || subjectOf(row) != subject) continue;
      auto again = db.rewindSync(*siblingId);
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
  if (auto d = db.deleteRequestById(requestId); !d && d.error().kind != DbError::Kind::NotFound) {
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
  // The orders are read again once for all the order requests of the turn.
  if (reloadOrders_) {
    reloadOrders_ = false;
    runReload("OrderController::getorders");
  }
  ++turns_;
  if (turnEnd_) turnEnd_();
  Q_EMIT turnFinished();
  if (stopped_) return;
  timer_ = appClock().callLater(kTurnPauseMs, this, [this] { turn(); });
}

}  // namespace mezalo
