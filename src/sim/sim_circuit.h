#pragma once

#include <cstdint>

#include "platform/port.h"
#include "sim/circuit_time.h"
#include "sim/oscillator.h"
#include "sim/pic16c84.h"
#include "sim/sim_clock.h"
#include "sim/wall_clock.h"

namespace isp84 {

// The programmer circuit on the parallel port. Data register: bit 0 the data
// bit, bit 1 the clock, bit 2 releases the data line to its pull-up; bits 3-5
// drive MCLR (bit 4 pulls it low and wins, else bit 3 raises it to the
// programming voltage, else it sits at the supply). Status register: bit 5
// the oscillator, bit 6 the data line.
template <CircuitTime Time>
class BasicSimCircuit final : public Port {
 public:
  static constexpr uint8_t DataBit = 0x01;
  static constexpr uint8_t ClockBit = 0x02;
  static constexpr uint8_t ReleaseDataBit = 0x04;
  static constexpr uint8_t OscillatorStatusBit = 0x20;
  static constexpr uint8_t DataStatusBit = 0x40;

  // chip null: an empty socket.
  BasicSimCircuit(Time& clock, const Oscillator& oscillator, Pic16c84* chip)
      : clock_(clock), oscillator_(oscillator), chip_(chip) {}

  void WriteData(uint8_t value) override;
  uint8_t ReadStatus() override {
    return static_cast<uint8_t>((oscillator_.High(clock_.PortAccess()) ? OscillatorStatusBit : 0) |
                                (dataLine_ ? DataStatusBit : 0));
  }

 private:
  static Mclr MclrLevel(uint8_t data);
  // The PC's driver wins over the chip's; with neither, the pull-up holds it high.
  bool DataLine() const;

  Time& clock_;
  const Oscillator& oscillator_;
  Pic16c84* chip_;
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
