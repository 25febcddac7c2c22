#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace isp84 {
namespace {

using Action = CommandLine::Action;

// A program with an option of two names that takes a value, and a switch.
struct Settings {
  std::string part;
  bool erase = false;
};

bool TakePart(std::string_view value, Settings& settings, std::string& error) {
  if (value == "none") {
    error = "no part called none";
    return false;
  }
  settings.part = value;
  return true;
}

constexpr Option<Settings> Options[] = {
    {{"-p, --part", "PART", "the part\nin the socket"}, TakePart},
    {{"--erase", "", "erase it"}, TakeSwitch<&Settings::erase>},
};

struct Parsed {
  CommandLine line;
  Settings settings;
};

Parsed Parse(std::vector<std::string> arguments, Operands operands = Operands::Files) {
  Parsed parsed;
  parsed.line = ParseCommandLine(Options, operands, arguments, parsed.settings);
  return parsed;
}

TEST(CommandLine, TakesEitherNameAndTheValueInEitherForm) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-p", "16c84", "f"},
                                                    {"--part", "16c84", "f"},
                                                    {"--part=16c84", "f"},
                                                    {"f", "-p", "16c84"}}) {
    const Parsed parsed = Parse(arguments);
    EXPECT_EQ(parsed.line.action, Action::Run) << parsed.line.error;
    EXPECT_EQ(parsed.settings.part, "16c84");
    EXPECT_EQ(parsed.line.operands, std::vector<std::string>{"f"});
  }
}

TEST(CommandLine, ATakeThatRefusesItsValueIsTheError) {
  const Parsed parsed = Parse({"--part", "none", "f"});
  EXPECT_EQ(parsed.line.action, Action::Error);
  EXPECT_EQ(parsed.line.error, "no part called none");
}

TEST(CommandLine, AShortNameTakesNoValueAfterEquals) {
  EXPECT_EQ(Parse({"-p=16c84", "f"}).line.error, "unknown option -p=16c84");
}

TEST(CommandLine, RestIsEverythingFromTheFirstOperandOn) {
  const Parsed parsed = Parse({"--erase", "prog", "--part", "x"}, Operands::Rest);
  EXPECT_EQ(parsed.line.action, Action::Run);
  EXPECT_TRUE(parsed.settings.erase);
  EXPECT_EQ(parsed.line.operands, (std::vector<std::string>{"prog", "--part", "x"}));
  EXPECT_TRUE(Parse({}, Operands::Rest).line.operands.empty());
  // An option the table does not know starts the other program's line too.
  EXPECT_EQ(Parse({"--erase", "--frob", "-h"}, Operands::Rest).line.operands,
            (std::vector<std::string>{"--frob", "-h"}));
}

TEST(CommandLine, HelpAndVersionAreEveryProgramsAndCarryNoOperands) {
  EXPECT_EQ(Parse({"f", "-h"}).line.action, Action::Help);
  EXPECT_TRUE(Parse({"f", "--help"}).line.operands.empty());
  EXPECT_EQ(Parse({"--version", "--bad"}).line.action, Action::Version);
  EXPECT_EQ(Parse({"--version=1"}).line.error, "--version takes no value");
}

TEST(CommandLine, HelpLinesUpTheOptionsAndTheirFurtherLines) {
  EXPECT_EQ(HelpText("prog [OPTIONS] FILE", "Does things.", OptionTexts<Settings>(Options)),
            "Usage: prog [OPTIONS] FILE\n"
            "Does things.\n"
            "\n"
            "  -p, --part PART   the part\n"
            "                    in the socket\n"
            "  --erase           erase it\n"
            "  -h, --help        show this help\n"
            "  --version         show the version\n");
}

}  // namespace
}  // namespace isp84
