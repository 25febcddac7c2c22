#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chip/region_choice.h"
#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "script/small_file.h"
#include "sim/chip_map.h"
#include "testing/family_parts.h"
#include "testing/memory_file_writer.h"
#include "testing/memory_object_file.h"

namespace isp84::testing {
namespace {

constexpr Region AllRegions[] = {Region::ProgramMemory, Region::IdLocation, Region::ConfigWord,
                                 Region::EepromData};

// A used chip: a program word, an ID and an EE byte the small file says
// nothing of, each writable over without an erase.
ChipContents Used(const Part& part) {
  ChipContents chip = FactoryChip(part);
  chip.program[100] = 0x0000;
  chip.ids[2] = 0x0005;
  chip.eeprom[10] = 0x12;
  return chip;
}

RegionChoice Regions(std::string_view list) {
  std::string error;
  return RegionChoice::Parse(list, error).value();
}

// `before` in the regions not chosen, `after` in the others.
ChipContents Mixed(const ChipContents& before, const ChipContents& after, std::string_view list) {
  ChipContents chip = before;
  for (const Region region : Regions(list).Chosen()) {
    std::ranges::copy(after.Cells(region), chip.Cells(region).begin());
  }
  return chip;
}

class ChosenRegions : public ::testing::TestWithParam<const Part*> {};

// Each region chosen holds the file as a whole run leaves it; each other one
// is as it was.
TEST_P(ChosenRegions, ProgramOnlyTheRegionsChosen) {
  const Part& part = *GetParam();
  const ChipContents whole = RunIsp84({"PROG"}, SmallFile(part), Used(part)).chip;
  for (const char* list : {"ee", "program", "ids,config", "program,ee"}) {
    const SessionResult run = RunIsp84({"--regions", list, "PROG"}, SmallFile(part), Used(part));
    EXPECT_EQ(run.exitCode, 0) << list << "\n" << run.screen;
    EXPECT_EQ(run.chip, Mixed(Used(part), whole, list)) << list;
    for (const Region region : AllRegions) {
      const bool chosen = Regions(list).Has(region);
      EXPECT_EQ(run.report.regions[static_cast<std::size_t>(region)].fileWords > 0, chosen)
          << list << " " << RegionName(region);
    }
  }
}

TEST_P(ChosenRegions, VerifyComparesOnlyTheRegionsChosen) {
  const Part& part = *GetParam();
  const ChipContents whole = RunIsp84({"PROG"}, SmallFile(part), Used(part)).chip;
  const ChipContents eeOnly = Mixed(Used(part), whole, "ee");
  EXPECT_EQ(RunIsp84({"--regions", "ee", "--verify", "PROG"}, SmallFile(part), eeOnly).exitCode, 0);
  EXPECT_EQ(RunIsp84({"--verify", "PROG"}, SmallFile(part), eeOnly).exitCode, 1);
  EXPECT_EQ(
      RunIsp84({"--regions", "program", "--verify", "PROG"}, SmallFile(part), eeOnly).exitCode, 1);
}

TEST_P(ChosenRegions, ReadWritesOnlyTheRegionsChosen) {
  const Part& part = *GetParam();
  ChipContents chip = Used(part);
  chip.program[0] = 0x2800;
  chip.config &= 0x3FF0;
  MemoryObjectFile unread("");
  MemoryFileWriter files;
  const SessionResult run =
      RunSession(unread, files, {"--regions", "ids,ee", "--read", "chip.hex"}, chip);
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  std::string error;
  const std::optional<ChipContents> image = ParseChipImage(part, files.files["chip.hex"], error);
  ASSERT_TRUE(image) << error;
  ChipContents expected = Mixed(ChipContents(part), chip, "ids,ee");
  EXPECT_EQ(*image, expected);
}

// An erase there takes program memory, IDs and config together: a run that
// needs one and has not chosen all three writes nothing, and fails.
// The parts that rewrite a word, or write rows over what the chip holds,
// need no erase.
TEST_P(ChosenRegions, AnEraseTakingRegionsNotChosenEndsTheRun) {
  const Part& part = *GetParam();
  const bool erases = &part == &Pic16f628a || &part == &Pic12f675;
  ChipContents chip = Used(part);
  chip.program[0] = 0x0000;  // the file's 1683 needs bits set
  const ChipContents whole = RunIsp84({"PROG"}, SmallFile(part), Used(part)).chip;
  const SessionResult program = RunIsp84({"--regions", "program", "PROG"}, SmallFile(part), chip);
  if (erases) {
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_NE(program.screen.find(
                  "\nNot erased: the file sets bits only an erase sets, and the erase takes "
                  "program memory, IDs and config; choose all three (--regions).\nVerify done:"),
              std::string::npos)
        << program.screen;
    EXPECT_EQ(program.chip, chip);
  } else {
    EXPECT_EQ(program.exitCode, 0) << program.screen;
    EXPECT_EQ(program.chip, Mixed(chip, whole, "program"));
  }
  // The EE data an erase of the three leaves stays as it was.
  const SessionResult three =
      RunIsp84({"--regions", "program,ids,config", "PROG"}, SmallFile(part), chip);
  EXPECT_EQ(three.exitCode, 0) << three.screen;
  EXPECT_EQ(three.chip.eeprom, chip.eeprom);
  EXPECT_EQ(three.chip.program[0], 0x1683);
  if (part.calibration) {
    EXPECT_EQ(CalibrationIn(three.chip), CalibrationIn(chip));
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ChosenRegions, ::testing::ValuesIn(EachFamily),
                         [](const auto& each) { return PartOptionName(*each.param); });

// Its erase would take every region.
TEST(ChosenRegions, AProtectedChipEndsTheRun) {
  ChipContents chip = Used(Pic16f84a);
  chip.config &= static_cast<uint16_t>(~Pic16f84a.config.protection);
  const SessionResult run = RunIsp84({"--regions", "ee", "PROG"}, SmallFile(Pic16f84a), chip);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.screen.ends_with("Code protected part: its erase would take the regions not "
                           "chosen (--regions), exiting.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, chip);
}

// The number would be written outside the regions chosen.
TEST(ChosenRegions, ASerialNumberOutsideThemEndsTheRun) {
  const SessionResult run =
      RunIsp84({"--regions", "ee", "--serial", "300", "--serial-file", "n", "PROG"},
               SmallFile(Pic16f84a), Used(Pic16f84a));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.screen.ends_with(
      "Serial number at 0300: its region is not chosen (--regions), exiting.\n"))
      << run.screen;
  EXPECT_EQ(run.chip, Used(Pic16f84a));
}

}  // namespace
}  // namespace isp84::testing
