#include "run/write_changes.h"

#include <algorithm>
#include <span>

#include "device/region_text.h"

namespace isp84 {
namespace {

// A row that reads erased takes the part's program-only cycle where it has
// one; the configuration word always takes the erase cycle (DS39589B
// Figure 2-5, p.12), EE data its own.
const ProgrammingCycle& CycleFor(const Part& part, Region region,
                                 std::span<const uint16_t> chipRow) {
  if (region == Region::EepromData) return part.eepromWrite;
  const bool erased = std::ranges::all_of(chipRow, [](uint16_t word) { return word == BlankWord; });
  if (region == Region::ConfigWord || !part.programOnly || !erased) return part.write;
  return *part.programOnly;
}

// Moves the chip to address. The configuration space is reached only by
// its load, which puts the counter at its start from anywhere.
void Reach(DeviceCommands& device, int32_t address, uint16_t load) {
  if (address < ConfigurationSpace) {
    device.ReenterIfPast(address);
  } else if (!device.AddressCounterKnown() || device.AddressCounter() < ConfigurationSpace ||
             device.AddressCounter() > address) {
    device.LoadConfiguration(load);
  }
  device.AdvanceTo(address);
}

// Every latch of a row is loaded, with the words the chip holds where the
// file says nothing (DS39589B 2.4.2.7, p.6); each word as the chip reads it.
void WriteRow(DeviceCommands& device, const Part& part, const Layered& layered, ChipCell first,
              std::size_t words) {
  const int32_t address = WordAddressOf(part, first);
  Reach(device, address, CellValue(layered.wanted, first));
  for (std::size_t i = 0; i < words; ++i) {
    const uint16_t value = CellValue(layered.wanted, {first.region, first.index + i});
    device.AdvanceTo(address + static_cast<int32_t>(i));
    if (first.region == Region::EepromData) {
      device.LoadEepromData(value);
    } else {
      device.LoadProgramData(value);
    }
  }
  const auto chipRow = layered.chip.Cells(first.region).subspan(first.index, words);
  device.BeginProgramming(CycleFor(part, first.region, chipRow));
}

}  // namespace

int32_t WriteChanges(DeviceCommands& device, const Part& part, Console& console,
                     const Layered& layered, WordProgrammer& words) {
  int32_t written = 0;
  ForEachChangedRow(layered, [&](ChipCell first, std::size_t count) {
    ShowWordLine(console, first.region, WordAddressOf(part, first),
                 CellValue(layered.wanted, first));
    WriteRow(device, part, layered, first, count);
    words.CountWritten(first.region);
    ++written;
  });
  return written;
}

}  // namespace isp84
