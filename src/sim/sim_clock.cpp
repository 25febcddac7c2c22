#include "sim/sim_clock.h"

namespace isp84 {

void SimClock::Delay(uint16_t milliseconds) {
  Advance(milliseconds * NanosecondsPerMillisecond);
}

int SimClock::Hundredths() {
  Advance(ClockReadingCost);
  return static_cast<int>(now_ / (10 * NanosecondsPerMillisecond) % 100);
}

int64_t SimClock::MonotonicMicroseconds() {
  Advance(ClockReadingCost);
  return now_ / 1'000;
}

}  // namespace isp84
