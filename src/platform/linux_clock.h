#pragma once

#include "platform/clock.h"

namespace isp84 {

// Delays sleep on the monotonic clock instead of spinning; the hundredths
// come from the real-time clock.
class LinuxClock : public Clock {
 public:
  void Delay(std::chrono::microseconds duration) override;
  int Hundredths() override;
  int64_t MonotonicMicroseconds() override;
};

}  // namespace isp84
