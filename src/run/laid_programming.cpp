#include "run/laid_programming.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "run/chip_walk.h"
#include "run/file_words.h"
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

Erases ErasesAskedFor(const ChipContents& chip, const FileWords& file) {
  const ChipContents wanted = file.LaidOver(chip);
  const ChipContents blank(*chip.part);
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
bool RewritesUnnamed(const ChipContents& chip, const FileWords& file) {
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
std::optional<ChipContents> Confirmed(DeviceCommands& device, const Part& part,
                                      const std::optional<ChipWalk>& walk) {
  const std::optional<ChipReading> reading =
      walk ? ConfirmWalk(device, part, *walk) : ReadChip(device, part, NoProgress);
  if (!reading) return std::nullopt;
  return reading->chip;
}

// The PIC16F62xA. Its program memory erase takes the ID locations and the
// configuration word too (DS41196G Table 3-1, p.11): a file that names all
// of them loses nothing to it, so a chip that does not already hold them
// (read up to the first word that differs) is erased first and written
// without reading more. Else one walk decides, confirmed where it asks for
// an erase that takes words the file does not name; those are then blank.
std::optional<Layered> PlanProgramOnly(const FileWords& file, DeviceCommands& device,
                                       const Part& part, Console& console) {
  const bool namesAllTheEraseTakes = file.NamesEvery(Region::ProgramMemory) &&
                                     file.NamesEvery(Region::IdLocation) &&
                                     file.NamesEvery(Region::ConfigWord);
  ChipContents chip(part);
  std::optional<ChipWalk> walk;
  bool eraseFirst = false;
  if (namesAllTheEraseTakes) {
    const ChipContents wanted = file.LaidOver(chip);
    eraseFirst = !HoldsProgramAndConfiguration(device, wanted);
    if (!eraseFirst) chip = wanted;
    chip.eeprom = ReadEepromDataOnce(device, part);
  } else {
    walk = WalkChip(device, part, NoProgress);
    if (walk) chip = walk->chip;
  }
  Erases erases = ErasesAskedFor(chip, file);
  const bool losesUnnamed = (erases.program && !namesAllTheEraseTakes) ||
                            (erases.eeprom && !file.NamesEvery(Region::EepromData));
  if ((!namesAllTheEraseTakes && !walk) || losesUnnamed) {
    const std::optional<ChipContents> confirmed = Confirmed(device, part, walk);
    if (!confirmed) return std::nullopt;
    chip = *confirmed;
    erases = ErasesAskedFor(chip, file);
  }
  erases.program = erases.program || eraseFirst;
  if (erases.program || erases.eeprom) {
    console.Write(eraseFirst ? "Erasing first: the file names every word the erase takes"
                  : erases.program
                      ? "Erasing first: the file sets bits only an erase sets"
                      : "Erasing EE data first: the file sets bits only an erase sets");
  }
  if (erases.program) {
    // From the configuration space the erase takes the ID locations too
    // (DS41196G 3.1, p.11).
    device.ReenterIfPast(0);
    device.LoadConfiguration(BlankWord);
    device.BulkEraseProgramMemory(part);
    for (const Region region : {Region::ProgramMemory, Region::IdLocation, Region::ConfigWord}) {
      Blank(chip, region);
    }
  }
  if (erases.eeprom) {
    device.ReenterIfPast(0);
    device.BulkEraseEepromData(part);
    Blank(chip, Region::EepromData);
  }
  if (erases.program || erases.eeprom) console.EndLine();
  return Layered{chip, file.LaidOver(chip)};
}

// Rows: one walk serves where the file names every word of each row it
// changes, as a misread then touches only words the verify pass compares;
// a row the file names in part is written with words as read, so two walks
// agree first.
std::optional<Layered> PlanRows(const FileWords& file, DeviceCommands& device, const Part& part) {
  std::optional<ChipWalk> walk = WalkChip(device, part, NoProgress);
  std::optional<ChipContents> chip;
  if (walk) chip = walk->chip;
  if (!chip || RewritesUnnamed(*chip, file)) chip = Confirmed(device, part, walk);
  if (!chip) return std::nullopt;
  return Layered{*chip, file.LaidOver(*chip)};
}

}  // namespace

int32_t LaidProgrammingPass(ObjectFileReader& reader, WordProgrammer& words, DeviceCommands& device,
                            const Part& part, Console& console) {
  const FileWords file(reader, words, part);
  const std::optional<Layered> layered = part.writeScheme == WriteScheme::Rows
                                             ? PlanRows(file, device, part)
                                             : PlanProgramOnly(file, device, part, console);
  if (!layered) {
    ReportNeverAlike(console, "Programming:        ");
    return 1;
  }
  const int32_t written = WriteChanges(device, part, console, *layered);
  console.RestartLine();
  console.WriteLine("Programming done:   " + std::to_string(written) +
                    (written == 1 ? " row or word written" : " rows and words written"));
  return 0;
}

}  // namespace isp84
