#include "sim/circuit_noise.h"

namespace isp84 {

bool CircuitNoise::Draw(double rate) {
  if (rate <= 0) return false;
  // 53 random bits as a fraction of 1, the same on every standard library
  // (unlike the distributions), so a seed replays anywhere.
  constexpr double Unit = 1.0 / static_cast<double>(uint64_t{1} << 53);
  return static_cast<double>(random_() >> 11) * Unit < rate;
}

void CircuitNoise::Inject(int64_t now, const char* what) {
  ++faults_;
  if (trace_ != nullptr) trace_->Print(now, "noise: %s", what);
}

bool CircuitNoise::ReadFlips(int64_t now) {
  if (!Draw(rates_.read)) return false;
  Inject(now, "the data line reads flipped");
  return true;
}

bool CircuitNoise::LatchFlips(int64_t now) {
  if (!Draw(rates_.write)) return false;
  Inject(now, "the chip latches the data bit flipped");
  return true;
}

CircuitNoise::ClockFault CircuitNoise::AtClockEdge(int64_t now) {
  if (!Draw(rates_.clock)) return ClockFault::None;
  if ((random_() & 1) != 0) {
    Inject(now, "the chip misses a clock pulse");
    return ClockFault::Missed;
  }
  Inject(now, "the chip sees a spurious clock pulse");
  return ClockFault::Spurious;
}

}  // namespace isp84
