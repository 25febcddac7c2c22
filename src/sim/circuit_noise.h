#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "sim/chip_trace.h"
#include "sim/sim_settings.h"

namespace isp84 {

// The events of a session that a fault can be placed at, counted from its start.
struct CircuitEvents {
  int64_t latches = 0;  // data bits the chip latched: the falling clock edges it saw
  int64_t reads = 0;    // data bits the PC sampled: clock pulses it raised with the line released
  int64_t clockEdges = 0;  // clock edges the PC made
  // The count a fault of the kind is placed in.
  int64_t Of(PlacedFault::Kind kind) const;
};

// The faults a noisy cable injects into the circuit: drawn from the circuit's
// own seeded generator so that a run replays exactly, and placed at given
// events. Each one injected is counted, and traced when there is a trace.
class CircuitNoise {
 public:
  enum class ClockFault { None, Missed, Spurious };

  // trace may be null.
  CircuitNoise(const NoiseRates& rates, std::span<const PlacedFault> placed, ChipTrace* trace)
      : rates_(rates), placed_(placed.begin(), placed.end()), random_(rates.seed), trace_(trace) {}

  static bool Wanted(const NoiseRates& rates, std::span<const PlacedFault> placed) {
    return rates.Any() || !placed.empty();
  }

  // Whether the data line's bit of a status read at now flips by chance.
  bool ReadFlips(int64_t now);
  // Whether the data line reads flipped through the clock pulse the PC
  // raises at now to sample the read-th bit.
  bool SampleFlips(int64_t now, int64_t read);
  // Whether the latch-th data bit the chip latches, at now, flips.
  bool LatchFlips(int64_t now, int64_t latch);
  // What the chip sees of the PC's edge-th clock edge, at now, besides the edge itself.
  ClockFault AtClockEdge(int64_t now, int64_t edge);
  int64_t faults() const { return faults_; }

 private:
  bool Draw(double rate);
  bool Placed(PlacedFault::Kind kind, int64_t position) const;
  void Inject(int64_t now, const char* what);
  void InjectPlaced(int64_t now, const char* kind, int64_t position, const char* what);

  NoiseRates rates_;
  std::vector<PlacedFault> placed_;
  std::mt19937_64 random_;
  ChipTrace* trace_;
  int64_t faults_ = 0;
};

}  // namespace isp84
