#include "run/chip_walk.h"

#include <algorithm>
#include <span>
#include <vector>

namespace isp84 {
namespace {

// The counter runs on past the last cell and reads the first cells again.
// A walk that fell behind or ran ahead reads them shifted; one that lost its
// frame reads the pull-up. Reading on to the first cell that differs from
// the cell before it, and to the first that is not blank, shows both; a
// region of one value throughout cannot be misread by a shift.
std::size_t ClosingReads(std::span<const uint16_t> cells, uint16_t blank) {
  std::size_t needed = 1;
  const auto changed = std::ranges::adjacent_find(cells, std::ranges::not_equal_to{});
  if (changed != cells.end()) needed = std::max<std::size_t>(needed, changed - cells.begin() + 1);
  const auto written =
      std::ranges::find_if(cells, [blank](uint16_t cell) { return cell != blank; });
  if (written != cells.end()) needed = std::max<std::size_t>(needed, written - cells.begin());
  return needed + 1;
}

bool WalkProgramAndEeprom(DeviceCommands& device, const Part& part, ChipContents& chip,
                          const WalkProgress& progress) {
  const MemoryRegion& program = part.Memory(Region::ProgramMemory);
  const MemoryRegion& eeprom = part.Memory(Region::EepromData);
  const auto eepromCells = static_cast<std::size_t>(eeprom.cells);
  device.EnterProgramMode();
  for (int32_t counter = 0; counter < program.cells; ++counter) {
    const auto index = static_cast<std::size_t>(counter);
    device.AdvanceTo(counter);
    progress(Region::ProgramMemory, program.first + counter);
    chip.program[index] = static_cast<uint16_t>(device.ReadProgramData() & program.heldBits);
    if (index < eepromCells) {
      progress(Region::EepromData, eeprom.first + counter);
      chip.eeprom[index] = static_cast<uint16_t>(device.ReadEepromData() & eeprom.heldBits);
    }
  }
  const std::size_t closing = std::min(
      std::max(ClosingReads(chip.program, BlankWord), ClosingReads(chip.eeprom, BlankEepromByte)),
      chip.program.size());
  for (std::size_t index = 0; index < closing; ++index) {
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

}  // namespace

std::optional<ChipWalk> WalkChip(DeviceCommands& device, const Part& part,
                                 const WalkProgress& progress) {
  ChipWalk walk{ChipContents(part), 0};
  if (!WalkProgramAndEeprom(device, part, walk.chip, progress)) return std::nullopt;

  // The load puts the counter at the configuration space whatever it read
  // before; two loads that read alike show that neither walk slipped.
  const std::vector<uint16_t> rows = ReadConfigurationRows(device);
  if (ReadConfigurationRows(device) != rows) return std::nullopt;
  for (int32_t address = ConfigurationSpace; address <= ConfigWordAddress; ++address) {
    const uint16_t row = rows[static_cast<std::size_t>(address - ConfigurationSpace)];
    if (const auto cell = ChipCellAt(part, address)) {
      progress(cell->region, address);
      SetCell(walk.chip, *cell, row);
    }
  }
  walk.deviceId = rows[static_cast<std::size_t>(DeviceIdAddress - ConfigurationSpace)];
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
