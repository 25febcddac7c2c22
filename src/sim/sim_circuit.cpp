#include "sim/sim_circuit.h"

namespace isp84 {

namespace {

constexpr uint8_t ResetBit = 0x10;
constexpr uint8_t ProgrammingVoltageBit = 0x08;

}  // namespace

template <CircuitTime Time>
void BasicSimCircuit<Time>::WriteData(uint8_t value) {
  const int64_t now = clock_.PortAccess();
  const uint8_t changed = value ^ data_;
  data_ = value;
  if (chip_ != nullptr && changed != 0) {
    const Mclr mclr = MclrLevel(value);
    const bool clockHigh = (value & ClockBit) != 0;
    if (mclr != mclr_) {
      mclr_ = mclr;
      chip_->MclrChanged(now, mclr, clockHigh, DataLine());
    }
    if ((changed & ClockBit) != 0) {
      if (clockHigh) {
        chip_->ClockRose(now);
      } else {
        chip_->ClockFell(now, DataLine());
      }
    }
  }
  dataLine_ = DataLine();
}

template <CircuitTime Time>
Mclr BasicSimCircuit<Time>::MclrLevel(uint8_t data) {
  if ((data & ResetBit) != 0) {
    return Mclr::Low;
  }
  if ((data & ProgrammingVoltageBit) != 0) {
    return Mclr::ProgrammingVoltage;
  }
  // Bit 5 lets MCLR up to the supply; without it the board's pull-up does the same.
  return Mclr::Supply;
}

template <CircuitTime Time>
bool BasicSimCircuit<Time>::DataLine() const {
  if ((data_ & ReleaseDataBit) == 0) {
    return (data_ & DataBit) != 0;
  }
  return chip_ == nullptr || !chip_->drivesData() || chip_->drivenLevel();
}

template class BasicSimCircuit<SimClock>;
template class BasicSimCircuit<WallClock>;

}  // namespace isp84
