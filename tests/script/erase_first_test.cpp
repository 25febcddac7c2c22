#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "hexfile/hex_writer.h"
#include "script/small_file.h"

namespace isp84::testing {
namespace {

// The chip as the small file alone leaves a blank one.
ChipContents FileAlone(const Part& part) {
  return RunIsp84({"PROG"}, SmallFile(part), ChipContents(part)).chip;
}

// A chip with a program word and two EE bytes the file says nothing of, and
// one EE byte it gives otherwise.
ChipContents Used(const Part& part) {
  ChipContents chip(part);
  chip.program[100] = 0x0000;
  chip.eeprom[0] = 0x33;
  chip.eeprom[10] = 0x12;
  chip.eeprom.back() = 0x00;
  return chip;
}

class EraseFirst : public ::testing::TestWithParam<const Part*> {};

TEST_P(EraseFirst, LeavesTheChipHoldingTheFileAlone) {
  const Part& part = *GetParam();
  for (const char* option : {"-e", "--erase-first"}) {
    const SessionResult run = RunIsp84({option, "PROG"}, SmallFile(part), Used(part));
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_NE(run.screen.find("Erasing the chip....."), std::string::npos) << run.screen;
    EXPECT_EQ(run.chip, FileAlone(part));
  }
}

TEST_P(EraseFirst, KeepEeWritesTheEeDataBackUnderTheFile) {
  const Part& part = *GetParam();
  const SessionResult run =
      RunIsp84({"--erase-first", "--keep-ee", "PROG"}, SmallFile(part), Used(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  ChipContents expected = FileAlone(part);
  expected.eeprom[10] = 0x12;     // kept
  expected.eeprom.back() = 0x00;  // kept
  EXPECT_EQ(run.chip, expected);  // eeprom[0]: the file's 05
}

// The file's own EE byte stands over the kept one, a blank one too.
TEST_P(EraseFirst, KeepEeLeavesTheFileEeBytesStanding) {
  const Part& part = *GetParam();
  std::string file = SmallFile(part);
  file.erase(file.rfind(':'));  // the end record
  const uint16_t blank[] = {BlankEepromByte};
  AppendWords(file, static_cast<uint16_t>(part.Memory(Region::EepromData).first + 10), blank, 16);
  AppendEndRecord(file);
  const SessionResult run = RunIsp84({"-e", "--keep-ee", "PROG"}, file, Used(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.chip.eeprom[10], BlankEepromByte);
  EXPECT_EQ(run.chip.eeprom.back(), 0x00);  // kept
}

// Without --erase-first, a word the file says nothing of stays as it was
// where the file needs no erase.
TEST_P(EraseFirst, TheDefaultRunLeavesOtherWordsAlone) {
  const Part& part = *GetParam();
  const SessionResult run = RunIsp84({"PROG"}, SmallFile(part), Used(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.chip.program[100], 0x0000);
}

INSTANTIATE_TEST_SUITE_P(Families, EraseFirst, ::testing::ValuesIn(Families),
                         [](const auto& each) { return PartOptionName(*each.param); });

// The kept bytes are the verify pass's to prove, as the file's own words:
// every EE byte is compared, not only the two the file gives.
TEST_P(EraseFirst, TheVerifyPassComparesEveryKeptByte) {
  const Part& part = *GetParam();
  const SessionResult run = RunIsp84({"-e", "--keep-ee", "PROG"}, SmallFile(part), Used(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.report.regions[static_cast<std::size_t>(Region::EepromData)].fileWords,
            part.Memory(Region::EepromData).cells);
}

TEST(EraseFirst, KeepEeRefusesAProtectedChip) {
  ChipContents chip = Used(Pic16f84a);
  chip.config &= static_cast<uint16_t>(~Pic16f84a.config.protection);
  const SessionResult run = RunIsp84({"--keep-ee", "PROG"}, SmallFile(Pic16f84a), chip);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.screen.ends_with(
      "Code protected part: its EE data reads as zeros and cannot be kept, exiting.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, chip);
}

}  // namespace
}  // namespace isp84::testing
