#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chip/circuit_lines.h"
#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "run/isp84_command_line.h"
#include "run/run.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"

namespace isp84::testing {
namespace {

// The command line that programs PROG on the part: a 16F84A is recognised,
// the others are named.
std::vector<std::string> ProgramLine(const Part& part) {
  if (part.deviceId || &part == &Pic16c84) return {"PROG"};
  return {"-p", PartOptionName(part), "PROG"};
}

bool Shows(const SessionResult& run, const std::string& text) {
  return run.screen.find(text) != std::string::npos;
}

class EachFlashPart : public ::testing::TestWithParam<const Part*> {};

TEST_P(EachFlashPart, ProgramsABlankChipAndLeavesItAsItIsTheSecondTime) {
  const Part& part = *GetParam();
  const SessionResult run =
      RunIsp84(ProgramLine(part), ExampleFile("blink84a.hex"), ChipContents(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  const std::string type = part.deviceId ? "PIC16F84A (revision 4)" : std::string(part.name);
  EXPECT_TRUE(Shows(run, "Code Checksum:      7B77\nDevice type:        " + type +
                             "\nProgramming done:   No errors\nVerify done:        No errors\n"
                             "Config word:        3FF1\nHex ID nibbles:     12AF\n"
                             "Code Protection:    OFF\nPower-up timer:     ON\n"))
      << run.screen;
  EXPECT_EQ(run.chip.program[0], 0x2805);
  EXPECT_EQ(run.chip.config, 0x3FF1);
  EXPECT_EQ(run.chip.eeprom[0], 25);

  const SessionResult again = RunIsp84(ProgramLine(part), ExampleFile("blink84a.hex"), run.chip);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.raw.find('*'), std::string::npos);
  EXPECT_EQ(again.chip, run.chip);
}

TEST_P(EachFlashPart, ProtectsLastThenTheNextRunErasesFirst) {
  const Part& part = *GetParam();
  const SessionResult run =
      RunIsp84(ProgramLine(part), ExampleFile("protect84a.hex"), ChipContents(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(Shows(run, "Verify done:        No errors\nConfig word:        3FF1\n"))
      << run.screen;
  EXPECT_TRUE(Shows(run, "Code Protection requested by HEX file, protecting now...\n"));
  // Every protection bit cleared, the file's other bits kept.
  EXPECT_EQ(run.chip.config, 0x0001);

  const SessionResult next = RunIsp84(ProgramLine(part), ExampleFile("blink84a.hex"), run.chip);
  EXPECT_EQ(next.exitCode, 0) << next.screen;
  EXPECT_TRUE(Shows(next, "Code protected part, bulk erasing......\n")) << next.screen;
  const SessionResult fresh =
      RunIsp84(ProgramLine(part), ExampleFile("blink84a.hex"), ChipContents(part));
  EXPECT_EQ(next.chip, fresh.chip);
}

TEST_P(EachFlashPart, ReadsBackWhatItProgrammed) {
  const Part& part = *GetParam();
  const SessionResult programmed =
      RunIsp84(ProgramLine(part), ExampleFile("blink84a.hex"), ChipContents(part));
  MemoryFileWriter files;
  std::vector<std::string> read = ProgramLine(part);
  read.back() = "--read";
  read.push_back("read.hex");
  MemoryObjectFile unread("");
  const Isp84CommandLine line = ParseIsp84CommandLine(read);
  const SessionResult run =
      RunOnCircuit([&](const Platform& platform) { return RunProgrammer(platform, line.request); },
                   unread, files, programmed.chip, {});
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  std::string error;
  const auto image = ParseChipImage(part, files.files.at("read.hex"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(*image, programmed.chip);
  // The configuration word in full: all fourteen bits are the chip's.
  EXPECT_NE(files.files.at("read.hex").find(":02400E00F13F80"), std::string::npos);
}

// A configuration word that does not take the protection is no success.
TEST_P(EachFlashPart, AProtectionThatDoesNotReadBackFails) {
  const Part& part = *GetParam();
  SimSettings settings;
  settings.stuck = {{ConfigWordAddress, 0x3FF1}};
  const SessionResult run =
      RunIsp84(ProgramLine(part), ExampleFile("protect84a.hex"), ChipContents(part), settings);
  EXPECT_EQ(run.exitCode, 1) << run.screen;
  EXPECT_TRUE(
      run.screen.ends_with("protecting now...\n"
                           "Code protection failed: Config Word reads 3FF1, not 0001.\n"))
      << run.screen;
  EXPECT_EQ(run.lastData, RunValue);
}

INSTANTIATE_TEST_SUITE_P(, EachFlashPart, ::testing::Values(&Pic16f84a, &Pic16f84, &Pic16f83),
                         [](const auto& each) { return std::string(each.param->name); });

TEST(Parts, ThePic16f83HasHalfTheProgramMemory) {
  const std::string file = HexLines({":0203FE003412B7", ":00000001FF"});
  const SessionResult run = RunIsp84({"-p", "16f83", "PROG"}, file, ChipContents(Pic16f83));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.raw.find("Program memory Addr: 01FF := 1234*"), std::string::npos);
  EXPECT_EQ(run.chip.program[0x1FF], 0x1234);
}

// A PIC16F84 or PIC16F83 that nobody named reads like a PIC16C84 and is
// programmed by its rules, but with all ten protection bits written alike:
// set during the passes, all cleared to protect. A PIC16C84 ignores bits 13:5.
TEST(Parts, AnUnnamedChipGetsEveryProtectionBitWrittenAlike) {
  struct Case {
    const Part* socket;
    uint16_t fileConfig;  // as the file asks: 16F84-style, or as gputils writes a 16C84's
    uint16_t chipConfig;  // the chip's word afterwards, its unimplemented bits clear
  };
  for (const Case& c : {Case{&Pic16f84, 0x000F, 0x000F}, Case{&Pic16f84, 0x3FEF, 0x000F},
                        Case{&Pic16f83, 0x3FEF, 0x000F}, Case{&Pic16c84, 0x000F, 0x000F},
                        Case{&Pic16c84, 0x3FEF, 0x000F}}) {
    std::string file;
    const std::array<uint16_t, 2> program{0x2805, 0x0186};
    const std::array<uint16_t, 1> config{c.fileConfig};
    const std::array<uint16_t, 1> eeprom{0x0019};
    AppendWords(file, 0x0000, program, 16);
    AppendWords(file, ConfigWordAddress, config, 16);
    AppendWords(file, 0x2100, eeprom, 16);
    AppendEndRecord(file);
    SimSettings settings;
    settings.socket = c.socket;
    const SessionResult run = RunIsp84({"PROG"}, file, ChipContents(*c.socket), settings);
    const std::string name(c.socket->name);
    EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.screen;
    EXPECT_TRUE(Shows(run, "Verify done:        No errors\n")) << name;
    EXPECT_EQ(run.chip.config, c.chipConfig) << name << std::hex << c.fileConfig;
    EXPECT_EQ(run.chip.eeprom[0], 0x19) << name;
  }
}

// A file for another part is refused on a flash part before anything is
// written, the chip as it was; the PIC16C84 skips what it has no cell for.
TEST(Parts, AFileForAnotherPartIsRefusedBeforeAnyWrite) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ChipContents chip;
    std::vector<std::string> lines;
    std::string line;
  };
  ChipContents protectedF84a(Pic16f84a);
  protectedF84a.config = 0x000F;
  // The likely part takes the configuration word.
  const std::string another = ": is the file for a PIC16F627A? Exiting.";
  // A PIC16F628A's _LVP_OFF: bit 7, a protection bit on these parts, clear.
  const std::string lvpOff = ":02400E00503F21";
  const Case cases[] = {
      {"a 1K-word file on a PIC16F83",
       {"-p", "16f83", "PROG"},
       ChipContents(Pic16f83),
       {":020000000528D1", ":0207FE003412B3", ":00000001FF"},
       "Program word at 03FF lies beyond the PIC16F83's program memory (0000-01FF): is the file "
       "for a PIC16F84? Exiting."},
      {"a PIC16F628A's configuration on a PIC16F84A",
       {"PROG"},
       ChipContents(Pic16f84a),
       {":020000000528D1", lvpOff, ":00000001FF"},
       "Config Word 3F50 sets some of the PIC16F84A's protection bits (3FF0) and clears "
       "others" +
           another},
      // Not even the erase that a protected chip gets first.
      {"the same on a protected PIC16F84A",
       {"PROG"},
       protectedF84a,
       {":020000000528D1", lvpOff, ":00000001FF"},
       "Config Word 3F50 sets some of the PIC16F84A's protection bits (3FF0) and clears "
       "others" +
           another},
      {"a verify on a PIC16F84",
       {"-p", "16f84", "--verify", "PROG"},
       ChipContents(Pic16f84),
       {":020000000528D1", lvpOff, ":00000001FF"},
       "Config Word 3F50 sets some of the PIC16F84's protection bits (3FF0) and clears "
       "others" +
           another},
  };
  for (const Case& c : cases) {
    const SessionResult run = RunIsp84(c.arguments, HexLines(c.lines), c.chip);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_TRUE(run.screen.ends_with(c.line + "\n")) << c.name << "\n" << run.screen;
    EXPECT_EQ(run.chip, c.chip) << c.name;
  }
}

TEST(Parts, ThePic16c84SkipsWhatItHasNoCellFor) {
  const std::string file =
      HexLines({":0207FE003412B3", ":020800003412B0", ":02400E00503F21", ":00000001FF"});
  const SessionResult run = RunIsp84({"PROG"}, file, ChipContents());
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.raw.find("Program memory Addr: 03FF := 1234*"), std::string::npos);
  EXPECT_NE(run.raw.find("Illegal Addr: 0400 := 1234 ! skipped\r\n"), std::string::npos);
  EXPECT_EQ(run.chip.program[0x3FF], 0x1234);
  EXPECT_EQ(run.chip.config, 0x0010);
}

TEST(Parts, WhatTheChipShowsMustAgreeWithThePartNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ChipContents chip;
    SimSettings settings;
    std::string line;
  };
  SimSettings lowDataLine;
  lowDataLine.faults.dataLine = CircuitFaults::DataLine::StuckLow;
  ChipContents protectedF84(Pic16f84);
  protectedF84.config = 0x000F;
  const Case cases[] = {
      {"an ID of another part",
       {"-p", "16f84", "PROG"},
       ChipContents(Pic16f84a),
       {},
       "Device ID 0564 is a PIC16F84A (revision 4), not a PIC16F84: name it with --part "
       "16f84a, exiting."},
      {"no ID where one is named",
       {"-p", "16f84a", "PROG"},
       ChipContents(Pic16f84),
       {},
       "No PIC16F84A device ID at 2006 (read 3FFF): check the part in the socket and the "
       "programmer's link, exiting."},
      {"bits no 16C84 has",
       {"PROG"},
       protectedF84,
       {},
       "Config Word 000F is no PIC16C84's: name the part in the socket with --part 16f84 or "
       "--part 16f83; a bad link reads so too (try isp84 --check), exiting."},
      {"a data line held low",
       {"PROG"},
       ChipContents(),
       lowDataLine,
       "Device ID and Config Word read 0000: the data line may be held low; if the link is "
       "sound, name the part with --part 16f84 or --part 16f83, exiting."},
  };
  for (const Case& c : cases) {
    const SessionResult run =
        RunIsp84(c.arguments, ExampleFile("blink84a.hex"), c.chip, c.settings);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_TRUE(run.screen.ends_with("Code Checksum:      7B77\n" + c.line + "\n"))
        << c.name << "\n"
        << run.screen;
    EXPECT_EQ(run.chip, c.chip) << c.name;
    EXPECT_EQ(run.raw.find('*'), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace isp84::testing
