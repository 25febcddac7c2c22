#include "sim/sim_clock.h"

namespace isp84 {

void SimClock::Delay(std::chrono::microseconds duration) {
  Advance(std::chrono::nanoseconds(duration).count());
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
