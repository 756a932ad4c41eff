/*
 * Decides faults by hashing instead of by a running random generator. decide() and closeOnFrame()
 * turn their input and a repeat number into a draw, which is compared with the configured shares.
 * Request faults are counted later, through applied(); socket closes are counted at once.
 */
#include "fake_service/fault_mode.h"

namespace fake {

namespace {

std::uint64_t mix(std::uint64_t x) {  // splitmix64's finaliser
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

double FaultMode::draw(const QByteArray& what, int attempt) const {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ mix(seed_);  // FNV-1a over the request, seeded
  for (char c : what) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h = mix(h ^ mix(static_cast<std::uint64_t>(attempt)));
  // The top 53 bits, as many as a double holds exactly, give a value from 0 up to but not
  // including 1, so a share of 0 never fires.
  return double(h >> 11) / double(1ULL << 53);
}

FaultKind FaultMode::decide(const RecordedRequest& request) {
  if (!enabled_) return FaultKind::None;
  const QByteArray key = request.method + ' ' + request.path.toUtf8() + '\n' + request.body;
  const double u = draw(key, seen_[key]++);
  ++counts_.requests;
  // The shares are laid end to end: with 0.1 and 0.2, a draw of 0.25 passes the first edge and
  // falls under 0.3, giving DropAfterCommit.
  double edge = shares_.serverError;
  if (u < edge) return FaultKind::ServerError;
  edge += shares_.dropAfterCommit;
  if (u < edge) return FaultKind::DropAfterCommit;
  edge += shares_.pushThenDrop;
  if (u < edge) return FaultKind::PushThenDrop;
  edge += shares_.lateReply;
  if (u < edge) return FaultKind::LateReply;
  edge += shares_.closeAfterCommit;
  if (u < edge) return FaultKind::CloseAfterCommit;
  return FaultKind::None;
}

void FaultMode::applied(FaultKind kind) {
  switch (kind) {
    case FaultKind::ServerError:
      ++counts_.serverErrors;
      break;
    case FaultKind::DropAfterCommit:
      ++counts_.dropsAfterCommit;
      break;
    case FaultKind::PushThenDrop:
      ++counts_.pushesThenDrops;
      break;
    case FaultKind::LateReply:
      ++counts_.lateReplies;
      break;
    case FaultKind::CloseAfterCommit:
      ++counts_.closesAfterCommit;
      break;
    case FaultKind::None:
      break;
  }
}

bool FaultMode::closeOnFrame(const QString& text) {
  if (!enabled_) return false;
  ++counts_.frames;
  if (draw("frame\n" + text.toUtf8(), frameIndex_++) >= shares_.socketClose) return false;
  ++counts_.socketCloses;
  return true;
}

}  // namespace fake
