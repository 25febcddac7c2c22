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

}  // namespace
}  // namespace isp84
