// The fuzz build leaves the registration out with the layers above the sync
// layer (core/CMakeLists.txt): the one thing of it the sync layer reaches,
// the change signals every layer emits, stands here. Nothing listens to them
// while a target runs.
#include "sync/sync_events.h"

namespace mezalo {

SyncEvents& syncEvents() {
  static SyncEvents events;
  return events;
}

}  // namespace mezalo
