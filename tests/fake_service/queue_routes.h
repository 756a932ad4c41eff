#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "fake_service/fake_service.h"
#include "fake_service/fault_mode.h"
#include "util/json.h"

namespace fake {

// The stand-in's restaurant data as far as the request queue and the live
// channel touch it: rows per table, each with the update code it was last
// changed under, and the queue's endpoints that change them.
class QueueRoutes {
public:
  // Installs the queue's endpoints on `service`.
  explicit QueueRoutes(FakeService& service);

  // Table rows, in insertion order.
  const std::vector<mezalo::Json>& rows(const std::string& table) const;
  std::vector<std::string> tableNames() const;
  // Stores or replaces (by `id`) a row under a fresh update code; returns it.
  std::int64_t putRow(const std::string& table, mezalo::Json row);
  // Many rows at once, each as putRow stores it; rows a table does not hold
  // yet are added in one pass (the held rows of a long history at start).
  void putRows(const std::string& table, mezalo::Json rows);
  std::int64_t lastUpdateCode() const { return updateCode_; }
  // The next rows are stored under codes above `code` (a device that holds a
  // history of its own, with codes of that history, hears of them).
  void setLastUpdateCode(std::int64_t code) { updateCode_ = std::max(updateCode_, code); }
  // Rows of `table` whose update code is above `code`.
  std::vector<mezalo::Json> rowsAfter(const std::string& table, std::int64_t code) const;
  // The stock row of an item (table "inventory_list"): the one held for it,
  // else a new one numbered after the held rows, with both amounts 0. Not
  // stored until putRow.
  mezalo::Json stockRowOf(std::int64_t itemId) const;

  // Orders the service holds. With repeats recognised (the default) a
  // repeated placement of an order it holds (same local id) answers with that
  // order; without, every placement is a new order, as a service that keeps
  // the local id only as data does.
  int acceptedOrders() const { return int(rows("orders").size()); }
  void setRecognizesRepeats(bool on) { recognizesRepeats_ = on; }
  // Where the service pushes rows of its own (the live channel's pushUpdates).
  void setPusher(std::function<void(const mezalo::Json& updates)> push) { pusher_ = std::move(push); }
  // Ledger entries recorded for order payments: payer maps of a status
  // change's `cycle_ids`, one entry each, keyed by the order's id; a change
  // to "delivered" without payers of an unpaid order (nothing remaining)
  // books its amount into the default account of the order's restaurant
  // (its "restaurants" row), as the service does.
  int paymentsOf(std::int64_t orderId) const;
  std::int64_t nextOrderId() const { return nextOrderId_; }
  void setNextOrderId(std::int64_t id) { nextOrderId_ = id; }
  // The menu's add-ons an order line may name (their rows as the backup holds
  // them); an add-on the stand-in stores itself ("add_ons" rows) wins.
  void setMenuAddOns(std::vector<mezalo::Json> rows) { menuAddOns_ = std::move(rows); }
  // The date given to accepted orders ("2024-05-01T10:00:00.000Z" by default).
  void setOrderDate(const QString& date) { orderDate_ = date; }
  // As the service does for a person trying the application: each new order
  // is dated now (the application clock, in UTC) and takes the restaurant's
  // next order number. Off by default: the tests' orders keep one date.
  void setDatesNow(bool on) { datesNow_ = on; }

  // Fault modes, per path. Each one-shot entry is used by the next request.
  void dropNextReplyAfterCommit(const QString& path) { drop_.insert(path); }
  void failNext(const QString& path, int status, const QByteArray& body = "{}") {
    fail_[path].push_back({status, body});
  }
  // The next request to `path` is carried out, then answered with `status`
  // (a service that fails after it stored the order).
  void failNextAfterCommit(const QString& path, int status) { failAfter_[path] = status; }
  void delayReplies(int ms) { delayMs_ = ms; }
  // Replies go out `ms` after the request on appClock() (a test's ManualClock):
  // none arrives until the test moves its clock on.
  void holdRepliesOnClock(std::int64_t ms) { clockDelayMs_ = ms; }
  // The service takes `ms` over each placement (on appClock()): it stores the
  // order and answers only then, whether or not the client still waits (a
  // service slower than the client's time limit stores it after the client
  // gave up). 0: at once.
  void setPlacementTime(std::int64_t ms) { placementMs_ = ms; }
  // A seeded fault mode deciding every request's fate (none: no faults).
  void setFaultMode(FaultMode* faults) { faults_ = faults; }

  // How many times each path was answered with 200.
  int acceptedCount(const QString& path) const { return accepted_.value(path); }

private:
  std::optional<Reply> fault(const RecordedRequest& req);
  Reply finish(const QString& path, Reply reply);
  Reply placeOrder(const RecordedRequest& req);
  Reply statusUpdate(const RecordedRequest& req);
  // The default account ("default_bank") of the restaurant row with that id.
  std::optional<std::int64_t> defaultAccountOf(const mezalo::Json& restaurantId) const;
  Reply switchRow(const RecordedRequest& req, const std::string& table, const char* column);
  Reply deleteRow(const RecordedRequest& req, const std::string& table);
  // The row of `table` named by the body's "id" (a new one when none is
  // held), changed by `change` and stored; `done` is the reply's message.
  Reply changeRow(const RecordedRequest& req, const std::string& table, const char* done,
                  const std::function<void(mezalo::Json& row, const mezalo::Json& body)>& change);
  Reply finishCall(const RecordedRequest& req);
  // An order line's "add_ons" text and their total from a cart element's
  // add_on_ids and add_on_qtys.
  std::pair<mezalo::Json, std::int64_t> addOnsOf(const mezalo::Json& element) const;

  std::map<std::string, std::vector<mezalo::Json>> tables_;
  std::int64_t updateCode_ = 1000;
  std::int64_t nextOrderId_ = 5001;
  std::int64_t nextLineId_ = 90001;
  std::int64_t nextCycleId_ = 70001;
  bool recognizesRepeats_ = true;
  std::function<void(const mezalo::Json&)> pusher_;
  std::vector<mezalo::Json> menuAddOns_;
  QString orderDate_ = QStringLiteral("2024-05-01T10:00:00.000Z");
  bool datesNow_ = false;
  QSet<QString> drop_;
  QHash<QString, std::deque<std::pair<int, QByteArray>>> fail_;
  QHash<QString, int> accepted_;
  QHash<QString, int> failAfter_;
  int delayMs_ = 0;
  std::int64_t clockDelayMs_ = 0;
  std::int64_t placementMs_ = 0;
  FaultMode* faults_ = nullptr;
  FaultKind planned_ = FaultKind::None;  // the fault mode's decision for the request being handled
};

}  // namespace fake
