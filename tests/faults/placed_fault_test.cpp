#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"
#include "testing/chip_holds_file.h"

namespace isp84::testing {
namespace {

// A read fault that spoils one read-back in the programming pass leaves the
// chip right: the verify pass, which reads the whole chip, judges the word,
// and the programming pass's line stays. Five failures still stop the pass
// and fail the run.
TEST(PlacedFault, TheVerifyPassJudgesAWordThatFailedInTheProgrammingPass) {
  const std::string file = ExampleFile("blink.hex");
  int provedRight = 0;
  // The programming pass's reads, every seventh data bit sampled.
  for (int64_t position = 1; position < 1500; position += 7) {
    SimSettings settings;
    settings.placedFaults = {{PlacedFault::Kind::Read, position}};
    const SessionResult run = RunSession(file, std::nullopt, settings);
    if (run.screen.find("Programming done:   No errors") != std::string::npos) continue;
    const bool verified = run.screen.find("Verify done:        No errors") != std::string::npos;
    const bool aborted = run.screen.find(" - ABORTED") != std::string::npos;
    EXPECT_EQ(run.exitCode, verified && !aborted ? 0 : 1) << "read@" << position << "\n"
                                                          << run.screen;
    if (run.exitCode == 0) {
      ++provedRight;
      EXPECT_TRUE(ChipHoldsFile(run.chip, file)) << "read@" << position;
    }
  }
  EXPECT_GT(provedRight, 0);
}

TEST(PlacedFault, AProgrammingFailureTheVerifyPassProvesRightSucceeds) {
  SimSettings settings;
  settings.placedFaults = {{PlacedFault::Kind::Read, 700}};
  const SessionResult run = RunSession(ExampleFile("blink.hex"), std::nullopt, settings);
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_NE(run.screen.find("Programming done:   1 error\n"
                            "Verify done:        No errors\n"),
            std::string::npos)
      << run.screen;
  EXPECT_FALSE(run.report.reason.has_value());
}

}  // namespace
}  // namespace isp84::testing
