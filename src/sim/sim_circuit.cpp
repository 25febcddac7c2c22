#include "sim/sim_circuit.h"

namespace isp84 {

template <CircuitTime Time>
void BasicSimCircuit<Time>::WriteData(uint8_t value) {
  const int64_t now = clock_.PortAccess();
  if (sequence_ != nullptr) {
    // A chip goes in or out only with MCLR at the supply, which it then sees.
    SimChip* const inSocket = sequence_->MclrSet(now, MclrLevel(value));
    if (inSocket != chip_) mclr_ = Mclr::Supply;
    chip_ = inSocket;
  }
  const uint8_t changed = value ^ data_;
  data_ = value;
  if (chip_ != nullptr && changed != 0) {
    const Mclr mclr = MclrLevel(value);
    const bool clockHigh = (value & ClockLine) != 0;
    if (mclr != mclr_) {
      mclr_ = mclr;
      if (mclr == Mclr::ProgrammingVoltage) eventsAtVppRises_.push_back(events_);
      chip_->MclrChanged(now, mclr, clockHigh, DataLineLevel());
    }
    if (vddSwitch_ && (changed & VddLine) != 0) {
      const bool on = (value & VddLine) != 0;
      const bool residual = !on && (++switchOffs_ == faults_.residualAt || faults_.residualAt == 0);
      chip_->PowerChanged(now, on, clockHigh, DataLineLevel(),
                          residual ? faults_.residualVdd : 0.0);
    }
    if ((changed & ClockLine) != 0) {
      const bool sample = clockHigh && (value & ReleaseLine) != 0;
      if (sample) ++events_.reads;
      sampleFlipped_ = sample && noise_ && noise_->SampleFlips(now, events_.reads);
      ClockEdge(now, clockHigh);
    }
  }
  dataLine_ = DataLineLevel();
}

template <CircuitTime Time>
void BasicSimCircuit<Time>::ClockEdge(int64_t now, bool high) {
  ++events_.clockEdges;
  if (noise_) {
    switch (noise_->AtClockEdge(now, events_.clockEdges)) {
      case CircuitNoise::ClockFault::None:
        break;
      case CircuitNoise::ClockFault::Missed:
        return;
      case CircuitNoise::ClockFault::Spurious:
        ChipClock(now, !chipClockHigh_);
        ChipClock(now, !chipClockHigh_);
        break;
    }
  }
  if (high != chipClockHigh_) ChipClock(now, high);
}

template <CircuitTime Time>
void BasicSimCircuit<Time>::ChipClock(int64_t now, bool high) {
  chipClockHigh_ = high;
  if (high) {
    chip_->ClockRose(now);
    return;
  }
  ++events_.latches;
  bool data = DataLineLevel();
  if (noise_ && noise_->LatchFlips(now, events_.latches)) data = !data;
  chip_->ClockFell(now, data);
}

template <CircuitTime Time>
Mclr BasicSimCircuit<Time>::MclrLevel(uint8_t data) const {
  if ((data & ResetLine) != 0) {
    return Mclr::Low;
  }
  if ((data & VppLine) != 0 && !faults_.noVpp) {
    return Mclr::ProgrammingVoltage;
  }
  // RunLine lets MCLR up to the supply; without it the board's pull-up does the same.
  return Mclr::Supply;
}

template <CircuitTime Time>
bool BasicSimCircuit<Time>::DataLineLevel() const {
  if (faults_.dataLine != CircuitFaults::DataLine::Sound) {
    return faults_.dataLine == CircuitFaults::DataLine::StuckHigh;
  }
  if ((data_ & ReleaseLine) == 0) {
    return (data_ & DataLine) != 0;
  }
  return chip_ == nullptr || !chip_->drivesData() || chip_->drivenLevel();
}

template class BasicSimCircuit<SimClock>;
template class BasicSimCircuit<WallClock>;

}  // namespace isp84
