#include "run/laid_programming.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "run/chip_walk.h"
#include "run/file_cells.h"
#include "run/read_chip.h"
#include "run/write_changes.h"

namespace isp84 {
namespace {

// The erases a file asks for on a part that programs only: a bit set back
// to 1, or another configuration word where the chip holds one (DS41196G
// 2.4.4, p.8; Register 3-1 note 2, p.17).
struct Erases {
  bool program = false;
  bool eeprom = false;
};

Erases ErasesAskedFor(const ChipContents& chip, const FileCells& file) {
  const ChipContents wanted = file.LaidOver(chip);
  const ChipContents blank = BlankLike(chip);
  Erases erases{.program = wanted.config != chip.config && chip.config != blank.config};
  for (const MemoryRegion& memory : chip.part->memories) {
    const auto held = chip.Cells(memory.region);
    const auto asked = wanted.Cells(memory.region);
    for (std::size_t i = 0; i < held.size(); ++i) {
      if ((asked[i] & ~held[i]) == 0) continue;
      (memory.region == Region::EepromData ? erases.eeprom : erases.program) = true;
    }
  }
  return erases;
}

void Blank(ChipContents& chip, Region region) {
  const ChipContents blank(*chip.part);
  std::ranges::copy(blank.Cells(region), chip.Cells(region).begin());
}

// A row to be written that holds a word the file does not name.
bool RewritesUnnamed(const ChipContents& chip, const FileCells& file) {
  bool unnamed = false;
  ForEachChangedRow(Layered{chip, file.LaidOver(chip)}, [&](ChipCell first, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      if (!file.Names({first.region, first.index + i})) unnamed = true;
    }
  });
  return unnamed;
}

// A misread may choose a slower or a failing write, which the verify pass
// finds, but must never erase or rewrite a word the file does not name:
// there two walks must agree first.
std::optional<ChipContents> Confirmed(DeviceCommands& device, const Part& part, Console& console,
                                      const std::optional<ChipWalk>& walk) {
  const std::optional<ChipReading> reading =
      walk ? ConfirmWalk(device, part, *walk) : ReadChip(device, part, NoProgress);
  if (!reading) {
    ReportNeverAlike(console, "Programming:        ");
    return std::nullopt;
  }
  return reading->chip;
}

// Erases program memory from the configuration space, where the erase
// takes the ID locations too (DS41196G 3.1, p.11; DS39589B 2.5.1.1, p.8).
// A factory calibration the erase takes, which the keeper saved before it,
// is written back after, and the chip as known holds it again. False when
// it could not be, which the keeper says.
bool EraseProgramMemoryAndIds(DeviceCommands& device, const Part& part, CalibrationKeeper& keeper,
                              ChipContents& chip, std::initializer_list<Region> taken) {
  device.ReenterIfPast(0);
  device.LoadConfiguration(BlankWord);
  device.BulkEraseProgramMemory(part);
  for (const Region region : taken) Blank(chip, region);
  if (!keeper.Restore()) return false;
  keeper.ShowRestored(chip);
  return true;
}

// The erase of program memory and the ID locations takes nothing else but,
// on a PIC16F62xA, the configuration word (DS41196G Table 3-1, p.11).
bool NamesAllTheEraseTakes(const FileCells& file) {
  return file.NamesEvery(Region::ProgramMemory) && file.NamesEvery(Region::IdLocation) &&
         file.NamesEvery(Region::ConfigWord);
}

// For a file that names all the erase takes: a chip that does not hold it
// already, read up to the first word that differs, is erased first, so
// that its rows are written as erased without a walk. The configuration
// word, which the erase may keep, and EE data are read once: a misread of
// them only chooses a write of a word the file names. Empty when a
// calibration could not be kept.
std::optional<ChipContents> FromErase(const FileCells& file, DeviceCommands& device,
                                      const Part& part, Console& console,
                                      CalibrationKeeper& keeper) {
  ChipContents chip = file.LaidOver(ChipContents(part));
  if (!HoldsProgramAndConfiguration(device, chip)) {
    console.Write("Erasing first: the file names every word the erase takes");
    const bool erased = EraseProgramMemoryAndIds(device, part, keeper, chip,
                                                 {Region::ProgramMemory, Region::IdLocation});
    console.EndLine();
    if (!erased) return std::nullopt;
    SetCell(chip, {Region::ConfigWord, 0}, static_cast<uint16_t>(device.ReadConfigWord()));
  }
  chip.eeprom = ReadEepromDataOnce(device, part);
  return chip;
}

// The PIC16F62xA: a file that names all the erase takes is written from
// it; else one walk decides, confirmed where it asks for an erase that
// takes words the file does not name; those are then blank.
std::optional<Layered> PlanProgramOnly(const FileCells& file, DeviceCommands& device,
                                       const Part& part, Console& console,
                                       CalibrationKeeper& keeper, const RegionChoice& regions) {
  const bool fromErase = NamesAllTheEraseTakes(file);
  std::optional<ChipContents> chip;
  if (fromErase) {
    chip = FromErase(file, device, part, console, keeper);
    if (!chip) return std::nullopt;
  }
  const std::optional<ChipWalk> walk =
      fromErase ? std::nullopt : WalkChip(device, part, NoProgress);
  if (walk) chip = walk->chip;
  const auto losesUnnamed = [&](const Erases& erases) {
    return (erases.program && !fromErase) ||
           (erases.eeprom && !file.NamesEvery(Region::EepromData));
  };
  if (!chip || losesUnnamed(ErasesAskedFor(*chip, file))) {
    chip = Confirmed(device, part, console, walk);
    if (!chip) return std::nullopt;
  }
  const Erases erases = ErasesAskedFor(*chip, file);
  // Read first and written back, the regions not chosen would be written
  // after all; the run writes nothing instead.
  if (erases.program && !(regions.Has(Region::ProgramMemory) && regions.Has(Region::IdLocation) &&
                          regions.Has(Region::ConfigWord))) {
    console.WriteLine(
        "Not erased: the file sets bits only an erase sets, and the erase takes program memory, "
        "IDs and config; choose all three (--regions).");
    return std::nullopt;
  }
  if (erases.program || erases.eeprom) {
    console.Write(erases.program ? "Erasing first: the file sets bits only an erase sets"
                                 : "Erasing EE data first: the file sets bits only an erase sets");
  }
  if (erases.program &&
      !EraseProgramMemoryAndIds(device, part, keeper, *chip,
                                {Region::ProgramMemory, Region::IdLocation, Region::ConfigWord})) {
    console.EndLine();
    return std::nullopt;
  }
  if (erases.eeprom) {
    device.ReenterIfPast(0);
    device.BulkEraseEepromData(part);
    Blank(*chip, Region::EepromData);
  }
  if (erases.program || erases.eeprom) console.EndLine();
  return Layered{*chip, file.LaidOver(*chip)};
}

// Rows: a file that names all the erase takes is written from it. Else one
// walk serves where the file names every word of each row it changes, as a
// misread then touches only words the verify pass compares; a row the file
// names in part is written with words as read, so two walks agree first.
std::optional<Layered> PlanRows(const FileCells& file, DeviceCommands& device, const Part& part,
                                Console& console, CalibrationKeeper& keeper) {
  std::optional<ChipContents> chip;
  if (NamesAllTheEraseTakes(file)) {
    chip = FromErase(file, device, part, console, keeper);
  } else {
    const std::optional<ChipWalk> walk = WalkChip(device, part, NoProgress);
    if (walk) chip = walk->chip;
    if (!chip || RewritesUnnamed(*chip, file)) chip = Confirmed(device, part, console, walk);
  }
  if (!chip) return std::nullopt;
  return Layered{*chip, file.LaidOver(*chip)};
}

}  // namespace

int32_t LaidProgrammingPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                            const Part& part, Console& console, CalibrationKeeper& keeper,
                            const RegionChoice& regions) {
  // The calibration kept is proved before any cell is chosen by it, and
  // saved before any is written.
  if (!keeper.TakeFromChip()) {
    ReportNeverAlike(console, "Programming:        ");
    return 1;
  }
  if (!keeper.Save()) return 1;
  const FileCells cells(file, words, part);
  const std::optional<Layered> layered =
      part.writeScheme == WriteScheme::Rows
          ? PlanRows(cells, device, part, console, keeper)
          : PlanProgramOnly(cells, device, part, console, keeper, regions);
  if (!layered) return 1;
  const int32_t written = WriteChanges(device, part, console, *layered, words);
  console.RestartLine();
  console.WriteLine("Programming done:   " + std::to_string(written) +
                    (written == 1 ? " row or word written" : " rows and words written"));
  return 0;
}

}  // namespace isp84
