#include "timing/delay_calibration.h"

namespace isp84 {
namespace {

constexpr int32_t NominalResult = 10;
// A clock whose hundredths do not move for this long has stopped.
constexpr int64_t StoppedClockMicroseconds = 1'000'000;

// Taken over the whole count: a window of more than 32767 delays would need
// a platform delay a thousand times faster than nominal, and must still end.
int32_t IntegerSquareRoot(int32_t value) {
  int32_t root = 0;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

}  // namespace

int32_t CalibrateDelay(Clock& clock, StopRequest& stop) {
  // Start at a change of the hundredths, so that the first window is whole.
  const int start = clock.Hundredths();
  int latest = start;
  int64_t lastChange = clock.MonotonicMicroseconds();
  while (latest == start) {
    if (clock.MonotonicMicroseconds() - lastChange > StoppedClockMicroseconds) {
      return NominalResult;
    }
    latest = clock.Hundredths();
  }
  lastChange = clock.MonotonicMicroseconds();

  int32_t step = 5;
  int32_t count = 0;
  int32_t elapsed = 0;
  for (bool first = true;; first = false) {
    if (!first) step += IntegerSquareRoot(count);
    elapsed = 0;
    const int reference = latest;
    count = 0;
    while (elapsed < 10) {
      // The reading comes before the delay: a window's last delay counts in
      // the next window's time, not in its count.
      const int reading = clock.Hundredths();
      clock.Delay(std::chrono::milliseconds(step));
      stop.StopIfRequested();
      ++count;
      if (reading != latest) {
        latest = reading;
        lastChange = clock.MonotonicMicroseconds();
      } else if (clock.MonotonicMicroseconds() - lastChange > StoppedClockMicroseconds) {
        return NominalResult;
      }
      if (latest > reference) {
        elapsed = latest - reference;
      } else if (latest < reference) {
        elapsed = latest + 100 - reference;
      }
    }
    if (step > count) break;
  }
  return step * count / elapsed;
}

}  // namespace isp84
