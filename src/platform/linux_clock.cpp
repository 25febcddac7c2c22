#include "platform/linux_clock.h"

#include <time.h>

#include <cerrno>

namespace isp84 {

namespace {

timespec Now(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now;
}

}  // namespace

void LinuxClock::Delay(std::chrono::microseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  timespec left{.tv_sec = static_cast<time_t>(seconds.count()),
                .tv_nsec = static_cast<long>((duration - seconds).count() * 1000)};
  // A signal cuts the sleep short; the rest of it is slept, not the whole again.
  timespec remaining{};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &remaining) == EINTR) left = remaining;
}

int LinuxClock::Hundredths() {
  return static_cast<int>(Now(CLOCK_REALTIME).tv_nsec / 10'000'000);
}

int64_t LinuxClock::MonotonicMicroseconds() {
  const timespec now = Now(CLOCK_MONOTONIC);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace isp84
