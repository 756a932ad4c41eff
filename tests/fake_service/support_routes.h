#pragma once

#include <QString>

#include "fake_service/fake_service.h"

namespace fake {

class QueueRoutes;

// Registration and support under "/api/v1/vendor/":
// - "confirm" {"phone"} records the number; its code is kSignUpCode.
// - "register" needs `otp` (compared trimmed, as the service does) for a
//   number that asked for a code; otherwise 422 with the service's errors.
// - "create-ticket" (JSON, or multipart with files) and "create-reply"
//   (multipart) write the ticket, the reply and one attachment row per file
//   into `data` (when given), so the live channel brings them back.
inline const QString kSignUpCode = QStringLiteral("1234");
void installSupportRoutes(FakeService& service, QueueRoutes* data);

// The sample café's two tickets, an open one with a reply of each side and
// an attachment, and a closed one, written into `data` for the live channel.
void putSampleTickets(QueueRoutes& data);

}  // namespace fake
