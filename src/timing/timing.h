#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stop_request.h"

namespace isp84 {

// The timed waits of every hardware sequence: nominal milliseconds of
// platform delay, repeated DelayFactor times. The end of each wait is a safe
// point to stop at: the programming cycle it waited for has run its time.
class Timing {
 public:
  Timing(Clock& clock, StopRequest& stop) : clock_(clock), stop_(stop) {}

  // Measures the platform delay, prints the calibration line and fixes
  // DelayFactor for the run.
  void RunDelayCalibration(Console& console);
  // n = 0 is the short wait: about half a millisecond per DelayFactor. Waits
  // its whole time whatever comes, then stops the run when asked to.
  void TimedWait(uint16_t n);
  // A wait to the microsecond, DelayFactor times: a programming cycle's,
  // which a whole millisecond would lengthen by a fifth.
  void TimedWait(std::chrono::microseconds wait);

  int32_t DelayFactor() const { return delayFactor_; }

 private:
  // Waits its whole time whatever comes, then stops the run when asked to.
  void Repeat(std::chrono::microseconds delay, int32_t times);

  Clock& clock_;
  StopRequest& stop_;
  int32_t delayFactor_ = 1;
};

}  // namespace isp84
