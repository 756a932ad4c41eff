#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "util/json.h"

namespace mezalo {

// An order saved on this device under `localId` that the service knows as
// `serverId` (its date there: `date`); `requestId` is its placement request.
struct PlacedOrder {
  std::int64_t localId = 0;
  std::int64_t serverId = 0;
  Json date;
  std::int64_t requestId = 0;
};

// What the request queue and the live channel changed in the local tables,
// for the controllers that hold those tables' rows. One instance, made by
// the registry (sign-out drops it with every connection to it); the
// registration connects each controller to the changes it needs. All
// signals are emitted after the change is committed.
class SyncEvents : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

Q_SIGNALS:
  // Rows of one update type were stored by a live update; `rows` as stored.
  void rowsStored(const std::string& type, const std::vector<mezalo::Json>& rows);
  // A whole update type was imported (the first-run backup): read it again.
  void typeReloaded(const std::string& type);
  // Orders saved on this device are now known to the service by its ids
  // (their lines and later requests moved with them), stored in one
  // transaction.
  void ordersPlaced(const std::vector<mezalo::PlacedOrder>& orders);
  // The queue settled requests on orders in its last turn (placed, or a
  // status the service accepted).
  void ordersSettled();
};

// The instance (made on first use).
SyncEvents& syncEvents();

}  // namespace mezalo
