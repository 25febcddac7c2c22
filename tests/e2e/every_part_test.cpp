// Every part of the table through every mode, on gpasm's files for it
// (examples/), and on the same files as other tools write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "sim/chip_map.h"
#include "testing/chip_holds_file.h"
#include "testing/family_parts.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"
#include "testing/scratch_directory.h"
#include "text/format.h"

namespace isp84::testing {
namespace {

// The examples made for the part: the 16C84's own, one for the 84 family's
// flash parts, and one for each later part.
std::string ExampleSuffix(const Part& part) {
  if (&part == &Pic16c84) return "";
  const SiliconFamily family = part.silicon.family;
  if (family == SiliconFamily::Pic16f84 || family == SiliconFamily::Pic16f84a) return "84a";
  return PartOptionName(part).substr(3);
}
std::string Blink(const Part& part) {
  return ExampleFile("blink" + ExampleSuffix(part) + ".hex");
}
std::string Protect(const Part& part) {
  return ExampleFile("protect" + ExampleSuffix(part) + ".hex");
}

// The command line, with the part named where its chip cannot show it.
std::vector<std::string> Line(const Part& part, std::vector<std::string> arguments) {
  if (!part.deviceId && &part != &Pic16c84) {
    arguments.insert(arguments.begin(), {"-p", PartOptionName(part)});
  }
  return arguments;
}

bool Shows(const SessionResult& run, const std::string& text) {
  return run.screen.find(text) != std::string::npos;
}

// The file's words written back as records of at most eight words, in
// address order or reversed, CR LF line ends, an end record last.
std::string Records(std::vector<FileWord> words, bool reversed = false) {
  std::ranges::sort(words, {}, &FileWord::wordAddress);
  std::vector<std::string> records;
  for (std::size_t first = 0; first < words.size();) {
    std::vector<uint16_t> values;
    std::size_t next = first;
    while (next < words.size() && values.size() < 8 &&
           words[next].wordAddress ==
               words[first].wordAddress + static_cast<int64_t>(values.size())) {
      values.push_back(static_cast<uint16_t>(words[next++].value));
    }
    records.emplace_back();
    AppendWords(records.back(), static_cast<uint16_t>(words[first].wordAddress), values, 16);
    first = next;
  }
  if (reversed) std::ranges::reverse(records);
  std::string text;
  for (const std::string& record : records) text += record;
  AppendEndRecord(text);
  return text;
}

// The file with its configuration word changed.
std::string WithConfig(const std::string& file, const std::function<int32_t(int32_t)>& change) {
  std::vector<FileWord> words = FileWords(file);
  for (FileWord& word : words) {
    if (word.wordAddress == ConfigWordAddress) word.value = change(word.value);
  }
  return Records(words);
}

// Whether the chip still holds what the factory wrote: a part's calibration.
bool KeepsFactoryCalibration(const Part& part, const ChipContents& chip) {
  return !part.calibration || CalibrationIn(chip) == FactoryCalibrationWords;
}

class EveryPart : public ::testing::TestWithParam<const Part*> {};

// A blank chip, then the same file again (nothing written), then a changed
// file (a word whose bits an erase must set on a part that programs only).
TEST_P(EveryPart, ProgramsBlankThenAgainThenAChangedFile) {
  const Part& part = *GetParam();
  const SessionResult blank = RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part));
  EXPECT_EQ(blank.exitCode, 0) << blank.screen;
  EXPECT_TRUE(Shows(blank, "Verify done:        No errors\n")) << blank.screen;
  EXPECT_TRUE(ChipHoldsFile(blank.chip, Blink(part)));
  EXPECT_FALSE(part.Protected(blank.chip.config));
  EXPECT_TRUE(KeepsFactoryCalibration(part, blank.chip));

  const SessionResult again = RunIsp84(Line(part, {"PROG"}), Blink(part), blank.chip);
  EXPECT_EQ(again.exitCode, 0) << again.screen;
  EXPECT_EQ(again.raw.find('*'), std::string::npos) << again.screen;
  EXPECT_EQ(again.chip, blank.chip);

  // Each kind of cell changed, with bits that only an erase sets on a part
  // that programs only: a program word, an ID location, the configuration
  // word (the watchdog turned on) and an EE byte.
  for (const int32_t address : {0x0000, 0x2000, ConfigWordAddress, 0x2100}) {
    std::vector<FileWord> words = FileWords(Blink(part));
    const auto word = std::ranges::find(words, address, &FileWord::wordAddress);
    ASSERT_NE(word, words.end()) << address;
    word->value ^= address == ConfigWordAddress ? 0x0004 : 0x00FF;
    const std::string changed = Records(words);
    const SessionResult rewrite = RunIsp84(Line(part, {"PROG"}), changed, blank.chip);
    EXPECT_EQ(rewrite.exitCode, 0) << address << "\n" << rewrite.screen;
    EXPECT_TRUE(ChipHoldsFile(rewrite.chip, changed)) << address;
    EXPECT_TRUE(KeepsFactoryCalibration(part, rewrite.chip)) << address;
  }
}

// Protected last and read back; the next run finds the chip protected,
// erases it and programs it as a blank one.
TEST_P(EveryPart, ProtectsThenTheNextRunStartsFromAProtectedChip) {
  const Part& part = *GetParam();
  const SessionResult run = RunIsp84(Line(part, {"PROG"}), Protect(part), FactoryChip(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(Shows(run, "Code Protection requested by HEX file, protecting now...\n"))
      << run.screen;
  EXPECT_TRUE(ChipHoldsFile(run.chip, Protect(part)));
  EXPECT_EQ(run.chip.config & part.config.protection, 0);

  const SessionResult next = RunIsp84(Line(part, {"PROG"}), Blink(part), run.chip);
  EXPECT_EQ(next.exitCode, 0) << next.screen;
  EXPECT_TRUE(Shows(next, "Code protected part, bulk erasing")) << next.screen;
  EXPECT_EQ(next.chip, RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part)).chip);
}

// The erase of a protected chip, the passes and the protection: the chip
// takes every step of each, refusing none and spoiling no cycle.
TEST_P(EveryPart, TakesEveryStepOfAProtectedChipsRun) {
  const Part& part = *GetParam();
  const ChipContents start = RunIsp84(Line(part, {"PROG"}), Protect(part), FactoryChip(part)).chip;
  ASSERT_TRUE(part.Protected(start.config));
  const ScratchDirectory directory;
  SimSettings settings;
  settings.traceFile = directory.File("chip.trace");
  const SessionResult run = RunIsp84(Line(part, {"PROG"}), Protect(part), start, settings);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  for (const std::string& event : ChipEvents(directory.Read("chip.trace"))) {
    EXPECT_EQ(event.find("refused"), std::string::npos) << event;
    EXPECT_EQ(event.find("spoiled"), std::string::npos) << event;
  }
}

// A chip whose EE data alone is protected is as protected as any.
TEST_P(EveryPart, StartsFromAChipWithItsDataAloneProtected) {
  const Part& part = *GetParam();
  ChipContents start = RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part)).chip;
  start.config &= static_cast<uint16_t>(~part.config.dataProtection);
  const SessionResult run = RunIsp84(Line(part, {"PROG"}), Blink(part), start);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(ChipHoldsFile(run.chip, Blink(part)));
  EXPECT_FALSE(part.Protected(run.chip.config));
}

TEST_P(EveryPart, ErasesEveryCellProtectedOrNot) {
  const Part& part = *GetParam();
  for (const std::string& file : {Blink(part), Protect(part)}) {
    const ChipContents programmed = RunIsp84(Line(part, {"PROG"}), file, FactoryChip(part)).chip;
    const SessionResult run = RunIsp84(Line(part, {"--erase"}), "", programmed);
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_TRUE(run.screen.ends_with("Erase done:         every cell reads blank\n")) << run.screen;
    EXPECT_EQ(run.chip, FactoryChip(part));
  }
}

TEST_P(EveryPart, VerifiesTheSameChipAndFindsTheOneThatDiffers) {
  const Part& part = *GetParam();
  const ChipContents programmed =
      RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part)).chip;
  const SessionResult same = RunIsp84(Line(part, {"--verify", "PROG"}), Blink(part), programmed);
  EXPECT_EQ(same.exitCode, 0) << same.screen;
  EXPECT_TRUE(Shows(same, "Verify done:        No errors\n")) << same.screen;

  ChipContents changed = programmed;
  changed.program[0] = 0x0000;
  changed.eeprom[0] = 0x00;
  const SessionResult differs = RunIsp84(Line(part, {"--verify", "PROG"}), Blink(part), changed);
  EXPECT_EQ(differs.exitCode, 1) << differs.screen;
  EXPECT_TRUE(Shows(differs, "Verify done:        2 errors\n")) << differs.screen;
  EXPECT_EQ(differs.chip, changed);
}

// The image a read writes programs the chip back with nothing to write.
TEST_P(EveryPart, ReadsAnImageThatProgramsBackUnchanged) {
  const Part& part = *GetParam();
  const ChipContents programmed =
      RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part)).chip;
  MemoryObjectFile unread("");
  MemoryFileWriter files;
  const SessionResult read =
      RunSession(unread, files, Line(part, {"--read", "read.hex"}), programmed);
  EXPECT_EQ(read.exitCode, 0) << read.screen;
  ASSERT_TRUE(files.files.contains("read.hex"));

  const SessionResult back = RunIsp84(Line(part, {"PROG"}), files.files.at("read.hex"), programmed);
  EXPECT_EQ(back.exitCode, 0) << back.screen;
  EXPECT_EQ(back.raw.find('*'), std::string::npos) << back.screen;
  EXPECT_EQ(back.chip, programmed);
}

TEST_P(EveryPart, ChecksTheProgrammerWritingNothing) {
  const Part& part = *GetParam();
  const ChipContents programmed =
      RunIsp84(Line(part, {"PROG"}), Blink(part), FactoryChip(part)).chip;
  const SessionResult run = RunIsp84(Line(part, {"--check"}), "", programmed);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(run.screen.ends_with("Check done:         the programmer and the chip answer.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, programmed);
}

// Files for the part as other tools write them program the chip as gpasm's.
TEST_P(EveryPart, TakesTheFileAsOtherToolsWriteIt) {
  const Part& part = *GetParam();
  const std::string file = Blink(part);
  std::string trailing =
      file + ";" + std::string(part.name) + "\r\n;CRC=5A3C  CREATED=\"07-Jan-98 16:45\"\r\n";
  std::string lineFeeds = file;
  std::erase(lineFeeds, '\r');
  const struct {
    const char* style;
    std::string text;
  } styles[] = {
      {"configuration word as 16 bits, FFxx",
       WithConfig(file, [](int32_t word) { return word | 0xC000; })},
      {"unimplemented configuration bits written 0",
       WithConfig(file, [&](int32_t word) { return word & part.config.implemented; })},
      {"lines after the end record", trailing},
      {"records out of address order", Records(FileWords(file), true)},
      {"LF line ends", lineFeeds},
  };
  const ChipContents expected = RunIsp84(Line(part, {"PROG"}), file, FactoryChip(part)).chip;
  for (const auto& [style, text] : styles) {
    const SessionResult run = RunIsp84(Line(part, {"PROG"}), text, FactoryChip(part));
    EXPECT_EQ(run.exitCode, 0) << style << "\n" << run.screen;
    EXPECT_EQ(run.chip, expected) << style;
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryPart, ::testing::ValuesIn(Parts),
                         [](const auto& each) { return std::string(each.param->name); });

// Only the protection bits the file clears are written and read back: on a
// part with a bit for program memory and one for EE data, each alone.
TEST(EachFamily, ProtectsWhatTheFileAsksAndNoMore) {
  for (const Part* part : EachFamily) {
    const ConfigurationBits& config = part->config;
    for (const uint16_t asked : {config.ProgramProtection(), config.dataProtection}) {
      const std::string file =
          WithConfig(Blink(*part), [asked](int32_t word) { return word & ~asked; });
      const SessionResult run = RunIsp84({"PROG"}, file, FactoryChip(*part));
      EXPECT_EQ(run.exitCode, 0) << part->name << run.screen;
      EXPECT_EQ(run.chip.config & config.protection, config.protection & ~asked)
          << part->name << " asked " << HexWordText(asked);
    }
  }
}

}  // namespace
}  // namespace isp84::testing
