#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/session.h"
#include "hexfile/chip_image.h"
#include "run/isp84_command_line.h"
#include "run/run_report_json.h"
#include "run/text_checksum.h"
#include "script/small_file.h"

namespace isp84::testing {
namespace {

const RegionTally& Tally(const SessionResult& run, Region region) {
  return run.report.regions[static_cast<std::size_t>(region)];
}

nlohmann::json Json(const SessionResult& run, const std::vector<std::string>& arguments) {
  return nlohmann::json::parse(RunReportJson(run.report, ParseIsp84CommandLine(arguments).request));
}

class EachFamily : public ::testing::TestWithParam<const Part*> {};

TEST_P(EachFamily, ProgrammingTellsWhatEachRegionGot) {
  const Part& part = *GetParam();
  const std::string file = SmallFile(part);
  const SessionResult run = RunIsp84({"PROG"}, file, ChipContents(part));
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_EQ(run.report.part, &part);
  EXPECT_EQ(run.report.file, "PROG");
  EXPECT_EQ(run.report.checksum, TextChecksum(file, part));
  struct Expected {
    Region region;
    int32_t fileWords;
    int32_t written;
  };
  // Rows lay the program words in one write.
  const int32_t programWrites = part.writeScheme == WriteScheme::Rows ? 1 : 3;
  for (const Expected& e : {Expected{Region::ProgramMemory, 3, programWrites},
                            Expected{Region::IdLocation, 1, 1}, Expected{Region::ConfigWord, 1, 1},
                            Expected{Region::EepromData, 2, 2}, Expected{Region::Illegal, 0, 0}}) {
    EXPECT_EQ(Tally(run, e.region).fileWords, e.fileWords) << static_cast<int>(e.region);
    EXPECT_EQ(Tally(run, e.region).written, e.written) << static_cast<int>(e.region);
    EXPECT_EQ(Tally(run, e.region).verifyErrors, 0);
  }

  const nlohmann::json json = Json(run, {"PROG"});
  EXPECT_EQ(json["schema"], "isp84-run/1");
  EXPECT_EQ(json["mode"], "program");
  EXPECT_EQ(json["part"], part.name);
  EXPECT_EQ(json["revision"], run.report.chip->deviceId & part.deviceId->revisionMask);
  EXPECT_EQ(json["regions"]["ee"]["written"], 2);
  EXPECT_EQ(json["chosenRegions"], nlohmann::json({"program", "ids", "config", "ee"}));
  EXPECT_EQ(Json(run, {"--regions", "ee,ids", "PROG"})["chosenRegions"],
            nlohmann::json({"ids", "ee"}));
  EXPECT_EQ(json["result"], "success");
  EXPECT_EQ(json["exitCode"], 0);

  // The same file again: nothing to write.
  const SessionResult again = RunIsp84({"PROG"}, file, run.chip);
  for (const RegionTally& tally : again.report.regions) EXPECT_EQ(tally.written, 0);
}

TEST_P(EachFamily, VerifyCountsTheWordsThatDiffer) {
  const Part& part = *GetParam();
  const std::string file = SmallFile(part);
  ChipContents changed = RunIsp84({"PROG"}, file, ChipContents(part)).chip;
  changed.program[1] = 0x0000;
  changed.eeprom[0] = 0x00;
  const SessionResult run = RunIsp84({"--verify", "PROG"}, file, changed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Tally(run, Region::ProgramMemory).verifyErrors, 1);
  EXPECT_EQ(Tally(run, Region::EepromData).verifyErrors, 1);
  EXPECT_EQ(Tally(run, Region::IdLocation).verifyErrors, 0);
  const nlohmann::json json = Json(run, {"--verify", "PROG"});
  EXPECT_EQ(json["mode"], "verify");
  EXPECT_EQ(json["result"], "failure");
}

INSTANTIATE_TEST_SUITE_P(Families, EachFamily, ::testing::ValuesIn(Families),
                         [](const auto& each) { return PartOptionName(*each.param); });

// Runs that end before or without a file: the part stays unknown, or the
// erase reports its read back.
TEST(Report, EraseAndAnEmptySocket) {
  const SessionResult erase = RunIsp84({"--erase"}, "", ChipContents(Pic16f84a));
  EXPECT_EQ(erase.report.cellsNotBlank, 0);
  EXPECT_EQ(erase.report.part, &Pic16f84a);

  SimSettings empty;
  empty.socket = &Pic16f84a;
  empty.noChip = true;
  const SessionResult none =
      RunIsp84({"-p", "16f84a", "PROG"}, SmallFile(Pic16f84a), ChipContents(Pic16f84a), empty);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.report.part, nullptr);
  EXPECT_EQ(Json(none, {"PROG"})["part"], nullptr);
}

}  // namespace
}  // namespace isp84::testing
