// Every word of the file is programmed, refused or counted on every part:
// a file for another part, padding, the checksum, the ID bits and the
// configuration word the report shows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "sim/chip_map.h"
#include "text/format.h"

namespace isp84::testing {
namespace {

// Words from firstWord on as records, without an end record.
std::string Words(uint16_t firstWord, const std::vector<uint16_t>& words) {
  std::string text;
  AppendWords(text, firstWord, words, 16);
  return text;
}

std::string Ended(std::string text) {
  AppendEndRecord(text);
  return text;
}

bool Shows(const SessionResult& run, const std::string& text) {
  return run.screen.find(text) != std::string::npos;
}

// The line that stands after "File Dated:" and the one after that.
std::string AfterDate(const SessionResult& run) {
  const std::size_t date = run.screen.find("File Dated:");
  const std::size_t next = run.screen.find('\n', date) + 1;
  return run.screen.substr(next, run.screen.find('\n', run.screen.find('\n', next) + 1) - next);
}

TEST(EveryWord, AFileForAnotherPartIsRefusedBeforeAnyWrite) {
  struct Case {
    const char* name;
    const Part* socket;
    std::vector<std::string> arguments;
    std::string file;
    std::string line;
  };
  const std::string atZero = Words(0, {0x2805});
  const Case cases[] = {
      {"a PIC16F628A's blinker on a PIC12F675",
       &Pic12f675,
       {"PROG"},
       ExampleFile("blink628a.hex"),
       "Program word at 07FF lies beyond the PIC12F675's program memory (0000-03FF): is the "
       "file for a PIC16F628A? Exiting."},
      {"a PIC16F877A's blinker on a PIC12F675",
       &Pic12f675,
       {"PROG"},
       ExampleFile("blink877a.hex"),
       "Program word at 1800 lies beyond the PIC12F675's program memory (0000-03FF): is the "
       "file for a PIC16F876A? Exiting."},
      {"a PIC16F877A's blinker on a PIC16F628A",
       &Pic16f628a,
       {"PROG"},
       ExampleFile("blink877a.hex"),
       "Program word at 1800 lies beyond the PIC16F628A's program memory (0000-07FF): is the "
       "file for a PIC16F876A? Exiting."},
      {"a word at 0400 on a PIC16F627A",
       &Pic16f627a,
       {"PROG"},
       Ended(atZero + Words(0x400, {0x1234})),
       "Program word at 0400 lies beyond the PIC16F627A's program memory (0000-03FF): is the "
       "file for a PIC16F628A? Exiting."},
      {"a word at 0800 on a PIC16F628A, named",
       &Pic16f628a,
       {"-p", "16f628a", "PROG"},
       Ended(atZero + Words(0x800, {0x1234})),
       "Program word at 0800 lies beyond the PIC16F628A's program memory (0000-07FF): is the "
       "file for a PIC16F648A? Exiting."},
      {"a word at 1000 on a PIC12F675",
       &Pic12f675,
       {"PROG"},
       Ended(atZero + Words(0x1000, {0x1234})),
       "Program word at 1000 lies beyond the PIC12F675's program memory (0000-03FF): is the "
       "file for a PIC16F876A? Exiting."},
      {"an EE byte at 2180 on a PIC16F628A",
       &Pic16f628a,
       {"PROG"},
       Ended(Words(0x2180, {0x0012})),
       "EE data byte at 2180 lies beyond the PIC16F628A's EE data (2100-217F): is the file for "
       "a PIC16F648A? Exiting."},
      {"an EE byte at 2180 on a PIC12F675",
       &Pic12f675,
       {"PROG"},
       Ended(Words(0x2180, {0x0012})),
       "EE data byte at 2180 lies beyond the PIC12F675's EE data (2100-217F): is the file for "
       "a PIC16F648A? Exiting."},
      {"a device ID in the file for a PIC12F675",
       &Pic12f675,
       {"PROG"},
       Ended(atZero + Words(0x2006, {0x0FC4})),
       "Word at 2006 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config Word "
       "2007): is the file for another part? Exiting."},
      {"a word at 2008 on a PIC12F675",
       &Pic12f675,
       {"PROG"},
       Ended(Words(0x2008, {0x1234})),
       "Word at 2008 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config Word "
       "2007): is the file for another part? Exiting."},
      {"a word at 2080 verified on a PIC12F675",
       &Pic12f675,
       {"--verify", "PROG"},
       Ended(Words(0x2080, {0x1234})),
       "Word at 2080 falls on no cell of the PIC12F675 (ID locations 2000-2003, Config Word "
       "2007): is the file for another part? Exiting."},
      {"a word at 2004 on a PIC16F628A",
       &Pic16f628a,
       {"PROG"},
       Ended(Words(0x2004, {0x1234})),
       "Word at 2004 falls on no cell of the PIC16F628A (ID locations 2000-2003, Config Word "
       "2007): is the file for another part? Exiting."},
      {"a word at 2006 on a PIC16F84A",
       &Pic16f84a,
       {"PROG"},
       Ended(Words(0x2006, {0x0564})),
       "Word at 2006 falls on no cell of the PIC16F84A (ID locations 2000-2003, Config Word "
       "2007): is the file for another part? Exiting."},
  };
  for (const Case& c : cases) {
    SimSettings settings;
    settings.socket = c.socket;
    const ChipContents chip = FactoryChip(*c.socket);
    const SessionResult run = RunIsp84(c.arguments, c.file, chip, settings);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_TRUE(run.screen.ends_with(c.line + "\n")) << c.name << "\n" << run.screen;
    EXPECT_EQ(run.chip, chip) << c.name;
  }
}

// Compilers pad a file to the largest part's memory: the blank words no cell
// takes are left out with one line, and the rest is programmed.
TEST(EveryWord, BlankPaddingOutsideThePartIsLeftOut) {
  struct Case {
    const Part* socket;
    std::string file;
    std::string line;
  };
  const std::string atZero = Words(0, {0x2805});
  const Case cases[] = {
      {&Pic16f628a,
       Ended(atZero + Words(0x800, std::vector<uint16_t>(0x1800, BlankWord)) +
             Words(0x2180, std::vector<uint16_t>(128, BlankEepromByte))),
       "Left out:           6272 blank words outside the PIC16F628A's memory\n"},
      {&Pic16f84a, Ended(atZero + Words(0x400, std::vector<uint16_t>(0x1C00, BlankWord))),
       "Left out:           7168 blank words outside the PIC16F84A's memory\n"},
      {&Pic12f675, Ended(atZero + Words(0x2006, {BlankWord})),
       "Left out:           1 blank word outside the PIC12F675's memory\n"},
  };
  for (const Case& c : cases) {
    SimSettings settings;
    settings.socket = c.socket;
    const SessionResult run = RunIsp84({"PROG"}, c.file, FactoryChip(*c.socket), settings);
    const std::string name(c.socket->name);
    EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.screen;
    EXPECT_TRUE(Shows(run, c.line)) << name << "\n" << run.screen;
    EXPECT_FALSE(Shows(run, "Illegal")) << name;
    EXPECT_EQ(run.chip.program[0], 0x2805) << name;
  }
}

// Two files that differ above the first 1K words show two checksums; with the
// part unnamed the line waits for the part, which sums them.
TEST(EveryWord, TheChecksumSumsThePartsWholeProgramMemory) {
  struct Case {
    const Part* socket;
    std::vector<std::string> arguments;
    uint16_t changed;
    std::string nextLine;
  };
  const Case cases[] = {
      {&Pic16f628a, {"PROG"}, 0x500, "Device type:        PIC16F628A"},
      {&Pic16f628a, {"-p", "16f628a", "PROG"}, 0x500, "Code Checksum:"},
      {&Pic16f877a, {"PROG"}, 0x1800, "Device type:        PIC16F877A"},
  };
  for (const Case& c : cases) {
    SimSettings settings;
    settings.socket = c.socket;
    std::vector<std::string> screens;
    for (const uint16_t word : std::initializer_list<uint16_t>{0x1234, 0x1235}) {
      const std::string file = Ended(Words(0, {0x2805}) + Words(c.changed, {word}));
      const SessionResult run = RunIsp84(c.arguments, file, FactoryChip(*c.socket), settings);
      EXPECT_EQ(run.exitCode, 0) << run.screen;
      EXPECT_TRUE(AfterDate(run).starts_with(c.nextLine)) << run.screen;
      EXPECT_EQ(run.report.checksum, (0x2805 + word) & 0xFFFF);
      EXPECT_TRUE(Shows(run, "Code Checksum:      " + HexWordText((0x2805 + word) & 0xFFFF)))
          << run.screen;
    }
  }
}

// The PIC16C84 sums the first 1K words and shows the line with the file,
// whatever lies beyond.
TEST(EveryWord, ThePic16c84ChecksumStaysWithTheFile) {
  const std::string file = Ended(Words(0, {0x2805}) + Words(0x500, {0x1234}));
  const SessionResult run = RunIsp84({"PROG"}, file, ChipContents());
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(AfterDate(run).starts_with("Code Checksum:      2805\n")) << run.screen;
  EXPECT_TRUE(Shows(run, "Illegal Addr: 0500 := 1234 ! skipped"));
}

// A read sums the chip's whole program memory: two chips that differ at 0500.
TEST(EveryWord, AReadSumsThePartsWholeProgramMemory) {
  SimSettings settings;
  settings.socket = &Pic16f628a;
  std::vector<int32_t> checksums;
  for (const uint16_t word : std::initializer_list<uint16_t>{0x1234, 0x1235}) {
    ChipContents chip = FactoryChip(Pic16f628a);
    chip.program[0x500] = word;
    const SessionResult run = RunIsp84({"--read", "OUT.HEX"}, "", chip, settings);
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    checksums.push_back(run.report.checksum.value_or(-1));
  }
  EXPECT_EQ(checksums[1], (checksums[0] + 1) & 0xFFFF);
}

// The ID locations are compared on the bits each part's document names: a
// chip holding other bits there fails the verify.
TEST(EveryWord, IdLocationsAreComparedOnThePartsOwnBits) {
  struct Case {
    const Part* socket;
    uint16_t chipId;
    int exitCode;
  };
  const Case cases[] = {
      {&Pic12f675, 0x0076, 1},   // seven bits (DS41191D)
      {&Pic12f675, 0x3F86, 0},   // its bits 13:7 are "don't care"
      {&Pic16f628a, 0x0016, 1},  // the whole word
      {&Pic16f877a, 0x0016, 1},  // the whole word
      {&Pic16f84a, 0x0016, 0},   // the nibble the 84 family shows
  };
  for (const Case& c : cases) {
    SimSettings settings;
    settings.socket = c.socket;
    ChipContents chip = FactoryChip(*c.socket);
    chip.ids[1] = c.chipId;
    const SessionResult run =
        RunIsp84({"--verify", "PROG"}, Ended(Words(0x2001, {0x0006})), chip, settings);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.socket->name << " " << c.chipId << "\n" << run.screen;
  }
}

// The report shows the configuration word as the chip reads it, the value
// the run's first read gives too (--json's configWord).
TEST(EveryWord, TheReportShowsTheConfigWordAsTheChipReadsIt) {
  for (const Part* part : {&Pic16f628a, &Pic16f877a, &Pic12f675}) {
    SimSettings settings;
    settings.socket = part;
    const std::string file = ExampleFile("blink" + PartOptionName(*part).substr(3) + ".hex");
    const SessionResult first = RunIsp84({"PROG"}, file, FactoryChip(*part), settings);
    ASSERT_EQ(first.exitCode, 0) << first.screen;
    const SessionResult again = RunIsp84({"--verify", "PROG"}, file, first.chip, settings);
    ASSERT_TRUE(again.report.chip);
    EXPECT_TRUE(Shows(again, "Config word:        " + HexWordText(again.report.chip->configWord)))
        << part->name << "\n"
        << again.screen;
    EXPECT_TRUE(Shows(first, "Config word:        " + HexWordText(again.report.chip->configWord)))
        << part->name;
  }
}

}  // namespace
}  // namespace isp84::testing
