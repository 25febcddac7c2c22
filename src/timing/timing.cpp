#include "timing/timing.h"

#include <algorithm>
#include <cstdio>

#include "timing/delay_calibration.h"

namespace isp84 {

void Timing::RunDelayCalibration(Console& console) {
  console.Write("Delay loop cal:  ");
  const int32_t raw = CalibrateDelay(clock_, stop_);
  char value[32];
  std::snprintf(value, sizeof value, "%6.1f", raw / 10.0);
  console.WriteLine(value);
  // A factor of 0 would drop every timed wait, and with them the programming
  // cycles; an accurate delay often measures just under nominal.
  delayFactor_ = std::max<int32_t>(1, raw / 10);
  TimedWait(100);
}

void Timing::TimedWait(uint16_t n) {
  if (n == 0) {
    Repeat(std::chrono::milliseconds(1), std::max<int32_t>(1, delayFactor_ / 2));
  } else {
    TimedWait(std::chrono::milliseconds(n));
  }
}

void Timing::TimedWait(std::chrono::microseconds wait) {
  Repeat(wait, delayFactor_);
}

void Timing::Repeat(std::chrono::microseconds delay, int32_t times) {
  for (int32_t i = 0; i < times; ++i) clock_.Delay(delay);
  stop_.StopIfRequested();
}

}  // namespace isp84
