/*
 * Keeps the pending rows of calling_waiters in memory and finishes a call through the order store,
 * after which the rows are read again. A failed read leaves the previous rows in place and emits
 * nothing.
 */
#include "controllers/orders/waiter_calls.h"

#include "controllers/orders/order_store.h"
#include "platform/ui_host.h"
#include "util/json_keys.h"

namespace mezalo {

WaiterCalls::WaiterCalls(DatabaseHelper& db, OrderStore& store, QObject* parent)
    : QObject(parent), db_(db), store_(store) {}

DbResult<void> WaiterCalls::getWaiterCalls(bool open) {
  auto rows = db_.query("SELECT * FROM calling_waiters WHERE status IN (?)", {"pending"});
  if (!rows) return std::unexpected(rows.error());
  calls_ = std::move(*rows);
  Q_EMIT changed();
  if (open) uiHost().replaceAllRoutes(QStringLiteral("/callingWaiter?type=0"));
  return {};
}

DbResult<void> WaiterCalls::finishCall(const Json& call) {
  const Json& idValue = valueAt(call, "id");
  if (!idValue.is_number_integer()) {
    DbError e;
    e.kind = DbError::Kind::BadRow;
    e.message = QStringLiteral("finishCall: the call has no whole-number id");
    return std::unexpected(e);
  }
  if (auto r = store_.finishCall(idValue.get<std::int64_t>(), call); !r) return r;
  // Runs only after the store has accepted the change, and before the reload, so the queue is
  // refreshed even when the reload fails.
  if (queueRefresh_) queueRefresh_();
  return getWaiterCalls(false);
}

}  // namespace mezalo
