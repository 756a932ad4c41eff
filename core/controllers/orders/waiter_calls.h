#pragma once

// The pending waiter calls: read from the local table when asked (at start,
// after a live update of "calling_waiters", when the waiter-call page opens),
// and finished locally first, the row and its queued request written through
// the order store.

#include <QObject>
#include <functional>
#include <vector>

#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class OrderStore;

class WaiterCalls : public QObject {
  Q_OBJECT
public:
  WaiterCalls(DatabaseHelper& db, OrderStore& store, QObject* parent = nullptr);

  // The pending waiter calls, as their rows.
  const std::vector<Json>& waiterCalls() const { return calls_; }
  // Reloads the pending waiter calls; with `open`, shows the waiter-call page.
  DbResult<void> getWaiterCalls(bool open);
  // Marks a waiter call done and queues QueueOperation::FinishCall with the call's map.
  DbResult<void> finishCall(const Json& call);

  // The request queue's refresh after a request was added (the registration's).
  void setQueueRefresh(std::function<void()> refresh) { queueRefresh_ = std::move(refresh); }

Q_SIGNALS:
  // The calls were read again.
  void changed();

private:
  DatabaseHelper& db_;
  OrderStore& store_;
  std::vector<Json> calls_;
  std::function<void()> queueRefresh_;
};

}  // namespace mezalo
