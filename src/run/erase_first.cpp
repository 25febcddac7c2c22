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

int32_t RestoreEeData(DeviceCommands& device, WordProgrammer& words, Console& console,
                      const Part& part, const std::vector<uint16_t>& kept) {
  const std::optional<ChipReading> reading = ReadChip(device, part, NoProgress);
  if (!reading) {
    ReportNeverAlike(console, "Keeping EE data:    ");
    return 1;
  }
  const int32_t first = part.Memory(Region::EepromData).first;
  int32_t failed = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] == BlankEepromByte || reading->chip.eeprom[i] != BlankEepromByte) continue;
    if (!words.ProgramWord(first + static_cast<int32_t>(i), kept[i])) ++failed;
  }
  console.RestartLine();
  return failed;
}

}  // namespace isp84
