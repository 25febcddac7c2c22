#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace isp84 {

constexpr int64_t NanosecondsPerMillisecond = 1'000'000;

// What the operations cost in simulated time. Every reading and every port
// access costs a little, like a bus cycle: a run stays deterministic, and a
// loop that samples the oscillator about 1 ms apart drifts across its phase
// instead of locking onto it.
constexpr int64_t ClockReadingCost = 1'000;
constexpr int64_t PortAccessCost = 1'000;

// Simulated time in nanoseconds, from 0; it moves only when something costs time.
class SimClock final : public Clock {
 public:
  void Delay(std::chrono::microseconds duration) override;
  int Hundredths() override;
  int64_t MonotonicMicroseconds() override;

  void Advance(int64_t nanoseconds) { now_ += nanoseconds; }
  int64_t nanoseconds() const { return now_; }
  // A port access costs its fixed time.
  int64_t PortAccess() { return now_ += PortAccessCost; }

 private:
  int64_t now_ = 0;
};

}  // namespace isp84
