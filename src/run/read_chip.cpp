#include "run/read_chip.h"

#include "device/region_text.h"
#include "text/format.h"

namespace isp84 {
namespace {

void ShowProgress(Console& console, Region region, int32_t wordAddress) {
  console.RestartLine();
  console.Write("Reading ");
  console.Write(RegionText(region));
  console.Write(" Addr: ");
  console.Write(HexWordText(wordAddress));
}

int32_t ReadCell(DeviceCommands& device, Region region) {
  return region == Region::EepromData ? device.ReadEepromData() : device.ReadProgramData();
}

}  // namespace

ChipContents ReadChip(DeviceCommands& device, Console& console, const Part& part) {
  ChipContents chip(part);
  device.EnterProgramMode();
  for (const MemoryRegion& memory : part.memories) {
    for (int32_t wordAddress = memory.first; wordAddress <= memory.last(); ++wordAddress) {
      // The load command jumps to the configuration space; the chip's address
      // counter has no other way there but seven thousand increments.
      if (wordAddress >= ConfigurationSpace && device.AddressCounter() < ConfigurationSpace) {
        device.LoadConfiguration(0);
      }
      device.AdvanceTo(wordAddress);
      ShowProgress(console, memory.region, wordAddress);
      SetCell(chip, *ChipCellAt(part, wordAddress),
              static_cast<uint16_t>(ReadCell(device, memory.region)));
    }
  }
  return chip;
}

}  // namespace isp84
