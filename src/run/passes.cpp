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

// As the programming pass names a word that does not read back.
void ShowMismatch(Console& console, const Mismatch& word) {
  ShowWordLine(console, word.region, word.address, word.file);
  ShowNotVerified(console, word.chip);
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

Programmed ProgrammingPass(FileWords& file, WordProgrammer& words, Console& console) {
  Programmed programmed;
  const int32_t errors = file.ForEach(
      [&](int32_t address, int32_t data) {
        const bool held = words.ProgramWord(address, data);
        if (!held) programmed.named.insert(address);
        return held;
      },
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
  programmed.failed = aborted;
  return programmed;
}

bool ProtectAsAsked(DeviceCommands& device, Console& console, const Part& part,
                    int32_t configWord) {
  // The protection bits the file clears, and only those: where a part has
  // more than one kind, each guards its own memory.
  device.WriteConfigWordLast(part, configWord);
  const int32_t mask = part.ReadMask(ConfigWordAddress);
  const int32_t wanted = configWord & mask;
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

std::string VerifyFailureText(const Verified& verified) {
  if (!verified.chip) return "the chip never read the same twice";
  const std::size_t count = verified.mismatches.size();
  return count == 1 ? "1 word does not hold the file's value"
                    : std::to_string(count) + " words do not hold the file's values";
}

Verified VerifyPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                    const Part& part, Console& console, const std::set<int32_t>& named) {
  console.Write("Verifying...");
  // Only the file's words, and the cells that show the configuration and a
  // calibration kept, are judged: a cell in doubt that the file does not
  // name fails nothing.
  const FileCells fileCells(file, words, part);
  const std::optional<ChipCell> osccal =
      part.calibration ? ChipCellAt(part, part.calibration->osccalAddress) : std::nullopt;
  const auto judged = [&](ChipCell cell) {
    return fileCells.Names(cell) || cell.region == Region::ConfigWord ||
           (osccal && cell.region == osccal->region && cell.index == osccal->index);
  };
  std::optional<ChipReading> reading = ReadChip(device, part, NoProgress, judged);
  if (!reading) {
    ReportNeverAlike(console, "Verify done:        ");
    return {Failure, std::nullopt, {}};
  }
  const ChipContents& chip = reading->chip;
  std::vector<Mismatch> mismatches;
  const int32_t errors = file.ForEach(
      [&](int32_t address, int32_t data) {
        const std::optional<ChipCell> cell = ChipCellAt(part, address);
        const int32_t held = cell ? CellValue(chip, *cell) : 0;
        if (words.VerifyWord(address, data, held)) return true;
        mismatches.push_back({part.RegionOf(address), address, words.TargetValue(address, data),
                              held & part.ReadMask(address)});
        return false;
      },
      NoStop);
  console.RestartLine();
  console.WriteLine("Verify done:        " + ErrorsText(errors));
  for (const Mismatch& word : mismatches) {
    if (!named.contains(word.address)) ShowMismatch(console, word);
  }
  return {errors == 0 ? Success : Failure, std::move(reading->chip), std::move(mismatches)};
}

}  // namespace isp84
