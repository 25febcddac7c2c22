#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"

namespace isp84::testing {
namespace {

// Program words, an ID, the configuration word and EE bytes at both ends of
// the part's memories, as an object file.
std::string PartFile(const Part& part, uint16_t config) {
  ChipContents chip(part);
  chip.program = std::vector<uint16_t>(chip.program.size(), BlankWord);
  chip.program[0] = 0x1683;
  chip.program[9] = 0x0186;
  chip.program.back() = 0x2800;
  chip.ids[0] = 0x0001;
  chip.config = config;
  chip.eeprom[0] = 0x05;
  chip.eeprom.back() = 0x07;
  return ChipImageText(chip);
}

class EachPartWithAnId : public ::testing::TestWithParam<const Part*> {};

// Recognised by its ID; a blank chip programmed and verified; the same file
// again writes nothing; a changed word (a bit only an erase sets on the
// PIC16F62xA) is written and verified.
TEST_P(EachPartWithAnId, ProgramsVerifiesAndProgramsAgain) {
  const Part& part = *GetParam();
  const uint16_t config = static_cast<uint16_t>(part.config.implemented & ~0x000E);
  const std::string file = PartFile(part, config);
  const SessionResult first = RunIsp84({"PROG"}, file, ChipContents(part));
  EXPECT_EQ(first.exitCode, 0) << first.screen;
  EXPECT_NE(first.screen.find("Device type:        " + std::string(part.name)), std::string::npos);
  EXPECT_NE(first.screen.find("Verify done:        No errors"), std::string::npos) << first.screen;
  EXPECT_EQ(first.chip.program[9], 0x0186);
  EXPECT_EQ(first.chip.eeprom.back(), 0x07);

  const SessionResult again = RunIsp84({"PROG"}, file, first.chip);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.screen.find('*'), std::string::npos) << again.screen;

  ChipContents changed = first.chip;
  changed.program[9] = 0x0000;  // every bit cleared: only an erase brings them back
  const SessionResult rewrite = RunIsp84({"PROG"}, file, changed);
  EXPECT_EQ(rewrite.exitCode, 0) << rewrite.screen;
  EXPECT_EQ(rewrite.chip.program[9], 0x0186);
  const bool erases = part.writeScheme == WriteScheme::ProgramOnlyAfterBulkErase;
  EXPECT_EQ(rewrite.screen.find("Erasing first") != std::string::npos, erases) << rewrite.screen;
}

TEST_P(EachPartWithAnId, ProtectedChipIsErasedThenProgrammed) {
  const Part& part = *GetParam();
  ChipContents start(part);
  start.config &= static_cast<uint16_t>(~part.config.protection);
  const SessionResult run = RunIsp84({"PROG"}, PartFile(part, part.config.implemented), start);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.screen.find("Code protected part, bulk erasing"), std::string::npos);
}

std::vector<const Part*> PartsWithAnId() {
  std::vector<const Part*> parts;
  for (const Part* part : Parts) {
    if (part->deviceId && part->writeScheme != WriteScheme::EraseAndProgramWord) {
      parts.push_back(part);
    }
  }
  return parts;
}

INSTANTIATE_TEST_SUITE_P(, EachPartWithAnId, ::testing::ValuesIn(PartsWithAnId()),
                         [](const auto& each) { return std::string(each.param->name); });

TEST(LockOut, InternalOscillatorWithMclrOffIsRefusedBeforeAnyWrite) {
  const SessionResult run =
      RunIsp84({"PROG"}, PartFile(Pic16f628a, 0x3F18), ChipContents(Pic16f628a));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.screen.find("(--vdd-switch), or --accept-lockout to take the risk"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.chip, ChipContents(Pic16f628a));
}

}  // namespace
}  // namespace isp84::testing
