#pragma once

#include <cstdint>

#include "sim/sim_settings.h"

namespace isp84 {

// The programmer circuit's 200 kHz oscillator, as status bit 5 shows it.
class Oscillator {
 public:
  static constexpr int64_t HalfPeriod = 2'500;  // nanoseconds

  explicit Oscillator(const OscillatorMode& mode);

  bool High(int64_t nanoseconds) const {
    return nanoseconds < runsUntil_ ? RunningLevel(nanoseconds) : frozenLevel_;
  }

 private:
  // High in the odd half-periods.
  static bool RunningLevel(int64_t nanoseconds) { return (nanoseconds / HalfPeriod & 1) != 0; }

  int64_t runsUntil_;
  bool frozenLevel_;
};

}  // namespace isp84
