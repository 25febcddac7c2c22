#include "run/read_chip.h"

#include <optional>

#include "device/memory_map.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr int32_t ConfigurationSpace = 0x2000;
constexpr int32_t LastEepromCell = 0x213F;

void ShowProgress(Console& console, int32_t wordAddress) {
  console.RestartLine();
  console.Write("Reading ");
  console.Write(RegionText(RegionOf(wordAddress)));
  console.Write(" Addr: ");
  console.Write(HexWordText(wordAddress));
}

int32_t ReadCell(DeviceCommands& device, ChipCell::Memory memory) {
  return memory == ChipCell::Memory::Eeprom ? device.ReadEepromData() : device.ReadProgramData();
}

}  // namespace

ChipContents ReadChip(DeviceCommands& device, Console& console) {
  ChipContents chip;
  device.EnterProgramMode();
  for (int32_t wordAddress = 0; wordAddress <= LastEepromCell; ++wordAddress) {
    const std::optional<ChipCell> cell = ChipCellAt(wordAddress);
    if (!cell) continue;
    // The load command jumps to the configuration space; the chip's address
    // counter has no other way there but seven thousand increments.
    if (wordAddress >= ConfigurationSpace && device.AddressCounter() < ConfigurationSpace) {
      device.LoadConfiguration(0);
    }
    device.AdvanceTo(wordAddress);
    ShowProgress(console, wordAddress);
    SetCell(chip, *cell, static_cast<uint16_t>(ReadCell(device, cell->memory)));
  }
  return chip;
}

}  // namespace isp84
