#pragma once

// The request queue's storage: the rows of `requests`, one per change made
// at the counter and not yet accepted by the service. Each row holds the
// operation's name, the id of the thing it changes (`data_id`) and a
// one-element list holding the stored body (`data`, JSON text).

#include <cstdint>
#include <map>
#include <optional>

#include "storage/database_helper.h"
#include "sync/queue_operations.h"

namespace mezalo {

class RequestStore {
public:
  explicit RequestStore(DatabaseHelper& db) : db_(db) {}

  // A fresh queue id: max(now in ms, highest id + 1), using appClock(): two
  // requests queued in one millisecond still get two ids.
  DbResult<std::int64_t> nextRequestId();
  // The id of a new order made at the counter: max(now in ms, highest local
  // order id + 1), the same rule as nextRequestId, so two orders saved in one
  // millisecond never share an id (an order row is written with insert or
  // replace: a shared id would overwrite the first).
  DbResult<std::int64_t> nextOrderId();
  // The id of a line the counter writes for its own order, by the same rule.
  // It stands in until the service's copy of the line arrives, and lies far
  // above any id the service hands out: a line the service numbered for
  // another order must never take (overwrite, or supersede) it.
  DbResult<std::int64_t> nextLineId();
  // Queues `body` for `operation` about the thing `dataId`; returns the
  // request's id. Runs inside the caller's transaction when there is one, so
  // a change and its request are stored together or not at all.
  DbResult<std::int64_t> addRequest(QueueOperation operation, std::optional<std::int64_t> dataId, const Json& body);
  // The `limit` oldest requests, oldest id first.
  DbResult<DbRows> isSync(int limit = 10);
  // The request as it stands now; none when it is no longer queued.
  DbResult<std::optional<Json>> requestById(std::int64_t requestId);
  DbResult<void> deleteRequestById(std::int64_t requestId);
  DbResult<std::int64_t> pendingRequestCount();

  // The local ids of orders whose placement is still queued, with the id of
  // that request.
  DbResult<std::map<std::int64_t, std::int64_t>> queuedPlacements();

private:
  DatabaseHelper& db_;
};

}  // namespace mezalo
