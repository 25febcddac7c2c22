#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "chip/circuit_lines.h"
#include "platform/port.h"
#include "sim/chip_trace.h"
#include "sim/circuit_noise.h"
#include "sim/circuit_time.h"
#include "sim/oscillator.h"
#include "sim/sim_chip.h"
#include "sim/sim_clock.h"
#include "sim/sim_settings.h"
#include "sim/socket_sequence.h"
#include "sim/wall_clock.h"

namespace isp84 {

// The programmer circuit on the parallel port, with the lines of
// chip/circuit_lines.h: MCLR is low while ResetLine is set, else at the
// programming voltage while VppLine is set, else at the supply.
template <CircuitTime Time>
class BasicSimCircuit final : public Port {
 public:
  // chip null: an empty socket; trace null: noise goes untraced; vddSwitch:
  // the chip's VDD follows VddLine, else it is always on.
  BasicSimCircuit(Time& clock, const Oscillator& oscillator, SimChip* chip,
                  CircuitFaults faults = {}, const NoiseRates& noise = {},
                  ChipTrace* trace = nullptr, std::span<const PlacedFault> placed = {},
                  bool vddSwitch = false)
      : clock_(clock),
        oscillator_(oscillator),
        chip_(chip),
        faults_(faults),
        vddSwitch_(vddSwitch),
        noise_(CircuitNoise::Wanted(noise, placed)
                   ? std::make_unique<CircuitNoise>(noise, placed, trace)
                   : nullptr) {}

  void WriteData(uint8_t value) override;
  uint8_t ReadStatus() override {
    const int64_t now = clock_.PortAccess();
    auto status = static_cast<uint8_t>((oscillator_.High(now) ? OscillatorStatus : 0) |
                                       (dataLine_ ? DataLineStatus : 0));
    // A quiet cable never draws: the benchmark measures this path.
    if (noise_ && noise_->ReadFlips(now) != sampleFlipped_) status ^= DataLineStatus;
    return status;
  }

  // From now on the socket holds the sequence's chips, one after another.
  void UseSocketSequence(SocketSequence& sequence) {
    sequence_ = &sequence;
    chip_ = nullptr;
  }

  // The faults the noise has injected so far.
  int64_t noiseFaults() const { return noise_ ? noise_->faults() : 0; }
  // The events so far, and as they stood at each rise of MCLR to the
  // programming voltage: a harness finds each pass's events there.
  const CircuitEvents& events() const { return events_; }
  const std::vector<CircuitEvents>& eventsAtVppRises() const { return eventsAtVppRises_; }

 private:
  Mclr MclrLevel(uint8_t data) const;
  // The PC's clock edge at now, as the chip sees it through the noise.
  void ClockEdge(int64_t now, bool high);
  // Tells the chip of a change of its clock pin to high.
  void ChipClock(int64_t now, bool high);
  // The PC's driver wins over the chip's; with neither, the pull-up holds it high.
  bool DataLineLevel() const;

  Time& clock_;
  const Oscillator& oscillator_;
  SimChip* chip_;
  SocketSequence* sequence_ = nullptr;
  CircuitFaults faults_;
  bool vddSwitch_;
  int64_t switchOffs_ = 0;  // of the chip's VDD, counted for a placed residual
  uint8_t data_ = 0;
  Mclr mclr_ = Mclr::Supply;
  bool dataLine_ = false;
  // Null on a quiet cable; out of line, so the generator does not crowd the hot members.
  std::unique_ptr<CircuitNoise> noise_;
  // The clock as the chip last saw it: after a missed edge it differs from
  // the PC's until the PC's next edge, which the chip then misses too.
  bool chipClockHigh_ = false;
  CircuitEvents events_;
  std::vector<CircuitEvents> eventsAtVppRises_;
  // The data line reads flipped through this clock pulse, a placed fault.
  bool sampleFlipped_ = false;
};

// The circuit in simulated time, and at the wall clock's pace.
using SimCircuit = BasicSimCircuit<SimClock>;
using WallClockCircuit = BasicSimCircuit<WallClock>;
extern template class BasicSimCircuit<SimClock>;
extern template class BasicSimCircuit<WallClock>;

}  // namespace isp84
