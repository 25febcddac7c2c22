#pragma once

#include <chrono>
#include <cstdint>

namespace isp84 {

class Clock {
 public:
  virtual ~Clock() = default;
  // The platform delay that timed waits are made of: at least the time asked.
  virtual void Delay(std::chrono::microseconds duration) = 0;
  // The hundredths of a second (0 to 99) of the time of day.
  virtual int Hundredths() = 0;
  // Only for bounding waits on the hardware, never for pacing.
  virtual int64_t MonotonicMicroseconds() = 0;
};

}  // namespace isp84
