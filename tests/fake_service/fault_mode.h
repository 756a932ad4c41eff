#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>

#include "fake_service/fake_service.h"

namespace fake {

// Shares of the requests (and of the client's live-channel frames) that meet
// each fault. A request meets at most one fault.
struct FaultShares {
  double serverError = 0;          // answered 500, nothing committed
  double dropAfterCommit = 0;      // committed, then the connection is cut unanswered (no live update)
  double pushThenDrop = 0;         // committed, the new rows pushed on the live channel, then the reply cut
  double lateReply = 0;            // committed, answered only after `lateByMs` (on appClock())
  double closeAfterCommit = 0;     // committed, then the connection closed before any byte of the reply
  double socketClose = 0;          // per client frame: the live socket is closed instead of answered
  std::int64_t lateByMs = 31'000;  // past the client's 30-second limit
};

enum class FaultKind { None, ServerError, DropAfterCommit, PushThenDrop, LateReply, CloseAfterCommit };

// The stand-in's seeded fault mode. Each decision is a function of the seed,
// the request (path and body) and how many times that same request came
// before, so a run with the same seed meets the same faults whatever the
// timing of the loopback connections.
class FaultMode {
public:
  struct Counts {
    int requests = 0;  // requests decided on while on
    int serverErrors = 0;
    int dropsAfterCommit = 0;
    int pushesThenDrops = 0;
    int lateReplies = 0;
    int closesAfterCommit = 0;
    int socketCloses = 0;
    int frames = 0;  // client frames decided on while on
  };

  explicit FaultMode(std::uint64_t seed, FaultShares shares = {}) : seed_(seed), shares_(shares) {}

  void setShares(const FaultShares& shares) { shares_ = shares; }
  const FaultShares& shares() const { return shares_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // The fault this request meets (None when off). Not yet counted: the
  // caller reports what it applied with `applied`.
  FaultKind decide(const RecordedRequest& request);
  void applied(FaultKind kind);
  // Whether the live socket is closed on this client frame (counted).
  bool closeOnFrame(const QString& text);

  const Counts& counts() const { return counts_; }

private:
  double draw(const QByteArray& what, int attempt) const;

  std::uint64_t seed_;
  FaultShares shares_;
  bool enabled_ = true;
  QHash<QByteArray, int> seen_;
  int frameIndex_ = 0;
  Counts counts_;
};

}  // namespace fake
