#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/session.h"

namespace isp84::testing {
namespace {

std::string Example(const std::string& name) {
  std::stringstream text;
  text << std::ifstream(std::string(ISP84_EXAMPLES_DIR) + "/" + name).rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

TEST(Examples, BothHexFormatsProgramTheSameChip) {
  const SessionResult inhx8m = RunSession(Example("blink.hex"));
  const SessionResult inhx32 = RunSession(Example("blink32.hex"));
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
  const SessionResult first = RunSession(Example("blink.hex"));
  const SessionResult second = RunSession(Example("blink.hex"), first.chip);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.raw.find('*'), std::string::npos);
  EXPECT_EQ(second.chip, first.chip);
}

TEST(Examples, ProtectExampleEndsWithAProtectedChip) {
  const SessionResult run = RunSession(Example("protect.hex"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find("Code Checksum:      5E9C\n"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Code Protection requested by HEX file, protecting now...\n"),
            std::string::npos);
  EXPECT_EQ(run.chip.config & 0x10, 0);

  // The next run finds it protected, erases it and programs it again.
  const SessionResult again = RunSession(Example("protect.hex"), run.chip);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.screen.find("Code protected part, bulk erasing......\n"), std::string::npos);
  EXPECT_EQ(again.chip, run.chip);
}

}  // namespace
}  // namespace isp84::testing
