#pragma once

#include <cstdint>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// "update-crm-config" as the service carries it out, ahead of the plain
// answer of installRestaurantRoutes, writing the `crm_config` row through
// QueueRoutes::putRow so that the live channel brings it back:
//  - {"new": "true"} creates the settings with the service's defaults (once;
//    a second creation leaves the row as it is);
//  - a full body (every value text, as the settings page sends it) stores
//    the settings: whole numbers, decimal amounts and send times back in the
//    row's own kinds, `updated_at` the reply's time.
// setSmsCount changes the credit left on its own, as the service does when
// it sends messages (the next exchange of the live channel brings it).
class ClubRoutes {
public:
  ClubRoutes(FakeService& service, QueueRoutes& data, std::int64_t restId = 7);

  // The settings held, or null before any.
  mezalo::Json settings() const;
  void setSmsCount(std::int64_t count);

  // The settings row the service creates.
  static mezalo::Json defaultSettings(std::int64_t id, std::int64_t restId);

private:
  Reply update(const RecordedRequest& request);

  QueueRoutes& data_;
  std::int64_t restId_;
};

}  // namespace fake
