#include "run/passes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "device/region_text.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr int32_t MostFailuresBeforeStop = 4;
// The verify pass reads every line.
constexpr int32_t NoStop = INT32_MAX;

std::string ErrorsText(int32_t errors) {
  if (errors == 0) return "No errors";
  if (errors == 1) return "1 error";
  return std::to_string(errors) + " errors";
}

// The chip as read, and the chip as the file asks for it.
struct Layered {
  ChipContents chip;
  ChipContents wanted;
};

// Shown the chip as read, before the file is laid over it.
using ChipRead = std::function<void(const ChipContents& chip)>;

std::optional<Layered> LayFileOverChip(FileWords& file, WordProgrammer& words,
                                       DeviceCommands& device, const Part& part,
                                       const ChipRead& chipRead) {
  const std::optional<ChipReading> reading = ReadChip(device, part, NoProgress);
  if (!reading) return std::nullopt;
  chipRead(reading->chip);
  Layered layered{reading->chip, reading->chip};
  // The calibration kept is wanted whatever the file holds.
  if (const std::optional<CalibrationWords>& kept = words.KeptCalibration()) {
    SetCalibration(layered.wanted, *kept);
  }
  file.ForEach(
      [&](int32_t address, int32_t data) {
        if (const std::optional<ChipCell> cell = ChipCellAt(part, address)) {
          SetCell(layered.wanted, *cell, static_cast<uint16_t>(words.TargetValue(address, data)));
        }
        return true;
      },
      NoStop);
  return layered;
}

}  // namespace

bool EraseWhereProgrammingCannotReach(FileWords& file, WordProgrammer& words,
                                      DeviceCommands& device, const Part& part, Console& console,
                                      CalibrationKeeper& keeper, const RegionChoice& regions) {
  const std::optional<Layered> layered = LayFileOverChip(
      file, words, device, part, [&keeper](const ChipContents& chip) { keeper.Take(chip); });
  if (!layered) {
    ReportNeverAlike(console, "Programming:        ");
    return false;
  }
  // Programming only clears bits; only a bulk erase sets them, and only a
  // bulk erase changes the configuration word (DS41196G 2.4.4, p.8;
  // Register 3-1 note 2, p.17).
  // A blank configuration word is what an erase would leave, but for its
  // calibration bits.
  const uint16_t calibrationBits = part.calibration ? part.calibration->configBits : 0;
  const bool blankConfig =
      (layered->chip.config | calibrationBits) == (ChipContents(part).config | calibrationBits);
  bool program = layered->wanted.config != layered->chip.config && !blankConfig;
  bool eeprom = false;
  for (const MemoryRegion& memory : part.memories) {
    const auto chip = layered->chip.Cells(memory.region);
    const auto wanted = layered->wanted.Cells(memory.region);
    for (std::size_t i = 0; i < chip.size(); ++i) {
      if ((wanted[i] & ~chip[i]) == 0) continue;
      (memory.region == Region::EepromData ? eeprom : program) = true;
    }
  }
  if (!program && !eeprom) return keeper.WriteWhereMissing(layered->chip);
  // Read first and written back, the regions not chosen would be written
  // after all; the run writes nothing instead.
  if (program && !(regions.Has(Region::ProgramMemory) && regions.Has(Region::IdLocation) &&
                   regions.Has(Region::ConfigWord))) {
    console.WriteLine(
        "Not erased: the file sets bits only an erase sets, and the erase takes program memory, "
        "IDs and config; choose all three (--regions).");
    return false;
  }
  if (program && !keeper.Save()) return false;
  console.Write(program ? "Erasing first: the file sets bits only an erase sets"
                        : "Erasing EE data first: the file sets bits only an erase sets");
  if (program) device.EraseProtectedDevice(part);
  if (eeprom) {
    device.EnterProgramMode();
    device.BulkEraseEepromData(part);
  }
  const bool restored = keeper.Restore();
  console.EndLine();
  return restored;
}

int32_t RowProgrammingPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                           const Part& part, Console& console) {
  const std::optional<Layered> layered =
      LayFileOverChip(file, words, device, part, [](const ChipContents&) {});
  if (!layered) {
    ReportNeverAlike(console, "Programming:        ");
    return 1;
  }
  const ChipContents& chip = layered->chip;
  const ChipContents& wanted = layered->wanted;
  int32_t written = 0;
  device.EnterProgramMode();
  // Program memory: every latch of a row is loaded, with the words the chip
  // holds where the file says nothing (DS39589B 2.4.2.7, p.6).
  const auto rowWords = static_cast<std::size_t>(part.rowWords);
  for (std::size_t first = 0; first < wanted.program.size(); first += rowWords) {
    if (std::equal(&wanted.program[first], &wanted.program[first] + rowWords,
                   &chip.program[first])) {
      continue;
    }
    ShowWordLine(console, Region::ProgramMemory, static_cast<int32_t>(first),
                 wanted.program[first]);
    for (std::size_t i = 0; i < rowWords; ++i) {
      device.AdvanceTo(static_cast<int32_t>(first + i));
      device.LoadProgramData(wanted.program[first + i]);
    }
    device.BeginProgramming(part.write);
    ++written;
    words.CountWritten(Region::ProgramMemory);
  }
  // The ID locations as one row of loads from the configuration load (DS39589B
  // Figure 2-4, p.11); the configuration word alone at 0x2007.
  if (wanted.ids != chip.ids) {
    ShowWordLine(console, Region::IdLocation, ConfigurationSpace, wanted.ids[0]);
    device.LoadConfiguration(wanted.ids[0]);
    for (std::size_t i = 1; i < wanted.ids.size(); ++i) {
      device.AdvanceTo(ConfigurationSpace + static_cast<int32_t>(i));
      device.LoadProgramData(wanted.ids[i]);
    }
    device.BeginProgramming(part.write);
    ++written;
    words.CountWritten(Region::IdLocation);
  }
  if (wanted.config != chip.config) {
    ShowWordLine(console, Region::ConfigWord, ConfigWordAddress, wanted.config);
    device.LoadConfiguration(wanted.config);
    device.AdvanceTo(ConfigWordAddress);
    device.LoadProgramData(wanted.config);
    device.BeginProgramming(part.write);
    ++written;
    words.CountWritten(Region::ConfigWord);
  }
  const int32_t eeprom = part.Memory(Region::EepromData).first;
  for (std::size_t i = 0; i < wanted.eeprom.size(); ++i) {
    if (wanted.eeprom[i] == chip.eeprom[i]) continue;
    ShowWordLine(console, Region::EepromData, eeprom + static_cast<int32_t>(i), wanted.eeprom[i]);
    if (device.AddressCounter() < ConfigurationSpace) device.LoadConfiguration(0);
    device.AdvanceTo(eeprom + static_cast<int32_t>(i));
    device.LoadEepromData(wanted.eeprom[i]);
    device.BeginProgramming(part.eepromWrite);
    ++written;
    words.CountWritten(Region::EepromData);
  }
  console.RestartLine();
  console.WriteLine("Programming done:   " + std::to_string(written) +
                    (written == 1 ? " row or word written" : " rows and words written"));
  return 0;
}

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

int VerifyPass(FileWords& file, WordProgrammer& words, DeviceCommands& device, const Part& part,
               Console& console) {
  console.Write("Verifying...");
  const std::optional<ChipReading> reading = ReadChip(device, part, NoProgress);
  if (!reading) {
    ReportNeverAlike(console, "Verify done:        ");
    return Failure;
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
  return errors == 0 ? Success : Failure;
}

}  // namespace isp84
