#include "run/passes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "device/region_text.h"
#include "run/file_cells.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr int32_t MostFailuresBeforeStop = 4;

std::string ErrorsText(int32_t errors) {
  if (errors == 0) return "No errors";
  if (errors == 1) return "1 error";
  return std::to_string(errors) + " errors";
}

}  // namespace

bool CheckProtection(DeviceCommands& device, Console& console, const Part& part,
                     const ChipIdentity& chip, CalibrationKeeper& keeper) {
  if (!part.Protected(chip.configWord)) {
    device.EnterProgramMode();
    return true;
  }
  if (!keeper.Save()) return false;
  console.Write("Code protected part, bulk erasing.");
  device.EraseProtectedDevice(part);
  const bool restored = keeper.Restore();
  console.EndLine();
  return restored;
}

int32_t ProgrammingPass(FileWords& file, WordProgrammer& words, Console& console) {
  const int32_t errors = file.ForEach(
      [&words](int32_t address, int32_t data) { return words.ProgramWord(address, data); },
      MostFailuresBeforeStop);
  console.RestartLine();
  console.Write("Programming done:   " + ErrorsText(errors));
  const bool aborted = file.Aborted();
  if (aborted) console.Write(" - ABORTED");
  console.EndLine();
  if (aborted && errors == words.BlankFailures()) {
    console.WriteLine("Every failed word read 3FFF: the chip may be missing, unpowered or");
    console.WriteLine("without Vpp. Try isp84 --check.");
  }
  return errors;
}

bool ProtectAsAsked(DeviceCommands& device, Console& console, const Part& part,
                    int32_t configWord) {
  device.ProtectDevice(part, configWord);
  const int32_t mask = part.ReadMask(ConfigWordAddress);
  const int32_t wanted = configWord & ~part.config.protectionLoad & mask;
  device.EnterProgramMode();
  for (int read = 0; read < 2; ++read) {
    const int32_t seen = device.ReadConfigWord() & mask;
    if (seen != wanted) {
      device.LeaveRunning();
      console.WriteLine("Code protection failed: Config Word reads " + HexWordText(seen) +
                        ", not " + HexWordText(wanted) + ".");
      return false;
    }
  }
  device.LeaveRunning();
  return true;
}

Verified VerifyPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                    const Part& part, Console& console) {
  console.Write("Verifying...");
  // Only the file's words, and the cells that show the configuration and a
  // calibration kept, are judged: a cell in doubt that the file does not
  // name fails nothing.
  const FileCells named(file, words, part);
  const std::optional<ChipCell> osccal =
      part.calibration ? ChipCellAt(part, part.calibration->osccalAddress) : std::nullopt;
  const auto judged = [&](ChipCell cell) {
    return named.Names(cell) || cell.region == Region::ConfigWord ||
           (osccal && cell.region == osccal->region && cell.index == osccal->index);
  };
  std::optional<ChipReading> reading = ReadChip(device, part, NoProgress, judged);
  if (!reading) {
    ReportNeverAlike(console, "Verify done:        ");
    return {Failure, std::nullopt};
  }
  const ChipContents& chip = reading->chip;
  const int32_t errors = file.ForEach(
      [&](int32_t address, int32_t data) {
        const std::optional<ChipCell> cell = ChipCellAt(part, address);
        return words.VerifyWord(address, data, cell ? CellValue(chip, *cell) : 0);
      },
      NoStop);
  console.RestartLine();
  console.WriteLine("Verify done:        " + ErrorsText(errors));
  return {errors == 0 ? Success : Failure, std::move(reading->chip)};
}

}  // namespace isp84
