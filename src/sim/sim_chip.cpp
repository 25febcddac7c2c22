#include "sim/sim_chip.h"

#include <cinttypes>
#include <cstdarg>
#include <utility>

#include "sim/chip_map.h"

namespace isp84 {

namespace {

constexpr int CommandBits = 6;
constexpr int FrameBits = 16;
// A read drives the frame's second to fifteenth bits, the 14 data bits:
// from the 2nd rising clock edge until the 16th (DS30262E 2.3.1.4).
constexpr int FirstDrivenBit = 1;
constexpr int LastDrivenBit = 14;

}  // namespace

SimChip::SimChip(const ChipContents& contents, const StuckCells& stuck, ChipTrace* trace)
    : part_(*contents.part), contents_(contents), stuck_(stuck), trace_(trace), erases_(part_) {
  stuck_.ApplyTo(contents_);
  configInForce_ = contents_.config;
}

void SimChip::MclrChanged(int64_t now, Mclr level, bool clockHigh, bool dataHigh) {
  Settle(now);
  const Mclr before = std::exchange(mclr_, level);
  const bool programmingVoltage = level == Mclr::ProgrammingVoltage;
  if (!powered_) {
    return;
  }
  if (programming_ && !programmingVoltage) {
    LeaveProgrammingMode(now);
    TakeConfiguration(now);
  } else if (!programming_ && programmingVoltage) {
    // DS30262E 2.3: MCLR rises from low, with clock and data held low.
    if (before != Mclr::Low) {
      Note(now, "programming voltage not from reset (MCLR low): not entering programming mode");
    } else if (clockHigh || dataHigh) {
      Note(now, "programming voltage with clock or data high: not entering programming mode");
    } else if (RunsWithMclrOff()) {
      // DS41204G: with the internal oscillator and MCLR a port pin, the
      // chip powered first runs its own program and ignores MCLR.
      Note(now, "the chip runs its own program, MCLR off: not entering programming mode");
    } else {
      EnterProgrammingMode(now);
    }
  }
}

void SimChip::PowerChanged(int64_t now, bool on, bool clockHigh, bool dataHigh, double offVolts) {
  Settle(now);
  if (on == powered_) {
    return;
  }
  if (!on && offVolts >= part_.silicon.powerOnResetVolts) {
    Note(now, "power off to %.2f V: too high for a power-on reset, the chip keeps its state",
         offVolts);
    return;
  }
  powered_ = on;
  configInForce_ = contents_.config;
  if (!on) {
    if (programming_) {
      LeaveProgrammingMode(now);
    }
    Note(now, "power off");
    return;
  }
  // DS41196G Figure 2-2 (p.6): MCLR at Vpp before VDD rises holds the chip
  // before its program starts, whatever its configuration.
  if (mclr_ == Mclr::ProgrammingVoltage && !clockHigh && !dataHigh) {
    Note(now, "power on with MCLR at the programming voltage");
    EnterProgrammingMode(now);
  } else {
    Note(now, "power on: the chip runs its own program");
  }
}

void SimChip::ClockRose(int64_t now) {
  Settle(now);
  if (!programming_) {
    return;
  }
  if (decoding_) {
    LoseCommand(now);
  }
  if (transfer_ == Transfer::DataOut) {
    DriveReadBit();
  }
}

void SimChip::ClockFell(int64_t now, bool dataHigh) {
  Settle(now);
  if (!programming_) {
    return;
  }
  switch (transfer_) {
    case Transfer::Command:
      // An externally timed cycle waits for its command to be decoded.
      if (bits_ == 0 && cycle_.kind != Cycle::Kind::None && !cycle_.endsByCommand) {
        Spoil(now);
      }
      shift_ |= uint32_t{dataHigh} << bits_;
      if (++bits_ == CommandBits) {
        command_ = static_cast<int>(std::exchange(shift_, 0));
        bits_ = 0;
        ++record_.commands[static_cast<std::size_t>(command_)];
        decoding_ = now;
      }
      break;
    case Transfer::DataIn:
      shift_ |= uint32_t{dataHigh} << bits_;
      if (++bits_ == FrameBits) {
        const auto data = static_cast<uint16_t>(std::exchange(shift_, 0) >> 1 & WordBits);
        bits_ = 0;
        transfer_ = Transfer::Command;
        FinishLoad(now, data);
      }
      break;
    case Transfer::DataOut:
    case Transfer::DataIgnored:
      if (++bits_ == FrameBits) {
        shift_ = 0;
        bits_ = 0;
        transfer_ = Transfer::Command;
        driving_ = false;
      }
      break;
  }
}

void SimChip::Settle(int64_t now) {
  if (decoding_ && now - *decoding_ >= CommandDecodeTime) {
    Execute(*std::exchange(decoding_, std::nullopt));
  }
  if (cycle_.kind != Cycle::Kind::None && !cycle_.endsByCommand &&
      now - cycle_.begun >= cycle_.duration) {
    Commit(cycle_.begun + cycle_.duration);
  }
}

void SimChip::PowerDown(int64_t now) {
  Settle(now);
  if (cycle_.kind != Cycle::Kind::None) {
    Spoil(now);
  }
}

void SimChip::EnterProgrammingMode(int64_t now) {
  programming_ = true;
  counter_ = 0;
  programLatch_ = BlankWord;
  rowLatches_.fill(BlankWord);
  loadsSinceCycle_ = 0;
  eepromLatch_ = BlankEepromByte;
  eepromLoadedLast_ = false;
  loaded_ = false;
  erases_.Reset();
  transfer_ = Transfer::Command;
  bits_ = 0;
  shift_ = 0;
  ++record_.programmingEntries;
  Note(now, "enter programming mode");
}

void SimChip::LeaveProgrammingMode(int64_t now) {
  if (cycle_.kind != Cycle::Kind::None) {
    Spoil(now);
  }
  // A command still being decoded goes with the mode.
  decoding_.reset();
  programming_ = false;
  driving_ = false;
  Note(now, "leave programming mode");
}

void SimChip::TakeConfiguration(int64_t now) {
  // DS41204G 3.0 (p.12): Vpp gone with VDD still up, the chip starts its
  // program by the word it now holds; only VDD powered down first stops it.
  configInForce_ = contents_.config;
  if (RunsWithMclrOff()) {
    Note(now, "the chip runs its own program, MCLR off: only a Vpp-first entry reaches it");
  }
}

bool SimChip::RunsWithMclrOff() const {
  return part_.entry == Entry::VppFirst && part_.config.LocksOutVddFirst(configInForce_);
}

void SimChip::LoseCommand(int64_t now) {
  const int64_t after = now - *std::exchange(decoding_, std::nullopt);
  Note(now, "command %d lost: the clock rose %" PRId64 " ns after it, before its 1 us decode",
       command_, after);
  // The frame that follows a lost load or read carries nothing.
  transfer_ =
      HasDataFrame(DecodeCommand(part_, command_)) ? Transfer::DataIgnored : Transfer::Command;
}

void SimChip::Execute(int64_t at) {
  operation_ = DecodeCommand(part_, command_);
  if (cycle_.endsByCommand) EndExternalCycle(at);
  if (IsBeginProgramming(operation_)) {
    BeginCycle(at, operation_);
    return;
  }
  erases_.Saw(operation_);
  switch (operation_) {
    case ChipOperation::LoadConfiguration:
    case ChipOperation::LoadProgramData:
    case ChipOperation::LoadEepromData:
      transfer_ = Transfer::DataIn;
      return;  // noted when its data is in
    case ChipOperation::ReadProgramData:
      StartRead(at, ReadProgram());
      return;
    case ChipOperation::ReadEepromData:
      StartRead(at, ReadEeprom());
      return;
    case ChipOperation::BulkEraseProgram:
    case ChipOperation::BulkEraseEeprom:
      // The PIC16F62xA's and PIC12F629's bulk erases time themselves
      // (DS41196G 3.1, 3.2, p.11-12; DS41191D 2.3.1.9, 2.3.1.10, p.11-12).
      if (ErasesAlone()) {
        erases_.Reset();
        // Only the PIC16F62xA asks for a load of all ones first.
        if (Is(SiliconFamily::Pic16f62xa) && operation_ == ChipOperation::BulkEraseProgram &&
            loadedData_ != WordBits) {
          Note(at, "bulk erase refused: the load before it was 0x%04X, not 0x3FFF", loadedData_);
          return;
        }
        BeginErase(at, operation_ == ChipOperation::BulkEraseProgram ? EraseKind::ProgramMemory
                                                                     : EraseKind::EepromData);
        return;
      }
      Note(at, "command %d %s at 0x%04X", command_, OperationName(operation_), counter_);
      return;
    case ChipOperation::EndProgramming:
      // DS39589B 2.4.2.9 (p.7): it sets the latches to all 1s.
      rowLatches_.fill(BlankWord);
      Note(at, "command %d end programming: latches all 1s", command_);
      return;
    case ChipOperation::IncrementAddress:
      counter_ = NextAddress(counter_);
      Note(at, "command %d increment address -> 0x%04X", command_, counter_);
      return;
    default:
      Note(at, "command %d %s at 0x%04X", command_, OperationName(operation_), counter_);
      return;
  }
}

void SimChip::FinishLoad(int64_t now, uint16_t data) {
  uint16_t latched = data;
  if (operation_ == ChipOperation::LoadEepromData) {
    eepromLatch_ = static_cast<uint8_t>(data & BlankEepromByte);
    eepromLoadedLast_ = true;
    latched = eepromLatch_;
  } else {
    if (operation_ == ChipOperation::LoadConfiguration) {
      counter_ = ConfigurationSpace;
    }
    programLatch_ = data;
    rowLatches_[counter_ & (rowLatches_.size() - 1)] = data;
    eepromLoadedLast_ = false;
  }
  loaded_ = true;
  ++loadsSinceCycle_;
  loadedData_ = data;
  Note(now, "command %d %s 0x%04X at 0x%04X", command_, OperationName(operation_), latched,
       counter_);
}

void SimChip::StartRead(int64_t at, uint16_t value) {
  shift_ = value;
  bits_ = 0;
  transfer_ = Transfer::DataOut;
  Note(at, "command %d %s -> 0x%04X at 0x%04X", command_, OperationName(operation_), value,
       counter_);
}

void SimChip::DriveReadBit() {
  // bits_ falling edges have passed: this rising edge starts frame bit bits_.
  driving_ = bits_ >= FirstDrivenBit && bits_ <= LastDrivenBit;
  drivenLevel_ = driving_ && (shift_ >> (bits_ - FirstDrivenBit) & 1) != 0;
}

void SimChip::Note(int64_t now, const char* format, ...) {
  if (trace_ == nullptr) {
    return;
  }
  va_list values;
  va_start(values, format);
  trace_->Line(now, format, values);
  va_end(values);
}

}  // namespace isp84
