#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "sync/held_requests.h"
#include "util/json.h"

namespace mezalo {

struct ApiResponse;
struct QueueOperationInfo;

// The worker of the request queue. Counter changes are written locally and
// queued as rows of "requests"; each turn this worker posts the oldest due
// requests (at most 10) at once, settles each on its own reply, asks the
// live channel to send the local update codes, and waits 3 seconds from the
// end of the turn (on appClock()).
//
// Settling, on each request's own reply:
//  - a 200 removes the request (an accepted order first moves the local
//    order, its lines and its later requests to the service's id and date);
//  - a request that never left (connection refused, unknown host, TLS), or
//    that the service refused without doing it (401, 429), moves behind the
//    others and waits a growing pause (3 s, 6 s, ... capped at one minute);
//  - a request whose outcome is unknown (no answer, a time-out, a reset, a
//    5xx or 408): when posting it twice could do it twice (a new order, a
//    status change with payments: HeldRequests), it is held until the live
//    channel shows whether the service has it; any other request sets a
//    value, so it is simply retried as above;
//  - a malformed row, an unknown operation or a refusal as invalid (another
//    4xx) is parked: taken out of the queue into the device's
//    "parked_requests" settings and shown to the user, never retried.
class SyncDataController : public QObject {
  Q_OBJECT
public:
  static constexpr int kBatchSize = 10;
  static constexpr std::int64_t kTurnPauseMs = 3000;
  static constexpr std::int64_t kMaxRetryPauseMs = 60'000;
  static constexpr const char* kParkedConfigName = "parked_requests";

  using PostDone = std::function<void(const ApiResponse&)>;
  // Posts a JSON body to a path of the service.
  using Poster = std::function<void(const QString& path, const Json& body, QObject* context, PostDone done)>;

  explicit SyncDataController(QObject* parent = nullptr);
  ~SyncDataController() override;

  // Starts the loop (once; later calls change nothing).
  void init();
  // Re-reads the oldest waiting requests into pendingRequests().
  void updateRequest();
  // Stops the loop: nothing is posted after this.
  void stop();
  // Runs a turn now (or joins the one in progress) and calls `done` when it
  // ends; at once when the loop is stopped. Sign-out sends the queue this way.
  void flushNow(std::function<void()> done);

  bool isRunning() const { return isRunning_; }
  bool turnInProgress() const { return inFlight_ > 0 || inTurn_; }
  const std::vector<Json>& pendingRequests() const { return pendingRequests_; }
  int turnsDone() const { return turns_; }

  // Seams: how requests are posted (the API client by default) and what runs
  // at the end of each turn (the live channel's newUpdate by default; true
  // when the update codes were sent).
  void setPoster(Poster poster) { poster_ = std::move(poster); }
  void setTurnEnd(std::function<bool()> end) { turnEnd_ = std::move(end); }

  // The live channel (connected to the SocketController when this worker is
  // made): a "new_update" frame was applied, or the connection ended.
  void liveUpdatesApplied(const Json& updates);
  void liveChannelLost();
  // Requests held because their outcome is unknown.
  std::size_t heldCount() const { return held_.heldCount(); }
  bool isHeld(std::int64_t requestId) const { return held_.isHeld(requestId); }
  // Whether a login is held (the API client's token by default). Without one
  // nothing is posted: the service would refuse every request, and the queue
  // waits until a sign-in instead of posting the same requests over and over.
  void setLoginCheck(std::function<bool()> check) { loginCheck_ = std::move(check); }

Q_SIGNALS:
  void changed();
  void turnFinished();

private:
  struct Backoff {
    int failures = 0;
    std::int64_t dueAtMs = 0;
  };
  void turn();
  void post(const Json& row);
  void settle(std::int64_t requestId, const QueueOperationInfo& operation, const Json& body, bool guarded,
              const ApiResponse& reply);
  void retryLater(std::int64_t requestId);
  void park(std::int64_t requestId, const Json& row, const QString& reason);
  void finishOne();
  void endTurn();
  std::vector<Json> dueRequests();

  bool isRunning_ = false;
  bool stopped_ = false;
  bool inTurn_ = false;
  int inFlight_ = 0;
  int turns_ = 0;
  bool ordersSettled_ = false;  // an order request was accepted this turn
  std::vector<Json> pendingRequests_;
  std::map<std::int64_t, Backoff> backoff_;
  std::optional<Clock::TimerId> timer_;
  Poster poster_;
  std::function<bool()> turnEnd_;
  HeldRequests held_;
  std::function<bool()> loginCheck_;
  bool waitingForLogin_ = false;
};

}  // namespace mezalo
