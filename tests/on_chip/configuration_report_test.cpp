#include "device/configuration_report.h"

#include <gtest/gtest.h>

#include "on_chip/programmer_on_chip.h"

namespace isp84::testing {
namespace {

TEST(ReportConfiguration, DecodesTheIdNibblesAndConfigurationBits) {
  struct Case {
    uint8_t config;
    std::array<uint16_t, 4> ids;
    const char* report;
  };
  const Case cases[] = {
      {0x19,
       {0x0001, 0x0002, 0x000A, 0x3FFF},
       "Config word:        19\r\nHex ID nibbles:     12AF\r\nCode Protection:    OFF\r\n"
       "Power-up timer:     ON\r\nWatchdog timer:     OFF\r\nOscillator type:    XT\r\n\r\n"},
      {0x00,
       {0x0031, 0x0000, 0x0000, 0x0000},
       "Config word:        00\r\nHex ID nibbles:     1000\r\nCode protection:    ON\r\n"
       "Power-up timer:     OFF\r\nWatchdog timer:     OFF\r\nOscillator type:    LP\r\n\r\n"},
      {0x16,
       {0, 0, 0, 0},
       "Config word:        16\r\nHex ID nibbles:     0000\r\nCode Protection:    OFF\r\n"
       "Power-up timer:     OFF\r\nWatchdog timer:     ON\r\nOscillator type:    HS\r\n\r\n"},
  };
  for (const Case& c : cases) {
    ChipContents start;
    start.config = c.config;
    start.ids.assign(c.ids.begin(), c.ids.end());
    ProgrammerOnChip bench(start);
    ReportConfiguration(bench.device, bench.console, bench.part, std::nullopt);
    EXPECT_EQ(bench.console.raw(), c.report);
    EXPECT_EQ(bench.Received(IncrementAddressCommand), 7);
  }
}

// The PIC16C84 run, named or not, programs the word its Load Configuration
// latched: seven increments and command 8 follow it, and nothing else.
TEST(WriteConfigWordLast, ProgramsTheFilesFiveBitsFromTheLoadConfiguration) {
  for (const Part* part : {&Pic16c84, &Pic16c84Unnamed}) {
    ProgrammerOnChip bench;
    bench.words.ProgramWord(0x2007, 0x3FE1);
    ASSERT_EQ(bench.contents().config, 0x11);
    bench.StartCounting();
    bench.device.WriteConfigWordLast(*part, bench.words.ConfigFromFile());
    EXPECT_EQ(bench.contents().config, 0x01);
    EXPECT_EQ(bench.console.raw(), "");  // no "*": not a programming of the passes
    EXPECT_EQ(bench.Received(LoadConfigurationCommand), 1);
    EXPECT_EQ(bench.Received(IncrementAddressCommand), 7);
    EXPECT_EQ(bench.Received(BeginProgrammingCommand), 1);
    EXPECT_EQ(bench.CommandsReceived(), 9) << part->name;
  }
}

}  // namespace
}  // namespace isp84::testing
