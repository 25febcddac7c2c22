#pragma once

#include <cstdint>
#include <random>

#include "sim/chip_trace.h"
#include "sim/sim_settings.h"

namespace isp84 {

// The faults a noisy cable injects into the circuit, drawn from the circuit's
// own seeded generator so that a run replays exactly. Each one injected is
// counted, and traced when there is a trace.
class CircuitNoise {
 public:
  enum class ClockFault { None, Missed, Spurious };

  // trace may be null.
  CircuitNoise(const NoiseRates& rates, ChipTrace* trace)
      : rates_(rates), random_(rates.seed), trace_(trace) {}

  // Whether the data line's bit of a status read at now flips.
  bool ReadFlips(int64_t now);
  // Whether the data bit the chip latches at now flips.
  bool LatchFlips(int64_t now);
  // What the chip sees of a clock edge at now besides the edge itself.
  ClockFault AtClockEdge(int64_t now);
  int64_t faults() const { return faults_; }

 private:
  bool Draw(double rate);
  void Inject(int64_t now, const char* what);

  NoiseRates rates_;
  std::mt19937_64 random_;
  ChipTrace* trace_;
  int64_t faults_ = 0;
};

}  // namespace isp84
