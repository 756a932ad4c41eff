#pragma once

#include <cstdint>

#include "storage/database_helper.h"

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

}  // namespace mezalo
