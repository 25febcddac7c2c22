#include "sim/socket_sequence.h"

#include <algorithm>

namespace isp84 {

void SocketSequence::Advance(int64_t now) {
  if (mclr_ != Mclr::Supply) return;
  for (;;) {
    if (inSocket_) {
      const int64_t out = runningSince_ + HandlingTime;
      if (!entered_ || now < out) return;
      inSocket_ = false;
      emptySince_ = out;
      ++current_;
    } else {
      const int64_t in = std::max(emptySince_ + EmptyTime, runningSince_);
      if (current_ >= chips_.size() || now < in) return;
      inSocket_ = true;
      entered_ = false;
      runningSince_ = in;
    }
  }
}

SimChip* SocketSequence::MclrSet(int64_t now, Mclr level) {
  Advance(now);
  if (level != mclr_) {
    if (level == Mclr::Supply) runningSince_ = now;
    if (level == Mclr::ProgrammingVoltage && inSocket_) entered_ = true;
    mclr_ = level;
  }
  return inSocket_ ? chips_[current_].get() : nullptr;
}

bool SocketSequence::Ended(int64_t now) {
  Advance(now);
  return !inSocket_ && current_ >= chips_.size() && now >= emptySince_ + EmptyTime;
}

}  // namespace isp84
