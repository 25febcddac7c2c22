#include "run/isp84_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace isp84 {
namespace {

using Action = CommandLine::Action;

// isp84's own rules on top of the parser's: one mode at a time, --force
// only with --read, and a mode's file is its own.
TEST(Isp84CommandLine, TakesOneModeAtATimeAndForceOnlyWithRead) {
  const struct {
    std::vector<std::string> arguments;
    Action action;
    Mode mode;
    const char* error;
  } cases[] = {
      {{"prog"}, Action::Run, Mode::Program, ""},
      {{"prog", "more"}, Action::Run, Mode::Program, ""},
      {{"--read", "out", "--force"}, Action::Run, Mode::Read, ""},
      {{"--verify", "prog"}, Action::Run, Mode::Verify, ""},
      {{"--erase", "--part", "16f84"}, Action::Run, Mode::Erase, ""},
      {{"--check", "--check"}, Action::Run, Mode::Check, ""},
      {{"--erase", "--check"},
       Action::Error,
       Mode::Program,
       "one mode at a time, got --erase and --check"},
      {{"--read", "a", "--verify", "b"},
       Action::Error,
       Mode::Program,
       "one mode at a time, got --read and --verify"},
      {{"--force", "prog"}, Action::Error, Mode::Program, "--force goes with --read"},
      {{"--erase", "--force"}, Action::Error, Mode::Program, "--force goes with --read"},
      {{"--erase", "prog"},
       Action::Error,
       Mode::Program,
       "--erase takes no FILE besides its own, got 'prog'"},
      {{"--read", "out", "prog"},
       Action::Error,
       Mode::Program,
       "--read takes no FILE besides its own, got 'prog'"},
      {{"--part", "16cr84"},
       Action::Error,
       Mode::Program,
       "the PIC16CR84 has ROM program memory, which cannot be programmed"},
  };
  for (const auto& c : cases) {
    const Isp84CommandLine line = ParseIsp84CommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
    EXPECT_EQ(line.request.mode, c.mode) << shown;
  }
}

TEST(Isp84CommandLine, AModeKeepsItsOwnFileAndProgramTakesTheFirst) {
  EXPECT_EQ(ParseIsp84CommandLine(std::vector<std::string>{"--read", "out"}).request.file, "out");
  EXPECT_EQ(ParseIsp84CommandLine(std::vector<std::string>{"a", "b"}).request.file, "a");
  EXPECT_FALSE(ParseIsp84CommandLine(std::vector<std::string>{"--erase"}).request.file);
}

TEST(Isp84CommandLine, TakesASerialNumberOnlyWithItsCounterAndAFile) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--serial", "0x2100", "--serial-file", "n", "--serial-format", "bin", "p"}, ""},
      {{"--serial", "0x2100", "p"}, "--serial needs --serial-file"},
      {{"--serial-file", "n", "p"}, "--serial-file goes with --serial"},
      {{"--serial", "10", "--serial-file", "n"}, "--serial goes with programming a FILE"},
      {{"--serial", "10", "--serial-file", "n", "--erase"},
       "--serial goes with programming a FILE"},
      {{"--serial", "x1", "p"}, "--serial needs a hexadecimal word address, got 'x1'"},
      {{"--serial", "10000", "p"}, "--serial needs a hexadecimal word address, got '10000'"},
      {{"--serial-format", "oct", "p"}, "--serial-format needs dec, hex or bin, got 'oct'"},
      {{"--serial-width", "0", "p"}, "--serial-width needs a number from 1 to 20, got '0'"},
      {{"--serial-width", "21", "p"}, "--serial-width needs a number from 1 to 20, got '21'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIsp84CommandLine(c.arguments).error, c.error)
        << ::testing::PrintToString(c.arguments);
  }
  const Request request =
      ParseIsp84CommandLine(std::vector<std::string>{"--serial", "0x2100", "--serial-file", "n",
                                                     "--serial-format", "hex", "--serial-width",
                                                     "6", "p"})
          .request;
  EXPECT_EQ(request.serial.address, 0x2100);
  EXPECT_EQ(request.serial.format, SerialFormat::Hex);
  EXPECT_EQ(request.serial.width, 6);
  EXPECT_EQ(request.serial.counterFile, "n");
}

TEST(Isp84CommandLine, TakesRegionsAndTheLoopOnlyWithAFile) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--regions", "ee", "p"}, ""},
      {{"--regions", "program,ids", "--verify", "p"}, ""},
      {{"--regions", "config", "--read", "out"}, ""},
      {{"--regions", "program,ids,config,ee", "-e", "p"}, ""},
      {{"--regions", "ee", "-e", "p"},
       "--erase-first erases every region; it goes without --regions"},
      {{"--regions", "ee"}, "--regions goes with programming a FILE, --verify or --read"},
      {{"--regions", "ee", "--erase"},
       "--regions goes with programming a FILE, --verify or --read"},
      {{"--regions", "ee", "--blank-check"},
       "--regions goes with programming a FILE, --verify or --read"},
      {{"--loop", "p"}, ""},
      {{"--loop"}, "--loop goes with programming a FILE"},
      {{"--loop", "--verify", "p"}, "--loop goes with programming a FILE"},
      {{"--regions", "eeprom", "p"},
       "--regions takes program, ids, config and ee, separated by commas, got 'eeprom'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIsp84CommandLine(c.arguments).error, c.error)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace isp84
