#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"
#include "testing/memory_object_file.h"

namespace isp84::testing {
namespace {

struct ChipFaultCase {
  const char* name;
  SimSettings settings;
  std::string failedWord;  // the line the programming pass leaves for it
  std::string summaries;
};

void PrintTo(const ChipFaultCase& c, std::ostream* out) {
  *out << c.name;
}

SimSettings EmptySocket() {
  SimSettings settings;
  settings.noChip = true;
  return settings;
}

SimSettings Stuck(int32_t address, uint16_t value) {
  SimSettings settings;
  settings.stuck[address] = value;
  return settings;
}

const std::string OneError =
    "Programming done:   1 error\n"
    "Verify done:        1 error\n";

// examples/blink.hex on a blank chip with a fault; each stuck cell holds
// something other than the file's word, in each region of the chip.
const ChipFaultCase ChipFaultCases[] = {
    // The pull-up reads as a blank chip; the fifth failure stops the pass.
    {"EmptySocket", EmptySocket(),
     "Program memory Addr: 0000 := 2805*\a ! NOT VERIFIED, Device = 3FFF\n",
     "Programming done:   5 errors - ABORTED\n"
     "Every failed word read 3FFF: the chip may be missing, unpowered or\n"
     "without Vpp. Try isp84 --check.\n"
     "Verify done:        43 errors\n"},
    {"StuckProgramWord", Stuck(0x0005, 0x0000),
     "Program memory Addr: 0005 := 1283*\a ! NOT VERIFIED, Device = 0000\n", OneError},
    {"StuckIdLocation", Stuck(0x2001, 0x3FF0),
     "ID location Addr: 2001 := 0002*\a ! NOT VERIFIED, Device = 0000\n", OneError},
    {"StuckConfigurationWord", Stuck(0x2007, 0x3FFF),
     "Config Word Addr: 2007 := 3FF9*\a ! NOT VERIFIED, Device = 001F\n",
     OneError + "Config word:        1F\n"},
    {"StuckEeData", Stuck(0x2100, 0x0000),
     "EE Data memory Addr: 2100 := 0019*\a ! NOT VERIFIED, Device = 0000\n", OneError},
};

class ChipFault : public ::testing::TestWithParam<ChipFaultCase> {};

TEST_P(ChipFault, NamesTheFailingWordAndFailsTheRun) {
  const ChipFaultCase& c = GetParam();
  MemoryObjectFile file(ExampleFile("blink.hex"));

  const SessionResult run = RunSession(file, {"blink"}, std::nullopt, c.settings);

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.screen.find(c.failedWord), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find(c.summaries), std::string::npos) << run.screen;
}

INSTANTIATE_TEST_SUITE_P(, ChipFault, ::testing::ValuesIn(ChipFaultCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace isp84::testing
