#include "run/erase_first.h"

#include "run/read_chip.h"

namespace isp84 {

std::optional<std::vector<uint16_t>> ReadEeDataToKeep(DeviceCommands& device, Console& console,
                                                      const Part& part, const ChipIdentity& chip) {
  if (part.Protected(chip.configWord)) {
    console.WriteLine(
        "Code protected part: its EE data reads as zeros and cannot be kept, exiting.");
    return std::nullopt;
  }
  const std::optional<ChipReading> reading = ReadChip(device, part, NoProgress);
  if (!reading) {
    device.LeaveRunning();
    ReportNeverAlike(console, "Keeping EE data:    ");
    return std::nullopt;
  }
  return reading->chip.eeprom;
}

bool EraseWholeChip(DeviceCommands& device, Console& console, const Part& part,
                    CalibrationKeeper& keeper) {
  if (!keeper.Save()) return false;
  // The erase that lifts code protection clears all but EE data on an
  // unprotected chip; EE data then gets its own bulk erase.
  console.Write("Erasing the chip");
  device.EraseProtectedDevice(part);
  device.BulkEraseEepromData(part);
  const bool restored = keeper.Restore();
  console.EndLine();
  return restored;
}

std::map<int32_t, uint16_t> EeDataWords(const Part& part, const std::vector<uint16_t>& kept) {
  std::map<int32_t, uint16_t> words;
  int32_t address = part.Memory(Region::EepromData).first;
  for (const uint16_t byte : kept) words.emplace(address++, byte);
  return words;
}

}  // namespace isp84
