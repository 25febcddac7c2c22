#include "sim/wall_clock.h"

#include <time.h>

namespace isp84 {

int64_t WallClock::MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace isp84
