#include "sync/sync_events.h"

#include "platform/registry.h"

namespace mezalo {

SyncEvents& syncEvents() { return find<SyncEvents>(); }

}  // namespace mezalo
