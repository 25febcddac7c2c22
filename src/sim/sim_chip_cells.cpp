#include <utility>

#include "sim/chip_map.h"
#include "sim/sim_chip.h"

namespace isp84 {

void SimChip::BeginCycle(int64_t at, ChipOperation operation) {
  const EraseKind erase = erases_.Take(counter_, eepromLoadedLast_);
  // DS30262E 2.3.1.7: "A load command must be given before every begin
  // programming command."
  if (!std::exchange(loaded_, false)) {
    Note(at, "begin programming refused: no load since the last begin programming");
    return;
  }
  if (!EraseAllowed(at, erase)) {
    return;
  }
  cycle_ = Cycle{};
  cycle_.begun = at;
  cycle_.address = counter_;
  cycle_.duration = part_.silicon.bulkEraseNanoseconds;
  switch (erase) {
    case EraseKind::ProgramMemory:
    case EraseKind::EepromData:
      cycle_.kind = Cycle::Kind::BulkErase;
      cycle_.erased = erase == EraseKind::EepromData ? Region::EepromData : Region::ProgramMemory;
      cycle_.idsToo = erase == EraseKind::ProgramMemory && counter_ >= ConfigurationSpace &&
                      part_.silicon.bulkEraseTakesIdsInConfigurationSpace;
      Note(at, erase == EraseKind::EepromData ? "programming cycle begins: bulk erase of EE data"
                                              : "programming cycle begins: bulk erase");
      return;
    case EraseKind::Chip:
      cycle_.kind = Cycle::Kind::ChipErase;
      Note(at, "programming cycle begins: chip erase");
      return;
    case EraseKind::None:
      break;
  }
  cycle_.kind = Cycle::Kind::Write;
  cycle_.programOnly = operation == ChipOperation::BeginProgrammingOnly;
  cycle_.duration = cycle_.programOnly ? part_.silicon.programOnlyNanoseconds
                                       : part_.silicon.eraseProgramNanoseconds;
  cycle_.cell = eepromLoadedLast_ ? EepromCellAt(part_, counter_) : ProgramCellAt(part_, counter_);
  cycle_.value = eepromLoadedLast_ ? eepromLatch_ : programLatch_;
  Note(at,
       cycle_.programOnly ? "programming cycle begins at 0x%04X: program only"
                          : "programming cycle begins at 0x%04X",
       counter_);
}

bool SimChip::EraseAllowed(int64_t at, EraseKind erase) {
  const uint16_t protection = part_.config.protection;
  switch (erase) {
    case EraseKind::ProgramMemory:
    case EraseKind::EepromData:
      // DS30262E 2.3.1.9 and 2.3.1.10: "Load Data All '1's" first.
      if (part_.bulkErase != BulkErase::Command9 && loadedData_ != WordBits) {
        Note(at, "bulk erase refused: the load before it was 0x%04X, not 0x3FFF", loadedData_);
        return false;
      }
      return true;
    case EraseKind::Chip:
      // DS30262E 4.1: load configuration "with a '1' in bits 4-13".
      if ((loadedData_ & protection) != protection) {
        Note(at, "chip erase refused: the load before it was 0x%04X, not 1s in bits 0x%04X",
             loadedData_, protection);
        return false;
      }
      return true;
    case EraseKind::None:
      break;
  }
  return true;
}

void SimChip::Commit(int64_t at) {
  const Cycle cycle = std::exchange(cycle_, Cycle{});
  switch (cycle.kind) {
    case Cycle::Kind::Write:
      if (cycle.cell) {
        Write(at, *cycle.cell, cycle.value, cycle.programOnly);
      } else {
        Note(at, "programming cycle: no cell at 0x%04X, nothing written", cycle.address);
      }
      break;
    case Cycle::Kind::BulkErase:
      if (Protected()) {
        Note(at, "bulk erase refused: code protected");
        break;
      }
      Erase(cycle.erased);
      if (cycle.idsToo) {
        Erase(Region::IdLocation);
      }
      Note(at, cycle.erased == Region::EepromData ? "bulk erase of EE data"
               : cycle.idsToo                     ? "bulk erase, ID locations too"
                                                  : "bulk erase");
      break;
    case Cycle::Kind::ChipErase:
      EraseChip(at);
      break;
    case Cycle::Kind::None:
      break;
  }
}

void SimChip::Spoil(int64_t now) {
  cycle_ = Cycle{};
  Note(now, "programming cycle spoiled");
}

void SimChip::Write(int64_t at, ChipCell cell, uint16_t value, bool programOnly) {
  const int32_t address = WordAddressOf(part_, cell);
  const bool guarded = cell.region == Region::ProgramMemory || cell.region == Region::EepromData;
  if (stuck_.Contains(cell)) {
    Note(at, "programming cycle: 0x%04X is stuck, nothing written", address);
    return;
  }
  if (guarded && Protected()) {
    Note(at, "programming cycle: 0x%04X is code protected, nothing written", address);
    return;
  }
  const uint16_t old = contents_.Cells(cell.region)[cell.index];
  // Without its erase a cell's bits can only be cleared (DS30262E 2.3.1.8).
  uint16_t next = programOnly ? static_cast<uint16_t>(value & old) : value;
  if (cell.region == Region::ConfigWord) {
    // Only an erase lifts the protection: a protection bit at 0 stays 0.
    next &= static_cast<uint16_t>(~(part_.config.protection & ~old));
  }
  SetCell(contents_, cell, next);
  Note(at, "programming cycle written 0x%04X := 0x%04X", address, CellValue(contents_, cell));
}

void SimChip::Erase(Region region) {
  const auto cells = static_cast<std::size_t>(part_.Memory(region).cells);
  for (std::size_t index = 0; index < cells; ++index) {
    if (!stuck_.Contains({region, index})) {
      SetCell(contents_, {region, index}, BlankWord);
    }
  }
}

void SimChip::EraseChip(int64_t at) {
  // DS30262E 4.1: the data goes with the protection; an unprotected chip
  // keeps its EE data.
  const bool wasProtected = Protected();
  Erase(Region::ProgramMemory);
  Erase(Region::IdLocation);
  Erase(Region::ConfigWord);
  if (wasProtected) {
    Erase(Region::EepromData);
  }
  if (Protected()) {
    Note(at, "chip erased, still protected (stuck configuration word)");
  } else {
    Note(at, wasProtected ? "chip erased, protection lifted"
                          : "chip erased, EE data kept: the chip was not protected");
  }
}

bool SimChip::Protected() const {
  return part_.Protected(contents_.config);
}

uint16_t SimChip::ReadProgram() const {
  if (counter_ == DeviceIdAddress) {
    return DeviceIdWord(part_);
  }
  const std::optional<ChipCell> cell = ProgramCellAt(part_, counter_);
  if (!cell) {
    return WordBits;  // nothing drives the bits of a location without a cell
  }
  return cell->region == Region::ProgramMemory && Protected() ? 0 : CellValue(contents_, *cell);
}

uint16_t SimChip::ReadEeprom() const {
  return Protected() ? 0 : CellValue(contents_, EepromCellAt(part_, counter_));
}

}  // namespace isp84
