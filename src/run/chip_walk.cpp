#include "run/chip_walk.h"

#include <algorithm>
#include <span>
#include <vector>

namespace isp84 {
namespace {

// The counter runs on past the last cell and reads the first cells again.
// A walk that fell behind or ran ahead reads them shifted; one that lost its
// frame reads the pull-up. Reading on to the first cell that differs from
// the cell before it, and to the first that is not blank, shows both. A
// region that reads blank throughout is read round whole: a walk that fell
// behind by k never read its last k cells, and only the closing reads
// reach them, the only cells there may be that are not blank.
std::size_t ClosingReads(std::span<const uint16_t> cells, uint16_t blank) {
  const auto written =
      std::ranges::find_if(cells, [blank](uint16_t cell) { return cell != blank; });
  if (written == cells.end()) return cells.size();
  std::size_t needed = std::max<std::size_t>(1, static_cast<std::size_t>(written - cells.begin()));
  const auto changed = std::ranges::adjacent_find(cells, std::ranges::not_equal_to{});
  if (changed != cells.end()) {
    needed = std::max<std::size_t>(needed, static_cast<std::size_t>(changed - cells.begin()) + 1);
  }
  return needed + 1;
}

std::size_t ClosingReadsOver(const ChipContents& chip) {
  return std::min(
      std::max(ClosingReads(chip.program, BlankWord), ClosingReads(chip.eeprom, BlankEepromByte)),
      chip.program.size());
}

// Reads, from a fresh entry, the program memory and EE cells wanted and the
// first `closing` cells (all of them when closing is empty: its count then
// comes from what was read), then the closing reads past the end: false
// when they differ from the first reads.
bool WalkProgramAndEeprom(DeviceCommands& device, const Part& part, ChipContents& chip,
                          const WalkProgress& progress, const CellChoice& wanted,
                          std::optional<std::size_t> closing) {
  const MemoryRegion& program = part.Memory(Region::ProgramMemory);
  const MemoryRegion& eeprom = part.Memory(Region::EepromData);
  const auto eepromCells = static_cast<std::size_t>(eeprom.cells);
  const auto reads = [&](Region region, std::size_t index) {
    return !closing || index < *closing || wanted({region, index});
  };
  device.EnterProgramMode();
  for (int32_t counter = 0; counter < program.cells; ++counter) {
    const auto index = static_cast<std::size_t>(counter);
    const bool readsProgram = reads(Region::ProgramMemory, index);
    const bool readsEeprom = index < eepromCells && reads(Region::EepromData, index);
    if (!readsProgram && !readsEeprom) continue;
    device.AdvanceTo(counter);
    if (readsProgram) {
      progress(Region::ProgramMemory, program.first + counter);
      chip.program[index] = static_cast<uint16_t>(device.ReadProgramData() & program.heldBits);
    }
    if (readsEeprom) {
      progress(Region::EepromData, eeprom.first + counter);
      chip.eeprom[index] = static_cast<uint16_t>(device.ReadEepromData() & eeprom.heldBits);
    }
  }
  const std::size_t closingReads = closing.value_or(ClosingReadsOver(chip));
  for (std::size_t index = 0; index < closingReads; ++index) {
    device.AdvanceTo(program.cells + static_cast<int32_t>(index));
    if ((device.ReadProgramData() & program.heldBits) != chip.program[index]) return false;
    if (eepromCells == 0) continue;
    if ((device.ReadEepromData() & eeprom.heldBits) != chip.eeprom[index % eepromCells]) {
      return false;
    }
  }
  return true;
}

// Every row from the first ID location to the configuration word, as read.
std::vector<uint16_t> ReadConfigurationRows(DeviceCommands& device) {
  std::vector<uint16_t> rows;
  device.LoadConfiguration(0);
  for (int32_t address = ConfigurationSpace; address <= ConfigWordAddress; ++address) {
    device.AdvanceTo(address);
    rows.push_back(static_cast<uint16_t>(device.ReadProgramData()));
  }
  return rows;
}

// The configuration rows, each read twice from its own load, laid into walk.
bool ReadConfigurationInto(DeviceCommands& device, const Part& part, ChipWalk& walk,
                           const WalkProgress& progress) {
  // The load puts the counter at the configuration space whatever it read
  // before; two loads that read alike show that neither walk slipped.
  const std::vector<uint16_t> rows = ReadConfigurationRows(device);
  if (ReadConfigurationRows(device) != rows) return false;
  for (int32_t address = ConfigurationSpace; address <= ConfigWordAddress; ++address) {
    const uint16_t row = rows[static_cast<std::size_t>(address - ConfigurationSpace)];
    if (const auto cell = ChipCellAt(part, address)) {
      progress(cell->region, address);
      SetCell(walk.chip, *cell, row);
    }
  }
  walk.deviceId = rows[static_cast<std::size_t>(DeviceIdAddress - ConfigurationSpace)];
  return true;
}

}  // namespace

std::optional<ChipWalk> WalkChip(DeviceCommands& device, const Part& part,
                                 const WalkProgress& progress) {
  ChipWalk walk{ChipContents(part), 0};
  if (!WalkProgramAndEeprom(device, part, walk.chip, progress, EveryCell, std::nullopt) ||
      !ReadConfigurationInto(device, part, walk, progress)) {
    return std::nullopt;
  }
  return walk;
}

std::optional<ChipWalk> RereadCells(DeviceCommands& device, const ChipWalk& reference,
                                    const CellChoice& chosen) {
  const Part& part = *reference.chip.part;
  ChipWalk walk = reference;
  if (!WalkProgramAndEeprom(device, part, walk.chip, NoProgress, chosen,
                            ClosingReadsOver(reference.chip)) ||
      !ReadConfigurationInto(device, part, walk, NoProgress)) {
    return std::nullopt;
  }
  return walk;
}

std::vector<uint16_t> ReadEepromDataOnce(DeviceCommands& device, const Part& part) {
  const MemoryRegion& eeprom = part.Memory(Region::EepromData);
  std::vector<uint16_t> cells(static_cast<std::size_t>(eeprom.cells));
  device.ReenterIfPast(0);
  for (int32_t counter = 0; counter < eeprom.cells; ++counter) {
    device.AdvanceTo(counter);
    cells[static_cast<std::size_t>(counter)] =
        static_cast<uint16_t>(device.ReadEepromData() & eeprom.heldBits);
  }
  return cells;
}

bool HoldsProgramAndConfiguration(DeviceCommands& device, const ChipContents& wanted) {
  const Part& part = *wanted.part;
  device.ReenterIfPast(0);
  for (const Region region : {Region::ProgramMemory, Region::IdLocation, Region::ConfigWord}) {
    const MemoryRegion& memory = part.Memory(region);
    const auto cells = wanted.Cells(region);
    for (int32_t index = 0; index < memory.cells; ++index) {
      const int32_t address = memory.first + index;
      if (address >= ConfigurationSpace && device.AddressCounter() < ConfigurationSpace) {
        device.LoadConfiguration(BlankWord);
      }
      device.AdvanceTo(address);
      const auto read = static_cast<uint16_t>(device.ReadProgramData() & memory.heldBits);
      if (read != cells[static_cast<std::size_t>(index)]) return false;
    }
  }
  return true;
}

}  // namespace isp84
