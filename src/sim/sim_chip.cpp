#include "sim/sim_chip.h"

#include <cstdarg>
#include <utility>

namespace isp84 {

namespace {

constexpr int CommandBits = 6;
constexpr int FrameBits = 16;
// The address counter runs through 14 bits.
constexpr uint16_t AddressMask = 0x3FFF;
// Nothing drives the data bits of a read where there is no cell.
constexpr uint16_t NoCellReads = WordBits;

enum Command : int {
  LoadConfiguration = 0,
  ChipEraseStepOne = 1,
  LoadProgramData = 2,
  LoadEepromData = 3,
  ReadProgramData = 4,
  ReadEepromData = 5,
  IncrementAddress = 6,
  ChipEraseStepTwo = 7,
  BeginProgramming = 8,
  BulkEraseProgram = 9,
};

const char* CommandName(int command) {
  switch (command) {
    case LoadConfiguration:
      return "load configuration";
    case ChipEraseStepOne:
      return "chip erase step 1";
    case LoadProgramData:
      return "load program data";
    case LoadEepromData:
      return "load EE data";
    case ReadProgramData:
      return "read program data";
    case ReadEepromData:
      return "read EE data";
    case IncrementAddress:
      return "increment address";
    case ChipEraseStepTwo:
      return "chip erase step 2";
    case BeginProgramming:
      return "begin programming";
    case BulkEraseProgram:
      return "bulk erase program memory";
  }
  return "(unknown: ignored)";
}

}  // namespace

SimChip::SimChip(const ChipContents& contents, const StuckCells& stuck, ChipTrace* trace)
    : part_(*contents.part), contents_(contents), stuck_(stuck), trace_(trace) {
  stuck_.ApplyTo(contents_);
}

void SimChip::MclrChanged(int64_t now, Mclr level, bool clockHigh, bool dataHigh) {
  Settle(now);
  const bool programmingVoltage = level == Mclr::ProgrammingVoltage;
  if (programming_ && !programmingVoltage) {
    LeaveProgrammingMode(now);
  } else if (!programming_ && programmingVoltage) {
    if (clockHigh || dataHigh) {
      Note(now, "programming voltage with clock or data high: not entering programming mode");
    } else {
      EnterProgrammingMode(now);
    }
  }
}

void SimChip::ClockRose(int64_t now) {
  Settle(now);
  if (programming_ && transfer_ == Transfer::DataOut) {
    driving_ = true;
    drivenLevel_ = (shift_ >> bits_ & 1) != 0;
  }
}

void SimChip::ClockFell(int64_t now, bool dataHigh) {
  Settle(now);
  if (!programming_) {
    return;
  }
  switch (transfer_) {
    case Transfer::Command:
      if (bits_ == 0 && cycle_.kind != Cycle::Kind::None) {
        Spoil(now);
      }
      shift_ |= uint32_t{dataHigh} << bits_;
      if (++bits_ == CommandBits) {
        command_ = static_cast<int>(std::exchange(shift_, 0));
        bits_ = 0;
        Execute(now);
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
  if (cycle_.kind != Cycle::Kind::None && now - cycle_.begun >= ProgrammingTime) {
    Commit(cycle_.begun + ProgrammingTime);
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
  eepromLatch_ = BlankEepromByte;
  eepromLoadedLast_ = false;
  armed_ = Armed::Nothing;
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
  programming_ = false;
  driving_ = false;
  Note(now, "leave programming mode");
}

void SimChip::Execute(int64_t now) {
  ++record_.commands[static_cast<std::size_t>(command_)];
  const Armed armed = std::exchange(armed_, Armed::Nothing);
  switch (command_) {
    case LoadConfiguration:
    case LoadProgramData:
    case LoadEepromData:
      transfer_ = Transfer::DataIn;
      return;  // noted when its data is in
    case ReadProgramData:
      StartRead(now, ReadProgram());
      return;
    case ReadEepromData:
      StartRead(now, ReadEeprom());
      return;
    case IncrementAddress:
      counter_ = static_cast<uint16_t>((counter_ + 1) & AddressMask);
      Note(now, "command 6 increment address -> 0x%04X", counter_);
      return;
    case BeginProgramming:
      BeginCycle(now, armed);
      return;
    case BulkEraseProgram:
      armed_ = Armed::BulkErase;
      break;
    case ChipEraseStepOne:
      if (counter_ == ConfigWordAddress) {
        armed_ = Armed::AfterOne;
      }
      break;
    case ChipEraseStepTwo:
      if (armed == Armed::AfterOne) {
        armed_ = Armed::ChipErase;
      }
      break;
  }
  Note(now, "command %d %s at 0x%04X", command_, CommandName(command_), counter_);
}

void SimChip::FinishLoad(int64_t now, uint16_t data) {
  uint16_t latched = data;
  switch (command_) {
    case LoadConfiguration:
      counter_ = ConfigurationSpace;
      [[fallthrough]];
    case LoadProgramData:
      programLatch_ = data;
      eepromLoadedLast_ = false;
      break;
    default:
      eepromLatch_ = static_cast<uint8_t>(data & BlankEepromByte);
      eepromLoadedLast_ = true;
      latched = eepromLatch_;
      break;
  }
  Note(now, "command %d %s 0x%04X at 0x%04X", command_, CommandName(command_), latched, counter_);
}

void SimChip::StartRead(int64_t now, uint16_t value) {
  // Start and stop bits are 0; the chip drives bit by bit on rising clock edges.
  shift_ = uint32_t{value} << 1;
  bits_ = 0;
  transfer_ = Transfer::DataOut;
  Note(now, "command %d %s -> 0x%04X at 0x%04X", command_, CommandName(command_), value, counter_);
}

void SimChip::BeginCycle(int64_t now, Armed armed) {
  cycle_ = Cycle{};
  cycle_.begun = now;
  cycle_.address = counter_;
  switch (armed) {
    case Armed::BulkErase:
      cycle_.kind = Cycle::Kind::BulkErase;
      Note(now, "programming cycle begins: bulk erase");
      return;
    case Armed::ChipErase:
      cycle_.kind = Cycle::Kind::ChipErase;
      Note(now, "programming cycle begins: chip erase");
      return;
    case Armed::Nothing:
    case Armed::AfterOne:
      break;
  }
  cycle_.kind = Cycle::Kind::Write;
  cycle_.cell = eepromLoadedLast_ ? EepromCell() : ProgramCell();
  cycle_.value = eepromLoadedLast_ ? eepromLatch_ : programLatch_;
  Note(now, "programming cycle begins at 0x%04X", counter_);
}

void SimChip::Commit(int64_t at) {
  const Cycle cycle = std::exchange(cycle_, Cycle{});
  switch (cycle.kind) {
    case Cycle::Kind::Write:
      if (cycle.cell) {
        Write(at, *cycle.cell, cycle.value);
      } else {
        Note(at, "programming cycle: no cell at 0x%04X, nothing written", cycle.address);
      }
      break;
    case Cycle::Kind::BulkErase:
      if (Protected()) {
        Note(at, "bulk erase refused: code protected");
      } else {
        Erase(Region::ProgramMemory);
        Note(at, "bulk erase");
      }
      break;
    case Cycle::Kind::ChipErase:
      for (const MemoryRegion& memory : part_.memories) Erase(memory.region);
      Note(at, Protected() ? "chip erased, still protected (stuck configuration word)"
                           : "chip erased, protection lifted");
      break;
    case Cycle::Kind::None:
      break;
  }
}

void SimChip::Spoil(int64_t now) {
  cycle_ = Cycle{};
  Note(now, "programming cycle spoiled");
}

void SimChip::Write(int64_t at, ChipCell cell, uint16_t value) {
  const int32_t address = WordAddressOf(part_, cell);
  const bool guarded = cell.region == Region::ProgramMemory || cell.region == Region::EepromData;
  if (stuck_.Contains(cell)) {
    Note(at, "programming cycle: 0x%04X is stuck, nothing written", address);
  } else if (guarded && Protected()) {
    Note(at, "programming cycle: 0x%04X is code protected, nothing written", address);
  } else {
    // Only an erase lifts the protection.
    const bool keepProtected = cell.region == Region::ConfigWord && Protected();
    SetCell(contents_, cell,
            keepProtected ? static_cast<uint16_t>(value & ~part_.config.protection) : value);
    Note(at, "programming cycle written 0x%04X := 0x%04X", address, CellValue(contents_, cell));
  }
}

void SimChip::Erase(Region region) {
  const auto cells = static_cast<std::size_t>(part_.Memory(region).cells);
  for (std::size_t index = 0; index < cells; ++index) {
    if (!stuck_.Contains({region, index})) {
      SetCell(contents_, {region, index}, BlankWord);
    }
  }
}

bool SimChip::Protected() const {
  return part_.Protected(contents_.config);
}

std::optional<ChipCell> SimChip::ProgramCell() const {
  if (counter_ < ConfigurationSpace) {
    return ChipCell{Region::ProgramMemory, counter_ % contents_.program.size()};
  }
  const std::optional<ChipCell> cell = ChipCellAt(part_, counter_);
  if (cell && cell->region != Region::EepromData) {
    return cell;
  }
  return std::nullopt;
}

ChipCell SimChip::EepromCell() const {
  return {Region::EepromData, counter_ % contents_.eeprom.size()};
}

uint16_t SimChip::ReadProgram() const {
  const std::optional<ChipCell> cell = ProgramCell();
  if (!cell) {
    return NoCellReads;
  }
  return cell->region == Region::ProgramMemory && Protected() ? 0 : CellValue(contents_, *cell);
}

uint16_t SimChip::ReadEeprom() const {
  return Protected() ? 0 : CellValue(contents_, EepromCell());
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
