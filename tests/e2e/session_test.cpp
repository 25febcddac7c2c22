#include "e2e/session.h"

#include <gtest/gtest.h>

#include "run/isp84_command_line.h"
#include "run/run.h"
#include "sim/sim_session.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"
#include "testing/memory_state_files.h"

namespace isp84::testing {
namespace {

// Program memory at 0, 4 and 5 and the configuration word 0x3FF1 (XT
// oscillator, everything else off), with a comment and an empty line.
const std::string SmallFile = HexLines({
    "; example",
    ":020000000528D1",
    "",
    ":040008008316031345",
    ":02400E00F13F80",
    ":00000001FF",
});

std::string FileScreen(const std::string& checksum) {
  return StartScreen() +
         "Object file:        TEST.HEX\n"
         "File Dated:         " +
         TestFileDateText + "\nCode Checksum:      " + checksum + "\n";
}

ChipContents SmallFileChip() {
  ChipContents chip;
  chip.program[0] = 0x2805;
  chip.program[4] = 0x1683;
  chip.program[5] = 0x1303;
  chip.config = 0x11;
  return chip;
}

TEST(Session, BlankChipIsProgrammedVerifiedAndReported) {
  const SessionResult run = RunSession(SmallFile);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen, FileScreen("518B") +
                            "Programming done:   No errors\n"
                            "Verify done:        No errors\n"
                            "Config word:        11\n"
                            "Hex ID nibbles:     FFFF\n"
                            "Code Protection:    OFF\n"
                            "Power-up timer:     OFF\n"
                            "Watchdog timer:     OFF\n"
                            "Oscillator type:    XT\n"
                            "\n");
  // Each word's progress line, overwritten by the next, with its programming cycle.
  for (const char* line :
       {"Program memory Addr: 0000 := 2805*", "Program memory Addr: 0004 := 1683*",
        "Program memory Addr: 0005 := 1303*", "Config Word Addr: 2007 := 3FF1*"}) {
    EXPECT_NE(run.raw.find(std::string("\r\x1b[K") + line), std::string::npos) << line;
  }
  EXPECT_EQ(run.chip, SmallFileChip());
  EXPECT_FALSE(run.fileLeftOpen);
}

TEST(Session, ChipThatHoldsTheFileIsNotProgrammedAgain) {
  const SessionResult run = RunSession(SmallFile, SmallFileChip());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.raw.find('*'), std::string::npos);
  EXPECT_EQ(run.chip, SmallFileChip());
}

// Filled with 0xFF, as gplink -f 0xFFFF or srec_cat -fill 0xFF leave a
// file, or with the chip's own blank values: the same chip, no error.
TEST(Session, WordsWiderThanTheirCellsProgramAsTheirHeldBits) {
  const SessionResult ffFilled = RunSession(HexLines({
      ":040000000528FFFFD1",
      ":08400000FFFFFFFFFFFFFFFFC0",
      ":02400E00FFFFB2",
      ":04420000FFFF341276",
      ":00000001FF",
  }));
  const SessionResult blankFilled = RunSession(HexLines({
      ":040000000528FF3F91",
      ":08400000FF3FFF3FFF3FFF3FC0",
      ":02400E00FF3F72",
      ":04420000FF00340087",
      ":00000001FF",
  }));
  for (const SessionResult* run : {&ffFilled, &blankFilled}) {
    EXPECT_EQ(run->exitCode, 0) << run->screen;
    EXPECT_NE(run->screen.find("Programming done:   No errors\nVerify done:        No errors\n"),
              std::string::npos)
        << run->screen;
  }
  EXPECT_EQ(ffFilled.chip, blankFilled.chip);
  EXPECT_EQ(ffFilled.chip.program[0], 0x2805);
  EXPECT_EQ(ffFilled.chip.eeprom[1], 0x34);
}

TEST(Session, ProtectedChipIsErasedFirst) {
  ChipContents protectedChip;
  std::ranges::fill(protectedChip.program, 0x0123);
  std::ranges::fill(protectedChip.eeprom, 0x42);
  protectedChip.config = 0x0B;
  const SessionResult run = RunSession(SmallFile, protectedChip);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find("Code Checksum:      518B\nCode protected part, bulk erasing......\n"
                            "Programming done:   No errors\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.chip, SmallFileChip());
}

TEST(Session, FileAskingForProtectionIsProtectedLast) {
  const std::string file = HexLines({":020000000528D1", ":02400E00E53F8C", ":00000001FF"});
  const SessionResult run = RunSession(file);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find("Config word:        15\n"
                            "Hex ID nibbles:     FFFF\n"
                            "Code Protection:    OFF\n"
                            "Power-up timer:     OFF\n"
                            "Watchdog timer:     ON\n"
                            "Oscillator type:    XT\n"
                            "\n"
                            "Code Protection requested by HEX file, protecting now...\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.chip.config, 0x05);
  EXPECT_EQ(run.chip.program[0], 0x2805);
}

TEST(Session, EmptySocketFailsEveryWord) {
  SimSettings settings;
  settings.noChip = true;
  const SessionResult run = RunSession(SmallFile, std::nullopt, settings);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.screen.find("Program memory Addr: 0000 := 2805*\a ! NOT VERIFIED, Device = 3FFF\n"),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("Programming done:   4 errors\n"
                            "Verify done:        4 errors\n"
                            "Config word:        1F\n"
                            "Hex ID nibbles:     FFFF\n"),
            std::string::npos)
      << run.screen;
}

// Eight words at 0x0010-0x0017 in each of three lines; the cells listed are
// stuck at 0.
SessionResult RunWithStuckCells(const std::vector<int32_t>& stuck, bool withEndRecord) {
  std::vector<std::string> lines = {
      ":1000200000000100020003000400050006000700B4",
      ":100030001000110012001300140015001600170024",
      ":100040002000210022002300240025002600270094",
  };
  if (withEndRecord) lines.push_back(":00000001FF");
  SimSettings settings;
  for (int32_t address : stuck) settings.stuck[address] = 0x3FFF;
  return RunSession(HexLines(lines), std::nullopt, settings);
}

// After an aborted pass of words that all read 3FFF.
const std::string DeadLinkHint =
    "Every failed word read 3FFF: the chip may be missing, unpowered or\n"
    "without Vpp. Try isp84 --check.\n";

TEST(Session, AbortRuleCountsFailuresPerLine) {
  struct Case {
    std::vector<int32_t> stuck;
    bool withEndRecord;
    std::string summary;
    const char* verify;
  };
  const Case cases[] = {
      // Four failures in the first line: under the limit.
      {{0x10, 0x11, 0x12, 0x13},
       true,
       "Programming done:   4 errors\n",
       "Verify done:        4 errors\n"},
      // The fifth failure opens the second line: the whole line is still
      // programmed; the third is not, and the verify pass counts its words.
      {{0x10, 0x11, 0x12, 0x13, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F},
       true,
       "Programming done:   12 errors - ABORTED\n" + DeadLinkHint,
       "Verify done:        20 errors\n"},
      {{0x10, 0x11, 0x12, 0x13, 0x18},
       true,
       "Programming done:   5 errors - ABORTED\n" + DeadLinkHint,
       "Verify done:        13 errors\n"},
      // The fifth failure in the last data line: the end record alone is left.
      {{0x10, 0x11, 0x12, 0x13, 0x20},
       true,
       "Programming done:   5 errors - ABORTED\n" + DeadLinkHint,
       "Verify done:        5 errors\n"},
      // ... and with nothing left.
      {{0x10, 0x11, 0x12, 0x13, 0x20},
       false,
       "Programming done:   5 errors\n",
       "Verify done:        5 errors\n"},
  };
  for (const Case& c : cases) {
    const SessionResult run = RunWithStuckCells(c.stuck, c.withEndRecord);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.screen.find(c.summary + c.verify), std::string::npos) << run.screen;
  }
}

TEST(Session, WithoutArgumentTheChipGetsAResetCycle) {
  const SessionResult run = RunSession(std::nullopt);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen, StartScreen() + "No HEX file name specified, do a reset cycle...\n");
}

TEST(Session, MissingOscillatorEndsTheRunBeforeTheFile) {
  for (OscillatorMode::Kind kind :
       {OscillatorMode::Kind::High, OscillatorMode::Kind::Low, OscillatorMode::Kind::Stop}) {
    for (const std::optional<std::string>& file :
         {std::optional<std::string>(SmallFile), std::optional<std::string>()}) {
      SimSettings settings;
      settings.oscillator.kind = kind;
      const SessionResult run = RunSession(file, std::nullopt, settings);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.screen, StartScreen() + "Hardware Error, cannot detect 200KHz oscillator\n");
    }
  }
}

TEST(Session, BadFileIsRejectedBeforeTheChipIsTouched) {
  ChipContents chip;
  chip.program[0] = 0x0001;
  const SessionResult run = RunSession(HexLines({":020000000528D1", ":0200 0000528D1"}), chip);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen, StartScreen() +
                            "Object file:        TEST.HEX\n"
                            "File Dated:         " +
                            TestFileDateText + "\nBad Hex file, exiting\n");
  EXPECT_FALSE(run.fileLeftOpen);
  EXPECT_EQ(run.chip, chip);
}

TEST(Session, MissingFileEndsTheRunAfterItsName) {
  std::string error;
  const auto session = SimSession::Create({}, error);
  MemoryConsole console;
  MemoryObjectFile file("");
  file.SetMissing();
  MemoryFileWriter files;
  MemoryStateFiles saved;
  const std::vector<std::string> arguments{"prog", "more"};
  EXPECT_EQ(RunProgrammer(
                {session->port(), session->clock(), session->stop(), console, file, files, saved},
                ParseIsp84CommandLine(arguments).request),
            1);
  EXPECT_EQ(console.screen(), StartScreen() +
                                  "Object file:        PROG.HEX\n"
                                  "Could not open the object file, exiting.\n");
  EXPECT_EQ(file.candidates(), (std::vector<std::string>{"prog.HEX", "prog.hex"}));
}

TEST(Session, FileOfAnEndRecordAloneIsGoodAndProgramsNothing) {
  const SessionResult run = RunSession(HexLines({":00000001FF"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find("Code Checksum:      0000\n"
                            "Programming done:   No errors\n"
                            "Verify done:        No errors\n"
                            "Config word:        1F\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.chip, ChipContents{});
}

}  // namespace
}  // namespace isp84::testing
