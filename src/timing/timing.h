#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/console.h"

namespace isp84 {

// The timed waits of every hardware sequence: nominal milliseconds of
// platform delay, repeated DelayFactor times.
class Timing {
 public:
  explicit Timing(Clock& clock) : clock_(clock) {}

  // Measures the platform delay, prints the calibration line and fixes
  // DelayFactor for the run.
  void RunDelayCalibration(Console& console);
  // n = 0 is the short wait: about half a millisecond per DelayFactor.
  void TimedWait(uint16_t n);

  int32_t DelayFactor() const { return delayFactor_; }
  double CalibrationValue() const { return calibrationValue_; }

 private:
  Clock& clock_;
  int32_t delayFactor_ = 1;
  double calibrationValue_ = 1.0;
};

}  // namespace isp84
