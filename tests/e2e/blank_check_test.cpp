#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "sim/chip_map.h"
#include "testing/family_parts.h"

namespace isp84::testing {
namespace {

class BlankCheck : public ::testing::TestWithParam<const Part*> {};

// A factory calibration is no content.
TEST_P(BlankCheck, ABlankChipPassesAndWritesNothing) {
  const Part& part = *GetParam();
  const SessionResult run = RunIsp84({"--blank-check"}, "", FactoryChip(part));
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_TRUE(run.screen.ends_with("Blank check:        every cell reads blank\n")) << run.screen;
  EXPECT_EQ(run.chip, FactoryChip(part));
  EXPECT_EQ(run.report.cellsNotBlank, 0);
}

TEST_P(BlankCheck, ListsEveryCellThatIsSet) {
  const Part& part = *GetParam();
  ChipContents chip = FactoryChip(part);
  chip.program[5] = 0x2805;
  chip.ids[1] = 0x0003;
  chip.eeprom.back() = 0x42;
  const SessionResult run = RunIsp84({"--blank-check"}, "", chip);
  EXPECT_EQ(run.exitCode, 1);
  const int32_t lastEeprom =
      part.Memory(Region::EepromData).first + part.Memory(Region::EepromData).cells - 1;
  char last[64];
  std::snprintf(last, sizeof last, "EE Data memory Addr: %04X = 0042\n", lastEeprom);
  EXPECT_TRUE(
      run.screen.ends_with("Program memory Addr: 0005 = 2805\n"
                           "ID location Addr: 2001 = 0003\n" +
                           std::string(last) + "Blank check:        3 cells do not read blank\n"))
      << run.screen;
  EXPECT_EQ(run.chip, chip);
  ASSERT_EQ(run.report.notBlank.size(), 3u);
  EXPECT_EQ(run.report.notBlank[2].region, Region::EepromData);
  EXPECT_EQ(run.report.notBlank[2].address, lastEeprom);
}

INSTANTIATE_TEST_SUITE_P(Families, BlankCheck, ::testing::ValuesIn(EachFamily),
                         [](const auto& each) { return PartOptionName(*each.param); });

// Nothing answering, as with a blank PIC16C84 (no device ID) or an empty
// socket, proves nothing: exit 3, as a read or an erase gives.
TEST(BlankCheck, NothingAnsweringIsBlankOrEmpty) {
  SimSettings empty;
  empty.noChip = true;
  struct Case {
    const char* name;
    SimSettings settings;
  };
  for (const Case& c : {Case{"blank 16C84", {}}, Case{"empty socket", empty}}) {
    const SessionResult run = RunIsp84({"--blank-check"}, "", ChipContents(Pic16c84), c.settings);
    EXPECT_EQ(run.exitCode, 3) << c.name;
    EXPECT_NE(run.screen.find("Blank check:        every cell reads blank and no device ID "
                              "answered.\nWithout a write"),
              std::string::npos)
        << run.screen;
  }
}

}  // namespace
}  // namespace isp84::testing
