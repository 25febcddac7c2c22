#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"

namespace isp84::testing {
namespace {

// A read fault that spoils one read-back in the programming pass leaves the
// chip right, so the verify pass finds no error; the word that failed still
// fails the run.
TEST(PlacedFault, AWordThatFailedInTheProgrammingPassFailsTheRun) {
  const std::string file = ExampleFile("blink.hex");
  int failedWords = 0;
  // The programming pass's reads, every seventh data bit sampled.
  for (int64_t position = 1; position < 1500; position += 7) {
    SimSettings settings;
    settings.placedFaults = {{PlacedFault::Kind::Read, position}};
    const SessionResult run = RunSession(file, std::nullopt, settings);
    if (run.screen.find("Programming done:   No errors") != std::string::npos) continue;
    ++failedWords;
    EXPECT_EQ(run.exitCode, 1) << "read@" << position << "\n" << run.screen;
  }
  EXPECT_GT(failedWords, 0);
}

}  // namespace
}  // namespace isp84::testing
