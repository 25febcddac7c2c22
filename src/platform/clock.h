#pragma once

#include <cstdint>

namespace isp84 {

class Clock {
 public:
  virtual ~Clock() = default;
  // The platform delay that timed waits are made of; milliseconds is 1 or more.
  virtual void Delay(uint16_t milliseconds) = 0;
  // The hundredths of a second (0 to 99) of the time of day.
  virtual int Hundredths() = 0;
  // Only for bounding waits on the hardware, never for pacing.
  virtual int64_t MonotonicMicroseconds() = 0;
};

}  // namespace isp84
