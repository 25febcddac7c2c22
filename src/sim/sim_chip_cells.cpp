#include <cinttypes>
#include <utility>

#include "sim/chip_map.h"
#include "sim/sim_chip.h"

namespace isp84 {

void SimChip::BeginCycle(int64_t at, ChipOperation operation) {
  if (operation == ChipOperation::ChipErase) {
    // DS39589B 2.5.1.3 (p.8): self-timed, whatever was loaded.
    erases_.Reset();
    BeginErase(at, EraseKind::Chip);
    return;
  }
  const EraseKind erase = erases_.Take(counter_, eepromLoadedLast_);
  // DS39589B 2.5.1 (p.8): its bulk erases need no load before them.
  if (erase != EraseKind::None && Is(SiliconFamily::Pic16f87xa)) {
    if (EraseAllowed(at, erase)) BeginErase(at, erase);
    return;
  }
  // DS30262E 2.3.1.7: "A load command must be given before every begin
  // programming command." (DS41196G 2.4.4, p.8, likewise.) On the PIC16C84
  // command 9 stands for it: "the next program command will erase the entire
  // program memory" (DS30262E 2.3.1.9, p.8), and its bulk erase is 9, then 8.
  const bool armedByNine = erase == EraseKind::ProgramMemory && Is(SiliconFamily::Pic16c84);
  if (!std::exchange(loaded_, false) && !armedByNine) {
    Note(at, "begin programming refused: no load since the last begin programming");
    return;
  }
  if (!EraseAllowed(at, erase)) {
    return;
  }
  if (erase != EraseKind::None) {
    BeginErase(at, erase);
    return;
  }
  if (Is(SiliconFamily::Pic16f87xa)) {
    BeginRowCycle(at, operation == ChipOperation::BeginProgrammingOnly);
    return;
  }
  cycle_ = Cycle{};
  cycle_.begun = at;
  cycle_.address = counter_;
  cycle_.kind = Cycle::Kind::Write;
  // The PIC12F629 erases an EE byte before writing it (DS41191D 2.3.1.7, p.9).
  cycle_.programOnly = operation == ChipOperation::BeginProgrammingOnly &&
                       !(eepromLoadedLast_ && Is(SiliconFamily::Pic12f6xx));
  cycle_.duration = eepromLoadedLast_    ? part_.silicon.eepromNanoseconds
                    : cycle_.programOnly ? part_.silicon.programOnlyNanoseconds
                                         : part_.silicon.eraseProgramNanoseconds;
  cycle_.cell = eepromLoadedLast_ ? EepromCellAt(part_, counter_) : ProgramCellAt(part_, counter_);
  cycle_.value = eepromLoadedLast_ ? eepromLatch_ : programLatch_;
  Note(at,
       cycle_.programOnly ? "programming cycle begins at 0x%04X: program only"
                          : "programming cycle begins at 0x%04X",
       counter_);
}

void SimChip::BeginErase(int64_t at, EraseKind erase) {
  cycle_ = Cycle{};
  cycle_.begun = at;
  cycle_.address = counter_;
  cycle_.duration = part_.silicon.bulkEraseNanoseconds;
  if (erase == EraseKind::Chip) {
    cycle_.kind = Cycle::Kind::ChipErase;
    Note(at, "programming cycle begins: chip erase");
    return;
  }
  cycle_.kind = Cycle::Kind::BulkErase;
  cycle_.erased = erase == EraseKind::EepromData ? Region::EepromData : Region::ProgramMemory;
  cycle_.idsToo = erase == EraseKind::ProgramMemory && counter_ >= ConfigurationSpace &&
                  part_.silicon.bulkEraseTakesIdsInConfigurationSpace;
  Note(at, erase == EraseKind::EepromData ? "programming cycle begins: bulk erase of EE data"
                                          : "programming cycle begins: bulk erase");
}

void SimChip::BeginRowCycle(int64_t at, bool programOnly) {
  const int loads = std::exchange(loadsSinceCycle_, 0);
  cycle_ = Cycle{};
  cycle_.begun = at;
  cycle_.address = counter_;
  // DS39589B 2.4.2.8 (p.6): command 24 programs without the erase and
  // without the internal timer, until End Programming; tprog1 at least
  // 1 ms (p.16, Table 6-1).
  cycle_.programOnly = programOnly;
  cycle_.endsByCommand = programOnly;
  const char* const kind = programOnly ? "program only" : "erase and program";
  if (eepromLoadedLast_) {
    cycle_.kind = Cycle::Kind::Write;
    cycle_.duration =
        programOnly ? part_.silicon.programOnlyNanoseconds : part_.silicon.eepromNanoseconds;
    cycle_.cell = EepromCellAt(part_, counter_);
    cycle_.value = eepromLatch_;
    Note(at, "programming cycle begins at 0x%04X: EE data, %s", counter_, kind);
    return;
  }
  cycle_.duration =
      programOnly ? part_.silicon.programOnlyNanoseconds : part_.silicon.eraseProgramNanoseconds;
  const std::size_t latches = rowLatches_.size();
  if (counter_ < ConfigurationSpace) {
    // DS39589B 2.4.2.7 (p.6): eight loads before command 8; the row is the
    // counter's with its low three bits ignored, and all eight latches go
    // in. Command 24 may follow one load (p.5): the other latches hold the
    // 1s of the entry or of End Programming, which clear no bit.
    if (!programOnly && loads < static_cast<int>(latches)) {
      cycle_ = Cycle{};
      Note(at, "begin programming refused: %d loads, not eight, before a row's cycle", loads);
      return;
    }
    cycle_.rowRegion = Region::ProgramMemory;
    cycle_.rowFirst = ProgramCellAt(part_, counter_)->index & ~(latches - 1);
    cycle_.rowCells = latches;
  } else if (counter_ < ConfigurationSpace + part_.Memory(Region::IdLocation).cells) {
    cycle_.rowRegion = Region::IdLocation;
    cycle_.rowCells = static_cast<std::size_t>(part_.Memory(Region::IdLocation).cells);
  } else if (counter_ == ConfigWordAddress) {
    cycle_.rowRegion = Region::ConfigWord;
    cycle_.rowCells = 1;
  }
  // The configuration word takes the latch its address selects.
  const std::size_t firstLatch =
      cycle_.rowRegion == Region::ConfigWord ? counter_ & (latches - 1) : 0;
  for (std::size_t i = 0; i < cycle_.rowCells; ++i)
    cycle_.rowValues[i] = rowLatches_[firstLatch + i];
  cycle_.kind = Cycle::Kind::RowWrite;
  Note(at, "programming cycle begins at 0x%04X: a row of %zu, %s", counter_, cycle_.rowCells, kind);
}

void SimChip::EndExternalCycle(int64_t at) {
  if (operation_ != ChipOperation::EndProgramming) {
    Note(at, "command %d before end programming", command_);
    Spoil(at);
  } else if (at - cycle_.begun < cycle_.duration) {
    Note(at, "end programming %" PRId64 " ns after the cycle began, before its %" PRId64 " ns",
         at - cycle_.begun, cycle_.duration);
    Spoil(at);
  } else {
    Commit(at);
  }
}

bool SimChip::EraseAllowed(int64_t at, EraseKind erase) {
  const uint16_t protection = part_.config.protection;
  switch (erase) {
    case EraseKind::ProgramMemory:
    case EraseKind::EepromData:
      // DS39589B 2.5.1.1, 2.5.1.2 (p.8): refused while CP, or CPD, is set.
      if (Is(SiliconFamily::Pic16f87xa)) {
        if (erase == EraseKind::ProgramMemory ? CodeProtected() : DataProtected()) {
          Note(at, "bulk erase refused: code protected");
          return false;
        }
        return true;
      }
      // DS30262E 2.3.1.9 and 2.3.1.10: "Load Data All '1's" first.
      if (!Is(SiliconFamily::Pic16c84) && loadedData_ != WordBits) {
        Note(at, "bulk erase refused: the load before it was 0x%04X, not 0x3FFF", loadedData_);
        return false;
      }
      return true;
    case EraseKind::Chip:
      if (Is(SiliconFamily::Pic16f87xa)) return true;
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
    case Cycle::Kind::RowWrite:
      if (cycle.rowRegion == Region::ProgramMemory && CodeProtected()) {
        Note(at, "programming cycle: 0x%04X is code protected, nothing written", cycle.address);
        break;
      }
      for (std::size_t i = 0; i < cycle.rowCells; ++i) {
        Write(at, {cycle.rowRegion, cycle.rowFirst + i}, cycle.rowValues[i], cycle.programOnly);
      }
      break;
    case Cycle::Kind::BulkErase:
      if (ErasesAlone()) {
        // DS41196G Table 3-1 (p.11), DS41191D 2.3.1.9 (p.11): program memory
        // takes the configuration word (with the PIC12F629's band gap bits),
        // and EE data where CPD protects it; never refused.
        if (cycle.erased == Region::ProgramMemory) {
          if (DataProtected()) Erase(Region::EepromData);
          Erase(Region::ConfigWord);
        }
      } else if (Protected()) {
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
      EraseChip(at, cycle.address);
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
  if (guarded && (cell.region == Region::EepromData ? DataProtected() : CodeProtected())) {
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

void SimChip::EraseChip(int64_t at, uint16_t address) {
  // DS30262E 4.1: the data goes with the protection; an unprotected chip
  // keeps its EE data.
  const bool wasProtected = Protected();
  Erase(Region::ProgramMemory);
  // DS39589B 2.5.2.1 (p.8): everything, the ID locations only from the
  // configuration space.
  const bool chipErase = Is(SiliconFamily::Pic16f87xa);
  if (!chipErase || address >= ConfigurationSpace) Erase(Region::IdLocation);
  Erase(Region::ConfigWord);
  if (wasProtected || chipErase) {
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

bool SimChip::CodeProtected() const {
  const uint16_t bits = part_.config.ProgramProtection();
  return (contents_.config & bits) != bits;
}

bool SimChip::DataProtected() const {
  const uint16_t bits = part_.config.dataProtection;
  return (contents_.config & bits) != bits;
}

uint16_t SimChip::ReadProgram() const {
  if (counter_ == DeviceIdAddress) {
    return DeviceIdWord(part_);
  }
  const std::optional<ChipCell> cell = ProgramCellAt(part_, counter_);
  if (!cell) {
    return WordBits;  // nothing drives the bits of a location without a cell
  }
  // The PIC12F629's OSCCAL reads through the protection (DS41191D 4.0, p.19).
  const bool readable =
      cell->region != Region::ProgramMemory || !CodeProtected() ||
      (part_.calibration && WordAddressOf(part_, *cell) == part_.calibration->osccalAddress);
  return readable ? CellValue(contents_, *cell) : 0;
}

uint16_t SimChip::ReadEeprom() const {
  return DataProtected() ? 0 : CellValue(contents_, EepromCellAt(part_, counter_));
}

}  // namespace isp84
