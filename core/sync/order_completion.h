#pragma once

#include <cstdint>

#include <functional>
#include <span>

#include "storage/database_helper.h"
#include "sync/sync_events.h"

namespace mezalo {

// An order saved on this device under `localId` is known to the service as
// `serverId`: the order and its lines move to the service's id and date, the
// order's later queued requests follow it, and its placement request
// (`requestId`) is dropped. One transaction: afterwards the order is either
// still local with its request, or renumbered with its lines and requests,
// never half. Emits SyncEvents::orderPlaced after the commit. Used both when
// the service answers the placement and when its row arrives on the live
// channel first.
DbResult<void> completePlacedOrder(DatabaseHelper& db, std::int64_t localId, std::int64_t serverId, const Json& date,
                                   std::int64_t requestId);
// The same for several orders in one transaction (the request queue stores
// what a turn's replies said at once); `alongside` runs inside it too (the
// queue's marks), and its failure rolls everything back. Emits
// SyncEvents::ordersPlaced once, after the commit.
DbResult<void> completePlacedOrders(DatabaseHelper& db, std::span<const PlacedOrder> orders,
                                    const std::function<DbResult<void>()>& alongside = {});

}  // namespace mezalo
