#include "run/read_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace isp84 {
namespace {

using Action = ReadCommandLine::Action;

struct Case {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  Overwrite overwrite;
};

TEST(ReadCommandLine, TakesOneFileAndForceOnEitherSide) {
  const Case cases[] = {
      {{"out.hex"}, Action::Run, "out.hex", Overwrite::Refuse},
      {{"--force", "out.hex"}, Action::Run, "out.hex", Overwrite::Allow},
      {{"out.hex", "--force"}, Action::Run, "out.hex", Overwrite::Allow},
      // After "--" a name may start with "-", and --force is a name.
      {{"--", "-out.hex"}, Action::Run, "-out.hex", Overwrite::Refuse},
      {{"--force", "--", "--force"}, Action::Run, "--force", Overwrite::Allow},
      {{"-"}, Action::Run, "-", Overwrite::Refuse},
      {{"out.hex", "--help"}, Action::Help, "", Overwrite::Refuse},
      {{"--version"}, Action::Version, "", Overwrite::Refuse},
      {{}, Action::Error, "", Overwrite::Refuse},
      {{"--force"}, Action::Error, "", Overwrite::Refuse},
      {{""}, Action::Error, "", Overwrite::Refuse},
      {{"a.hex", "b.hex"}, Action::Error, "", Overwrite::Refuse},
      {{"--forse", "out.hex"}, Action::Error, "", Overwrite::Refuse},
  };
  for (const Case& c : cases) {
    const ReadCommandLine line = ParseReadCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.file, c.file) << shown;
    EXPECT_EQ(line.overwrite, c.overwrite) << shown;
    EXPECT_EQ(line.error.empty(), c.action != Action::Error) << shown;
  }
}

TEST(ReadCommandLine, ErrorsSayWhatWasWrong) {
  EXPECT_EQ(ParseReadCommandLine(std::vector<std::string>{"--forse", "out.hex"}).error,
            "unknown option --forse");
  EXPECT_EQ(ParseReadCommandLine(std::vector<std::string>{"a.hex", "b.hex"}).error,
            "one FILE only, got 'a.hex' and 'b.hex'");
  EXPECT_EQ(ParseReadCommandLine(std::vector<std::string>{}).error, "no FILE given");
}

TEST(ReadCommandLine, UsageShowsEachOptionInOneColumn) {
  EXPECT_EQ(ReadUsage(),
            "Usage: isp84-read [--force] FILE\n"
            "Reads the PIC16C84 in the programmer into FILE, an Intel HEX chip image.\n"
            "\n"
            "  --force      replace FILE when it exists\n"
            "  -h, --help   show this help\n"
            "  --version    show the version\n");
}

}  // namespace
}  // namespace isp84
