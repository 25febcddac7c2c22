#include <gtest/gtest.h>

#include "chip/part.h"
#include "e2e/read_session.h"
#include "e2e/session.h"

namespace isp84::testing {
namespace {

TEST(Examples, BothHexFormatsProgramTheSameChip) {
  const SessionResult inhx8m = RunSession(ExampleFile("blink.hex"));
  const SessionResult inhx32 = RunSession(ExampleFile("blink32.hex"));
  for (const SessionResult* run : {&inhx8m, &inhx32}) {
    EXPECT_EQ(run->exitCode, 0);
    EXPECT_NE(run->screen.find("Code Checksum:      7B77\n"
                               "Programming done:   No errors\n"
                               "Verify done:        No errors\n"
                               "Config word:        19\n"
                               "Hex ID nibbles:     12AF\n"
                               "Code Protection:    OFF\n"
                               "Power-up timer:     ON\n"
                               "Watchdog timer:     OFF\n"
                               "Oscillator type:    XT\n"),
              std::string::npos)
        << run->screen;
  }
  EXPECT_EQ(inhx8m.chip, inhx32.chip);
  EXPECT_EQ(inhx8m.chip.program[0], 0x2805);
  EXPECT_EQ(inhx8m.chip.eeprom[0], 25);
}

TEST(Examples, SecondRunProgramsNothing) {
  const SessionResult first = RunSession(ExampleFile("blink.hex"));
  const SessionResult second = RunSession(ExampleFile("blink.hex"), first.chip);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.raw.find('*'), std::string::npos);
  EXPECT_EQ(second.chip, first.chip);
}

TEST(Examples, ProtectExampleEndsWithAProtectedChip) {
  const SessionResult run = RunSession(ExampleFile("protect.hex"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find("Code Checksum:      5E9C\n"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Code Protection requested by HEX file, protecting now...\n"),
            std::string::npos);
  EXPECT_EQ(run.chip.config & 0x10, 0);

  // The next run finds it protected, erases it and programs it again.
  const SessionResult again = RunSession(ExampleFile("protect.hex"), run.chip);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.screen.find("Code protected part, bulk erasing......\n"), std::string::npos);
  EXPECT_EQ(again.chip, run.chip);
}

// What a read shows of the chip: a code-protected one keeps its program
// memory and EE data to itself.
ChipContents AsRead(ChipContents chip) {
  if ((chip.config & 0x10) == 0) {
    std::ranges::fill(chip.program, 0);
    std::ranges::fill(chip.eeprom, 0);
  }
  return chip;
}

TEST(Examples, ReadBackGivesTheWordsOfTheFile) {
  for (const char* name : {"blink.hex", "blink32.hex", "protect.hex"}) {
    const std::string file = ExampleFile(name);
    std::string error;
    const std::optional<ChipContents> fromFile = ParseChipImage(Pic16c84, file, error);
    ASSERT_TRUE(fromFile) << name << ": " << error;
    const ChipContents expected = AsRead(*fromFile);

    const SessionResult programmed = RunSession(file);
    MemoryFileWriter files;
    const SessionResult read = RunReadSession(files, Overwrite::Refuse, programmed.chip);

    EXPECT_EQ(read.exitCode, 0) << name;
    // The simulator's own image of the chip, byte for byte.
    EXPECT_EQ(files.files.at(ReadFile), ChipImageText(AsRead(programmed.chip))) << name;
    const std::optional<ChipContents> image =
        ParseChipImage(Pic16c84, files.files.at(ReadFile), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->program, expected.program) << name;
    EXPECT_EQ(image->config, expected.config) << name;
    EXPECT_EQ(image->eeprom, expected.eeprom) << name;
    // The programmer compares ID locations on the bits it keeps of them, so a
    // blank one that already shows the file's low bits stays blank.
    for (int32_t i = 0; i < 4; ++i) {
      const uint16_t mask = Pic16c84.ReadMask(0x2000 + i);
      EXPECT_EQ(image->ids[i] & mask, expected.ids[i] & mask) << name << " ID " << i;
    }
    const bool toldProtected =
        read.screen.find("Code protected part: program memory and EE data read as zeros.\n") !=
        std::string::npos;
    EXPECT_EQ(toldProtected, (expected.config & 0x10) == 0) << read.screen;
  }
}

// A chip read back is a file that programs onto a blank chip as it stands,
// every blank cell and the whole configuration word included.
TEST(Examples, ReadBackProgramsOntoABlankChip) {
  for (const char* name : {"blink.hex", "blink32.hex"}) {
    const SessionResult programmed = RunSession(ExampleFile(name));
    MemoryFileWriter files;
    ASSERT_EQ(RunReadSession(files, Overwrite::Refuse, programmed.chip).exitCode, 0) << name;

    const SessionResult copy = RunSession(files.files.at(ReadFile));
    EXPECT_EQ(copy.exitCode, 0) << copy.screen;
    EXPECT_NE(copy.screen.find("Programming done:   No errors\n"
                               "Verify done:        No errors\n"),
              std::string::npos)
        << copy.screen;
    EXPECT_EQ(copy.chip, programmed.chip) << name;
  }
}

}  // namespace
}  // namespace isp84::testing
