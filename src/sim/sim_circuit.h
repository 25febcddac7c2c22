#pragma once

#include <cstdint>

#include "platform/port.h"
#include "sim/circuit_time.h"
#include "sim/oscillator.h"
#include "sim/sim_chip.h"
#include "sim/sim_clock.h"
#include "sim/sim_settings.h"
#include "sim/wall_clock.h"
#include "target/circuit_lines.h"

namespace isp84 {

// The programmer circuit on the parallel port, with the lines of
// target/circuit_lines.h: MCLR is low while ResetLine is set, else at the
// programming voltage while VppLine is set, else at the supply.
template <CircuitTime Time>
class BasicSimCircuit final : public Port {
 public:
  // chip null: an empty socket.
  BasicSimCircuit(Time& clock, const Oscillator& oscillator, SimChip* chip,
                  CircuitFaults faults = {})
      : clock_(clock), oscillator_(oscillator), chip_(chip), faults_(faults) {}

  void WriteData(uint8_t value) override;
  uint8_t ReadStatus() override {
    return static_cast<uint8_t>((oscillator_.High(clock_.PortAccess()) ? OscillatorStatus : 0) |
                                (dataLine_ ? DataLineStatus : 0));
  }

 private:
  Mclr MclrLevel(uint8_t data) const;
  // The PC's driver wins over the chip's; with neither, the pull-up holds it high.
  bool DataLineLevel() const;

  Time& clock_;
  const Oscillator& oscillator_;
  SimChip* chip_;
  CircuitFaults faults_;
  uint8_t data_ = 0;
  Mclr mclr_ = Mclr::Supply;
  bool dataLine_ = false;
};

// The circuit in simulated time, and at the wall clock's pace.
using SimCircuit = BasicSimCircuit<SimClock>;
using WallClockCircuit = BasicSimCircuit<WallClock>;
extern template class BasicSimCircuit<SimClock>;
extern template class BasicSimCircuit<WallClock>;

}  // namespace isp84
