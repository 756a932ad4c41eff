#include "sync/held_requests.h"

#include <algorithm>

#include "api/api_client.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "sync/owed_rows.h"
#include "sync/request_store.h"

namespace mezalo {

static_assert(HeldRequests::kRequestTimeLimitMs == ApiClient::kJsonTimeoutMs);

namespace {

// A status change carries payment lines when its `cycle_ids` holds a list.
bool carriesPayments(const Json& cycleIds) {
  if (cycleIds.is_array()) return !cycleIds.empty();
  if (!cycleIds.is_string()) return false;
  const std::string& text = cycleIds.get_ref<const std::string&>();
  if (text.empty() || text == "null") return false;
  auto decoded = decodeJson(text);
  return decoded && decoded->is_array() && !decoded->empty();
}

}  // namespace

bool HeldRequests::isGuarded(const QueueOperationInfo& operation, const Json& body) {
  if (!body.is_object()) return false;
  switch (operation.operation) {
    case QueueOperation::PlaceOrder:
      // A new order (the service knows it by no id yet): a second placement
      // is a second order. An edit names the order the service knows.
      return body.value("update_code", Json()).is_null();
    case QueueOperation::OrderStatus:
      return carriesPayments(body.value("cycle_ids", Json()));
    default:
      return false;
  }
}

namespace {

// Where the marks keep the sets of update codes they name ("codes_at").
constexpr const char* kCodeSetsKey = "code_sets";

Json placedJson(const PlacedOrder& placed) {
  return Json{{"local_id", placed.localId}, {"server_id", placed.serverId}, {"date", placed.date}};
}

std::optional<PlacedOrder> placedFrom(const Json& value, std::int64_t requestId) {
  if (!value.is_object()) return std::nullopt;
  const auto localId = wholeValue(value.value("local_id", Json()));
  const auto serverId = wholeValue(value.value("server_id", Json()));
  if (!localId || !serverId) return std::nullopt;
  return PlacedOrder{*localId, *serverId, value.value("date", Json()), requestId};
}

}  // namespace

void HeldRequests::restore() {
  marks_.clear();
  auto rows = db_.localConfigRows(kAttemptsConfigName);
  if (rows && !rows->empty()) {
    const Json settings = rows->back().value("settings", Json());
    auto decoded = settings.is_string() ? decodeJson(settings.get<std::string>()) : Result<Json>();
    if (decoded && decoded->is_object()) {
      // The stored marks are the turn's synced list: the light writes after
      // it were lost (a power cut), and any request of the list may have left.
      if (const Json listed = decoded->value("listed", Json()); listed.is_object())
        for (const Json& id : listed.value("ids", Json::array()))
          if (const auto whole = wholeValue(id))
            marks_[*whole] = Mark{listed.value("codes", Json::object()),
                                  wholeValue(listed.value("posted_at", Json())).value_or(0), 0, std::nullopt};
      const Json codeSets = decoded->value(kCodeSetsKey, Json::array());
      for (auto it = decoded->begin(); it != decoded->end(); ++it) {
        const auto id = parseWhole(it.key());
        if (!id) continue;
        const Json& value = it.value();
        Mark mark;
        const auto codesAt = value.is_object() ? wholeValue(value.value("codes_at", Json())) : std::nullopt;
        const bool shared = codesAt && codeSets.is_array() && *codesAt >= 0 &&
                            std::size_t(*codesAt) < codeSets.size() && codeSets[std::size_t(*codesAt)].is_object();
        if (shared || (value.is_object() && value.contains("codes") && value["codes"].is_object())) {
          // The codes named in the shared sets, or (written before they were
          // shared) in the mark itself.
          mark.codes = shared ? codeSets[std::size_t(*codesAt)] : value["codes"];
          mark.postedAtMs = wholeValue(value.value("posted_at", Json())).value_or(0);
          mark.answeredAtMs = wholeValue(value.value("answered_at", Json())).value_or(0);
          mark.placed = placedFrom(value.value("placed", Json()), *id);
        } else {
          mark.codes = value;  // written by an earlier release: the codes alone, no time
        }
        marks_[*id] = std::move(mark);
      }
    }
  }
  bool dropped = false;
  const std::int64_t now = appClock().nowMs();
  for (auto it = marks_.begin(); it != marks_.end();) {
    auto queued = db_.queryFirst("SELECT id FROM requests WHERE id = ?", {Json(it->first)});
    if (queued && !*queued) {
      it = marks_.erase(it);
      dropped = true;
      continue;
    }
    const Mark& mark = it->second;
    if (mark.placed) {
      // Accepted before the stop: stored with the first turn's outcomes.
      Held held = newHold(it->first, now);
      held.carriedOut = true;
      held.placed = mark.placed;
      held.postedAtMs = mark.postedAtMs;
      held_[it->first] = std::move(held);
      ++it;
      continue;
    }
    // The wait counts from the post: its time limit, then the grace, as long
    // as it could have been without the stop; after the service's own answer
    // the next exchange decides. A mark without its time, or with a time
    // ahead of the clock (set back since), waits from now.
    const std::int64_t posted = mark.postedAtMs > 0 && mark.postedAtMs <= now ? mark.postedAtMs : now;
    const bool answered = mark.answeredAtMs > 0;
    Held held =
        newHold(it->first, answered ? std::min(mark.answeredAtMs, now) : posted + kRequestTimeLimitMs + kSettleGraceMs);
    held.serviceAnswered = answered;
    held.postedAtMs = posted;
    held_[it->first] = std::move(held);
    qCInfo(lcQueue) << "request" << it->first
                    << "was out when the program stopped: held until the live channel shows whether the service has "
                       "it";
    ++it;
  }
  if (dropped) saveMarks();
}

bool HeldRequests::readTurnCodes() {
  if (turnCodes_) return true;
  auto read = db_.getLastUpdate();
  if (!read) {
    qCWarning(lcQueue).noquote() << "cannot read the update codes:" << read.error().message;
    return false;
  }
  read->erase("restId");
  turnCodes_ = std::move(*read);
  return true;
}

bool HeldRequests::markPost(std::int64_t requestId) {
  // Codes read earlier in the turn are at most the device's now: an answer to
  // codes that low holds everything changed since the request left.
  if (!readTurnCodes()) return false;
  const auto before = marks_.find(requestId);
  std::optional<Mark> previous;
  if (before != marks_.end()) previous = before->second;
  // Posted again (released): the codes of its first post, the time of this one.
  Mark mark{previous ? previous->codes : *turnCodes_, appClock().nowMs(), 0, std::nullopt};
  marks_[requestId] = std::move(mark);
  std::erase(listed_, requestId);
  if (saveMarks(false)) return true;
  if (previous)
    marks_[requestId] = *previous;
  else
    marks_.erase(requestId);
  return false;
}

bool HeldRequests::listTurn(const std::vector<std::int64_t>& requestIds) {
  if (!readTurnCodes()) return false;
  listed_ = requestIds;
  listSynced_ = true;
  turnListed_ = saveMarks(true);
  listSynced_ = false;
  if (!turnListed_) listed_.clear();
  return turnListed_;
}

Json HeldRequests::minimumMarkedCodes() const {
  Json ceiling = Json::object();
  for (const auto& [id, mark] : marks_) {
    const Json& codes = mark.codes;
    if (!codes.is_object() || mark.placed) continue;
    if (const auto held = held_.find(id); held != held_.end() && (held->second.asked || held->second.carriedOut))
      continue;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
      const auto code = wholeValue(it.value());
      if (!code) continue;
      const auto held = ceiling.contains(it.key()) ? wholeValue(ceiling[it.key()]) : std::nullopt;
      if (!held || *code < *held) ceiling[it.key()] = std::to_string(*code);
    }
  }
  return ceiling;
}

void HeldRequests::clearAttempt(std::int64_t requestId) {
  held_.erase(requestId);
  if (marks_.erase(requestId)) saveMarks();
}

HeldRequests::Held HeldRequests::newHold(std::int64_t requestId, std::int64_t waitEndMs) const {
  Held held;
  held.afterExchange = exchangesSent_;
  held.notBeforeMs = waitEndMs;
  auto order = db_.queryFirst(
      "SELECT o.update_code FROM orders o JOIN requests r ON r.data_id = o.id WHERE r.id = ? AND r.name = ?",
      {Json(requestId), Json(std::string(operationName(QueueOperation::OrderStatus)))});
  if (order && *order) held.orderCode = (**order).value("update_code", Json());
  return held;
}

void HeldRequests::hold(std::int64_t requestId, std::int64_t postedAtMs, bool serviceAnswered, const QString& why) {
  const std::int64_t now = appClock().nowMs();
  // Answered by the service, the next exchange decides; unanswered, the
  // service may work on it until the time limit has passed, and then some.
  const std::int64_t waitEnd = serviceAnswered ? now : std::max(now, postedAtMs + kRequestTimeLimitMs) + kSettleGraceMs;
  Held held = newHold(requestId, waitEnd);
  held.serviceAnswered = serviceAnswered;
  held.postedAtMs = postedAtMs;
  held_[requestId] = std::move(held);
  if (serviceAnswered) {
    // A restart meanwhile keeps what the service said (when it cannot be
    // written, the restart holds it as unanswered: a person decides).
    if (auto mark = marks_.find(requestId); mark != marks_.end()) {
      mark->second.answeredAtMs = now;
      saveMarks();
    }
  }
  qCInfo(lcQueue).noquote() << "request" << requestId
                            << "has an unknown outcome (" + why +
                                   "): held until the live channel shows whether the "
                                   "service has it";
}

void HeldRequests::holdCarriedOut(std::int64_t requestId, std::optional<Placed> placed, bool dropRequest) {
  // Its success is said when it is stored (completePlacedOrders), or by the
  // caller when the reply named no order.
  Held held = newHold(requestId, appClock().nowMs() + kSettleGraceMs);
  held.carriedOut = true;
  held.placed = std::move(placed);
  held.dropRequest = dropRequest;
  // Written with the next mark: a stop before the completion is stored
  // completes it at the start instead of holding it.
  if (auto mark = marks_.find(requestId); mark != marks_.end() && held.placed) mark->second.placed = held.placed;
  held_[requestId] = std::move(held);
}

std::vector<HeldRequests::Unstored> HeldRequests::unstoredOutcomes() const {
  std::vector<Unstored> out;
  for (const auto& [id, held] : held_)
    if (held.carriedOut && (held.placed || held.dropRequest)) out.push_back(Unstored{id, held.placed});
  return out;
}

Json HeldRequests::exchangeCeiling() {
  std::int64_t localMax = 0;
  if (auto top = db_.queryFirst("SELECT MAX(update_code) AS top FROM orders"); top && *top)
    localMax = wholeValue((**top).value("top", Json())).value_or(0);
  // Rows still owed lower what the exchange sends (collectUpdateCodes).
  Json owedCodes{{"orders", std::to_string(localMax)}};
  owed_.lower(owedCodes);
  localMax = std::min(localMax, wholeValue(owedCodes["orders"]).value_or(localMax));
  nextOrdersCode_ = nextWindowTop_ = localMax;
  Json ceiling = minimumMarkedCodes();
  if (ceiling.empty()) return ceiling;
  // No higher than what the device had when the oldest marked request left,
  // nor than what any exchange still waiting sent.
  std::int64_t cap = ceiling.contains("orders") ? wholeValue(ceiling["orders"]).value_or(localMax) : localMax;
  cap = std::min(cap, localMax);
  for (const Exchange& waiting : outstanding_) cap = std::min(cap, waiting.ordersCode);
  // The window: the newest orders at or below that; the orders code sent is
  // one below the oldest of them. Orders with a request in the queue are no
  // part of it: their local copies are kept while the service's move on to
  // newer codes, so an answer would never bring them back at their codes.
  std::int64_t code = cap;
  if (auto oldest = db_.queryFirst(
          "SELECT MIN(update_code) AS low FROM (SELECT update_code FROM orders WHERE update_code IS NOT NULL AND "
          "update_code <= ? AND id NOT IN (SELECT data_id FROM requests WHERE data_id IS NOT NULL) "
          "ORDER BY update_code DESC LIMIT ?)",
          {Json(cap), Json(kWindowOrders)});
      oldest && *oldest) {
    if (auto low = wholeValue((**oldest).value("low", Json()))) code = *low - 1;
  }
  ceiling["orders"] = std::to_string(code);
  nextOrdersCode_ = code;
  nextWindowTop_ = cap;
  return ceiling;
}

void HeldRequests::exchangeSent() {
  outstanding_.push_back(Exchange{++exchangesSent_, appClock().nowMs(), nextOrdersCode_, nextWindowTop_});
}

void HeldRequests::channelLost() { outstanding_.clear(); }

bool HeldRequests::answers(const Exchange& exchange, const Json& updates) const {
  for (const Json& entry : updates) {
    if (!entry.is_object() || entry.value("type", Json()) != "orders") continue;
    for (const Json& row : entry.value("data", Json::array())) {
      if (!row.is_object()) continue;
      const auto code = wholeValue(row.value("update_code", Json()));
      if (code && *code > exchange.ordersCode && *code <= exchange.windowTop) return true;
    }
  }
  return false;
}

void HeldRequests::settleCarriedOut(const Json& updates) {
  for (auto it = held_.begin(); it != held_.end();) {
    const std::int64_t id = it->first;
    auto row = db_.queryFirst("SELECT * FROM requests WHERE id = ?", {Json(id)});
    if (!row) {
      ++it;
      continue;
    }
    if (!*row) {
      // Completed by the frame itself (the placed order arrived).
      // Its hold ends here when it was unknown, or accepted with no order named;
      // an accepted order said so when it was stored.
      const Held& ended = it->second;
      const bool sayEnd = !ended.carriedOut || (!ended.placed && !ended.dropRequest);
      it = held_.erase(it);
      clearAttempt(id);
      if (sayEnd) qCInfo(lcQueue) << "request" << id << "was carried out: the live channel shows its order";
      continue;
    }
    if (statusChangeArrived(**row, it->second, updates)) {
      it = held_.erase(it);
      if (auto gone = RequestStore(db_).deleteRequestById(id); !gone)
        qCWarning(lcQueue).noquote() << "cannot drop a completed request:" << gone.error().message;
      clearAttempt(id);
      qCInfo(lcQueue) << "request" << id << "was carried out: the live channel shows the order's status and payments";
      continue;
    }
    ++it;
  }
}

HeldRequests::Decided HeldRequests::answerReceived(const Json& updates, bool stored) {
  settleCarriedOut(updates);
  // A frame the store could not take shows nothing either way: what it
  // would have stored is asked for again by the next exchange.
  if (!stored) return {};
  // Which exchange does this frame answer? The newest whose window it
  // brings an order in; or, for an exchange with no window, simply the
  // oldest one waiting.
  std::optional<std::uint64_t> answeredSeq;
  for (auto it = outstanding_.rbegin(); it != outstanding_.rend() && !answeredSeq; ++it)
    if (it->windowTop > it->ordersCode && answers(*it, updates)) answeredSeq = it->seq;
  if (!answeredSeq && !outstanding_.empty() && outstanding_.front().windowTop <= outstanding_.front().ordersCode)
    answeredSeq = outstanding_.front().seq;
  if (!answeredSeq) return {};  // a push of the service's own, not an answer
  // That exchange and every older one are done with.
  std::int64_t sentAtMs = 0;
  while (!outstanding_.empty() && outstanding_.front().seq <= *answeredSeq) {
    sentAtMs = outstanding_.front().sentAtMs;
    outstanding_.pop_front();
  }
  // What the answer did not show carried out: released when the service had
  // answered it itself; otherwise the silence proves nothing and a person
  // decides.
  Decided decided;
  for (auto it = held_.begin(); it != held_.end();) {
    Held& held = it->second;
    if (held.carriedOut || held.asked || *answeredSeq <= held.afterExchange || sentAtMs < held.notBeforeMs) {
      ++it;
      continue;
    }
    if (!held.serviceAnswered) {
      held.asked = true;
      held.waiting = false;
      qCInfo(lcQueue) << "request" << it->first
                      << "is past its wait and the live channel shows no trace of it: the cashier decides whether "
                         "to send it again";
      decided.asked.push_back(it->first);
      ++it;
      continue;
    }
    qCInfo(lcQueue) << "request" << it->first
                    << "was not carried out: the live channel shows no trace of it; released for one more post";
    decided.released.push_back(it->first);
    it = held_.erase(it);
  }
  return decided;
}

std::vector<HeldRequests::Doubt> HeldRequests::doubts() const {
  std::vector<Doubt> out;
  for (const auto& [id, held] : held_)
    if (held.asked || held.waiting) out.push_back(Doubt{id, held.postedAtMs, held.waiting});
  return out;
}

bool HeldRequests::sendAgain(std::int64_t requestId) {
  const auto it = held_.find(requestId);
  if (it == held_.end() || !(it->second.asked || it->second.waiting)) return false;
  held_.erase(it);
  qCInfo(lcQueue) << "request" << requestId << "is sent again at the cashier's word";
  return true;
}

bool HeldRequests::keepWaiting(std::int64_t requestId) {
  const auto it = held_.find(requestId);
  if (it == held_.end() || !it->second.asked) return false;
  Held& held = it->second;
  held.asked = false;
  held.waiting = true;
  held.afterExchange = exchangesSent_;
  held.notBeforeMs = appClock().nowMs() + kSettleGraceMs;
  qCInfo(lcQueue) << "request" << requestId << "keeps waiting at the cashier's word";
  return true;
}

bool HeldRequests::statusChangeArrived(const Json& requestRow, const Held& held, const Json& updates) {
  const Json name = requestRow.value("name", Json());
  if (!name.is_string() || name.get<std::string>() != operationName(QueueOperation::OrderStatus)) return false;
  const Json data = requestRow.value("data", Json());
  auto decoded = data.is_string() ? decodeJson(data.get<std::string>()) : Result<Json>();
  if (!decoded || !decoded->is_array() || decoded->empty()) return false;
  const Json& body = (*decoded)[0];
  const auto orderId = wholeValue(requestRow.value("data_id", Json()));
  if (!orderId) return false;
  Json o;
  for (const Json& entry : updates) {
    if (!entry.is_object() || entry.value("type", Json()) != "orders") continue;
    for (const Json& row : entry.value("data", Json::array()))
      if (row.is_object() && wholeValue(row.value("id", Json())) == *orderId) o = row;
  }
  if (o.is_null()) {
    auto order =
        db_.queryFirst("SELECT order_status, cycle_ids, update_code FROM orders WHERE id = ?", {Json(*orderId)});
    if (!order || !*order) return false;
    o = **order;
  }
  std::string status = body.value("status", std::string());
  if (status == "unpaid_delivered") status = "delivered";
  // The service's row, newer than the one held when the change was sent,
  // with that status and the payments it recorded.
  const auto code = wholeValue(o.value("update_code", Json()));
  const auto before = wholeValue(held.orderCode);
  if (!code || (before && *code <= *before)) return false;
  return o.value("order_status", Json()) == Json(status) && carriesPayments(o.value("cycle_ids", Json()));
}

Json HeldRequests::marksJson(const std::vector<std::int64_t>& without) const {
  Json all = Json::object();
  // The codes, one per table, are the turn's for every request it posted:
  // each set is written once and the marks name it. Written in full per
  // mark, the marks of a long drain made every post write tens of
  // kilobytes.
  Json codeSets = Json::array();
  const auto codeSetOf = [&](const Json& codes) {
    for (std::size_t i = 0; i < codeSets.size(); ++i)
      if (codeSets[i] == codes) return i;
    codeSets.push_back(codes);
    return codeSets.size() - 1;
  };
  for (const auto& [id, mark] : marks_) {
    if (std::find(without.begin(), without.end(), id) != without.end()) continue;
    Json entry{{"codes_at", codeSetOf(mark.codes)}, {"posted_at", mark.postedAtMs}};
    if (mark.answeredAtMs > 0) entry["answered_at"] = mark.answeredAtMs;
    if (mark.placed) entry["placed"] = placedJson(*mark.placed);
    all[std::to_string(id)] = std::move(entry);
  }
  // The turn's list, in its synced write only, with the codes and time of
  // its writing: after a power cut that took the light writes, each of these
  // may have left.
  if (listSynced_ && turnCodes_) {
    Json listed = Json::array();
    for (std::int64_t id : listed_)
      if (std::find(without.begin(), without.end(), id) == without.end() && !marks_.contains(id)) listed.push_back(id);
    all["listed"] = Json{{"ids", listed}, {"codes", *turnCodes_}, {"posted_at", appClock().nowMs()}};
  }
  if (!codeSets.empty()) all[kCodeSetsKey] = std::move(codeSets);
  return all;
}

DbResult<void> HeldRequests::saveMarksWithout(const std::vector<std::int64_t>& requestIds) {
  auto saved = db_.saveLocalConfig(kAttemptsConfigName, marksJson(requestIds));
  if (!saved) return std::unexpected(saved.error());
  return {};
}

void HeldRequests::forget(const std::vector<std::int64_t>& requestIds) {
  for (std::int64_t id : requestIds) {
    held_.erase(id);
    marks_.erase(id);
  }
}

bool HeldRequests::saveMarks(bool synced) {
  // A light write: on this connection, this one write is not flushed.
  if (!synced) (void)db_.execute("PRAGMA synchronous=NORMAL");
  auto saved = db_.saveLocalConfig(kAttemptsConfigName, marksJson());
  if (!synced) (void)db_.execute("PRAGMA synchronous=FULL");
  if (!saved) {
    // A full disk is said once, by the database and the queue.
    if (!db_.outOfSpace()) qCWarning(lcQueue).noquote() << "cannot save the request marks:" << saved.error().message;
    return false;
  }
  return true;
}

}  // namespace mezalo
