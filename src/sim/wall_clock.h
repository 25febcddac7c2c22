#pragma once

#include <cstdint>

#include "platform/linux_clock.h"

namespace isp84 {

// Circuit time that follows the wall clock (the monotonic clock, from the
// session's start): delays really sleep, and readings and port accesses take
// the time they take, so the circuit runs at the hardware's pace.
class WallClock final : public Clock {
 public:
  void Delay(std::chrono::microseconds duration) override { host_.Delay(duration); }
  int Hundredths() override { return host_.Hundredths(); }
  int64_t MonotonicMicroseconds() override { return host_.MonotonicMicroseconds(); }

  int64_t PortAccess() { return nanoseconds(); }
  int64_t nanoseconds() const { return MonotonicNanoseconds() - start_; }

 private:
  static int64_t MonotonicNanoseconds();

  LinuxClock host_;
  int64_t start_ = MonotonicNanoseconds();
};

}  // namespace isp84
