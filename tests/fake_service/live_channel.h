#pragma once

#include <QString>
#include <cstdint>

#include "fake_service/fake_service.h"
#include "fake_service/fault_mode.h"
#include "fake_service/queue_routes.h"

namespace fake {

// The stand-in's side of the live channel: answers every client "new_update"
// (its highest update code per table) with every row newer than those codes
// (an empty list when there is none), and pushes frames and notifications on
// demand.
class LiveChannel {
public:
  LiveChannel(FakeService& service, QueueRoutes& data);

  // Pushes a "new_update" frame with the given list of live updates.
  void pushUpdates(const mezalo::Json& updates);
  void pushRaw(const QString& text) { service_.sendToAll(text); }
  void notify(const QString& text);

  // When off, client "new_update" frames are recorded but not answered.
  void setAnswering(bool on) { answering_ = on; }
  // A seeded fault mode that may close the socket instead of answering.
  void setFaultMode(FaultMode* faults) { faults_ = faults; }
  int answered() const { return answered_; }
  // The codes the client sent last ("restId" included).
  mezalo::Json lastClientCodes() const { return lastCodes_; }

private:
  void onFrame(QWebSocket* socket, const QString& text);

  FakeService& service_;
  QueueRoutes& data_;
  bool answering_ = true;
  int answered_ = 0;
  mezalo::Json lastCodes_;
  FaultMode* faults_ = nullptr;
};

}  // namespace fake
