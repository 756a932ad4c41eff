/*
 * Holds the service's tables in memory and answers the endpoints for orders, status switches,
 * deletions and waiter calls. Each stored row gets the next number of one counter shared by all
 * tables as its update_code, and rowsAfter uses that to pick out what changed. A handler first
 * asks fault() whether to fail outright, then changes the tables, then passes its reply through
 * finish(), which adds delays and lost replies. The fault chosen in the first step waits in
 * planned_ for the last, so the two calls belong together in that order.
 */
#include "fake_service/queue_routes.h"

#include "platform/clock.h"

#include <algorithm>
#include <unordered_map>

namespace fake {

using mezalo::Json;

namespace {

// Malformed JSON comes back as null instead of throwing, and the handlers' is_object() tests then
// refuse it.
Json parseBody(const QByteArray& body) {
  Json j = Json::parse(body.toStdString(), nullptr, false);
  return j.is_discarded() ? Json() : j;
}

// A value sent as a number or as decimal text, as a whole number.
std::optional<std::int64_t> wholeOf(const Json& v) {
  // A JSON 12.7 is cut to 12, but the text "12.7" gives none, because text must be a whole number.
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return std::int64_t(v.get<double>());
  if (v.is_string()) {
    bool ok = false;
    const qlonglong n = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

Reply message(const char* text) {
  Json j{{"message", text}};
  return Reply::json(200, QByteArray::fromStdString(j.dump()));
}

// Handlers return this directly, without finish(), so a refusal is not delayed, dropped or counted
// as accepted.
Reply invalid(const char* code, const char* text) {
  Json j{{"errors", Json::array({Json{{"code", code}, {"message", text}}})}};
  return Reply::json(422, QByteArray::fromStdString(j.dump()));
}

// rows() returns a reference, so the empty list for an unknown table has to outlive the call.
const std::vector<Json>& emptyRows() {
  static const std::vector<Json> none;
  return none;
}

}  // namespace

QueueRoutes::QueueRoutes(FakeService& service) {
  service.route("POST", QStringLiteral("/api/v1/vendor/pos/place-order"), [this](const RecordedRequest& r) {
    // With a placement time set, the order is created by the `work` callback instead of right
    // here. The request is captured by copy, so it stays valid whenever that callback runs.
    if (placementMs_ <= 0) return placeOrder(r);
    Reply slow;
    slow.clockDelayMs = placementMs_;
    slow.work = [this, r] { return placeOrder(r); };
    return slow;
  });
  service.route("POST", QStringLiteral("/api/v1/vendor/pos/order-status"),
                [this](const RecordedRequest& r) { return statusUpdate(r); });
  service.route("POST", QStringLiteral("/api/v1/vendor/product/status"),
                [this](const RecordedRequest& r) { return switchRow(r, "food", "status"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/product/recommended"),
                [this](const RecordedRequest& r) { return switchRow(r, "food", "recommended"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/product/delete"),
                [this](const RecordedRequest& r) { return deleteRow(r, "food"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/category/status"),
                [this](const RecordedRequest& r) { return switchRow(r, "categories", "status"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/category/delete"),
                [this](const RecordedRequest& r) { return deleteRow(r, "categories"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/addon/status"),
                [this](const RecordedRequest& r) { return switchRow(r, "add_ons", "status"); });
  service.route("POST", QStringLiteral("/api/v1/vendor/addon/delete"),
                [this](const RecordedRequest& r) { return deleteRow(r, "add_ons"); });
  service.route("POST", QStringLiteral("/api/v1/customer/order/finish_call"),
                [this](const RecordedRequest& r) { return finishCall(r); });
}

// The reference points into the live table. A later putRow to the same table can move or replace
// rows, so copy what is needed before writing.
const std::vector<Json>& QueueRoutes::rows(const std::string& table) const {
  auto it = tables_.find(table);
  return it == tables_.end() ? emptyRows() : it->second;
}

std::vector<std::string> QueueRoutes::tableNames() const {
  std::vector<std::string> out;
  for (const auto& [name, rows] : tables_) out.push_back(name);
  return out;
}

// Replaces the row with the same id as a whole, so columns missing from `row` are gone afterwards;
// callers wanting a partial change start from a copy. A row without an id, or with a new one, is
// appended. The returned code is the one just stamped.
std::int64_t QueueRoutes::putRow(const std::string& table, Json row) {
  row["update_code"] = ++updateCode_;
  auto& list = tables_[table];
  for (auto& existing : list) {
    if (row.contains("id") && existing.value("id", Json()) == row["id"]) {
      existing = std::move(row);
      return updateCode_;
    }
  }
  list.push_back(std::move(row));
  return updateCode_;
}

void QueueRoutes::putRows(const std::string& table, Json rows) {
  auto& list = tables_[table];
  // Rows already present may need replacing, so each goes through putRow and its linear search.
  // The path below avoids that search for large first loads.
  if (!list.empty()) {
    for (auto& row : rows) putRow(table, std::move(row));
    return;
  }
  // An empty table: nothing to replace, only ids repeated within `rows`.
  std::unordered_map<std::int64_t, std::size_t> at;
  list.reserve(rows.size());
  for (auto& row : rows) {
    row["update_code"] = ++updateCode_;
    // Copied out before the row is moved away.
    const Json id = row.value("id", Json());
    if (id.is_number_integer()) {
      // list.size() is the position the row is about to take. For ids 5, 7, 5 the third row
      // overwrites position 0, leaving 5 with the newest code and then 7, the same result putRow
      // would give.
      auto [it, added] = at.try_emplace(id.get<std::int64_t>(), list.size());
      if (!added) {
        list[it->second] = std::move(row);
        continue;
      }
    }
    list.push_back(std::move(row));
  }
}

// Strictly newer rows: with codes 3, 4 and 5 stored, asking after 4 returns just the last. The
// result is in table order, not code order, because putRow replaces rows in place.
std::vector<Json> QueueRoutes::rowsAfter(const std::string& table, std::int64_t code) const {
  std::vector<Json> out;
  for (const auto& row : rows(table))
    if (row.value("update_code", std::int64_t(0)) > code) out.push_back(row);
  return out;
}

// Writes nothing; a caller that changes the row has to put it back. A deleted row is returned too,
// and a missing item gets an empty row under the next free id.
Json QueueRoutes::stockRowOf(std::int64_t itemId) const {
  std::int64_t next = 1;
  for (const auto& row : rows("inventory_list")) {
    if (row.value("item_id", Json()) == Json(itemId)) return row;
    next = std::max(next, row.value("id", std::int64_t(0)) + 1);
  }
  return Json{{"id", next}, {"item_id", itemId}, {"amount", 0.0}, {"ghost_amount", 0.0}, {"deleted", 0}};
}

// A returned reply is sent in place of the work, so the tables stay unchanged. Failures queued for
// the path come first, one used up per request; the random plan in faults_ is not asked while one
// is waiting.
std::optional<Reply> QueueRoutes::fault(const RecordedRequest& req) {
  // Clears a choice left behind by a handler that refused its request and never reached finish().
  planned_ = FaultKind::None;
  auto it = fail_.find(req.path);
  if (it == fail_.end() || it->empty()) {
    if (!faults_) return std::nullopt;
    planned_ = faults_->decide(req);
    if (planned_ != FaultKind::ServerError) return std::nullopt;
    // A server error ends the request here, so it is reported as applied now. The other kinds need
    // the work done first and are left in planned_ for finish().
    faults_->applied(planned_);
    planned_ = FaultKind::None;
    Reply r = Reply::json(500, R"({"message":"Server Error"})");
    r.delayMs = delayMs_;
    return r;
  }
  auto [status, body] = it->front();
  it->pop_front();
  Reply r = Reply::json(status, body);
  r.delayMs = delayMs_;
  return r;
}

// Runs after the change is stored, so whatever it does to the reply, the tables keep the new
// state. That is how a client comes to see a failure for something that did happen.
Reply QueueRoutes::finish(const QString& path, Reply reply) {
  // Works once per path: the entry is erased after it has replaced the reply.
  if (const auto failed = failAfter_.find(path); failed != failAfter_.end()) {
    reply = Reply::json(failed.value(), "{}");
    failAfter_.erase(failed);
  }
  // Counted after the replacement above, so a reply turned into a failure is not counted as
  // accepted.
  if (reply.status == 200) ++accepted_[path];
  reply.delayMs = delayMs_;
  reply.clockDelayMs = clockDelayMs_;
  // remove() reports whether the path was listed, so a requested drop also happens once.
  if (drop_.remove(path)) reply.dropAfterCommit = true;
  if (faults_ && (planned_ == FaultKind::DropAfterCommit || planned_ == FaultKind::PushThenDrop))
    reply.dropAfterCommit = true;
  // Overrides the general clock delay set above.
  if (faults_ && planned_ == FaultKind::LateReply) reply.clockDelayMs = faults_->shares().lateByMs;
  if (faults_ && planned_ == FaultKind::CloseAfterCommit) reply.closeUnanswered = true;
  if (faults_) faults_->applied(planned_);
  planned_ = FaultKind::None;
  return reply;
}

// Returns the add-ons as JSON text together with their total price. Ids [3, 5] with quantities [2]
// and prices 1000 and 500 total 2 * 1000 + 1 * 500 = 2500, as a missing quantity counts as 1.
std::pair<Json, std::int64_t> QueueRoutes::addOnsOf(const Json& element) const {
  const Json ids = element.value("add_on_ids", Json::array());
  const Json qtys = element.value("add_on_qtys", Json::array());
  Json list = Json::array();
  std::int64_t total = 0;
  if (!ids.is_array()) return {"[]", 0};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The add_ons table is searched before menuAddOns_, so a stored add-on wins over the menu's.
    // An id found in neither stays in the list with a null name and price 0.
    const Json row = [&] {
      for (const auto* rows : {&this->rows("add_ons"), &menuAddOns_})
        for (const Json& r : *rows)
          if (r.value("id", Json()) == ids[i]) return r;
      return Json::object();
    }();
    const std::int64_t price = wholeOf(row.value("price", Json())).value_or(0);
    const std::int64_t qty = qtys.is_array() && i < qtys.size() ? wholeOf(qtys[i]).value_or(1) : 1;
    list.push_back(
        Json{{"id", ids[i]}, {"name", row.value("name", Json())}, {"price", double(price)}, {"quantity", qty}});
    total += price * qty;
  }
  return {Json(mezalo::encodeCompact(list)), total};
}

Reply QueueRoutes::placeOrder(const RecordedRequest& req) {
  const QString path = req.path;
  if (auto f = fault(req)) return *f;
  const Json body = parseBody(req.body);
  const auto localId = body.is_object() ? wholeOf(body.value("order_id", Json())) : std::nullopt;
  if (!localId) return invalid("order_id", "The order id field is required.");

  // The local id is the order's idempotency key: a repeated placement of a
  // known order (same local id, no update code) answers with the same order.
  // An edit (with the order's update code) names the order by its own id.
  const bool isEdit = !body.value("update_code", Json()).is_null();
  // The three digits of milliseconds are padded with zeros to six, the width of the service's time
  // stamps. With datesNow_ off, orderDate_ keeps the value it had.
  if (datesNow_) orderDate_ = mezalo::appClock().now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
  Json* known = nullptr;
  // An edit looks the order up by its own id, a placement by the local id kept in `timestamp`.
  for (auto& row : tables_["orders"])
    if (row.value(isEdit ? "id" : "timestamp", Json()) == Json(*localId)) known = &row;
  // With recognition switched off, a repeated placement becomes a second order.
  if (!isEdit && !recognizesRepeats_) known = nullptr;
  std::int64_t serverId = 0;
  // A recognised repeat writes nothing; it just picks up the id for the reply.
  if (known && !isEdit) {
    serverId = known->value("id", std::int64_t(0));
  } else {
    // An edit keeps its id; a new order, or an edit naming an order that is not held, takes the
    // next one.
    serverId = known ? known->value("id", std::int64_t(0)) : nextOrderId_++;
    // Built from nothing and stored whole, so an edit drops held columns that are neither sent nor
    // carried over explicitly, as order_number and timestamp are.
    Json order = Json::object();
    order["id"] = serverId;
    if (datesNow_ && !known) {
      // Numbers follow the highest one held: after 41 comes 42, and the first order gets 1.
      std::int64_t last = 0;
      for (const auto& row : rows("orders"))
        last = std::max(last, wholeOf(row.value("order_number", Json())).value_or(0));
      order["order_number"] = last + 1;
    } else if (known && known->contains("order_number")) {
      order["order_number"] = (*known)["order_number"];
    }
    for (const char* key : {"order_amount", "order_status", "order_type", "payment_status", "payment_method",
                            "table_number", "order_note", "restaurant_id", "total_tax_amount",
                            "restaurant_discount_amount", "delivery_charge", "paid_amount", "partially_paid_amount"})
      if (body.contains(key)) order[key] = body[key];
    // The customer and the club, as the service keeps them on the order.
    const Json user = body.value("user", Json());
    order["user_id"] = user.is_object() ? user.value("id", Json()) : Json();
    // The club arrives as JSON text inside the body, so it is parsed a second time; anything
    // unreadable leaves the club id null.
    const Json club = body.contains("crm_wallet") && body["crm_wallet"].is_string()
                          ? parseBody(QByteArray::fromStdString(body["crm_wallet"].get<std::string>()))
                          : Json();
    order["crm_wallet_id"] = club.is_object() ? club.value("id", Json()) : Json();
    order["crm_wallet_amount"] = static_cast<double>(wholeOf(body.value("wallet_amount", Json())).value_or(0));
    // On an edit the body's order_id is the service's id, so the original local id has to come
    // from the held row. Losing it would stop later lookups by local id.
    order["timestamp"] = known ? known->value("timestamp", Json(*localId)) : Json(*localId);
    order["created_at"] = orderDate_.toStdString();
    order["updated_at"] = orderDate_.toStdString();
    // `known` points into this table, so everything needed from the old row must be read before
    // this write.
    putRow("orders", order);
    for (auto& line : tables_["order_details"]) {
      // Lines already at -1 are skipped, or each further edit would send them out again as
      // changes.
      if (line.value("order_id", Json()) != Json(serverId) || line.value("quantity", Json()) == Json(-1)) continue;
      line["quantity"] = -1;  // the former lines leave the order, as a change the client hears of
      line["update_code"] = ++updateCode_;
    }
    if (body.contains("cart") && body["cart"].is_array()) {
      for (const auto& item : body["cart"]) {
        Json line = Json::object();
        // Lines get new ids even on an edit: going from two lines to three leaves two at -1 and
        // adds three.
        line["id"] = nextLineId_++;
        line["order_id"] = serverId;
        for (const char* key : {"food_id", "price", "quantity", "variation"})
          if (item.contains(key)) line[key] = item[key];
        const Json variant = item.value("variant", Json());
        // A list is stored as JSON text and anything else as null, while `variation` above is
        // copied as sent.
        line["variant"] = variant.is_array() ? Json(mezalo::encodeCompact(variant)) : Json();
        const auto [addOns, addOnTotal] = addOnsOf(item);
        line["add_ons"] = addOns;
        line["total_add_on_price"] = addOnTotal;
        line["created_at"] = orderDate_.toStdString();
        line["updated_at"] = orderDate_.toStdString();
        putRow("order_details", line);
      }
    }
  }
  if (planned_ == FaultKind::PushThenDrop && pusher_) {
    // The service tells every device of the new order before the reply is lost.
    std::vector<Json> lines;
    // Read back from the tables, so the pushed rows carry their update codes. A recognised repeat
    // is pushed as well, with the rows already held.
    for (const auto& line : rows("order_details"))
      if (line.value("order_id", Json()) == Json(serverId)) lines.push_back(line);
    for (const auto& order : rows("orders"))
      if (order.value("id", Json()) == Json(serverId))
        pusher_(Json::array({Json{{"type", "orders"}, {"data", Json::array({order})}},
                             Json{{"type", "order_details"}, {"data", lines}}}));
  }
  // `id` echoes the number the client sent and `order_id` is the service's own, which lets the
  // client tie the two together.
  Json reply{{"id", *localId}, {"order_id", serverId}, {"date", orderDate_.toStdString()}};
  return finish(path, Reply::json(200, QByteArray::fromStdString(reply.dump())));
}

Reply QueueRoutes::statusUpdate(const RecordedRequest& req) {
  if (auto f = fault(req)) return *f;
  const Json body = parseBody(req.body);
  const auto id = body.is_object() ? wholeOf(body.value("order_id", Json())) : std::nullopt;
  if (!id) return invalid("order_id", "The order id field is required.");
  // The order by its id, or by the local id it was placed under.
  const auto placedAs = wholeOf(body.value("timestamp", Json()));
  const Json* found = nullptr;
  for (const auto& row : rows("orders"))
    if (row.value("id", Json()) == Json(*id)) found = &row;
  // The local id is tried just when no order has the given id.
  if (!found && placedAs)
    for (const auto& row : rows("orders"))
      if (row.value("timestamp", Json()) == Json(*placedAs)) found = &row;
  for (const auto& row : rows("orders")) {
    // Compares addresses, which works because nothing has been written to the orders since the
    // lookup.
    if (&row == found) {
      Json changed = row;
      const bool wasPaid = row.value("payment_status", Json()) == Json("paid");
      // As the counter stores it: "unpaid_delivered" is delivered with the
      // payment kept; "delivered" is paid unless something remains to pay.
      const std::string sent = body.value("status", std::string());
      changed["order_status"] = sent == "unpaid_delivered" ? std::string("delivered") : sent;
      // A missing `remaining` counts as 0, so a plain "delivered" marks the order paid.
      if (sent == "delivered" && wholeOf(body.value("remaining", Json())).value_or(0) <= 0)
        changed["payment_status"] = "paid";
      // Payment lines: one ledger entry per payer, listed in the order's
      // `cycle_ids`. Applied every time they come.
      const Json cycles = body.value("cycle_ids", Json());
      const Json payers = cycles.is_string() ? parseBody(QByteArray::fromStdString(cycles.get<std::string>())) : Json();
      if (payers.is_array() && !payers.empty()) {
        Json ids = Json::array();
        const Json held = changed.value("cycle_ids", Json());
        const Json known = held.is_string() ? parseBody(QByteArray::fromStdString(held.get<std::string>())) : Json();
        // New entries join those already listed: "[5]" with two payers numbered 8 and 9 becomes
        // "[5,8,9]".
        if (known.is_array()) ids = known;
        for (const Json& payer : payers) {
          const std::int64_t cycleId = nextCycleId_++;
          putRow("financial_cycle", Json{{"id", cycleId},
                                         {"type", 0},
                                         {"relation_id", changed.value("id", Json())},
                                         {"bank_id", payer.value("bankId", Json())},
                                         {"amount", payer.value("amount", Json(0.0))}});
          ids.push_back(cycleId);
        }
        changed["cycle_ids"] = ids.dump();
        // Payment lines make the order paid whatever status was sent with them.
        changed["payment_status"] = "paid";
      } else if (sent == "delivered" && !wasPaid && changed.value("payment_status", Json()) == Json("paid")) {
        // Delivered without payment lines ("تکمیل با بانک پیشفرض"): the
        // whole amount goes into the restaurant's default account.
        if (const auto account = defaultAccountOf(changed.value("restaurant_id", Json()))) {
          const std::int64_t cycleId = nextCycleId_++;
          putRow("financial_cycle", Json{{"id", cycleId},
                                         {"type", 0},
                                         {"relation_id", changed.value("id", Json())},
                                         {"bank_id", *account},
                                         {"amount", changed.value("order_amount", Json(0))}});
          changed["cycle_ids"] = Json::array({cycleId}).dump();
        }
      }
      // This replaces the row the loop is standing on, so the function returns right after it
      // instead of iterating further.
      putRow("orders", changed);
      return finish(req.path, message("Order status updated"));
    }
  }
  return invalid("order", "Order not found");
}

// An account of 0 or below, or an unreadable one, counts as none; the order is then marked paid
// without a ledger entry.
std::optional<std::int64_t> QueueRoutes::defaultAccountOf(const Json& restaurantId) const {
  for (const auto& row : rows("restaurants"))
    if (row.value("id", Json()) == restaurantId) {
      const auto account = wholeOf(row.value("default_bank", Json()));
      if (account && *account > 0) return account;
    }
  return std::nullopt;
}

// The new value is sent as `status` whichever column is switched, so the recommended endpoint
// reads it from there too. A missing or unreadable value switches the column to 0.
Reply QueueRoutes::switchRow(const RecordedRequest& req, const std::string& table, const char* column) {
  return changeRow(req, table, "Status updated", [column](Json& row, const Json& body) {
    row[column] = wholeOf(body.value("status", Json())).value_or(0);
  });
}

// The row stays in its table with a mark, so rowsAfter can still report the deletion.
Reply QueueRoutes::deleteRow(const RecordedRequest& req, const std::string& table) {
  return changeRow(req, table, "Deleted", [](Json& row, const Json&) { row["deleted"] = 1; });
}

// Common path of the switches and deletions: fault, check of the id, `change` applied to a copy,
// store, finish. An id that is not held is not refused; it creates a row with just the id and the
// changed column.
Reply QueueRoutes::changeRow(const RecordedRequest& req, const std::string& table, const char* done,
                             const std::function<void(Json& row, const Json& body)>& change) {
  if (auto f = fault(req)) return *f;
  const Json body = parseBody(req.body);
  const auto id = body.is_object() ? wholeOf(body.value("id", Json())) : std::nullopt;
  if (!id) return invalid("id", "The id field is required.");
  Json row = Json::object();
  for (const auto& existing : rows(table))
    if (existing.value("id", Json()) == Json(*id)) row = existing;
  row["id"] = *id;
  change(row, body);
  // Going through putRow gives the row a new update code, without which the change would not be
  // reported.
  putRow(table, row);
  return finish(req.path, message(done));
}

// Follows the same steps as changeRow, with a fixed status of 1 and nothing read from the body but
// the id.
Reply QueueRoutes::finishCall(const RecordedRequest& req) {
  if (auto f = fault(req)) return *f;
  const Json body = parseBody(req.body);
  const auto id = body.is_object() ? wholeOf(body.value("id", Json())) : std::nullopt;
  if (!id) return invalid("id", "The id field is required.");
  Json row = Json::object();
  for (const auto& existing : rows("calling_waiters"))
    if (existing.value("id", Json()) == Json(*id)) row = existing;
  row["id"] = *id;
  row["status"] = 1;
  putRow("calling_waiters", row);
  return finish(req.path, message("Call finished"));
}

// Counts ledger rows of any type related to the order, so payment lines applied twice show up: two
// payers sent two times give 4.
int QueueRoutes::paymentsOf(std::int64_t orderId) const {
  int n = 0;
  for (const auto& row : rows("financial_cycle"))
    if (row.value("relation_id", Json()) == Json(orderId)) ++n;
  return n;
}

}  // namespace fake
