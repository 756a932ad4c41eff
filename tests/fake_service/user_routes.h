#pragma once

#include "fake_service/fake_service.h"

namespace fake {

class QueueRoutes;

// The people endpoints over the rows `data` holds, ahead of any installed
// before: "add_user" writes the stored person there (new people numbered
// above every id held), "status_user" and "delete_user" change the held
// row (its "status", its "deleted") and write it, so the live channel
// brings each change back.
void installPeopleRoutes(FakeService& service, QueueRoutes& data);

}  // namespace fake
