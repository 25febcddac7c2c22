#include "sim/circuit_noise.h"

#include <algorithm>

namespace isp84 {
namespace {

constexpr const char* ReadFlipped = "the data line reads flipped";
constexpr const char* LatchFlipped = "the chip latches the data bit flipped";
constexpr const char* PulseMissed = "the chip misses a clock pulse";
constexpr const char* PulseSpurious = "the chip sees a spurious clock pulse";

}  // namespace

int64_t CircuitEvents::Of(PlacedFault::Kind kind) const {
  switch (kind) {
    case PlacedFault::Kind::Latch:
      return latches;
    case PlacedFault::Kind::Read:
      return reads;
    case PlacedFault::Kind::ClockPlus:
    case PlacedFault::Kind::ClockMinus:
      return clockEdges;
  }
  return 0;
}

bool CircuitNoise::Draw(double rate) {
  if (rate <= 0) return false;
  // 53 random bits as a fraction of 1, the same on every standard library
  // (unlike the distributions), so a seed replays anywhere.
  constexpr double Unit = 1.0 / static_cast<double>(uint64_t{1} << 53);
  return static_cast<double>(random_() >> 11) * Unit < rate;
}

bool CircuitNoise::Placed(PlacedFault::Kind kind, int64_t position) const {
  return std::ranges::any_of(placed_, [&](const PlacedFault& fault) {
    return fault.kind == kind && fault.position == position;
  });
}

void CircuitNoise::Inject(int64_t now, const char* what) {
  ++faults_;
  if (trace_ != nullptr) trace_->Print(now, "noise: %s", what);
}

void CircuitNoise::InjectPlaced(int64_t now, const char* kind, int64_t position, const char* what) {
  ++faults_;
  if (trace_ != nullptr) {
    trace_->Print(now, "fault %s@%lld: %s", kind, static_cast<long long>(position), what);
  }
}

bool CircuitNoise::ReadFlips(int64_t now) {
  if (!Draw(rates_.read)) return false;
  Inject(now, ReadFlipped);
  return true;
}

bool CircuitNoise::SampleFlips(int64_t now, int64_t read) {
  if (!Placed(PlacedFault::Kind::Read, read)) return false;
  InjectPlaced(now, "read", read, ReadFlipped);
  return true;
}

// The chance is drawn whether or not a fault is placed there, so that a
// seed injects the same noise with faults placed as without.
bool CircuitNoise::LatchFlips(int64_t now, int64_t latch) {
  const bool drawn = Draw(rates_.write);
  if (Placed(PlacedFault::Kind::Latch, latch)) {
    InjectPlaced(now, "latch", latch, LatchFlipped);
    return true;
  }
  if (drawn) Inject(now, LatchFlipped);
  return drawn;
}

CircuitNoise::ClockFault CircuitNoise::AtClockEdge(int64_t now, int64_t edge) {
  ClockFault drawn = ClockFault::None;
  if (Draw(rates_.clock)) drawn = (random_() & 1) != 0 ? ClockFault::Missed : ClockFault::Spurious;
  if (Placed(PlacedFault::Kind::ClockMinus, edge)) {
    InjectPlaced(now, "clock-", edge, PulseMissed);
    return ClockFault::Missed;
  }
  if (Placed(PlacedFault::Kind::ClockPlus, edge)) {
    InjectPlaced(now, "clock+", edge, PulseSpurious);
    return ClockFault::Spurious;
  }
  if (drawn != ClockFault::None) {
    Inject(now, drawn == ClockFault::Missed ? PulseMissed : PulseSpurious);
  }
  return drawn;
}

}  // namespace isp84
