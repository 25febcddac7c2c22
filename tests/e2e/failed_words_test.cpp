#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/part_option.h"
#include "e2e/session.h"
#include "script/small_file.h"
#include "sim/chip_map.h"
#include "testing/chip_holds_file.h"
#include "testing/family_parts.h"

namespace isp84::testing {
namespace {

// How often the screen names the word at 0001 failing.
int TimesNamed(const std::string& screen) {
  int times = 0;
  const std::string named = "Program memory Addr: 0001 := 0186";
  for (std::size_t at = screen.find(named); at != std::string::npos;
       at = screen.find(named, at + 1)) {
    const std::string line = screen.substr(at, screen.find('\n', at) - at);
    if (line.ends_with(" ! NOT VERIFIED, Device = 0000")) ++times;
  }
  return times;
}

class FailedWord : public ::testing::TestWithParam<const Part*> {};

// A cell that never takes the file's word is named once, with the file's
// value and what the chip holds: by the programming pass where it reads
// each word back, else after the verify pass's summary; and in the report.
TEST_P(FailedWord, IsNamedWithTheFilesValueAndTheChips) {
  const Part& part = *GetParam();
  const std::string file = SmallFile(part);
  // Programmed from blank; verified on a chip that holds the file.
  const std::pair<std::vector<std::string>, ChipContents> runs[] = {
      {{"PROG"}, FactoryChip(part)}, {{"--verify", "PROG"}, ChipWithFile(FactoryChip(part), file)}};
  for (const auto& [arguments, chip] : runs) {
    SimSettings settings;
    settings.stuck[0x0001] = 0x0000;
    const SessionResult run = RunIsp84(arguments, file, chip, settings);
    EXPECT_EQ(run.exitCode, 1) << run.screen;
    EXPECT_EQ(TimesNamed(run.screen), 1) << arguments.front() << "\n" << run.screen;
    ASSERT_FALSE(run.report.mismatches.empty()) << run.screen;
    const Mismatch& first = run.report.mismatches.front();
    EXPECT_EQ(first.region, Region::ProgramMemory);
    EXPECT_EQ(first.address, 0x0001);
    EXPECT_EQ(first.file, 0x0186);
    EXPECT_EQ(first.chip, 0x0000);
    EXPECT_EQ(run.report.reason, "verify");
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FailedWord, ::testing::ValuesIn(EachFamily),
                         [](const auto& each) { return PartOptionName(*each.param); });

// The verify pass names what it finds after its summary, on a part that
// writes without reading back.
TEST(FailedWord, FollowsTheVerifySummaryOnAPartThatProgramsOnly) {
  SimSettings settings;
  settings.stuck[0x0001] = 0x0000;
  const SessionResult run =
      RunIsp84({"PROG"}, SmallFile(Pic16f628a), FactoryChip(Pic16f628a), settings);
  EXPECT_NE(run.screen.find("Verify done:        1 error\n"
                            "Program memory Addr: 0001 := 0186\a ! NOT VERIFIED, Device = 0000\n"),
            std::string::npos)
      << run.screen;
}

}  // namespace
}  // namespace isp84::testing
