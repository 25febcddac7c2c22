#include "sim/chip_map.h"

namespace isp84 {
namespace {

// Within a space the counter runs through the low 13 bits; the top bit
// names the space and only a new programming-mode entry clears it.
constexpr uint16_t SpaceBit = ConfigurationSpace;
constexpr uint16_t SpaceAddressBits = ConfigurationSpace - 1;
// The implemented rows of the configuration space (DS30262E Figure 2-1).
constexpr int32_t ConfigurationRows = 16;
// The PIC12F629 family implements 0x2000-0x201F and maps the rest of the
// configuration space onto them (DS41191D p.4, 2.1 and Figure 2-1).
constexpr uint16_t Pic12f6xxConfigurationRows = 0x20;

ChipCell ProgramMemoryCell(const Part& part, uint16_t counter) {
  const auto cells = static_cast<uint16_t>(part.Memory(Region::ProgramMemory).cells);
  return {Region::ProgramMemory, static_cast<std::size_t>(counter % cells)};
}

}  // namespace

uint16_t NextAddress(uint16_t counter) {
  return static_cast<uint16_t>((counter & SpaceBit) | ((counter + 1) & SpaceAddressBits));
}

std::optional<ChipCell> ProgramCellAt(const Part& part, uint16_t counter) {
  if (part.silicon.family == SiliconFamily::Pic12f6xx && counter >= ConfigurationSpace) {
    counter = ConfigurationSpace | (counter & (Pic12f6xxConfigurationRows - 1));
  } else if (counter < ConfigurationSpace || counter >= ConfigurationSpace + ConfigurationRows) {
    return ProgramMemoryCell(part, counter);
  }
  const std::optional<ChipCell> cell = ChipCellAt(part, counter);
  if (cell && (cell->region == Region::IdLocation || cell->region == Region::ConfigWord)) {
    return cell;
  }
  return std::nullopt;
}

ChipCell EepromCellAt(const Part& part, uint16_t counter) {
  const auto cells = static_cast<uint16_t>(part.Memory(Region::EepromData).cells);
  return {Region::EepromData, static_cast<std::size_t>(counter % cells)};
}

ChipContents FactoryChip(const Part& part) {
  ChipContents chip(part);
  if (part.calibration) SetCalibration(chip, FactoryCalibrationWords);
  return chip;
}

uint16_t DeviceIdWord(const Part& part) {
  if (!part.deviceId) return WordBits;
  return static_cast<uint16_t>(part.deviceId->value |
                               (SimulatedRevision & part.deviceId->revisionMask));
}

}  // namespace isp84
